#pragma once
// qv::MTE::MTEDebugPlugin: the registry of the live RTP streams, direct transports and dual
// transports, and the debug console's media-transport commands ("rtplist", "p2p_list",
// "p2p_set_info", "p2p_add_ice", "dt_list", "dt_p2p_start", "dt_p2p_stop", "dt_p2p_use"), which
// exist only once the console is opened (a development build with ZN_IS_DEVELOP=YES). Commands act
// on the first entry of their set and post their calls to the transport's own loop, where the
// transport is looked up again before it is used; listings read atomics and the snapshot text a
// direct transport refreshes on its loop, never another loop's lists. Keys are never listed.
#include "MTE/Error.h"
#include "Protocols/AppDebug.h"
#include "Utils/Mutex.h"
#include "Utils/Result.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace qv::MTE {

class RTPStats;
class DualRTPTransport;
namespace P2P {
class DirectRTPTransport;
}

class MTEDebugPlugin {
public:
    class Console : public Protocols::AppDebug::IPlugin {
    public:
        void help(ASIO::IOStream* stream) override;
        bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command,
                       const Protocols::CmdlProtocol::Args& args) override;
    };

    static MTEDebugPlugin& instance();
    void enableConsole();
    static const char* helpText();

    void registerRTPStream(RTPStats* stats);
    void unregisterRTPStream(RTPStats* stats);
    void registerP2PTransport(P2P::DirectRTPTransport* transport);
    void unregisterP2PTransport(P2P::DirectRTPTransport* transport);
    void registerDualTransport(DualRTPTransport* transport);
    void unregisterDualTransport(DualRTPTransport* transport);

    // The console's commands: the texts it writes, or why a command found no transport to act on.
    std::string rtpList() const;
    std::string p2pList() const;
    std::string dtList() const;
    Utils::Result<void, Error> p2pSetInfo(const std::string& text);
    Utils::Result<void, Error> p2pAddICE(const std::string& text);
    Utils::Result<void, Error> dtStart();
    Utils::Result<void, Error> dtStop();
    Utils::Result<void, Error> dtUse(bool on);

    bool hasDual(const DualRTPTransport* transport) const;
    bool hasP2P(const P2P::DirectRTPTransport* transport) const;

private:
    mutable Utils::Mutex m_lock;
    std::set<RTPStats*> m_streams TK_GUARDED_BY(m_lock);
    std::set<P2P::DirectRTPTransport*> m_p2p TK_GUARDED_BY(m_lock);
    std::set<DualRTPTransport*> m_dual TK_GUARDED_BY(m_lock);
    std::unique_ptr<Console> m_console;
};

} // namespace qv::MTE
