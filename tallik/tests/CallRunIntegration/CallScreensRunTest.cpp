// The call screens between two real programs, driven as a person would: A dials B from the dial
// pad and reads "Calling…" while B's incoming-call window names A; B accepts, both show the
// in-call screen with the other as title, A holds from More (its first button turns to Unhold, B
// hears A no more) and resumes (B hears A again), A's keypad sends key tones the bridge decodes, A
// hangs up and both screens close, A's Phone tab showing the dialler again; both Phone tabs list
// the call in their recents, and a call B misses has its alert cleared by B's shown Phone tab. A
// quick reply declines a call and shows in A's chat with B. Grabs of each step:
// <build>/grabs/e2e_callui_*.png.
#include "CallDial.h"
#include "CallRun.h"

#include "DevService/Chat/CallHistory.h"

#include <gtest/gtest.h>

namespace {

using TwoPrograms = CallRun::Run;

void grabBoth(const TwoPrograms& run, const std::string& step)
{
    run.a.grab("e2e_callui_" + step + "_a");
    run.b.grab("e2e_callui_" + step + "_b");
}

TEST(CallScreensRun, DialAnswerHoldAndHangUpThroughTheCallScreensOfBothPrograms)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;

    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
    a.type(ChatRun::Run::kBobPhone);
    ASSERT_TRUE(a.waitForText("dialInput", "2025550177")) << TwoPrograms::probes(a);
    grabBoth(run, "01_dialled");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));

    // B's incoming-call window names the caller; B accepts.
    const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << b.log();
    const std::optional<ChatRun::Control> caller = b.waitFor("incomingCallCaller", ringing);
    ASSERT_TRUE(caller.has_value()) << TwoPrograms::probes(b);
    ASSERT_FALSE(caller->text.empty());
    // A reads "Calling…" where the call time goes while B rings.
    const int dialling = TwoPrograms::waitWindowShowing(a, "callTime");
    ASSERT_NE(dialling, 0) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitForText("callTime", "Calling…", dialling)) << TwoPrograms::probes(a);
    grabBoth(run, "02_ringing");
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", ringing));

    // Both show the in-call screen with the other side as title.
    const int screenA = TwoPrograms::waitWindowShowing(a, "callTitle");
    const int screenB = TwoPrograms::waitWindowShowing(b, "callTitle");
    ASSERT_NE(screenA, 0) << TwoPrograms::probes(a);
    ASSERT_NE(screenB, 0) << TwoPrograms::probes(b);
    EXPECT_TRUE(a.waitForText("callTitle", "Bob", screenA)) << TwoPrograms::probes(a);
    EXPECT_TRUE(b.waitForText("callTitle", caller->text, screenB)) << TwoPrograms::probes(b);
    ASSERT_TRUE(a.waitUntil([&] { return run.bothLegsInOneRoom(); }, CallRun::kCallWait)) << a.log() << b.log();
    ASSERT_TRUE(a.waitForText("callMute", "Mute", screenA)) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitForText("callTime", "00:", screenA)) << "the call time once B answered: " << TwoPrograms::probes(a);
    grabBoth(run, "03_in_call");

    // A holds from More: its first button becomes Unhold; resuming gives Mute back.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMore", screenA));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMoreItem.hold", screenA));
    ASSERT_TRUE(a.waitForText("callUnhold", "Unhold", screenA)) << TwoPrograms::probes(a) << a.log();
    EXPECT_TRUE(run.waitSound([&] { return run.soundB.silentAt(run.soundA.tone); }))
        << "B still hears A on hold: " << run.soundB.share(run.soundA.tone);
    grabBoth(run, "04_held");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callUnhold", screenA));
    ASSERT_TRUE(a.waitForText("callMute", "Mute", screenA)) << TwoPrograms::probes(a);
    EXPECT_TRUE(run.waitSound([&] { return run.soundB.hears(run.soundA.tone); }))
        << "B hears A after the resume at " << run.soundB.share(run.soundA.tone);

    // A's keypad sends its digits as key tones into the call.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callKeypad", screenA));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialKey5", screenA));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialKey9", screenA));
    EXPECT_TRUE(a.waitUntil(
        [&] {
            for (const auto& leg : run.inCall()) {
                const std::vector<int32_t> digits = run.bridge.view(leg.sid).digits;
                if (digits.size() >= 2 && digits[digits.size() - 2] == 5 && digits.back() == 9) return true;
            }
            return false;
        },
        CallRun::kCallWait))
        << "the bridge heard no 5, 9";
    grabBoth(run, "05_keypad");

    // A hangs up: both screens close; A's Phone tab shows the dialler again.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screenA));
    EXPECT_TRUE(a.waitUntil([&] { return TwoPrograms::windowShowing(a, "callTitle") == 0; }, CallRun::kCallWait))
        << TwoPrograms::probes(a);
    EXPECT_TRUE(b.waitUntil([&] { return TwoPrograms::windowShowing(b, "callTitle") == 0; }, CallRun::kCallWait))
        << TwoPrograms::probes(b);
    EXPECT_TRUE(a.waitFor("dialInput", screenA).has_value()) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait));
    grabBoth(run, "06_ended");

    // The call is in the recents of both: A's Phone tab lists Bob, B's names the caller.
    EXPECT_TRUE(a.waitForTopText("recentTitle", "Bob", screenA)) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("mwButton.phone"));
    EXPECT_TRUE(b.waitForTopText("recentTitle", caller->text)) << TwoPrograms::probes(b);
    grabBoth(run, "07_recents");

    // A calls again and hangs up while B rings: B's history gets a missed call with its alert,
    // which B's Phone tab, being shown, clears at the service.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput", screenA));
    a.xdotool({"key", "ctrl+a", "BackSpace"});
    a.type(ChatRun::Run::kBobPhone);
    ASSERT_TRUE(a.waitForText("dialInput", "2025550177", screenA)) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall", screenA));
    const int ringingAgain = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringingAgain, 0) << TwoPrograms::probes(b) << b.log();
    const int calling = TwoPrograms::waitWindowShowing(a, "callHangup");
    ASSERT_NE(calling, 0) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", calling));
    EXPECT_TRUE(b.waitGone("incomingCallAccept", ringingAgain)) << TwoPrograms::probes(b);
    std::vector<DevService::Chat::CallRecord> bobCalls;
    EXPECT_TRUE(b.waitUntil(
        [&] {
            bobCalls = run.chat->callHistory().calls(run.bobUser);
            return bobCalls.size() == 2 && bobCalls[0].status == 2 &&
                   (bobCalls[0].flags & DevService::Chat::CallHistory::kAlertFlag) == 0;
        },
        CallRun::kCallWait))
        << "B's history: " << bobCalls.size() << " calls, the newest with status "
        << (bobCalls.empty() ? 0 : bobCalls[0].status) << " and flags " << (bobCalls.empty() ? 0 : bobCalls[0].flags);
    grabBoth(run, "08_missed");
}

