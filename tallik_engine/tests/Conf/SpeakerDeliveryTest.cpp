// The speaker samples on the thread that received them: a session's changed sample reaches the
// call's speaker state through the product's leg port, its voice facade and the audio agent with
// no service loop running, and deliveries from a second thread race the agent's attach, hand-over,
// detach and target change and the leg's end (clean under the sanitizers).
#include "FacadeFactory.h"
#include "TKE/Conf/ASState.h"
#include "TKE/Conf/AudioAgent.h"
#include "TKE/Conf/VoIPLegPort.h"
#include "VoE/AudioEngine.h"
#include "VoE/AudioFacadeFactory.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using TKE::Conf::ASState;
using TKE::Conf::AudioAgent;
using TKE::Conf::VoIPLegPort;

std::vector<uint64_t> entries(const ASState& state)
{
    ASState::Snapshot s;
    state.copyIfChanged(s);
    return std::vector<uint64_t>(s.entries.begin(), s.entries.begin() + s.count);
}

uint64_t record(uint32_t id, uint32_t level)
{
    return uint64_t(level) << 32 | id;
}

// A map other than the one before it for every n.
std::map<uint32_t, int32_t> sample(uint32_t n)
{
    return {{7, int32_t(n % 16)}, {8, int32_t(n % 5)}};
}

class SpeakerDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sessions' audio facades are the voice engine's, as in the program.
        facades = qv::FacadeFactory::current();
        qv::VoE::AudioFacadeFactory::installOver();
    }
    void TearDown() override { qv::FacadeFactory::install(facades); }

    static qv::AudioEngine& audioOf(VoIPLegPort& port)
    {
        return *dynamic_cast<qv::AudioEngine*>(port.getAudioEngine());
    }

    std::shared_ptr<qv::FacadeFactory> facades;
};

TEST_F(SpeakerDelivery, ASampleReachesTheSpeakerStateOnTheThreadThatReceivedIt)
{
    VoIPLegPort port;
    ASSERT_NE(dynamic_cast<qv::AudioEngine*>(port.getAudioEngine()), nullptr);
    auto state = ASState::Ptr::adopt(new ASState());
    AudioAgent agent(nullptr);
    port.attachAudioAgent(&agent);
    agent.setTarget(state.get());
    const std::shared_ptr<qv::VoIPSession> session = port.session();
    std::thread receiver([&] { session->onCSRCLevels({{5, 3}, {9, 12}}); });
    receiver.join();
    EXPECT_EQ(entries(*state), (std::vector<uint64_t>{record(9, 12), record(5, 3)}));

    // The same map again is no change; a detached agent hears nothing more.
    const uint32_t version = state->version();
    session->onCSRCLevels({{5, 3}, {9, 12}});
    EXPECT_EQ(state->version(), version);
    port.attachAudioAgent(nullptr);
    session->onCSRCLevels({{5, 4}});
    EXPECT_EQ(state->version(), version);
}

TEST_F(SpeakerDelivery, DeliveriesRacingTheAgentsAttachHandOverDetachAndTargetStayClean)
{
    VoIPLegPort port;
    qv::AudioEngine& facade = audioOf(port);
    const std::shared_ptr<qv::VoIPSession> session = port.session();
    // Another facade of the same session, which no delivery reaches: the agent's hand-over target.
    const std::shared_ptr<qv::AudioFacade> aside = qv::FacadeFactory::current()->createAudio(session);
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        for (uint32_t n = 0; !done.load(); ++n) session->onCSRCLevels(sample(n));
    });
    for (int i = 0; i < 3000; ++i) {
        auto agent = std::make_unique<AudioAgent>(nullptr);
        port.attachAudioAgent(agent.get());
        // The agent holds the only reference: each change of target frees the state before it.
        agent->setTarget(ASState::Ptr::adopt(new ASState()).get());
        agent->setTarget(ASState::Ptr::adopt(new ASState()).get());
        if (i % 3 == 0) {
            facade.handOverAgent(*aside);
            aside->handOverAgent(facade);
        }
        if (i % 2 == 0) {
            agent->setTarget(nullptr);
            port.attachAudioAgent(nullptr);
        }
        // Otherwise the agent goes while attached, with its target.
    }
    done = true;
    receiver.join();

    // The path still works after it.
    auto state = ASState::Ptr::adopt(new ASState());
    AudioAgent agent(nullptr);
    port.attachAudioAgent(&agent);
    agent.setTarget(state.get());
    std::thread last([&] { session->onCSRCLevels({{11, 6}}); });
    last.join();
    EXPECT_EQ(entries(*state), (std::vector<uint64_t>{record(11, 6)}));
    port.attachAudioAgent(nullptr);
}

TEST_F(SpeakerDelivery, DeliveriesRacingTheLegsEndStayClean)
{
    for (int i = 0; i < 300; ++i) {
        auto port = std::make_unique<VoIPLegPort>();
        auto agent = std::make_unique<AudioAgent>(nullptr);
        auto state = ASState::Ptr::adopt(new ASState());
        port->attachAudioAgent(agent.get());
        agent->setTarget(state.get());
        // The receiving channel holds the session, as its level callback does.
        std::shared_ptr<qv::VoIPSession> session = port->session();
        std::atomic<bool> started{false}, done{false};
        std::thread receiver([&started, &done, session] {
            session->onCSRCLevels(sample(0));
            started = true;
            for (uint32_t n = 1; !done.load(); ++n) session->onCSRCLevels(sample(n));
        });
        while (!started.load()) std::this_thread::yield();
        EXPECT_NE(state->version(), 0u) << "delivered on the receiving thread";
        if (i % 2 == 0) {
            // As the call's leg stops: its agents go first.
            agent->setTarget(nullptr);
            port->attachAudioAgent(nullptr);
        }
        port.reset();
        agent.reset();
        done = true;
        receiver.join();
    }
}

} // namespace
