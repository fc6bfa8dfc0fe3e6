#pragma once
// What a session reports, kept for a test's waits: the conference joined, the streams started and
// counts of their data (events arrive on the loop the caller pumps).
#include "DP/Data.h"
#include "DP/IEventListener.h"

#include <cstdint>
#include <functional>
#include <map>

namespace DPTest {

class Listener : public DP::IEventListener {
public:
    void detstroyEventListener() override {}
    void onSrvConnectionChanged(uint32_t) override {}
    void onCnfJoined(uint32_t c) override { cnf = c; }
    void onCnfKicked(uint32_t) override {}
    void onCnfDeclined(const char*, const char*) override {}
    void onAddNewNode(uint32_t, uint32_t) override {}
    void onGetNodeInfo(uint32_t, uint32_t) override {}
    void onNodeLeave(uint32_t, uint32_t) override {}
    void onNodeData(uint32_t, RefObj::Ptr<DP::Data>) override {}
    void onDCNodeData(const char*, const uint8_t*, uint32_t) override {}
    void onStrmStarted(uint32_t, uint32_t s) override { started[s] = true; }
    void onStrmJoined(uint32_t, uint32_t) override {}
    void onStrmData(uint32_t, uint32_t s) override
    {
        ++data[s];
        if (dataHook) dataHook(s);
    }
    void onStrmRData(uint32_t, uint32_t s) override { ++rdata[s]; }
    void onStrmStoped(uint32_t, uint32_t) override {}
    void onStrmDeclined(uint32_t, const char*, const char*) override {}

    uint32_t cnf = 0;
    std::map<uint32_t, bool> started;
    std::map<uint32_t, int> data, rdata;
    // Runs inside each stream-data delivery.
    std::function<void(uint32_t stream)> dataHook;
};

} // namespace DPTest