TEST(CallScreensRun, AQuickReplyMessagesTheCallerAndDeclinesTheCall)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
    a.type(ChatRun::Run::kBobPhone);
    ASSERT_TRUE(a.waitForText("dialInput", "2025550177")) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));

    const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallSendMessage");
    ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << b.log();
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallSendMessage", ringing));
    ASSERT_TRUE(b.waitForText("quickReply0", "Please, text me.", ringing)) << TwoPrograms::probes(b);
    grabBoth(run, "10_quick_replies");
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("quickReply0", ringing));

    // The reply reaches the service in the private chat from B, and the call ends on both sides.
    std::string text;
    EXPECT_TRUE(a.waitUntil(
        [&] {
            const auto history = run.chat->control().history(run.privateChat());
            if (history.empty()) return false;
            text = ChatRun::infoOf(history.back()).text;
            return true;
        },
        CallRun::kCallWait))
        << b.log();
    EXPECT_EQ(text, "Please, text me.");
    EXPECT_TRUE(a.waitUntil([&] { return run.callsOf(run.demoUser).empty() && run.callsOf(run.bobUser).empty(); },
                            CallRun::kCallWait));
    EXPECT_TRUE(a.waitUntil([&] { return TwoPrograms::windowShowing(a, "callHangup") == 0; }, CallRun::kCallWait))
        << TwoPrograms::probes(a);
    EXPECT_TRUE(b.waitGone("incomingCallSendMessage", ringing)) << TwoPrograms::probes(b);
    grabBoth(run, "11_replied");

    // A's chat with Bob shows the reply.
    ASSERT_NO_FATAL_FAILURE(ChatRun::openChatTab(a));
    const auto chatRow = ChatRun::shownWithText(a, "chatsListView.row0", "Bob");
    ASSERT_TRUE(chatRow) << ChatRun::probeOf(a);
    a.click(*chatRow);
    EXPECT_TRUE(ChatRun::rowWithText(a, "Please, text me.")) << ChatRun::probeOf(a);
    grabBoth(run, "12_reply_in_chat");
}

} // namespace

