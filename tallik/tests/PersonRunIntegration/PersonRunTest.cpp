// Three people, each at a real program of their own on a display with its own sound, sign up and
// call, meet and share as a person does: nothing is written into the service for them. Each signs
// up on the sign-in screen with a national mobile number, the code the service sent and a name,
// and its persona calls from the number it signed up with. A buys one more number from those on
// sale, which its persona lists at once, and B's call to it rings A. A dials B's national number:
// B's speaker plays the ringtone and A's the ringback; B answers, each hears the other, A mutes,
// holds and resumes, and hangs up. B declines A's next call and misses the one after. In a call A
// turns its camera on and off (B then shows A's card) and shares its screen. A hosts a meeting
// from the number it bought: C, invited from its attendee page, accepts the incoming meeting call
// (its call screen then names a group call), and B joins through "Join meeting" and waits in the
// lobby until A admits it; the three hear one another.
// Grabs of each phase: <build>/grabs/e2e_person_*.png.
#include "CallRunIntegration/CallDial.h"
#include "CallRunIntegration/SignUp.h"
#include "ConfRunIntegration/ConfRun.h"
#include "ShareRunIntegration/ShareBox.h"
#include "ShareRunIntegration/ShareRun.h"

#include "DevService/Chat/CallHistory.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using CallRun::callEnded;
using CallRun::Person;
using Programs = CallRun::WithThird<ShareRun::Run>;

constexpr Person kAnn{"2025550181", "+12025550181", "Ann"};
constexpr Person kCid{"2025550182", "+12025550182", "Cid"};
constexpr Person kEve{"2025550183", "+12025550183", "Eve"};
// A number the service has on sale, with a price.
constexpr Person kBought{"2125550132", "+12125550132", kAnn.name};

// The call sounds' first tones: the ringtone's (400 and 450 Hz) and the ringback's (440 and 480 Hz).
constexpr double kRingtoneHz = 400, kRingbackHz = 440;

// A colour no window of the programs shows, for a box in a corner of A's 1280 x 800 screen: a dark
// red, far from every avatar gradient (a tile without video shows its member's avatar).
constexpr uint32_t kBox = 0xA01818;

void grabAll(const Programs& run, const std::string& step)
{
    run.grabAll(step, "person");
}

// The call screen's window of side once it shows control, or a failure.
int screenShowing(const ChatRun::AppSide& side, const std::string& control)
{
    const int window = Programs::waitWindowShowing(side, control);
    EXPECT_NE(window, 0) << "no window shows " << control << "\n" << Programs::probes(side) << side.log();
    return window;
}

// A dials B's national number: B's incoming-call window once it shows control, or 0.
int aCallsB(const Programs& run, const std::string& control)
{
    CallRun::dial(run.a, kCid.national, kCid.national);
    return ::testing::Test::HasFatalFailure() ? 0 : screenShowing(run.b, control);
}

