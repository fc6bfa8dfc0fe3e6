#pragma once
// qv::SSE::Engine: the screen-share client of one call's media session. Decides, in sync after
// every change, when to connect to which DP server and conference ("VOIP_%llu"), which single
// stream is current (the local desktop stream while this participant broadcasts, else the
// broadcaster's participant stream) and which agent it reports to; builds the session's DP
// connections. Owned by qv::ScreenSharingEngine, which calls it on the engine's loop only: the
// engine takes no lock.
#include "DP/Net/NetworkManager.h"
#include "Qorvane/AClient.h"
#include "Qorvane/ATaskThread.h"
#include "SSE/DPTransportStat.h"
#include "SSE/EngineSetup.h"
#include "SSE/ScreenSharingEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {
struct SBCInfo;
}

namespace qv::SSE {

class Engine : public Qorvane::AClient {
public:
    enum StreamType : uint32_t { NoStream = 0, DesktopHost = 1, Participant = 2, WhiteBoardHost = 3 };
    static constexpr uint32_t kStatsMs = 2500;
    static constexpr uint32_t kRestartMs = 500;

    Engine(std::shared_ptr<SBCInfo> sbc, const EngineSetup& setup);
    ~Engine() override;

    void setServer(const std::string& rxAddress, uint32_t rxPort, const std::string& intAddress, uint32_t intPort,
                   const std::string& fingerprint, const std::string& commonName);
    void setNodeId(uint32_t sessionId);
    void start();
    // Forgets server and node, drops the current stream and disconnects; the agent changes it
    // posted to the streams' threads run before syncThreads returns.
    void stop();
    void setAgent(ScreenSharingEngine::Agent* agent, uint64_t conferenceId);
    void setBroadcaster(uint32_t broadcaster, uint64_t subConferenceId);
    void setCursor(const std::vector<ScreenSharingEngine::Cursor>& cursors);
    bool setProperty(uint32_t propertyId, const uint8_t* data, uint32_t size);
    // Waits (bounded) until the codec thread and the capture thread ran what was posted before.
    void syncThreads();

    uint32_t currentType() const noexcept { return m_currentType; }
    Qorvane::ADPStream* currentStream() const noexcept { return m_current.get(); }
    const RefObj::Ptr<Qorvane::ATaskThread>& codecThread() const noexcept { return m_codecThread; }
    DPTransportStat& transportStat() noexcept { return *m_stat; }
    bool on() const noexcept { return m_on; }

    // DP::Net::NetworkManager, of the client
    uint32_t getLocalIp(ASIO::IOStream* stream) override;
    std::shared_ptr<ASIO::IOStream> createConnection(const std::string& host, uint32_t port,
                                                     const std::string& fingerprint, const std::string& gateway,
                                                     uint32_t timeoutSec, Kind kind, ASIO::EventLoop& loop,
                                                     Protocols::IProtocol* protocol) override;

protected:
    RefObj::Ptr<Qorvane::ADPStream> createStream(DP::Net::QVStream* handle, uint32_t type) override;
    void onNodeData(uint32_t fromSession, const uint8_t* data, uint32_t size) override;

private:
    void sync();
    void resetCurrentStream();
    void restart();
    void tick();
    void installAgent(ScreenSharingEngine::Agent* agent);

    std::shared_ptr<SBCInfo> m_sbc;
    RefObj::Ptr<ASIO::Timer> m_timer;
    RefObj::Ptr<DPTransportStat> m_stat;
    RefObj::Ptr<Qorvane::ATaskThread> m_engineTasks;
    RefObj::Ptr<Qorvane::ATaskThread> m_codecThread;
    ScreenSharingEngine::Agent* m_agent = nullptr;
    uint64_t m_conferenceId = 0;
    uint64_t m_subConferenceId = 0;
    bool m_on = false;
    uint32_t m_hostMode;
    uint32_t m_wbWidth, m_wbHeight;
    bool m_allowPlain;
    std::string m_rxAddress;
    uint32_t m_rxPort = 0;
    std::string m_intAddress;
    uint32_t m_intPort = 0;
    std::string m_fingerprint;
    std::string m_commonName;
    uint32_t m_broadcaster = 0;
    uint32_t m_currentType = NoStream;
    RefObj::Ptr<Qorvane::ADPStream> m_current;
};

} // namespace qv::SSE
