// Call sounds chosen from the session's state, and the active-speaker state the bridges copy.
#include "ConfFixture.h"
#include "TKE/Conf/ASState.h"
#include "TKE/Conf/CallSoundsCtl.h"

#include <gtest/gtest.h>

using namespace ConfTest;

namespace {

class SoundsTest : public ::testing::Test, protected CallEnvFixture {
protected:
    SoundsView view(uint32_t status, uint32_t sessionFlags, uint32_t phoneFlags = 0, size_t attendees = 0)
    {
        return SoundsView{true, status, phoneFlags, sessionFlags, attendees};
    }
    CallSoundsCtl ctl;
};

} // namespace

TEST_F(SoundsTest, OutgoingCallTonesSwitchAndEndOfTalkPlaysForTheActiveCall)
{
    ctl.update(view(1, SessionFlags::active));
    ctl.update(view(1, SessionFlags::active)); // the same looped sound is not restarted
    ctl.update(view(2, SessionFlags::active));
    ctl.update(view(5, SessionFlags::active, 0, 2));
    ctl.update(view(5, SessionFlags::active, 0, 2));
    SoundsView end = view(5, SessionFlags::active, 0, 2);
    end.alive = false;
    ctl.update(end);
    ctl.update(end);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"loop connection.wav", "stop 1", "loop ringback.wav", "stop 2",
                                                       "once start_talk.wav", "once end_talk.wav"}));
}

TEST_F(SoundsTest, RingFollowsTheSettingAndNothingPlaysBeforeTheVoipService)
{
    ring = false;
    ctl.update(view(2, 0, PhoneFlags::ringing));
    EXPECT_TRUE(sounds.take().empty());
    ring = true;
    ctl.update(view(2, 0, PhoneFlags::ringing));
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"loop ringing.wav"}));
    ctl.stop();
    sounds.take();
    voipStarted = false;
    ctl.update(view(2, 0, PhoneFlags::ringing));
    ctl.playKeySound("1");
    EXPECT_TRUE(sounds.take().empty());
}

TEST_F(SoundsTest, KeySoundOfTheLastDigit)
{
    const std::pair<const char*, const char*> cases[] = {{"12#", "once dialpad/pound.wav"},
                                                         {"*", "once dialpad/star.wav"},
                                                         {"7", "once dialpad/7.wav"}};
    for (const auto& c : cases) {
        ctl.playKeySound(c.first);
        EXPECT_EQ(sounds.take(), (std::vector<std::string>{c.second})) << c.first;
    }
    ctl.playKeySound("1a");
    ctl.playKeySound("");
    EXPECT_TRUE(sounds.take().empty());
}

TEST(ActiveSpeakers, EightRecordsKeepSevenAndAnUnchangedListChangesNothing)
{
    auto& log = logStart();
    ASState::Ptr as = ASState::Ptr::adopt(new ASState());
    std::vector<uint64_t> eight;
    for (uint64_t i = 1; i <= 8; ++i) eight.push_back((i * 3) << 32 | i);
    as->update(eight);
    EXPECT_EQ(log.countContaining("TKE:: receive 8 ASN records, expected max 7"), 1u);
    ASState::Snapshot snap;
    EXPECT_TRUE(as->copyIfChanged(snap));
    EXPECT_EQ(snap.count, 7u);
    EXPECT_EQ(snap.entries[6], eight[6]);
    const uint32_t version = as->version();
    as->update(std::vector<uint64_t>(eight.begin(), eight.begin() + 7));
    EXPECT_EQ(as->version(), version);
    EXPECT_FALSE(as->copyIfChanged(snap));
    as->update({eight[0]});
    EXPECT_TRUE(as->copyIfChanged(snap));
    EXPECT_EQ(snap.count, 1u);
}