TEST(PersonRun, ThreeFreshSignUpsCallEachOtherShareAndMeetThroughTheirScreens)
{
    Programs run;
    auto& a = run.a;
    auto& b = run.b;
    auto& c = run.c;
    const auto& sa = run.soundA;
    const auto& sb = run.soundB;

    // Sign-up: each program with a national number of its own; each persona shows its number.
    std::array<std::optional<DevService::Chat::User>, 3> people;
    ASSERT_NO_FATAL_FAILURE(CallRun::startAndSignUpThree(run, {kAnn, kCid, kEve}, "e2e_person_00_signup", people));
    const auto& ann = people[0];
    const auto& cid = people[1];
    grabAll(run, "01_signed_up");

    // A buys a number: its persona lists it at once. B dials it nationally and A's program rings;
    // A answers and hangs up.
    ASSERT_NO_FATAL_FAILURE(CallRun::buyNumber(run, a, kBought.e164, "e2e_person_01_buy_a"));
    ASSERT_NO_FATAL_FAILURE(CallRun::personaLists(a, kBought.e164, kAnn.e164, "e2e_person_01_persona_a"));
    ASSERT_NO_FATAL_FAILURE(CallRun::dial(b, kBought.national, kBought.national));
    const int boughtRings = screenShowing(a, "incomingCallAccept");
    ASSERT_NE(boughtRings, 0);
    grabAll(run, "01_bought_rings");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("incomingCallAccept", boughtRings));
    ASSERT_TRUE(a.waitUntil([&] { return run.bothLegsInOneRoom(); }, CallRun::kCallWait)) << a.log() << b.log();
    const int boughtCall = screenShowing(a, "callHangup");
    ASSERT_NE(boughtCall, 0);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", boughtCall));
    ASSERT_NO_FATAL_FAILURE(callEnded(run, ann->id, cid->id));

    // A dials B's national number: B rings, its speaker playing the ringtone, A's the ringback.
    int ringing = aCallsB(run, "incomingCallAccept");
    ASSERT_NE(ringing, 0);
    EXPECT_TRUE(run.waitSound([&] { return sb.hears(kRingtoneHz); })) << "no ringtone at B: " << sb.share(kRingtoneHz);
    EXPECT_TRUE(run.waitSound([&] { return sa.hears(kRingbackHz); })) << "no ringback at A: " << sa.share(kRingbackHz);
    grabAll(run, "02_ringing");

    // B answers: each hears the other and not itself.
    ASSERT_NO_FATAL_FAILURE(CallRun::bAnswers(run, ringing));
    ASSERT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); }))
        << "B hears A " << sb.share(sa.tone) << "; A hears B " << sa.share(sb.tone);
    const int screen = screenShowing(a, "callMute");
    ASSERT_NE(screen, 0);
    grabAll(run, "03_talking");

    // A mutes: B hears A no more while A still hears B; unmuted, B hears A again.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMute", screen));
    EXPECT_TRUE(run.waitSound([&] { return sb.silentAt(sa.tone) && sa.hears(sb.tone); }))
        << "muted: B hears A " << sb.share(sa.tone) << ", A hears B " << sa.share(sb.tone);
    grabAll(run, "04_muted");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMute", screen));
    EXPECT_TRUE(run.waitSound([&] { return sb.hears(sa.tone); })) << "unmuted: B hears A " << sb.share(sa.tone);

    // A holds from More: B hears A no more; A resumes and B hears A again.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMore", screen));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMoreItem.hold", screen));
    ASSERT_TRUE(a.waitForText("callUnhold", "Unhold", screen)) << Programs::probes(a) << a.log();
    EXPECT_TRUE(run.waitSound([&] { return sb.silentAt(sa.tone); })) << "held: B hears A " << sb.share(sa.tone);
    grabAll(run, "05_held");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callUnhold", screen));
    ASSERT_TRUE(a.waitForText("callMute", "Mute", screen)) << Programs::probes(a);
    EXPECT_TRUE(run.waitSound([&] { return sb.hears(sa.tone); })) << "resumed: B hears A " << sb.share(sa.tone);

    // A hangs up.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
    ASSERT_NO_FATAL_FAILURE(callEnded(run, ann->id, cid->id));
    grabAll(run, "06_hung_up");

    // B declines A's next call: A's call ends.
    ringing = aCallsB(run, "incomingCallDecline");
    ASSERT_NE(ringing, 0);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallDecline", ringing));
    ASSERT_NO_FATAL_FAILURE(callEnded(run, ann->id, cid->id));
    grabAll(run, "07_declined");

    // A calls again and hangs up while B rings: B's history holds a missed call.
    ringing = aCallsB(run, "incomingCallAccept");
    ASSERT_NE(ringing, 0);
    const int calling = screenShowing(a, "callHangup");
    ASSERT_NE(calling, 0);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", calling));
    EXPECT_TRUE(b.waitGone("incomingCallAccept", ringing)) << Programs::probes(b);
    std::vector<DevService::Chat::CallRecord> missed;
    EXPECT_TRUE(b.waitUntil([&] {
        missed = run.chat->callHistory().calls(cid->id);
        return missed.size() == 4 && missed[0].status == 2;
    })) << "B's history: " << missed.size() << " calls, the newest of status " << (missed.empty() ? 0 : missed[0].status);
    ASSERT_NO_FATAL_FAILURE(callEnded(run, ann->id, cid->id));
    grabAll(run, "08_missed");

    // In a call A turns its camera on: B shows its picture; off in A's conference window, B shows
    // A's card instead of the last picture. A leaves.
    ASSERT_NO_FATAL_FAILURE(run.callAnswered(kCid.national, kCid.national));
    ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Video", "video"));
    ASSERT_TRUE(run.waitBarsAtB(true, "person_09_camera"))
        << "bar pixels on B " << run.lastBars << "\n" << Programs::probes(b) << ShareRun::tail(b.log());
    const int conferenceA = screenShowing(a, "confVideoButton");
    const int conferenceB = screenShowing(b, "confVideoButton");
    ASSERT_TRUE(conferenceA != 0 && conferenceB != 0);
    grabAll(run, "09_camera");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confVideoButton", conferenceA));
    EXPECT_TRUE(run.waitBarsAtB(false, "person_10_camera_off")) << "bar pixels on B " << run.lastBars;
    EXPECT_TRUE(b.waitUntil([&] {
        for (const ChatRun::Control& ctl : b.controls(conferenceB))
            if (ctl.name == "confCardName" && ctl.text == kAnn.name) return true;
        return false;
    })) << "B's tiles: " << ShareRun::joined(ShareRun::tileNames(b, conferenceB));
    grabAll(run, "10_camera_off");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confLeaveButton", conferenceA));
    ASSERT_NO_FATAL_FAILURE(callEnded(run, ann->id, cid->id));

    // In a call A shares its screen from the share chooser: B's view shows A's desktop (a box of
    // one colour on it) until A stops.
    ASSERT_NO_FATAL_FAILURE(run.callAnswered(kCid.national, kCid.national));
    {
        ShareRun::ShareBox box(a.display, ShareRun::ShareBox::kCornerX, ShareRun::ShareBox::kCornerY,
                              ShareRun::ShareBox::kCornerWidth, ShareRun::ShareBox::kCornerHeight, kBox);
        ASSERT_TRUE(box.ok()) << "no connection to A's display " << a.display;
        const auto raise = [&] { box.raise(); };
        ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Share screen", "share_screen"));
        const int chooser = screenShowing(a, "sis.panel");
        ASSERT_NE(chooser, 0);
        ASSERT_TRUE(Programs::clickSettled(a, "sis.panel", chooser)) << Programs::probes(a);
        ASSERT_TRUE(run.waitColourAtB(kBox, true, "person_11_shared", raise))
            << "box pixels on B " << run.lastColour << "\n" << Programs::probes(b) << ShareRun::tail(b.log());
        // B's tiles beside the share name each party once.
        const int viewB = screenShowing(b, "confVideoButton");
        const std::vector<std::string> tilesB{kAnn.name, std::string(kCid.name) + " (you)"};
        EXPECT_TRUE(b.waitUntil([&] { return ShareRun::tileNames(b, viewB) == tilesB; }))
            << "B's tiles while A shares: " << ShareRun::joined(ShareRun::tileNames(b, viewB));
        grabAll(run, "11_shared");
        ASSERT_NO_FATAL_FAILURE(run.stopSharing());
        EXPECT_TRUE(run.waitColourAtB(kBox, false, "person_12_stopped", raise)) << "box pixels on B " << run.lastColour;
    }
    const int leave = Programs::windowShowing(a, "confLeaveButton");
    if (leave != 0) {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confLeaveButton", leave));
    } else {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", run.callScreenA));
    }
    ASSERT_NO_FATAL_FAILURE(callEnded(run, ann->id, cid->id));

    // A hosts a meeting from the number it bought and invites C from its attendee page: C's
    // program rings with an incoming call and no lobby bar, and C accepts it into A's room.
    ASSERT_NO_FATAL_FAILURE(CallRun::personaLists(a, kBought.e164, kBought.e164, "e2e_person_13_from_bought_a"));
    int meeting = 0;
    ASSERT_NO_FATAL_FAILURE(ConfRun::hostMeeting(run, meeting));
    EXPECT_TRUE(a.waitUntil([&] {
        for (uint64_t id : run.callsOf(ann->id))
            if (auto call = run.chat->phoneCalls().call(id); call && call->intent == 2 && call->ownNumber == kBought.e164)
                return true;
        return false;
    })) << "A's meeting is hosted from the bought number";
    ASSERT_NO_FATAL_FAILURE(ConfRun::invite(a, meeting, kEve.e164, kEve.name));
    const int invited = screenShowing(c, "incomingCallAccept");
    ASSERT_NE(invited, 0);
    EXPECT_FALSE(c.find("topCallBars")) << "an invitation is no caller waiting at C's lobby";
    grabAll(run, "13_invited");
    ASSERT_NO_FATAL_FAILURE(c.clickWhenShown("incomingCallAccept", invited));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(2) == 2; }, CallRun::kCallWait))
        << run.inCall().size() << " legs\n" << a.log() << c.log();
    // C's in-call screen names the meeting a group call.
    const int meetingC = screenShowing(c, "callTitle");
    ASSERT_NE(meetingC, 0) << "C's program " << ShareRun::Run::state(c);
    EXPECT_TRUE(c.waitForText("callTitle", "Group call", meetingC)) << Programs::probes(c);

    // B joins through "Join meeting", found by A's number, and waits in the lobby: A's attendee
    // page lists B among the waiting callers and admits it from the row's menu.
    ASSERT_NO_FATAL_FAILURE(ConfRun::join(b, kAnn.e164, kAnn.name));
    const int lobbyB = screenShowing(b, "lobbyWaiting");
    ASSERT_NE(lobbyB, 0);
    const int meetingA = screenShowing(a, "confAttendeesButton");
    ASSERT_NE(meetingA, 0);
    if (!a.find("confSidePanel", meetingA)) {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", meetingA));
    }
    const auto waiting = ConfRun::Run::waitWithText(a, "hostLobbyName", kCid.name, meetingA);
    ASSERT_TRUE(waiting) << Programs::probes(a) << a.log();
    EXPECT_EQ(run.legsInOneRoom(3), 0u) << "B is not in the meeting's room while it waits";
    grabAll(run, "14_b_waits");
    ASSERT_NO_FATAL_FAILURE(ConfRun::admit(a, meetingA, kCid.name));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(3) == 3; }, CallRun::kCallWait))
        << run.inCall().size() << " legs\n" << a.log() << b.log();
    for (const ChatRun::AppSide* side : {&a, &b}) ASSERT_NE(screenShowing(*side, "confGallery"), 0);
    EXPECT_TRUE(run.waitSound([&] { return run.everyoneHearsTheOthers(); })) << run.whoHearsWhom();
    // Each gallery of the meeting names each party once.
    const std::vector<std::string> tilesA{std::string(kAnn.name) + " (you)", kCid.name, kEve.name};
    EXPECT_TRUE(a.waitUntil([&] { return ShareRun::tileNames(a, meetingA) == tilesA; }))
        << "A's tiles: " << ShareRun::joined(ShareRun::tileNames(a, meetingA));
    const int meetingB = screenShowing(b, "confGallery");
    const std::vector<std::string> tilesOfB{kAnn.name, std::string(kCid.name) + " (you)", kEve.name};
    EXPECT_TRUE(b.waitUntil([&] { return ShareRun::tileNames(b, meetingB) == tilesOfB; }))
        << "B's tiles: " << ShareRun::joined(ShareRun::tileNames(b, meetingB));
    // A's attendee page lists the three.
    EXPECT_TRUE(a.waitUntil([&] { return ConfRun::Run::named(a, "attendee.participant", meetingA).size() == 3; }))
        << Programs::probes(a);
    grabAll(run, "15_meeting");
    EXPECT_EQ(ShareRun::Run::state(c), "runs");
}

} // namespace
