#pragma once
// The VoIP service started once per test program on a loop that the test thread pumps (the
// engine thread of the application), with the fake media installed, and a call client that
// records every event it receives. The program stops that service after its last test, before
// static objects go: the SIP and video engines' threads must not outlive what they use.
#include "ASIO/EventLoop.h"
#include "FakeMedia.h"
#include "TestSupport/Pump.h"
#include "ViE/Engine.h"
#include "VoIPClient.h"
#include "VoIPService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voiptest {

// The loop serviceLoop started the service on; null before its first call.
inline ASIO::EventLoop*& startedLoop()
{
    static ASIO::EventLoop* loop = nullptr;
    return loop;
}

// The running service on the program's loop with the fakes. A test before may have stopped the
// service, run it on a loop of its own or shut down its video engine (they are process-wide):
// then it is started again here as at first.
inline ASIO::EventLoop& serviceLoop()
{
    static ASIO::EventLoop* loop = new ASIO::EventLoop(false);
    auto& service = qv::VoIPService::instance();
    if (qv::VoIPService::isStarted() && service.getIOService() == loop && qv::ViE::Engine::instance()) return *loop;
    if (service.state() == qv::VoIPService::Running) service.stop();
    qv::MediaSetFactory::install(installFakeMedia());
    installFakeDispatchers();
    EXPECT_TRUE(service.start(loop, "").ok());
    startedLoop() = loop;
    return *loop;
}

// Stops the service serviceLoop started (a test may have stopped or restarted it), on this thread
// that pumps its loop; nothing when no test of the program used it.
class ServiceStop : public ::testing::Environment {
public:
    void TearDown() override
    {
        auto& service = qv::VoIPService::instance();
        if (startedLoop() && service.getIOService() == startedLoop()) service.stop();
    }
};

inline ::testing::Environment* const kServiceStop = ::testing::AddGlobalTestEnvironment(new ServiceStop);

inline bool pumpUntil(const std::function<bool()>& cond)
{
    // The loop alone: a test that stops or restarts the service itself is not overtaken here.
    return TestSupport::pumpUntil(startedLoop() ? *startedLoop() : serviceLoop(), cond);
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
