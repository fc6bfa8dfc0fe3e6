// A second call reaches a program that is in a call, among three real programs: C calls B while A
// and B talk. B's incoming-call window offers End & Accept, Decline and Hold & Accept; a quick
// reply, which C's chat with B then shows, declines C's call while A and B go on talking; Hold &
// Accept puts A's call on the held-call bar of B's Phone tab and B talks with C in C's room. And A,
// talking with B, adds C from the in-call screen's Add call and merges the two calls: the three
// legs share one room and each of the three hears the other two; A, who merged, removes C from
// the participants under its call's title and then leaves, which ends the call for B. Grabs: <build>/grabs/e2e_call_2*_*.png, e2e_call_3*_*.png
// and e2e_call_4*_*.png.
#include "CallDial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using ThreePrograms = CallRun::ThreeRun;
using CallRun::dial;

// A calls B and B accepts: both legs in one room. Gives the caller's text on B's window.
void aCallsB(ThreePrograms& run, std::string& callerText)
{
    ASSERT_NO_FATAL_FAILURE(dial(run.a, ChatRun::Run::kBobPhone, "2025550177"));
    const int ringing = ThreePrograms::waitWindowShowing(run.b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << ThreePrograms::probes(run.b) << run.b.log();
    const std::optional<ChatRun::Control> caller = run.b.waitFor("incomingCallCaller", ringing);
    ASSERT_TRUE(caller.has_value()) << ThreePrograms::probes(run.b);
    callerText = caller->text;
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(run.a.waitUntil([&] { return run.legsInRoomOf(run.demoUser) == 2; }, CallRun::kCallWait))
        << run.a.log() << run.b.log();
}

// C calls B, who is in a call: B's window offers the answers for a second call. Gives that window.
int cCallsB(ThreePrograms& run)
{
    dial(run.c, ChatRun::Run::kBobPhone, "2025550177");
    const int ringing = ThreePrograms::waitWindowShowing(run.b, "incomingCallEndAndAccept");
    EXPECT_NE(ringing, 0) << ThreePrograms::probes(run.b) << run.b.log();
    if (ringing == 0) return 0;
    EXPECT_TRUE(run.b.find("incomingCallDecline", ringing).has_value());
    EXPECT_TRUE(run.b.find("incomingCallHoldAndAccept", ringing).has_value());
    EXPECT_FALSE(run.b.find("incomingCallAccept", ringing).has_value()) << "no plain Accept beside a call";
    return ringing;
}

TEST(CallThreeRun, BDeclinesASecondCallWithAQuickReplyAndGoesOnTalkingWithA)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    std::string callerText;
    ASSERT_NO_FATAL_FAILURE(aCallsB(run, callerText));
    run.grabAll("20_a_and_b");

    const int ringing = cCallsB(run);
    ASSERT_NE(ringing, 0);
    ASSERT_EQ(run.callsOf(run.bobUser).size(), 2u);
    run.grabAll("21_second_call");
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("incomingCallSendMessage", ringing));
    ASSERT_TRUE(run.b.waitForText("quickReply1", "Can you call back later?", ringing)) << ThreePrograms::probes(run.b);
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("quickReply1", ringing));

    // The reply reaches C's private chat with B; C's call ends on both sides, A's goes on.
    std::string text;
    EXPECT_TRUE(run.a.waitUntil(
        [&] {
            const auto history =
                run.chat->control().history(DevService::Chat::Module::privateChatId(run.carolUser, run.bobUser));
            if (history.empty()) return false;
            text = ChatRun::infoOf(history.back()).text;
            return true;
        },
        CallRun::kCallWait))
        << run.b.log();
    EXPECT_EQ(text, "Can you call back later?");
    EXPECT_TRUE(run.a.waitUntil([&] { return run.callsOf(run.carolUser).empty(); }, CallRun::kCallWait));
    EXPECT_TRUE(run.c.waitUntil([&] { return ThreePrograms::windowShowing(run.c, "callHangup") == 0; },
                                CallRun::kCallWait))
        << ThreePrograms::probes(run.c);
    EXPECT_TRUE(run.b.waitGone("incomingCallSendMessage", ringing)) << ThreePrograms::probes(run.b);
    EXPECT_EQ(run.callsOf(run.bobUser).size(), 1u);
    EXPECT_EQ(run.legsInRoomOf(run.demoUser), 2u) << "A and B still talk";
    EXPECT_TRUE(run.waitSound([&] { return run.soundB.hears(run.soundA.tone) && run.soundA.hears(run.soundB.tone); }))
        << "B hears A " << run.soundB.share(run.soundA.tone) << ", A hears B " << run.soundA.share(run.soundB.tone);
    run.grabAll("22_declined");

    // C's chat with Bob shows the reply.
    ASSERT_NO_FATAL_FAILURE(ChatRun::openChatTab(run.c));
    const auto chatRow = ChatRun::shownWithText(run.c, "chatsListView.row0", "Bob");
    ASSERT_TRUE(chatRow) << ChatRun::probeOf(run.c);
    run.c.click(*chatRow);
    EXPECT_TRUE(ChatRun::rowWithText(run.c, "Can you call back later?")) << ChatRun::probeOf(run.c);
    run.grabAll("23_reply_in_chat");
}

