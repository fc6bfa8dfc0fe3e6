#pragma once
// DP::CSProtocol: the client's side of the link to the DP server: answers Ready with Hello and
// hands every server message to its session. Packets arriving while the session does not run
// are ignored. Thread: the session's loop.
#include "DP/ControlProtocol.h"

namespace DP {

class CSHost;

class CSProtocol : public ControlProtocol {
public:
    // The host outlives the link.
    explicit CSProtocol(CSHost& host);
    ~CSProtocol() override;

    void onConnected(ASIO::IOStream* stream) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    void applyPacket(Packets::BasePacket* packet) override;

    bool helloSent() const noexcept { return m_helloSent; }

private:
    void onReady();

    CSHost& m_host;
    bool m_helloSent = false;
};

} // namespace DP
