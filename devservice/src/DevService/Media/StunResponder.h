#pragma once
// DevService::Media::StunResponder: the service's own STUN exchange on a loopback UDP port (not
// RFC 5389). A request is 36 bytes of little-endian words: 0, type 2, 1, 0, 0, id, key, strm, 0;
// the answer is 36 bytes: 0, 2, 1, the requester's IPv4 address (host order) and UDP port as
// seen here, the request's id, key and strm, 0. Anything else is dropped and counted. Runs on a
// thread of its own.
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace DevService::Media {

class StunResponder {
public:
    static constexpr size_t kRecordSize = 36;
    static constexpr uint32_t kType = 2;

    explicit StunResponder(const std::string& host = "127.0.0.1", uint16_t port = 0);
    ~StunResponder();
    StunResponder(const StunResponder&) = delete;
    StunResponder& operator=(const StunResponder&) = delete;

    uint16_t port() const noexcept { return m_port; }
    // Knob: stop answering (a STUN server that never answers).
    void setAnswering(bool on) noexcept { m_answering = on; }
    uint32_t answered() const noexcept { return m_answered.load(); }
    uint32_t refused() const noexcept { return m_refused.load(); }

    // The answer to a request from address:port (host order), empty when the request is refused.
    static std::string answer(const uint8_t* request, size_t size, uint32_t address, uint16_t port);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
    uint16_t m_port = 0;
    std::atomic<bool> m_answering{true};
    std::atomic<uint32_t> m_answered{0}, m_refused{0};
};

} // namespace DevService::Media