namespace {

// The call time once it runs: neither "Calling…" nor 00:00.
bool timeRuns(const TwoPrograms& run, int window)
{
    const auto time = run.a.find("callTime", window);
    return time && time->text.rfind("00:0", 0) == 0 && time->text != "00:00";
}

// A call nobody answers ends at the service's ring limit on both screens, a missed call for B,
// whose Phone tab button shows it until B opens the tab; a number of no signed-in user is answered by the service's announcement: its call time runs and
// the call reaches A's recents.
TEST(CallScreensRun, AnUnansweredCallEndsAtTheRingLimitAndAnAnnouncedLineRunsItsTime)
{
    TwoPrograms run;
    run.chat->phoneCalls().setRingLimit(std::chrono::seconds(5));
    run.chat->phoneCalls().setAnnouncer([&run](const std::string& dialString, bool play) {
        if (play)
            run.bridge.startAnnouncement(dialString);
        else
            run.bridge.stopAnnouncement(dialString);
    });
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;

    ASSERT_NO_FATAL_FAILURE(CallRun::aDialsB(run));
    const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << b.log();
    const int screenA = TwoPrograms::waitWindowShowing(a, "callTime");
    ASSERT_NE(screenA, 0) << TwoPrograms::probes(a);
    grabBoth(run, "20_rings");
    // Nobody answers: both screens close at the ring limit.
    EXPECT_TRUE(b.waitGone("incomingCallAccept", ringing)) << TwoPrograms::probes(b);
    EXPECT_TRUE(a.waitGone("callHangup", screenA)) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitFor("dialInput", screenA).has_value()) << TwoPrograms::probes(a);
    std::vector<DevService::Chat::CallRecord> bobCalls;
    EXPECT_TRUE(b.waitUntil(
        [&] {
            bobCalls = run.chat->callHistory().calls(run.bobUser);
            return bobCalls.size() == 1 && bobCalls[0].status == 2;
        },
        CallRun::kCallWait))
        << "B's history: " << bobCalls.size() << " calls";
    // B, on its home page, sees the missed call on the Phone tab's button until it opens the tab.
    const auto phoneBadge = [&b] {
        const auto phone = b.find("mwButton.phone");
        return phone ? phone->text : std::string("-");
    };
    EXPECT_TRUE(b.waitUntil([&] { return phoneBadge() == "1"; })) << phoneBadge() << TwoPrograms::probes(b);
    grabBoth(run, "21_rang_out");
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("mwButton.phone"));
    EXPECT_TRUE(b.waitUntil([&] { return phoneBadge().empty(); })) << phoneBadge() << TwoPrograms::probes(b);
    EXPECT_TRUE(b.waitUntil([&] {
        bobCalls = run.chat->callHistory().calls(run.bobUser);
        return bobCalls.size() == 1 && (bobCalls[0].flags & DevService::Chat::CallHistory::kAlertFlag) == 0;
    })) << "the alert is cleared at the service";
    b.grab("e2e_callui_21_phone_viewed_b");

    // A number of no signed-in user: the announcement answers, the time runs.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput", screenA));
    a.xdotool({"key", "ctrl+a", "BackSpace"});
    a.type("+12025550199");
    ASSERT_TRUE(a.waitForText("dialInput", "2025550199", screenA)) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall", screenA));
    const int line = TwoPrograms::waitWindowShowing(a, "callTitle");
    ASSERT_NE(line, 0) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitForText("callTitle", "Announcement", line)) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitUntil([&] { return timeRuns(run, line); }, CallRun::kCallWait))
        << "the call time of the answered line: " << TwoPrograms::probes(a);
    grabBoth(run, "22_announcement");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", line));
    EXPECT_TRUE(a.waitGone("callHangup", line)) << TwoPrograms::probes(a);
    EXPECT_TRUE(a.waitForTopText("recentTitle", "Announcement", line)) << TwoPrograms::probes(a);
    grabBoth(run, "23_announcement_in_recents");
}

} // namespace