TEST(CallThreeRun, HoldAndAcceptPutsTheFirstCallOnTheHeldCallBarAndBTalksWithC)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    std::string callerText;
    ASSERT_NO_FATAL_FAILURE(aCallsB(run, callerText));

    const int ringing = cCallsB(run);
    ASSERT_NE(ringing, 0);
    run.grabAll("30_second_call");
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("incomingCallHoldAndAccept", ringing));

    // B's call with C joins C's room; A's call shows on B's held-call bar.
    EXPECT_TRUE(run.b.waitUntil([&] { return run.legsInRoomOf(run.carolUser) == 2; }, CallRun::kCallWait))
        << run.b.log() << run.c.log();
    ASSERT_NO_FATAL_FAILURE(run.b.clickWhenShown("mwButton.phone"));
    const int held = ThreePrograms::waitWindowShowing(run.b, "holdCallBar");
    ASSERT_NE(held, 0) << ThreePrograms::probes(run.b);
    EXPECT_TRUE(run.b.waitForText("holdCallName", callerText, held)) << ThreePrograms::probes(run.b);
    EXPECT_TRUE(run.waitSound([&] { return run.soundB.hears(run.soundC.tone) && run.soundC.hears(run.soundB.tone); }))
        << "B hears C " << run.soundB.share(run.soundC.tone) << ", C hears B " << run.soundC.share(run.soundB.tone);
    EXPECT_EQ(run.callsOf(run.bobUser).size(), 2u) << "A's call is held, not ended";
    run.grabAll("31_held_bar");
}

TEST(CallThreeRun, AAddsCFromTheInCallScreenAndMergesTheCallsIntoOneRoom)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    std::string callerText;
    ASSERT_NO_FATAL_FAILURE(aCallsB(run, callerText));
    auto& a = run.a;
    const int screen = ThreePrograms::waitWindowShowing(a, "callTitle");
    ASSERT_NE(screen, 0) << ThreePrograms::probes(a);

    // Add call: C picked from the contacts, called; A's call with B waits on hold.
    ASSERT_TRUE(a.waitForText("callSlot4", "Add call", screen)) << ThreePrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callSlot4", screen));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pickerSearch", screen));
    a.type("Carol");
    ASSERT_TRUE(a.waitForText("rowTitle", "Carol", screen)) << ThreePrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("contactRow", screen));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("addCallCall", screen));
    const int ringing = ThreePrograms::waitWindowShowing(run.c, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << ThreePrograms::probes(run.c) << run.c.log();
    run.grabAll("40_adding");
    ASSERT_NO_FATAL_FAILURE(run.c.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInRoomOf(run.carolUser) == 2; }, CallRun::kCallWait))
        << a.log() << run.c.log();

    // Merge: C's leg joins the room of A and B; each of the three hears the other two and not
    // itself, B (whose call waited on hold) among them.
    ASSERT_TRUE(a.waitForText("callSlot4", "Merge", screen)) << ThreePrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callSlot4", screen));
    EXPECT_TRUE(a.waitUntil([&] { return run.legsInRoomOf(run.bobUser) == 3; }, CallRun::kCallWait))
        << a.log() << run.c.log();
    EXPECT_TRUE(run.waitSound([&] { return run.everyoneHearsTheOthers(); })) << run.whoHearsWhom();
    run.grabAll("41_merged");

    // A merged the calls and hosts them: its in-call screen lists the participants under the
    // title, where A removes C, whose call ends while A and B talk on; A's leaving ends the call
    // for B.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callParticipants", screen));
    std::optional<ChatRun::Control> carolRow;
    ASSERT_TRUE(a.waitUntil([&] {
        for (const ChatRun::Control& c : a.controls(screen))
            if (c.name == "callPopupName" && c.text.find("Carol") != std::string::npos) carolRow = c;
        return carolRow.has_value();
    })) << ThreePrograms::probes(a);
    std::optional<ChatRun::Control> dots;
    for (const ChatRun::Control& c : a.controls(screen))
        if (c.name == "callPopupMenu" && c.y <= carolRow->y + carolRow->h && c.y + c.h >= carolRow->y) dots = c;
    ASSERT_TRUE(dots) << ThreePrograms::probes(a);
    a.click(*dots);
    run.grabAll("42_participant_menu");
    std::optional<ChatRun::Control> remove;
    ASSERT_TRUE(a.waitUntil([&] {
        for (const ChatRun::Control& c : a.controls(screen))
            if (c.name == "menuText" && c.text == "Remove") remove = c;
        return remove.has_value();
    })) << ThreePrograms::probes(a);
    a.click(*remove);
    EXPECT_TRUE(run.c.waitUntil([&] { return ThreePrograms::windowShowing(run.c, "callTitle") == 0; },
                                CallRun::kCallWait))
        << ThreePrograms::probes(run.c);
    EXPECT_TRUE(run.callsOf(run.carolUser).empty());
    EXPECT_FALSE(run.callsOf(run.bobUser).empty()) << "A and B talk on";
    run.grabAll("43_removed");
    // The participants popup closes on Escape; then A hangs up.
    a.xdotool({"key", "Escape"});
    ASSERT_TRUE(a.waitGone("callPopup", screen)) << ThreePrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
    EXPECT_TRUE(run.b.waitUntil([&] { return ThreePrograms::windowShowing(run.b, "callTitle") == 0; },
                                CallRun::kCallWait))
        << ThreePrograms::probes(run.b);
    EXPECT_TRUE(run.callsOf(run.bobUser).empty());
    run.grabAll("44_host_left");
}

} // namespace
