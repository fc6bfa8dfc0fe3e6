#pragma once
// What a session reports, kept for a test's waits: the conference joined, the streams started and
// counts of their data, besides every event as a line (events arrive on the loop the caller pumps).
#include "DPTest/RecordingListener.h"

#include <cstdint>
#include <functional>
#include <map>

namespace DPTest {

class Listener : public RecordingListener {
public:
    void onCnfJoined(uint32_t c) override
    {
        RecordingListener::onCnfJoined(c);
        cnf = c;
    }
    void onStrmStarted(uint32_t c, uint32_t s) override
    {
        RecordingListener::onStrmStarted(c, s);
        started[s] = true;
    }
    void onStrmData(uint32_t c, uint32_t s) override
    {
        RecordingListener::onStrmData(c, s);
        ++data[s];
        if (dataHook) dataHook(s);
    }
    void onStrmRData(uint32_t c, uint32_t s) override
    {
        RecordingListener::onStrmRData(c, s);
        ++rdata[s];
    }

    uint32_t cnf = 0;
    std::map<uint32_t, bool> started;
    std::map<uint32_t, int> data, rdata;
    // Runs inside each stream-data delivery.
    std::function<void(uint32_t stream)> dataHook;
};

} // namespace DPTest
