// The conference's view of a call from RT text: the two tables, forbidden sessions, groups,
// the joining burst, what a reset keeps, and the speaker ranking.
#include "../Common/ServiceFixture.h"
#include "SessionController.h"
#include "SessionSeam.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string join(uint32_t id, const std::string& media, const std::string& kind = "None", uint32_t group = 0,
                 const std::string& role = "Speaker")
{
    return "NOTIFY-JOIN " + std::to_string(id) + " " + media + " " + kind + " " + std::to_string(group) + " " + role +
           " False Strict Relaxed False \"N\" 1 False 0 0 0 0 0 0 0 0 False 0\n";
}

class Controller : public ::testing::Test {
protected:
    std::shared_ptr<qv::VoIPSession> session = std::make_shared<qv::VoIPSession>();
    qv::SessionController& ctl = session->getController();
};

TEST_F(Controller, NothingIsHandedOutBeforeTheEndOfJoining)
{
    ctl.parseRT(join(5, "audio"), false);
    EXPECT_TRUE(ctl.getSessions().empty());
    ctl.parseRT("NOTIFY-ENDOFJOINING\n", false);
    const auto s = ctl.getSessions();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s.at(5).role, 1);
    EXPECT_EQ(s.at(5).muteStates[1], 1);
    EXPECT_EQ(s.at(5).muteStates[2], 2);
}

