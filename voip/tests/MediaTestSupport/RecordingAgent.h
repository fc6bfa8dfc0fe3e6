/*
 * Collects what a transport reports so that a test can wait for it and compare it afterwards.
 * Packets are copied under one mutex and read back through locking accessors, while the two event
 * fields are atomics that need no lock, so a test may poll from its own thread while a loop thread
 * delivers.
 */
#pragma once
// An RTPAgent that keeps what its transports hand it, for media tests.
#include "MTE/RTPAgent.h"
#include "MTE/RTPHeader.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace MediaTest {

class RecordingAgent : public qv::MTE::RTPAgent {
public:
    void onRTPPacket(const uint8_t* data, uint32_t length) override
    {
        std::lock_guard<std::mutex> g(lock);
        rtp.emplace_back(data, data + length);
    }
    void onRTCPPacket(const uint8_t* data, uint32_t length) override
    {
        std::lock_guard<std::mutex> g(lock);
        rtcp.emplace_back(data, data + length);
    }
    void onActiveChannelChanged(int32_t, int32_t now) override { activeType = now; }
    void onTransportSelected(int32_t, bool) override { ++selections; }

    size_t rtpCount()
    {
        std::lock_guard<std::mutex> g(lock);
        return rtp.size();
    }
    std::vector<uint8_t> lastRtp()
    {
        std::lock_guard<std::mutex> g(lock);
        // Empty before the first packet, so wait for a count before indexing the result.
        return rtp.empty() ? std::vector<uint8_t>() : rtp.back();
    }

    std::mutex lock;
    std::vector<std::vector<uint8_t>> rtp, rtcp;
    std::atomic<int32_t> activeType{0};
    std::atomic<int> selections{0};
};

} // namespace MediaTest
