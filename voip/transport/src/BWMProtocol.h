#pragma once
// qv::BWMProtocol: bandwidth measurement against a media gateway ("bwm.gw"): round trips with
// "PING %u" / "PONG %u", download with "START_SEND" … "STOP_SEND" (every binary frame counts its
// size + 4 bytes), upload with "UPLOAD_REQUEST" / "UPLOAD_STAT bytes ms". The selected tests run
// in that order; the stream closes when they are done. A download that ends in the millisecond it
// started counts as 1 ms. The upper protocol of a mode-3 gateway transport: the transport that
// reports it connected carries its commands and hands it every frame; its creator makes the first
// nextStep(). Runs on its stream's loop.
#include "Protocols/IProtocol.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

class GWTransport;

class BWMProtocol : public Protocols::IProtocol {
public:
    enum Test : uint32_t { Ping = 1, Download = 2, Upload = 4 };
    struct Stream {
        std::function<void(const std::string& text)> sendText;
        std::function<void()> close;
    };

    // Runs on the gateway transport that reports it connected.
    BWMProtocol(uint32_t tests, int32_t pings, uint32_t ringSize = 8);
    // Runs on the given commands' sink and close instead.
    BWMProtocol(Stream stream, uint32_t tests, int32_t pings, uint32_t ringSize = 8);

    // Takes the gateway transport: its frames come to onFrame, the commands go out on it.
    void onConnected(ASIO::IOStream* stream) override;
    // Frames arrive through onFrame, never as raw bytes.
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return false; }

    void onFrame(uint32_t opcode, const uint8_t* data, uint32_t size);
    // Throws Exception "BWMProtocol::onCommand() - incorrect upload stat format [..]".
    void onCommand(const std::string& text);
    void nextStep();
    void sendPing();

    int32_t state() const noexcept { return m_state; }
    uint64_t downloadSpeed() const noexcept { return m_downloadSpeed; }
    uint64_t uploadSpeed() const noexcept { return m_uploadSpeed; }
    uint64_t bytesReceived() const noexcept { return m_bytesReceived; }
    uint32_t rttMin() const noexcept { return m_rttMin; }
    uint32_t rttAvg() const noexcept { return m_rttAvg; }
    uint32_t rttMax() const noexcept { return m_rttMax; }
    uint32_t rttCount() const noexcept { return m_rttCount; }

protected:
    virtual void setState(int32_t state) { m_state = state; }

private:
    void addRoundTrip(uint32_t rtt);
    void send(const std::string& text);
    void closeStream();

    Stream m_stream;
    GWTransport* m_transport = nullptr;
    int32_t m_state = 0;
    uint32_t m_tests;
    std::vector<uint32_t> m_ring;
    uint32_t m_rttMin = 0, m_rttSum = 0, m_rttAvg = 0, m_rttCount = 0, m_rttMax = 0, m_rttLast = 0;
    int32_t m_pingsLeft;
    uint32_t m_startTime = 0;
    uint64_t m_bytesReceived = 0;
    uint64_t m_uploadSpeed = 0, m_downloadSpeed = 0;
};

} // namespace qv
