#pragma once
// qv::DPTransportStat: what the screen-share engine learned about direct TCP connections on
// this network: a score for server connections (type 1) and one for the conference's system
// proxy (type 2). The connection that wins a connector is on probation here: surviving 60 s
// rewards, breaking earlier punishes, a close by the program changes nothing. While a score is
// negative, connectors of that type make no direct tries. One per engine; its loop only.
#include "MTE/TCPStats.h"
#include "RefObj.h"

#include <cstdint>
#include <functional>

namespace qv {

class DPTransportStat : public RefObj {
public:
    enum Type : uint32_t { Server = 1, SystemProxy = 2 };
    static constexpr int32_t kLimit = 5;
    static constexpr uint32_t kProbationMs = 60000;

    DPTransportStat();
    ~DPTransportStat() override;

    // A winning connection starts its probation (the connection arms its 60 s timer).
    void assign(const void* connection, uint32_t type);
    // The probation timer of connection expired.
    void approve(const void* connection, bool viaGateway);
    void connectionLost(const void* connection, bool viaGateway);
    // The program closed the connection: its probation ends without a score change.
    void closed(const void* connection);
    bool isDirectAllowed(uint32_t type) const;
    void reward();
    void reset();

    // The byte counters of every try's connection of the engine.
    const MTE::TCPStats::Ptr& tcpStats() const noexcept { return m_tcpStats; }
    // Arms the probation of a connection (default: the connection's own timer). Tests put a
    // manual clock here: they keep the handler and run it when they let the time pass.
    std::function<void(uint32_t ms, std::function<void()> expired)> armApproval;

    int32_t serverScore() const noexcept { return m_serverScore; }
    int32_t proxyScore() const noexcept { return m_proxyScore; }

private:
    bool takeOnProbation(const void* connection);

    const MTE::TCPStats::Ptr m_tcpStats = makeRef<MTE::TCPStats>();
    const void* m_server = nullptr;
    const void* m_proxy = nullptr;
    int32_t m_serverScore = 1;
    int32_t m_proxyScore = 1;
};

} // namespace qv
