// The send stream's transport of a voice channel: inside a capture pass of the custom audio
// transport its packets leave after the capture path's locks, in order, before the device callback
// returns; outside a pass they leave at once.
#include "VoE/CustomAudioTransport.h"
#include "VoE/HeldSendTransport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace qv::VoE;

namespace {

// Held while the stream is in its locked scope.
struct StreamLock {
    void lock() { held = true; }
    void unlock() { held = false; }
    bool held = false;
};

// The channel's transport: what arrives, and whether the stream's lock was free at the send.
class Wire final : public Media::Streams::Transport {
public:
    explicit Wire(StreamLock& streamLock) : m_streamLock(streamLock) {}
    bool SendRtp(const uint8_t* p, size_t n, const Media::Streams::PacketOptions& o) override
    {
        return record("rtp", p, n, o.packet_id);
    }
    bool SendRtcp(const uint8_t* p, size_t n) override { return record("rtcp", p, n, -1); }

    std::vector<std::string> sent;

private:
    bool record(const char* kind, const uint8_t* p, size_t n, int64_t id)
    {
        const bool free = !m_streamLock.held;
        sent.push_back(std::string(kind) + ":" + std::string(p, p + n) + ":" + std::to_string(id) +
                       (free ? "" : " (under the lock)"));
        return true;
    }
    StreamLock& m_streamLock;
};

// The audio state's transport: a send stream that sends under its lock while it encodes.
class Stream final : public Media::Audio::AudioTransport {
public:
    Stream(StreamLock& lock, Media::Streams::Transport& transport) : m_lock(lock), m_transport(transport) {}
    int32_t recordedDataAvailable(const int16_t*, size_t, size_t, size_t, uint32_t, uint32_t, int32_t, uint32_t, bool,
                                  uint32_t&) override
    {
        std::lock_guard<StreamLock> guard(m_lock);
        send();
        return 0;
    }
    void send()
    {
        const std::string a = "a", b = "b", c = "c";
        m_transport.SendRtp(reinterpret_cast<const uint8_t*>(a.data()), a.size(), Media::Streams::PacketOptions{7});
        m_transport.SendRtcp(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        m_transport.SendRtp(reinterpret_cast<const uint8_t*>(c.data()), c.size(), Media::Streams::PacketOptions{8});
    }
    int32_t needMorePlayData(size_t, size_t, size_t, uint32_t, int16_t*, size_t& out, int64_t*, int64_t*) override
    {
        out = 0;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

private:
    StreamLock& m_lock;
    Media::Streams::Transport& m_transport;
};

TEST(VoEHeldSendTransportTest, CapturedPacketsLeaveAfterTheStreamsLockInOrderAndOthersAtOnce)
{
    StreamLock streamLock;
    Wire wire(streamLock);
    HeldSendTransport held(wire);
    Stream stream(streamLock, held);
    CustomAudioTransport capture(nullptr, nullptr, &stream);
    std::vector<int16_t> block(480);
    uint32_t newLevel = 0;
    ASSERT_EQ(capture.recordedDataAvailable(block.data(), 480, 2, 1, 48000, 0, 0, 0, false, newLevel), 0);
    EXPECT_EQ(wire.sent, (std::vector<std::string>{"rtp:a:7", "rtcp:b:-1", "rtp:c:8"}));

    // Outside a pass (the stop's BYE on the worker): at once, while the stream still holds its lock.
    wire.sent.clear();
    {
        std::lock_guard<StreamLock> guard(streamLock);
        stream.send();
        EXPECT_EQ(wire.sent.size(), 3u);
    }
    EXPECT_EQ(wire.sent, (std::vector<std::string>{"rtp:a:7 (under the lock)", "rtcp:b:-1 (under the lock)",
                                                   "rtp:c:8 (under the lock)"}));

    // A pass that has sent lets later packets of its thread go at once.
    wire.sent.clear();
    HeldSendTransport::Pass pass;
    stream.send();
    EXPECT_TRUE(wire.sent.empty());
    pass.send();
    EXPECT_EQ(wire.sent.size(), 3u);
    stream.send();
    EXPECT_EQ(wire.sent.size(), 6u);
}

} // namespace