TEST_F(Controller, ARepeatedJoinReplacesOnlyTheMedia)
{
    ctl.parseRT(join(5, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    ctl.parseRT(join(5, "audio,video:p", "None", 0, "Moderator"), false);
    const auto s = ctl.getSessions().at(5);
    EXPECT_EQ(s.role, 1); // still Speaker
    EXPECT_TRUE(s.hasMedia(4, 1));
    EXPECT_FALSE(s.hasMedia(2, 0));
}

TEST_F(Controller, ForbiddenSessionsStayOutOfTheFilteredTableUntilDropped)
{
    ctl.addForbidden(7);
    ctl.parseRT(join(7, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    ctl.parseRT(join(7, "audio") + "NOTIFY-ENDOFJOINING\n", true);
    EXPECT_TRUE(ctl.getSessions().empty());
    EXPECT_EQ(ctl.getSignallingSessions().size(), 1u);
    ctl.parseRT("NOTIFY-DROP 7\n", false); // no record: the mark goes anyway
    ctl.parseRT(join(7, "audio"), false);
    EXPECT_EQ(ctl.getSessions().size(), 1u);
}

TEST_F(Controller, GroupMembersThatAreNotPrivateAreLeftOutOfCopies)
{
    ctl.parseRT(join(1, "audio", "Foreign", 9) + join(2, "audio", "Private", 9) + join(3, "audio") +
                    "NOTIFY-ENDOFJOINING\n",
                true);
    const auto s = ctl.getSignallingSessions();
    EXPECT_EQ(s.count(1), 0u);
    EXPECT_EQ(s.count(2), 1u);
    EXPECT_EQ(s.count(3), 1u);
}

TEST_F(Controller, MuteTakesItsSessionFromTheSixthFieldAndBadLinesChangeNothing)
{
    ctl.parseRT(join(5, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    ctl.parseRT("NOTIFY-MUTE Strict Strict Strict True 5\nNOTIFY-MUTE Relaxed x\nNOTIFY-SET_ROLE 5x Listener\n", false);
    const auto s = ctl.getSessions().at(5);
    EXPECT_EQ(s.muteStates[0], 1);
    EXPECT_EQ(s.role, 1);
}

TEST_F(Controller, CallStateSevenEmptiesTheFilteredTableOnly)
{
    ctl.parseRT(join(5, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    ctl.parseRT(join(5, "audio") + "NOTIFY-ENDOFJOINING\n", true);
    ctl.setCallState(4);
    ctl.setCallState(7);
    EXPECT_TRUE(ctl.getSessions().empty());
    qv::SessionController::SessionInfo info;
    EXPECT_TRUE(ctl.getSessionInfo(5, info));
}

// RT text that reaches a session no client owns any more is lost, from either road.
TEST_F(Controller, RTTextForASessionWithoutAClientIsLost)
{
    const std::string text = join(5, "audio") + "NOTIFY-ENDOFJOINING\n";
    session->onRTNotice({{"message", text}});
    session->deliverRTText(text, {5});
    TestSupport::drain(voiptest::serviceLoop());
    EXPECT_TRUE(ctl.getSessions().empty());
    qv::SessionController::SessionInfo info;
    EXPECT_FALSE(ctl.getSessionInfo(5, info));
}

// A sub-conference field that is no number abandons its line also for a session without record.
TEST_F(Controller, ABadSubconferenceIsAnErrorAlsoForAnUnknownSession)
{
    TestSupport::LogCapture log;
    ctl.parseRT(join(5, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    ctl.parseRT("NOTIFY-SUBCONFERENCE-ENTER 6 x 1z\nNOTIFY-SUBCONFERENCE-ENTER 5 x 1z\n", false);
    EXPECT_EQ(log.countContaining("RT processing error: "), 2u) << log.lines();
    EXPECT_EQ(ctl.getSessions().at(5).subconference, 0);
}

// A call state the client reports for a session that no client owns by the time the service loop
// takes it is lost too: the conference view is not reset.
TEST_F(Controller, ACallStateForASessionWithoutAClientIsLost)
{
    ASIO::EventLoop& loop = voiptest::serviceLoop();
    ctl.parseRT(join(5, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    session->onCallState(7);
    TestSupport::drain(loop);
    EXPECT_EQ(ctl.getSessions().size(), 1u);
}

} // namespace

namespace {

// Speaker ranking on a manual clock: levels that vary within the last 2 s make a speaker, the most
// recent one ranks highest, the list moves at most every 2 s, and a dropped session leaves it.
class Ranking : public Controller {
protected:
    void SetUp() override
    {
        ctl.setClock([this] { return now; });
        ctl.parseRT(join(11, "audio") + join(12, "audio") + join(13, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    }
    void speak(uint32_t id, std::initializer_list<int32_t> levels)
    {
        for (int32_t l : levels) {
            ctl.updateLevels({{id, l}});
            now += 20;
        }
    }
    std::map<uint32_t, int32_t> ranks()
    {
        std::map<uint32_t, int32_t> out;
        for (const auto& entry : ctl.getSessions()) out[entry.first] = entry.second.speakerRank;
        return out;
    }
    uint64_t now = 100000;
};

TEST_F(Ranking, TheMostRecentVaryingSpeakerRanksHighest)
{
    speak(12, {9, 9, 9, 9}); // a steady level scores nothing
    EXPECT_EQ(ranks(), (std::map<uint32_t, int32_t>{{11, 0}, {12, 0}, {13, 0}}));
    speak(11, {2, 9, 4, 12});
    EXPECT_EQ(ranks(), (std::map<uint32_t, int32_t>{{11, 1}, {12, 0}, {13, 0}}));
    speak(13, {1, 15, 3, 14});
    EXPECT_EQ(ranks().at(13), 0) << "the list moves at most every 2 s";
    now += 2000; // 13's levels are older than 2 s now: nothing new scores
    EXPECT_EQ(ranks(), (std::map<uint32_t, int32_t>{{11, 1}, {12, 0}, {13, 0}}));
    speak(13, {1, 15, 3, 14});
    EXPECT_EQ(ranks(), (std::map<uint32_t, int32_t>{{11, 1}, {12, 0}, {13, 2}}));
    ctl.parseRT("NOTIFY-DROP 13\n", false);
    now += 2000;
    speak(12, {5, 5, 5}); // steady again: the list keeps 11 alone
    EXPECT_EQ(ranks(), (std::map<uint32_t, int32_t>{{11, 1}, {12, 0}}));
}

// A drop told by a signalling notice takes the session out of the speaker list too.
TEST_F(Ranking, ADropFromSignallingForgetsTheSpeaker)
{
    ctl.parseRT(join(11, "audio") + "NOTIFY-ENDOFJOINING\n", true);
    speak(11, {2, 9, 4, 12});
    EXPECT_EQ(ranks().at(11), 1);
    ctl.parseRT("NOTIFY-DROP 11\n", true);
    now += 2000;
    EXPECT_EQ(ranks(), (std::map<uint32_t, int32_t>{{11, 0}, {12, 0}, {13, 0}}));
}

TEST_F(Ranking, LevelsReachTheRankingOnlyWhileEnabledAndNotRepeated)
{
    auto& loop = voiptest::serviceLoop();
    // A session no client owns hears nothing.
    session->enableLevels(true);
    session->onCSRCLevels({{11, 3}});
    TestSupport::drain(loop);
    EXPECT_EQ(ctl.getSessions().at(11).levelSum, 0);

    voiptest::RecordingClient client;
    const std::shared_ptr<qv::VoIPSession> owned = client.session();
    qv::SessionController& own = owned->getController();
    own.setClock([this] { return now; });
    own.parseRT(join(11, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    owned->onCSRCLevels({{11, 3}});
    owned->enableLevels(true);
    owned->onCSRCLevels({{11, 3}});
    owned->onCSRCLevels({{11, 3}}); // the same map again: dropped
    owned->onCSRCLevels({{11, 9}});
    TestSupport::drain(loop);
    EXPECT_EQ(own.getSessions().at(11).levelSum, 12);
}

} // namespace

// The engines below the call layer read a session through the seam the call layer installs:
// the controller's records, the levels switch and the session's own RT filter; no session, nothing.
TEST_F(Controller, TheSessionSeamReadsTheSessionsOwnRecordsAndSwitch)
{
    ctl.parseRT(join(5, "audio,video:p") + join(9, "audio") + "NOTIFY-ENDOFJOINING\n", false);
    const qv::SessionRecords seen = qv::SessionSeam::sessionsOf(session);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen.at(5).hasMedia(4, 1));
    EXPECT_FALSE(seen.at(9).hasMedia(4, 0));

    qv::SessionSeam::enableLevelsOf(session, true);
    EXPECT_TRUE(session->levelsEnabled());
    qv::SessionSeam::enableLevelsOf(session, false);
    EXPECT_FALSE(session->levelsEnabled());

    EXPECT_EQ(qv::SessionSeam::rtFilterOf(session), session->getRTFilterPlugins());

    const std::shared_ptr<qv::VoIPSession> none;
    EXPECT_TRUE(qv::SessionSeam::sessionsOf(none).empty());
    EXPECT_EQ(qv::SessionSeam::rtFilterOf(none), nullptr);
    EXPECT_EQ(qv::SessionSeam::dispatcherOf(none), nullptr);
    qv::SessionSeam::enableLevelsOf(none, true); // nothing to switch
}
