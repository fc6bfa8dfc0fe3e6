#pragma once
// qv::WSCDebugPlugin: the registry of live signalling channels and the debug console's signalling
// commands ("wsc_list", "wsc_rt"), which exist only once the console is opened (a development
// build with ZN_IS_DEVELOP=YES). The set is read and changed under its lock; a command's work
// (describing a channel, feeding it RT text) runs on the SIP engine's thread, where the channels
// live, and the console gets its answer from there.
#include "Protocols/AppDebug.h"
#include "Utils/Mutex.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qv {

class WSChannel;

class WSCDebugPlugin {
public:
    // The console half: registered with the console while it lives.
    class Console : public Protocols::AppDebug::IPlugin {
    public:
        void help(ASIO::IOStream* stream) override;
        bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                       const Protocols::CmdlProtocol::Args& args) override;
    };

    static WSCDebugPlugin& instance();
    // Registers the console commands (once).
    void enableConsole();
    static const char* helpText();

    void addChannel(WSChannel* channel);
    void removeChannel(WSChannel* channel);
    bool has(WSChannel* channel) const;

    // "wsc_list": one line per channel (secrets left out). SIP engine thread.
    std::string list() const;
    // "wsc_rt <text>": text to the first channel (lowest address) as if the server had sent it;
    // throws Exception "WS Channel not found" / "RT message is empty". Any thread: the text is
    // posted to the SIP engine's loop.
    void injectRT(const std::string& text);

private:
    mutable Utils::Mutex m_lock;
    std::set<WSChannel*> m_channels TK_GUARDED_BY(m_lock);
    std::unique_ptr<Console> m_console;
};

} // namespace qv
