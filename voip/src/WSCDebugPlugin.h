#pragma once
// qv::WSCDebugPlugin: the signalling commands of the debug console ("wsc_list", "wsc_rt"),
// registered only in a development build with ZN_IS_DEVELOP=YES. Channels register themselves
// while they live; the list is read and changed under its lock, and a command runs its work on
// the SIP engine's thread, where the channels live.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qv {

class WSChannel;

class WSCDebugPlugin {
public:
    static WSCDebugPlugin& instance();

    void addChannel(WSChannel* channel);
    void removeChannel(WSChannel* channel);
    bool has(WSChannel* channel) const;

    // "wsc_list": one line per channel (secrets left out). SIP engine thread.
    std::string list() const;
    // "wsc_rt <sid> <text>": hands text to the channel whose WS2SIP session id is sid as if it
    // had come from the server; false when there is none. SIP engine thread.
    bool injectRT(uint32_t sid, const std::string& text);

private:
    mutable std::mutex m_lock;
    std::set<WSChannel*> m_channels;
};

} // namespace qv
