#pragma once
// qv::SIPEngine: the signalling engine: one loop on its own thread ("WSSIP") that owns every
// call's signalling channel (at most one per session) and works off the notices of the call code.
// notify() may be called from any thread; everything else runs on the engine thread.
#include "ASIO/Processor.h"
#include "Notice.h"

#include <functional>
#include <map>
#include <memory>

namespace qv {

class VoIPChannel;
class VoIPSession;

class SIPEngine : public ASIO::Processor, public std::enable_shared_from_this<SIPEngine> {
public:
    // Builds the channel for an approved start notice (default: a WebSocket channel).
    using ChannelFactory = std::function<std::shared_ptr<VoIPChannel>(const Notice&)>;

    static std::shared_ptr<SIPEngine> instance();
    static void resetInstance();

    SIPEngine();
    ~SIPEngine() override;

    bool notify(const Notice& notice);
    void doNotify(const Notice& notice);
    void onWSChannelClosed(VoIPSession* session, VoIPChannel* channel);
    void setChannelFactory(ChannelFactory factory) { m_factory = std::move(factory); }
    // Engine thread only.
    std::shared_ptr<VoIPChannel> channelOf(VoIPSession* session) const;
    size_t channelCount() const { return m_channels.size(); }
    // Service hooks: called on the engine thread when it has started and before it ends.
    std::function<void()> onStarted, onStopped;

protected:
    void onStart() override;
    void onStop() override;

private:
    std::map<VoIPSession*, std::shared_ptr<VoIPChannel>> m_channels;
    ChannelFactory m_factory;
};

} // namespace qv
