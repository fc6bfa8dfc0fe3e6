#pragma once
// ZAZ::UI::LinkPreviewParser: the preview load of one link of a message, run for its
// MsgPreProcessor. Loads once (a preset or started parser is not fetched again) and reports the
// end, loaded or failed, on the client's UI queue. The load's time-out waits on the client's clock
// (so a test can advance it); the page loads under the peer rules with the chat server's origin as the
// service's own. Reference counted; the pre-processor holds one reference and clears
// the plain back link when it lets go.
// Thread: created, loaded, preset and read on the UI thread; the load runs on the client's loop.
#include "RefObj.h"
#include "ZAZ/UI/Session/LoopClock.h"
#include "ZAZ/UI/Chats/OGMetaLoader.h"

#include <string>

namespace ZAZ::UI {

class MsgPreProcessor;
class NetClient;

class LinkPreviewParser : public OGMetaLoader {
public:
    using Ptr = RefObj::Ptr<LinkPreviewParser>;

    LinkPreviewParser(NetClient* netClient, MsgPreProcessor* owner,
                      uint32_t timeoutSeconds = OGMetaLoader::kDefaultTimeout);
    ~LinkPreviewParser() override;

    // Starts the load of url on the loop unless this parser was preset or already asked to load.
    void load(const std::string& url);
    // Takes a known preview: done at once, nothing is fetched.
    void preset(const std::string& url, const std::string& title, const std::string& description,
                const std::string& image);
    // UI thread: the load ended; the owner checks whether all its previews are done.
    void ui_onDone();

    void setOwner(MsgPreProcessor* owner) noexcept { m_owner = owner; }
    MsgPreProcessor* owner() const noexcept { return m_owner; }

    // UI thread.
    bool done = false;
    bool inUse = true;

protected:
    void onCompleted() override;
    void onFailure() override;

private:
    // Loop: starts the load and its deadline.
    void io_start(const std::string& url);
    // Loop: the web origin of the session's chat server (its wss URL read as https, ws as http);
    // empty without one.
    std::string io_serviceOrigin() const;
    void postDone();

    MsgPreProcessor* m_owner;
    RefObj::Ptr<NetClient> m_netClient;
    const uint32_t m_timeoutSeconds;
    LoopClock::Wait::Ptr m_deadline; // loop
    bool m_requested = false;
};

} // namespace ZAZ::UI
