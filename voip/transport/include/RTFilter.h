#pragma once
// qv::RTFilter: the media transport's share of a session's incoming RT messages. Every line goes
// to the plugins in order (the audio plugin, then the video plugin); the first that takes it
// consumes it, and only the lines nobody took go on to the client. Runs on the service loop.
#include "RefObj.h"
#include "Utils/LbLParser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace qv {

namespace MTE {
class RTFilterPlugin;
}

class RTFilter : public Utils::LbLParser {
public:
    class IPlugin : public RefObj {
    public:
        using Ptr = RefObj::Ptr<IPlugin>;
        // True when the plugin consumed the line (words: the line split); a refusal is logged
        // by the plugin and leaves the line to the others.
        virtual bool processLine(Utils::StrSlice line, const std::vector<Utils::StrSlice>& words) = 0;
        virtual void reset() {}
    };

    // Where the plugins' lines to the server side go: the session's RT request counter and the
    // session's client. Without a client (hasClient false) a line is dropped before it takes a
    // number; send answers false when the client failed to send it.
    struct Sink {
        std::function<uint32_t()> nextCommand;
        std::function<bool(const std::string& line)> send;
        std::function<bool()> hasClient; // empty: always
    };

    RTFilter(ASIO::EventLoop& serviceLoop, Sink sink);
    ~RTFilter() override;

    // Filters the message in place; true when some text is left for the client.
    bool onRTMessage(std::string& message);
    void onLine(Utils::StrSlice line) override;

    MTE::RTFilterPlugin& audioPlugin() { return *m_audio; }
    MTE::RTFilterPlugin& videoPlugin() { return *m_video; }

private:
    RefObj::Ptr<MTE::RTFilterPlugin> m_audio, m_video;
    std::vector<IPlugin::Ptr> m_plugins;
    std::vector<Utils::StrSlice> m_words;
    std::string m_output;
};

} // namespace qv
