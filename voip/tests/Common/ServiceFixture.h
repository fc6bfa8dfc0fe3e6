#pragma once
// The VoIP service started once per test program on a loop that the test thread pumps (the
// engine thread of the application), with the fake media installed, and a call client that
// records every event it receives.
#include "ASIO/EventLoop.h"
#include "FakeMedia.h"
#include "TestSupport/Pump.h"
#include "VoIPClient.h"
#include "VoIPService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voiptest {

inline ASIO::EventLoop& serviceLoop()
{
    static ASIO::EventLoop* loop = [] {
        auto* l = new ASIO::EventLoop(false);
        installFakeMedia();
        installFakeDispatchers();
        qv::VoIPService::instance().start(l, "");
        return l;
    }();
    return *loop;
}

inline bool pumpUntil(const std::function<bool()>& cond)
{
    return TestSupport::pumpUntil(serviceLoop(), cond);
}

class RecordingClient : public qv::VoIPClient {
public:
    void onStartCallResult(int32_t code) override { startResults.push_back(code); }
    void onTerminateResult(int32_t code) override { terminateResults.push_back(code); }
    void onDTMFResult(int32_t code) override { dtmfResults.push_back(code); }
    void onMessageResult(int32_t code) override { messageResults.push_back(code); }
    void onCallStateChanged(int32_t state) override { states.push_back(state); }
    void onMediaStateChanged(int32_t type, int32_t state) override { mediaStates.emplace_back(type, state); }
    void onRTMessage(const std::string& text) override { rt += text; }

    bool reached(int32_t state) const
    {
        for (int32_t s : states)
            if (s == state) return true;
        return false;
    }

    std::vector<int32_t> startResults, terminateResults, dtmfResults, messageResults, states;
    std::vector<std::pair<int32_t, int32_t>> mediaStates;
    std::string rt;
};

} // namespace voiptest
