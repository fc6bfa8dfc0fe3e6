/*
 * Drives a CallWidget against a faked call bridge and checks both what the widget shows and which
 * bridge functions it calls. A test sets up a fake call, makes it the session's active call and
 * builds the screen on it. It then changes the fake's state and fires the matching event, or
 * presses a button. Time comes from two hand-moved sources: a clock value for the call duration
 * and a scheduler for ticks and slides. Widgets may be replaced through deferred deletion, so
 * posted deletes are flushed before widgets are looked up again, and guarded pointers show whether
 * a widget survived.
 */
#include "CallsFixture.h"

#include <cmath>
#include "TKD/TkdCallSessionImpl.h"
#include "TKL/Ivr/VisualIvr.h"
#include "Tallik/Calls/CallButtons.h"
#include "Tallik/Widgets/Layout/CallScale.h"
#include "Tallik/Calls/RoundCallButton.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialPad.h"
#include "Tallik/Calls/HoldCallBar.h"
#include "Tallik/Calls/PhoneHomePage.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/VisualIvr/VisualIvr.h"
#include "Tallik/VisualIvr/VisualIvrCallPanel.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/TimerWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QAbstractButton>

#include <cmath>
#include <functional>

using Tallik::Widgets::CallScale;
using Tallik::Calls::CallWidget;

namespace CallsTest {

// Adds to the base fixture a settable application time, a fixed call start and helpers that act on
// the screen as a user or the bridge would. The helpers that can replace widgets flush deferred
// deletes before returning, so a QPointer held by the test is already null if its widget was
// scheduled for deletion.
class CallScreen : public CallsFixture {
protected:
    // The base set-up runs first, and the two time fakes are added on top of it. The application
    // time is read through `this` at each call, so assigning `now` takes effect at the next read
    // without installing the fake again.
    void SetUp() override
    {
        CallsFixture::SetUp();
        TKD_FAKE_ON(tkd_appTime, [this]() { return now; });
        // The start equals the initial value of `now`, so a call begins at zero seconds. A test
        // wanting 65 seconds sets `now` to 66'000, since both values are in milliseconds.
        TKD_FAKE_ON(tkd_csb_startTime, [](void*) { return uint64_t(1'000); });
    }
    // Fills in the fake's state before handing the call to the session, so a screen built
    // afterwards finds it complete. The returned reference is the live fake: changing it alone
    // tells the screen nothing, and the test has to fire an event as well. In the flags, the tests
    // treat 0x104 as audio on and 0x100 as audio off, and without 0x100 the call time does not
    // run.
    TKDFake::CallBridge::FakeCall& active(uint32_t status, uint32_t sessionFlags = 0x100)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
        c.state.status = status;
        c.state.sessionFlags = sessionFlags;
        c.peerName = "Bob Stone";
        session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()), false);
        return c;
    }
    // The own participant of c (call id 77) muted, as the call reports it next.
    static void muteOwn(TKDFake::CallBridge::FakeCall& c)
    {
        // Looks the participant up in the fake's current list each time, so later edits to that
        // list are seen without a new fake. The lambda captures nothing and can therefore outlive
        // this function. An unknown handle or call id gives a zeroed record.
        TKD_FAKE_ON(tkd_csb_participantInfoForCallID, [](void* h, uint32_t callId) {
            if (TKDFake::CallBridge::FakeCall* f = TKDFake::CallBridge::CallWorld::call(h))
                for (const tkd_csb_ParticipantInfo& p : f->participants)
                    if (p.callId == callId) return p;
            return tkd_csb_ParticipantInfo{};
        });
        tkd_csb_ParticipantInfo me{};
        me.callId = 77;
        // 0x02 is the bit that mutes: a later test writes 0x08 alone to unmute the same
        // participant.
        me.state = 0x08 | 0x02;
        // Replaces the whole participant list, so people added earlier are gone afterwards. The
        // session id below must equal this participant's call id, 77, for the entry to count as
        // the user's own.
        c.participants = {me};
        c.state.voipSessionId = 77;
        c.fireStateChanged();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A message step of the visual IVR, which shows the sheet.
    static TKL::Ivr::IvrResponse saying()
    {
        TKL::Ivr::IvrResponse say = TKL::Ivr::IvrResponse::empty();
        say.type = "say";
        say.isPlaceholder = false;
        say.serial = "s1";
        return say;
    }
    // Clicks the icon inside a button, for buttons that are not a RoundCallButton or where the
    // icon takes the press. The ASSERT leaves only this helper on failure; the calling test runs
    // on with the failure recorded.
    void tapIcon(QWidget& w, const QString& name)
    {
        auto* icon = Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(w, name + "Icon");
        ASSERT_NE(icon, nullptr) << name.toStdString();
        QTest::mouseClick(icon, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void press(QWidget& w, const QString& key)
    {
        auto* b = dynamic_cast<Tallik::Calls::RoundCallButton*>(w.findChild<QWidget*>(key));
        ASSERT_NE(b, nullptr) << key.toStdString();
        // Aims at the middle of the disc, because QTest would otherwise click the middle of the
        // whole widget, which need not be the same point on a button that also has a label.
        QTest::mouseClick(b, Qt::LeftButton, {}, b->disc().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void showKeypad(CallWidget& screen)
    {
        screen.resize(560, 900);
        screen.show();
        screen.setKeypadShown(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The cast is unchecked and holds only while the fixture's context runs on a ManualScheduler.
    // Advancing it fires due timers but leaves `now` alone, so a test of the call time has to move
    // both.
    TKD::ManualScheduler* clock() { return static_cast<TKD::ManualScheduler*>(&ctx->scheduler()); }
    // Milliseconds. Set it before advancing the scheduler, so that the tick reads the new value.
    uint64_t now = 1'000;
};

TEST_F(CallScreen, ScaleFactorsAndTheCallTime)
{
    // The height factor leaves out 100 px and divides by 700: (500 - 100) / 700 is about 0.571.
    // That is below the width factor of 0.75, and the smaller of the two becomes the scale. Below
    // full size the avatar is 150 times the scale, here about 85.7.
    const CallScale small = CallScale::of(300, 500);
    EXPECT_DOUBLE_EQ(small.width, 0.75);
    EXPECT_DOUBLE_EQ(small.height, 400.0 / 700);
    EXPECT_DOUBLE_EQ(small.scale, 400.0 / 700);
    EXPECT_DOUBLE_EQ(small.avatar, 150 * 400.0 / 700);
    // Both factors would pass 1 here, since (1200 - 100) / 700 is about 1.57, but the scale is
    // capped at 1. At full scale the avatar is 300, not 150, so its size jumps rather than growing
    // evenly with the scale.
    const CallScale big = CallScale::of(800, 1200);
    EXPECT_DOUBLE_EQ(big.scale, 1);
    EXPECT_DOUBLE_EQ(big.avatar, 300);
    // A height of 0 would give (0 - 100) / 700, a negative factor, so the result has to be held
    // above zero.
    EXPECT_GT(CallScale::of(0, 0).scale, 0) << "no negative sizes before the first layout";
    // Minutes do not roll over into hours: 4503 is 75 * 60 + 3.
    EXPECT_EQ(CallScale::timeText(4503), "75:03");
    EXPECT_EQ(CallScale::timeText(0), "00:00");
    EXPECT_EQ(CallScale::timeText(61), "01:01");
}

TEST_F(CallScreen, ShowsTheActiveCallAndDrivesIt)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen.titleText(), "Bob Stone");
    // 66'000 less the start of 1'000 is 65 seconds, hence 01:05. The text changes only when the
    // tick runs, so the scheduler is advanced by one tick after the time is set.
    now = 66'000;
    clock()->advance(CallWidget::kTimeTickMs);
    auto* time = dynamic_cast<Tallik::Widgets::TimerWidget*>(screen.findChild<QWidget*>("callTime"));
    ASSERT_NE(time, nullptr) << "the call time is the kit's timer text";
    EXPECT_EQ(time->text(), "01:05");
    grab(screen, "in-call");
    press(screen, "callMute");
    ASSERT_NE(fake().last("tkd_csb_selfMute"), nullptr);
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args[1], "1");
    // Runs the Hold action straight from the item list instead of opening the menu, so no overlay
    // is left over the screen for the keypad steps that follow.
    for (const Tallik::Widgets::CMItem& item : screen.buttons().moreItems())
        if (item.text == "Hold") item.action();
    EXPECT_EQ(fake().last("tkd_csb_turnHold")->args[1], "1");
    press(screen, "callKeypad");
    ASSERT_TRUE(screen.isKeypadShown());
    auto* pad = Tallik::Widgets::childOf<Tallik::Calls::DialPad>(screen);
    ASSERT_NE(pad, nullptr);
    QTest::mouseClick(pad->findChild<QWidget*>("dialKey7"), Qt::LeftButton);
    EXPECT_EQ(fake().last("tkd_csb_sendDTMF")->args.size(), 2u);
    grab(screen, "in-call-keypad");
    // The keypad is still up, so this taps the hang-up button of the keypad layout. It goes
    // through the icon because this button is not pressed as a RoundCallButton.
    tapIcon(screen, "callHangup");
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);
}

// Events that change nothing the screen shows, and resizes that keep the scale, keep its buttons:
// a press under way on More still opens its menu. A resize to another scale keeps the keypad with
// its field's focus and cursor.
TEST_F(CallScreen, EventsThatChangeNothingShownKeepTheButtonsAndTheKeypadKeepsItsFocus)
{
    TKDFake::CallBridge::FakeCall& c = active(5, 0x104);
    // The screen is a child here, so the test can ask the parent which of its children holds the
    // focus, which works without an active window. The parent also owns the screen and deletes it.
    QWidget root;
    root.resize(560, 900);
    auto* screen = new CallWidget(*ctx, &root);
    screen->setGeometry(root.rect());
    root.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Flushes deferred deletes before searching. Otherwise a replaced button waiting for deletion
    // could still be found and pass for a kept one.
    const auto find = [&](const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QPointer<QWidget>(screen->findChild<QWidget*>(name));
    };
    const QPointer<QWidget> more = find("callMore"), keypad = find("callKeypad"), title = find("callTitle");
    ASSERT_TRUE(more && keypad && title);
    struct Event {
        const char* what;
        std::function<void()> fire;
    };
    // Each entry is one way the bridge or the layout can prompt the screen to update. The resize
    // belongs here because 560x900 and 600x1000 both reach the cap: (900 - 100) / 700 and (1000 -
    // 100) / 700 are above 1, so the scale stays 1 and no button may be replaced.
    const Event events[] = {
        {"the session state", [&c] { c.fireStateChanged(); }},
        {"the session info", [&c] { c.link()->onSessionInfoChanged(c.index()); }},
        {"a participant's info", [&c] { c.link()->onParticipantInfoChanged(c.index(), 3, nullptr); }},
        {"a participant added", [&c] { c.link()->onParticipantAdded(c.index(), 4, nullptr); }},
        {"a resize at scale 1",
         [&] {
             root.resize(600, 1000);
             screen->resize(600, 1000);
         }},
    };
    for (const Event& e : events) {
        e.fire();
        EXPECT_EQ(find("callMore"), more) << e.what;
        EXPECT_EQ(find("callKeypad"), keypad) << e.what;
        EXPECT_EQ(find("callTitle"), title) << e.what;
    }
    EXPECT_EQ(screen->titleText(), "Bob Stone");

    // The press goes down, an event comes, the press comes up on the same button.
    auto* button = dynamic_cast<Tallik::Calls::RoundCallButton*>(more.data());
    ASSERT_NE(button, nullptr);
    // Computed once and used for both press and release: an event that changes nothing must not
    // move or resize the button either.
    const QPoint at = button->disc().center();
    QTest::mousePress(button, Qt::LeftButton, {}, at);
    c.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked before the release because `button` is a raw pointer and would dangle if the event
    // had replaced the widget.
    ASSERT_TRUE(more);
    QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    EXPECT_GT(screen->lastOverlay(), 0) << "the More menu opened";
    // Closes the menu so that it is not left open over the keypad steps below.
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);

    screen->setKeypadShown(true);
    QPointer<Tallik::Calls::DialPad> pad = screen->dialPad();
    ASSERT_TRUE(pad);
    pad->input()->setFocus();
    QTest::keyClicks(pad->input(), "123");
    // Position 1 lies between typed digits, neither at the start nor at the end. A new field that
    // was merely filled with "123" would be unlikely to land there, so the later check tells a
    // kept field from a refilled one.
    pad->input()->setCursorPosition(1);
    c.fireStateChanged();
    EXPECT_EQ(screen->dialPad(), pad.data()) << "nothing changed: the same pad";
    root.resize(600, 500); // a lower screen scales the keypad in place
    screen->resize(600, 500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(screen->dialPad(), nullptr);
    EXPECT_EQ(screen->dialPad(), pad.data()) << "the same pad";
    EXPECT_EQ(screen->dialPad()->text(), "123");
    EXPECT_EQ(root.focusWidget(), screen->dialPad()->input());
    EXPECT_EQ(screen->dialPad()->input()->cursorPosition(), 1);
    grab(root, "in-call-keypad-kept-focus");
}

// Under the keypad a change of the mute or audio state shows on the mute and speaker buttons in
// place: the pad, a key under a press and the row's buttons, with a press on them, stay.
TEST_F(CallScreen, UnderTheKeypadAMuteChangeKeepsThePadAndAPressOnAKey)
{
    TKDFake::CallBridge::FakeCall& c = active(5, 0x104);
    CallWidget screen(*ctx);
    showKeypad(screen);
    QPointer<Tallik::Calls::DialPad> pad = screen.dialPad();
    ASSERT_TRUE(pad);
    QPointer<QWidget> key = pad->findChild<QWidget*>("dialKey7");
    QPointer<QWidget> hangup = screen.findChild<QWidget*>("callHangup");
    QPointer<QWidget> mute = screen.findChild<QWidget*>("callMute");
    ASSERT_TRUE(key && hangup && mute);
    // Press and release are split so the mute change arrives while the key is down. If the pad
    // were rebuilt in between, the key would vanish and the digit would be lost.
    QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());

    muteOwn(c);
    ASSERT_TRUE(screen.isMuted());
    EXPECT_EQ(screen.dialPad(), pad.data()) << "the same pad";
    ASSERT_TRUE(key) << "the key under the press is still there";
    EXPECT_TRUE(hangup) << "the hang-up button stays";
    ASSERT_TRUE(mute) << "the mute button shows the new state in place";
    QWidget* muteNow = screen.findChild<QWidget*>("callMute");
    ASSERT_NE(muteNow, nullptr);
    EXPECT_EQ(muteNow, mute.data());
    // The dark ground colour in the style sheet is what tells a muted button from an unmuted one
    // here; the widget itself must be the same object as before.
    EXPECT_NE(muteNow->styleSheet().indexOf("#1f2329"), -1) << "muted: dark";
    EXPECT_TRUE(muteNow->isVisibleTo(&screen));
    grab(screen, "in-call-keypad-muted-in-place");

    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    EXPECT_EQ(pad->text(), "7") << "the press lands";

    // A press on the mute button outlasts an audio change, which the speaker button shows in place;
    // the release unmutes.
    const QPointer<QWidget> speaker = screen.findChild<QWidget*>("callSpeaker");
    const QPointer<QWidget> muteSign = mute->findChild<QWidget*>("callMuteIcon");
    ASSERT_TRUE(speaker && muteSign);
    // Pressed on the icon, a child of the mute button, so both the icon and its button have to
    // survive the audio change for the release to count. Changing only the button's style and the
    // speaker's picture keeps them alive.
    QTest::mousePress(muteSign, Qt::LeftButton, {}, muteSign->rect().center());
    c.state.sessionFlags = 0x100; // the audio goes off
    c.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(muteSign) << "the mute button under the press";
    ASSERT_TRUE(speaker) << "the speaker button stays";
    auto* speakerSign = speaker->findChild<Tallik::Widgets::AssetIcon*>("callSpeakerIcon");
    ASSERT_NE(speakerSign, nullptr);
    EXPECT_EQ(speakerSign->asset(), "assets/img/audio-off.svg");
    grab(screen, "in-call-keypad-audio-off-in-place");
    QTest::mouseRelease(muteSign, Qt::LeftButton, {}, muteSign->rect().center());
    ASSERT_NE(fake().last("tkd_csb_selfMute"), nullptr) << "the press lands";
    // The argument is the wanted state, not a toggle: "0" asks for unmuted. It has to follow the
    // state reported during the test, not the one the button was built with.
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args[1], "0") << "muted: the tap unmutes";
}

// Under the keypad the mute and speaker buttons take a new mute or audio state in place: a press on
// either goes on through the change of the other's (or its own) look.
TEST_F(CallScreen, UnderTheKeypadMuteAndSpeakerTakeANewStateInPlace)
{
    TKDFake::CallBridge::FakeCall& c = active(5, 0x104);
    CallWidget screen(*ctx);
    showKeypad(screen);
    using Tallik::Widgets::AssetIcon;
    QPointer<QWidget> mute = screen.findChild<QWidget*>("callMute");
    QPointer<AssetIcon> speaker = screen.findChild<AssetIcon*>("callSpeakerIcon");
    ASSERT_TRUE(mute && speaker);
    // The picture with audio on, checked first so that the later change to the audio-off picture
    // proves an update and not a starting value.
    EXPECT_EQ(speaker->asset(), "assets/img/speakerphone.svg");

    QTest::mousePress(speaker, Qt::LeftButton, {}, speaker->rect().center());
    muteOwn(c);
    ASSERT_TRUE(screen.isMuted());
    ASSERT_TRUE(speaker) << "the speaker button under the press stays";
    ASSERT_TRUE(mute) << "the mute button stays";
    auto* muteIcon = mute->findChild<AssetIcon*>("callMuteIcon");
    ASSERT_NE(muteIcon, nullptr);
    EXPECT_EQ(muteIcon->color(), QColor(Qt::white)) << "white icon while muted";
    EXPECT_TRUE(mute->styleSheet().contains("#1f2329")) << "on the dark ground";
    grab(screen, "in-call-keypad-muted-speaker-pressed");
    QTest::mouseRelease(speaker, Qt::LeftButton, {}, speaker->rect().center());
    EXPECT_GT(screen.lastOverlay(), 0) << "the press opens the audio options";

    // The audio options opened above are left open. QTest delivers the press directly to the
    // widget it is given, so the overlay does not stand in the way.
    QTest::mousePress(muteIcon, Qt::LeftButton, {}, muteIcon->rect().center());
    c.state.sessionFlags = 0x100;
    c.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(mute && speaker) << "an audio change keeps both";
    EXPECT_EQ(speaker->asset(), "assets/img/audio-off.svg");
    QTest::mouseRelease(muteIcon, Qt::LeftButton, {}, muteIcon->rect().center());
    // Exactly one: muteOwn only alters what the fake reports and sends no mute command, so the
    // single call comes from this tap.
    ASSERT_EQ(count("tkd_csb_selfMute"), 1u) << "the press on mute lands";
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args.at(1), "0") << "unmutes";
}

// Without the keypad a change of the mute state changes the first button alone: the hang-up button
// under a press stays and the press lands.
TEST_F(CallScreen, AMuteChangeKeepsTheHangUpButtonUnderAPress)
{
    TKDFake::CallBridge::FakeCall& c = active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 900);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> hangup = screen.findChild<QWidget*>("callHangupIcon");
    QPointer<QWidget> keypad = screen.findChild<QWidget*>("callKeypad");
    ASSERT_TRUE(hangup && keypad);
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());
    muteOwn(c);
    ASSERT_TRUE(hangup) << "the hang-up button under the press is still there";
    EXPECT_TRUE(keypad) << "Keypad shows the same";
    // Looked up again instead of being held from before, since this layout promises only that the
    // other buttons stay. The object name stays callMute while the label switches to Unmute.
    auto* first = dynamic_cast<Tallik::Calls::RoundCallButton*>(screen.findChild<QWidget*>("callMute"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label(), "Unmute");
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), 1u) << "the press lands";
}

// A resize that changes the scale resizes the buttons, the hang-up button and the keypad in place:
// a press under way on More still opens its menu, and the pad keeps its field.
TEST_F(CallScreen, AResizeToAnotherScaleResizesTheButtonsAndTheKeypadInPlace)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 900);
    screen.show();
    const auto find = [&](const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QPointer<QWidget>(screen.findChild<QWidget*>(name));
    };
    const QPointer<QWidget> more = find("callMore"), hangup = find("callHangup");
    ASSERT_TRUE(more && hangup);
    auto* button = dynamic_cast<Tallik::Calls::RoundCallButton*>(more.data());
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton, {}, button->disc().center());
    screen.resize(560, 600);
    // Read back from the screen rather than worked out from 600, because a layout's minimum size
    // can make the screen taller than asked.
    const double s = screen.scaleFactors().scale;
    ASSERT_LT(s, 1);
    EXPECT_EQ(find("callMore"), more) << "the same More button";
    EXPECT_EQ(find("callHangup"), hangup) << "the same hang-up button";
    ASSERT_TRUE(more && hangup);
    // The disc is rounded but the hang-up button below is cut down to a whole number. With a scale
    // of 0.576 the disc is 58 px wide and the hang-up button 57, so the two expressions must not
    // be swapped.
    EXPECT_EQ(button->disc().width(), int(std::lround(100 * s)));
    EXPECT_EQ(hangup->size(), QSize(int(100 * s), int(100 * s)));
    // The disc's centre is taken again, because the button shrank while the press was down and the
    // old point may now lie outside it.
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->disc().center());
    EXPECT_GT(screen.lastOverlay(), 0) << "the More menu opened";
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
    grab(screen, "in-call-rescaled");

    // Goes back to full scale before the keypad opens, so the next resize changes the scale with
    // the pad already in place.
    screen.resize(560, 900);
    screen.setKeypadShown(true);
    const QPointer<Tallik::Calls::DialPad> pad = screen.dialPad();
    const QPointer<QWidget> mute = find("callMute");
    ASSERT_TRUE(pad && mute);
    screen.resize(560, 600);
    // Read anew: the keypad layout may need a different height from the button layout, so the
    // earlier scale need not hold.
    const double k = screen.scaleFactors().scale;
    ASSERT_LT(k, 1);
    EXPECT_EQ(screen.dialPad(), pad.data()) << "the same pad";
    EXPECT_EQ(find("callMute"), mute) << "the same mute button";
    ASSERT_TRUE(pad && mute);
    EXPECT_EQ(pad->maximumWidth(), int(425 * k));
    EXPECT_EQ(mute->size(), QSize(int(80 * k), int(80 * k)));
    grab(screen, "in-call-keypad-rescaled");
}

TEST_F(CallScreen, TheHangupButtonCarriesASeventyTimesScaleIcon)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Several widgets can carry this name at once, so only the one visible on the screen counts.
    // If none is visible, the pair holds invalid sizes of -1 by -1, which match none of the
    // expected ones and fail the check.
    auto icon = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* b : screen.findChildren<QWidget*>("callHangup"))
            if (b->isVisibleTo(&screen)) return std::pair{b->size(), b->findChild<QWidget*>("callHangupIcon")->size()};
        return std::pair{QSize(), QSize()};
    };
    EXPECT_EQ(icon(), std::pair(QSize(100, 100), QSize(70, 70)));
    screen.setKeypadShown(true);
    EXPECT_EQ(icon(), std::pair(QSize(80, 80), QSize(70, 70))) << "the keypad row's smaller button, the same icon";
    screen.setKeypadShown(false);
    screen.resize(560, 450); // a lower window scales the buttons down
    const double s = screen.scaleFactors().scale;
    ASSERT_LT(s, 1);
    // Both products are cut down, not rounded. At a scale of 0.5 the button is 50 px and the icon
    // 35 px.
    const int side = int(100 * s), mark = int(CallWidget::kHangupIcon * s);
    EXPECT_EQ(icon(), std::pair(QSize(side, side), QSize(mark, mark)));
}

TEST_F(CallScreen, TheKeypadsBackIsTheKitsRoundBackButton)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    screen.setKeypadShown(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* back = screen.findChild<QAbstractButton*>("callKeypadBack");
    ASSERT_NE(back, nullptr) << "a round back button while the keypad shows";
    EXPECT_EQ(back->size(), QSize(Tallik::Widgets::Button::kRoundSize, Tallik::Widgets::Button::kRoundSize));
    grab(screen, "in-call-keypad-back");
    back->click();
    // The button's own click leads to its removal, so it can only be deleted later, after the
    // handler returns. Without this flush findChild could still return it and the last check would
    // fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen.dialPad(), nullptr) << "the back button hides the keypad";
    EXPECT_EQ(screen.findChild<QAbstractButton*>("callKeypadBack"), nullptr);
}

TEST_F(CallScreen, TheTimeBoxKeepsItsSizeBesideTheKeypadsBackButton)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* box = screen.findChild<QWidget*>("callTimeBox");
    ASSERT_NE(box, nullptr);
    const QSize alone = box->size();
    screen.setKeypadShown(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fetched again because opening the keypad may rebuild the row; the old pointer is not used
    // past this point, only the size copied from it.
    box = screen.findChild<QWidget*>("callTimeBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), alone) << "the small box around the time, not stretched to the row";
    auto* back = screen.findChild<QAbstractButton*>("callKeypadBack");
    ASSERT_NE(back, nullptr);
    // geometry() is relative to the parent, so comparing these centres means something only as
    // long as the box and the back button share a parent.
    EXPECT_EQ(box->geometry().center().y(), back->geometry().center().y()) << "level with the back button";
}

TEST_F(CallScreen, AnOutgoingCallReadsCallingUntilItIsConnected)
{
    uint32_t direction = 2;
    // Captured by reference, so the loop at the end can switch the direction without a new fake. 2
    // is the outgoing call and 1 the incoming one.
    TKD_FAKE_ON(tkd_csb_callDirection, [&direction](void*) { return direction; });
    TKDFake::CallBridge::FakeCall& c = active(2, 0x4);
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Picks the visible timer among those with this name, and returns a readable text when none is
    // shown, so a failure says what went wrong instead of crashing.
    auto time = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : screen.findChildren<QWidget*>("callTime"))
            if (auto* l = dynamic_cast<Tallik::Widgets::TimerWidget*>(w); l && l->isVisibleTo(&screen))
                return l->text();
        return QString("no time shown");
    };
    EXPECT_EQ(time(), "Calling…");
    // Eight seconds pass while the call is still being placed. The text must not change, yet those
    // seconds count once the call connects: (9'000 - 1'000) / 1'000 gives 00:08 below, measured
    // from the reported start time.
    now = 9'000;
    clock()->advance(CallWidget::kTimeTickMs);
    EXPECT_EQ(time(), "Calling…") << "no call time while the far end rings";
    grab(screen, "in-call-calling");

    c.state.status = 5;
    c.state.sessionFlags = 0x104;
    c.fireStateChanged();
    clock()->advance(CallWidget::kTimeTickMs);
    EXPECT_EQ(time(), "00:08");

    // An answered incoming call, and a group call, read their time before the talk starts.
    for (const auto& [dir, phoneFlags] : {std::pair<uint32_t, uint32_t>{1, kActive}, {2, kActive | 0x20}}) {
        direction = dir;
        // The second pair keeps the outgoing direction and differs from the call above by the
        // group bit 0x20. That bit alone has to be enough to show a time instead of the calling
        // text. With 0x100 missing from the session flags the time stays at 00:00, although `now`
        // is eight seconds past the start.
        c.state.phoneCallFlags = phoneFlags;
        c.state.sessionFlags = 0x4;
        c.fireStateChanged();
        clock()->advance(CallWidget::kTimeTickMs);
        EXPECT_EQ(time(), "00:00") << dir << " " << phoneFlags;
    }
}

// A conference on the call screen and on the hold bar is pictured by its participants, and the
// screen's picture follows them as they come and go.
TEST_F(CallScreen, AConferenceIsPicturedByItsParticipants)
{
    TKDFake::CallBridge::FakeCall& c = active(5, 0x104);
    c.state.phoneCallFlags = kActive | 0x20;
    // Matches the call id of the first participant below, which makes that one the user.
    c.state.voipSessionId = 7;
    c.fireStateChanged();
    // Each participant's display name is a pointer and a length into these strings, not a copy, so
    // the array has to stay in place for as long as the screen reads the participants.
    const std::string names[] = {"Me Self", "Ann Lee", "Bob Ray", "Cy Dee"};
    auto person = [&](uint32_t callId, uint64_t uid, const std::string& name) {
        tkd_csb_ParticipantInfo p{};
        p.callId = callId;
        p.userId = uid;
        p.displayName = tkd_EString{name.data(), int32_t(name.size()), 0};
        return p;
    };
    c.participants = {person(7, 1, names[0]), person(8, 2, names[1]), person(9, 3, names[2])};
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counts the pictures inside the grid only, so an avatar elsewhere on the screen does not add
    // to the number. No grid at all counts as 0.
    auto tiles = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* grid = screen.findChild<QWidget*>("avatarGrid");
        return grid ? int(grid->findChildren<QWidget*>("avatarDefault").size()) : 0;
    };
    EXPECT_EQ(tiles(), 3) << "the two others and the user";
    grab(screen, "in-call-conference");

    c.participants.push_back(person(10, 4, names[3]));
    c.link()->onParticipantAdded(c.index(), 10, nullptr);
    EXPECT_EQ(tiles(), 4);
    // Takes out two people, call ids 8 and 9, but reports only 8 as gone. Two tiles, for 7 and 10,
    // prove that the screen reads the list afresh; taking one off the previous count would leave
    // three.
    c.participants.erase(c.participants.begin() + 1, c.participants.begin() + 3);
    c.link()->onParticipantRemoved(c.index(), 8, nullptr);
    EXPECT_EQ(tiles(), 2);

    Tallik::Calls::HoldCallBar bar(*ctx, TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()));
    EXPECT_NE(bar.findChild<QWidget*>("avatarGrid"), nullptr);
}

TEST_F(CallScreen, TheIvrIdOfAJoinedTwoPartyCallStartsThePollAndZeroStopsIt)
{
    TKDFake::CallBridge::FakeCall& c = active(5);
    tkd_csb_ParticipantInfo p{};
    p.memberId = 4242;
    // Two entries make a two-party call, and the IVR id is then the member id as text. With a
    // third entry there is no id and the screen sees 0.
    c.participants = {p, p};
    // Cleared before the screen is built, because the poll starts on a change of id and a leftover
    // equal one could be taken as already known.
    CallWidget::currentIvrCallId(*ctx).clear();
    CallWidget screen(*ctx);
    EXPECT_EQ(CallWidget::currentIvrCallId(*ctx), "4242");
    EXPECT_TRUE(screen.isIvrPolling());
    c.participants.push_back(p);
    c.link()->onParticipantAdded(c.index(), 3, nullptr);
    EXPECT_FALSE(screen.isIvrPolling());
    // The 0 stops the poll but is not stored: the last real id stays current. The next test rests
    // on this.
    EXPECT_EQ(CallWidget::currentIvrCallId(*ctx), "4242");
}

TEST_F(CallScreen, AnIvrIdBackAfterZeroLeavesThePollEndedAndEachZeroIsLoggedAsAChange)
{
    TKDFake::CallBridge::FakeCall& c = active(5);
    tkd_csb_ParticipantInfo p{};
    p.memberId = 4545;
    c.participants = {p, p};
    CallWidget::currentIvrCallId(*ctx).clear();
    CallWidget screen(*ctx);
    ASSERT_TRUE(screen.isIvrPolling());
    // Counts the log lines for this exact change over the whole test, so the expected numbers add
    // up rather than starting again at each step.
    auto changes = [this] {
        size_t n = 0;
        for (const auto& l : fake().logs())
            if (l.text.find("Change IVR call id from 4545 to 0") != std::string::npos) ++n;
        return n;
    };
    c.participants.push_back(p); // three parties: no IVR id
    c.link()->onParticipantAdded(c.index(), 3, nullptr);
    EXPECT_FALSE(screen.isIvrPolling());
    EXPECT_EQ(changes(), 1u);
    // Nothing about the parties has changed, but the id works out to 0 once more and is compared
    // with the stored 4545. As the 0 was never stored, it counts as a change every time.
    c.link()->onSessionInfoChanged(c.index());
    EXPECT_EQ(changes(), 2u) << "0 still differs from the current id 4545";
    EXPECT_EQ(CallWidget::currentIvrCallId(*ctx), "4545");

    c.participants.pop_back(); // two parties again: the same IVR id
    // The id is 4545 again and equals the stored one, so it is no change: nothing is logged and
    // nothing restarts the poll that the 0 ended.
    c.link()->onSessionInfoChanged(c.index());
    EXPECT_EQ(CallWidget::currentIvrCallId(*ctx), "4545");
    EXPECT_FALSE(screen.isIvrPolling()) << "the current id seen again does not start the poll";
    clock()->advance(3000);
    EXPECT_EQ(changes(), 2u);
}

TEST_F(CallScreen, TheAvatarOfASmallWindowIs150TimesTheScale)
{
    active(5);
    QWidget page; // a page area, not a window: the screen gets what the page has
    page.resize(300, 250);
    auto* screen = new CallWidget(*ctx, &page);
    screen->setGeometry(0, 0, 300, 250); // scale (250 - 100) / 700
    page.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(screen->height(), 250);
    auto* avatar = screen->findChild<QWidget*>("avatarDefault");
    ASSERT_NE(avatar, nullptr);
    // The style has to match the one the call screen gives its avatar, since the border adds to
    // the outer frame and the expected height is taken from that frame.
    Tallik::Widgets::Avatar2::Style style;
    style.border = Tallik::Widgets::AvatarBorderType::dual;
    style.borderRadius = 4;
    // The scale is 150 / 700, about 0.214, so the avatar is about 32.1 px before its border. The
    // frame's height is then rounded up to a whole pixel so the border is not cut.
    const double side = 150 * 150.0 / 700;
    const QSizeF frame = Tallik::Widgets::Avatar2::frameOf(style, false, side, side, false).outer;
    EXPECT_EQ(avatar->height(), int(std::ceil(frame.height()))) << "no floor under the avatar";
    grab(page, "in-call-small-window");
}

TEST_F(CallScreen, TheScreensIvrPanelPollsTheWindowsIvrCallAndANewScreenOfTheSameCallPollsAgain)
{
    TKDFake::CallBridge::FakeCall& c = active(5);
    tkd_csb_ParticipantInfo p{};
    p.memberId = 4242;
    c.participants = {p, p};
    ctx->single<TKL::Ivr::VisualIvr>().callId.clear();
    {
        CallWidget screen(*ctx);
        EXPECT_TRUE(screen.ivrPanel().isPolling());
        EXPECT_EQ(ctx->single<TKL::Ivr::VisualIvr>().callId, "4242") << "one IVR id per window";
        // Compares addresses, not text: both names lead to the same string, so clearing or setting
        // it through one shows through the other.
        EXPECT_EQ(&CallWidget::currentIvrCallId(*ctx), &ctx->single<TKL::Ivr::VisualIvr>().callId);
    }
    // The test does not clear the id between the two screens. A new screen has to poll for the
    // same call by itself, unlike one screen that sees its current id a second time.
    CallWidget again(*ctx);
    EXPECT_TRUE(again.isIvrPolling());
    c.participants.push_back(p);
    c.link()->onParticipantAdded(c.index(), 3, nullptr);
    EXPECT_FALSE(again.ivrPanel().isPolling());
    EXPECT_FALSE(again.ivrPanel().isShown());
}

TEST_F(CallScreen, AnIvrIdBackToZeroStopsThePollingAndKeepsTheShownAnswer)
{
    TKDFake::CallBridge::FakeCall& c = active(5);
    tkd_csb_ParticipantInfo p{};
    p.memberId = 4343;
    c.participants = {p, p};
    CallWidget screen(*ctx);
    screen.resize(900, 800);
    screen.show();
    ASSERT_TRUE(screen.isIvrPolling());
    TKL::Ivr::IvrResponse say = TKL::Ivr::IvrResponse::empty();
    say.type = "say";
    say.isPlaceholder = false;
    say.detached = true;
    say.serial = "s1";
    // Hands the answer straight to the panel, so the sheet appears without a poll having to
    // deliver it.
    screen.ivrPanel().onResponse(say);
    ASSERT_TRUE(screen.ivrPanel().isShown());
    c.participants.push_back(p); // three parties: no IVR id
    c.link()->onParticipantAdded(c.index(), 3, nullptr);
    EXPECT_FALSE(screen.isIvrPolling());
    EXPECT_TRUE(screen.ivrPanel().isShown()) << "only the polling stops";
    EXPECT_EQ(CallWidget::currentIvrCallId(*ctx), "4343");
}

TEST_F(CallScreen, TheScreenHasItsOwnMediaSettingsWhileItStays)
{
    int made = 0, destroyed = 0, previews = 0;
    // Only its address matters: it serves as the handle, so the destroy fake can tell this
    // instance from others.
    int msb = 0;
    TKD_FAKE_ON(tkd_msb_create, [&](void*, const tkd_msb_UxLink*, int32_t passive) -> void* {
        ++made;
        EXPECT_EQ(passive, 0) << "the screen's settings keep the devices watched";
        return &msb;
    });
    TKD_FAKE_ON(tkd_msb_destroy, [&](void* h) {
        if (h == &msb) ++destroyed;
    });
    TKD_FAKE_ON(tkd_apc_create, [&]() -> void* {
        ++previews;
        return nullptr;
    });
    active(5, 0x104);
    {
        CallWidget screen(*ctx);
        EXPECT_EQ(made, 1) << "made with the screen";
        EXPECT_EQ(destroyed, 0);
        // Rebuilding replaces the screen's content but must reuse the settings, otherwise the
        // devices would be let go and taken up again in the middle of a call.
        screen.rebuild();
        EXPECT_EQ(made, 1);
    }
    EXPECT_EQ(destroyed, 1) << "and gone with it: the media settings may stop watching the devices";
    EXPECT_EQ(previews, 0) << "no audio test runs on the call screen";
}

TEST_F(CallScreen, TheIvrPanelIsACentredSheetThatSlidesDownToItsTopAndCarriesTheCallControls)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(900, 800); // scale 1: the column opens with a flexible space
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& ivr = screen.ivrPanel();
    // The hang-up button of the screen's column (another one rides on the panel).
    auto columnHangupY = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QWidget* w : screen.findChildren<QWidget*>("callHangup"))
            if (w->isVisibleTo(&screen) && w->parentWidget()->objectName() != "callControlsRow")
                return w->mapTo(&screen, QPoint(0, 0)).y();
        return -1;
    };
    // The baseline without a panel, which the expanded and collapsed positions are compared with.
    const int withoutPanel = columnHangupY();

    TKL::Ivr::IvrResponse say = TKL::Ivr::IvrResponse::empty();
    say.type = "say";
    say.isPlaceholder = false;
    say.serial = "s1";
    ivr.onResponse(say);
    ASSERT_TRUE(ivr.isShown());
    // The 600 px sheet is centred in 900, leaving 150 on each side, and starts 16 px down. It is
    // as tall as the screen, so its last 16 px run below the bottom edge.
    EXPECT_EQ(ivr.panel()->geometry(), QRect(150, 16, 600, 800));
    ASSERT_NE(ivr.controls(), nullptr);
    EXPECT_TRUE(ivr.controls()->isVisibleTo(&screen));
    for (const char* name : {"callMute", "callHangup", "callSpeaker"})
        EXPECT_NE(ivr.controls()->findChild<QWidget*>(name), nullptr) << name;
    // The panel's last row is 815, so the controls end at 785. On a screen whose last row is 799
    // that leaves them 14 px clear of the bottom edge, even though the sheet runs past it.
    EXPECT_EQ(ivr.controls()->geometry().bottom(), ivr.panel()->geometry().bottom() - 30);
    EXPECT_EQ(columnHangupY(), withoutPanel) << "an expanded panel adds no space to the column";
    grab(screen, "in-call-ivr-expanded");

    ivr.toggle();
    EXPECT_TRUE(ivr.isSliding());
    clock()->advance(Tallik::VisualIvr::VisualIvrCallPanel::kSlideMs / 2);
    // An even slide from 16 to 700 would be near 358 at half time. The wide range allows for
    // easing while still ruling out a sheet that jumped or never moved.
    const int midway = ivr.panel()->y();
    EXPECT_GT(midway, 200);
    EXPECT_LT(midway, 500);
    clock()->advance(Tallik::VisualIvr::VisualIvrCallPanel::kSlideMs);
    EXPECT_FALSE(ivr.isSliding());
    // The screen height less the part left in sight: 800 - 100.
    EXPECT_EQ(ivr.panel()->y(), 700) << "its top 100 px stay in sight";
    // Accepts a row that is gone as well as one that is merely hidden.
    EXPECT_FALSE(ivr.controls() && ivr.controls()->isVisibleTo(&screen));
    EXPECT_LT(columnHangupY(), withoutPanel) << "the collapsed panel's flexible space lifts the column";
    grab(screen, "in-call-ivr-collapsed");

    ivr.toggle();
    clock()->advance(Tallik::VisualIvr::VisualIvrCallPanel::kSlideMs + 20);
    EXPECT_EQ(ivr.panel()->y(), 16);
    ASSERT_NE(ivr.controls(), nullptr);
    EXPECT_TRUE(ivr.controls()->isVisibleTo(&screen));
    // Below 800 high the places follow the height scale; a narrow screen gives the sheet its width.
    screen.resize(900, 700);
    const int h = screen.height(); // at least what the column needs
    ASSERT_LT(h, 800);
    const double hs = (h - 100.0) / 700;
    // sheetRect takes the slide's progress, 0 for expanded and 1 for collapsed. At a height of
    // exactly 700 the height scale is 600 / 700, about 0.857, which puts the expanded top at 14
    // and the collapsed top at 614.
    EXPECT_EQ(ivr.sheetRect(0), QRect(150, int(std::lround(16 * hs)), 600, h));
    EXPECT_EQ(ivr.sheetRect(1).top(), int(std::lround(h - 100 * hs)));
    screen.resize(420, 900);
    // At 420 px the sheet's usual 600 no longer fits, so it takes the full width from the left
    // edge. The top stays at 16 because only the height scales it, and 900 is tall enough for full
    // scale.
    EXPECT_EQ(ivr.sheetRect(0), QRect(0, 16, 420, 900));
}

// Over the expanded IVR sheet a new mute or audio state shows on those two buttons of its controls
// row in place: the row and its buttons under a press stay, and the press lands; the sheet shown
// again later gets a row of the state of then.
TEST_F(CallScreen, TheIvrControlsKeepTheirHangUpUnderAPressAcrossAMuteOrAudioChange)
{
    TKDFake::CallBridge::FakeCall& c = active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(900, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& ivr = screen.ivrPanel();
    const TKL::Ivr::IvrResponse say = saying();
    ivr.onResponse(say);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> row = ivr.controls();
    ASSERT_TRUE(row);
    QPointer<QWidget> hangup = row->findChild<QWidget*>("callHangupIcon");
    const QPointer<QWidget> mute = row->findChild<QWidget*>("callMute");
    ASSERT_TRUE(hangup && mute);
    // Kept as the reference look, so the test needs no particular colours: muting has to change it
    // and unmuting has to bring exactly this one back.
    const QString unmutedLook = mute->styleSheet();
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());

    muteOwn(c);
    ASSERT_TRUE(screen.isMuted());
    EXPECT_EQ(ivr.controls(), row.data()) << "the same row";
    ASSERT_TRUE(hangup) << "the hang-up button under the press is still there";
    ASSERT_TRUE(mute) << "the mute button shows the new state in place";
    QWidget* muteNow = row->findChild<QWidget*>("callMute");
    ASSERT_NE(muteNow, nullptr);
    EXPECT_EQ(muteNow, mute.data());
    const QString mutedLook = muteNow->styleSheet();
    EXPECT_NE(mutedLook, unmutedLook);
    EXPECT_TRUE(muteNow->isVisibleTo(&screen));
    grab(screen, "in-call-ivr-muted-in-place");
    // Let go beside the button: no hang-up yet.
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, QPoint(-20, -20));
    // Also keeps the count at the end meaningful: the one hang-up expected there can come only
    // from the last press.
    ASSERT_EQ(count("tkd_csb_hungup"), 0u);

    // A press on the speaker button outlasts a mute change: its release opens the audio options.
    const QPointer<QWidget> speakerSign = row->findChild<QWidget*>("callSpeakerIcon");
    ASSERT_TRUE(speakerSign);
    QTest::mousePress(speakerSign, Qt::LeftButton, {}, speakerSign->rect().center());
    // Drops the mute bit 0x02 and reports it as a session info change, not as a state change as
    // muteOwn does, so both kinds of event have to reach the controls row.
    c.participants[0].state = 0x08; // unmuted
    c.link()->onSessionInfoChanged(c.index());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(screen.isMuted());
    EXPECT_EQ(ivr.controls(), row.data()) << "the same row";
    ASSERT_TRUE(speakerSign) << "the speaker button under the press";
    EXPECT_EQ(row->findChild<QWidget*>("callMute")->styleSheet(), unmutedLook) << "unmuted in place";
    grab(screen, "in-call-ivr-unmuted-in-place");
    QTest::mouseRelease(speakerSign, Qt::LeftButton, {}, speakerSign->rect().center());
    EXPECT_GT(screen.lastOverlay(), 0) << "the audio options opened";
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
    // Muted again before the sheet closes, so the row built on reopening starts from a state other
    // than the unmuted one.
    muteOwn(c);
    c.link()->onSessionInfoChanged(c.index());
    ASSERT_TRUE(screen.isMuted());

    TKL::Ivr::IvrResponse none = TKL::Ivr::IvrResponse::empty();
    // A type the panel cannot show closes the sheet, which lets the next answer open it with a new
    // controls row.
    none.type = "unsupported_kind";
    ivr.onResponse(none);
    ASSERT_FALSE(ivr.isShown());
    ivr.onResponse(say);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    row = ivr.controls();
    ASSERT_TRUE(row);
    ASSERT_NE(row->findChild<QWidget*>("callMute"), nullptr);
    EXPECT_EQ(row->findChild<QWidget*>("callMute")->styleSheet(), mutedLook) << "shown again, muted";

    // Fetched from the new row; the earlier pointers belonged to the row of the closed sheet.
    hangup = row->findChild<QWidget*>("callHangupIcon");
    const QPointer<QWidget> speaker = row->findChild<QWidget*>("callSpeaker");
    ASSERT_TRUE(hangup && speaker);
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());
    c.state.sessionFlags = 0x100; // the audio goes off
    c.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ivr.controls(), row.data()) << "the same row";
    ASSERT_TRUE(hangup) << "the hang-up button under the press is still there";
    ASSERT_TRUE(speaker) << "the speaker button shows the new state in place";
    EXPECT_EQ(speaker->findChild<Tallik::Widgets::AssetIcon*>("callSpeakerIcon")->asset(), "assets/img/audio-off.svg");
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), 1u) << "the press lands";
}

TEST_F(CallScreen, TheIvrSheetHasRoundedTopCorners)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(900, 800);
    screen.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& ivr = screen.ivrPanel();
    const TKL::Ivr::IvrResponse say = saying();
    ivr.onResponse(say);
    ASSERT_TRUE(ivr.isShown());
    QCoreApplication::processEvents();
    const QRect sheet = ivr.panel()->geometry();
    // The sheet's coordinates are used directly as image pixels, which holds only at a device
    // pixel ratio of 1.
    const QImage image = screen.grab().toImage();
    const QColor white(Qt::white);
    EXPECT_NE(image.pixelColor(sheet.topLeft()), white) << "the left corner is cut";
    EXPECT_NE(image.pixelColor(sheet.topRight()), white) << "the right corner is cut";
    // 40 px in from the corner and one row down is past the curve, so white here shows that the
    // sheet is painted and that only its corners are cut.
    EXPECT_EQ(image.pixelColor(sheet.topLeft() + QPoint(40, 1)), white);
    // The sheet runs below the screen's bottom, square there.
    EXPECT_EQ(image.pixelColor(sheet.left() + 1, screen.height() - 2), white);
    grab(screen, "in-call-ivr-rounded");
}

TEST_F(CallScreen, ANumberLeftForDiallingDuringTheCallFillsTheKeypadWhenItOpens)
{
    active(5, 0x104);
    CallWidget screen(*ctx);
    screen.resize(560, 800);
    screen.show();
    // A reference to the shared value, so the checks below see the screen take it. Opening the
    // keypad moves the number into the field and empties this, so it is dialled into one field
    // only.
    QString& pending = Tallik::Calls::PhoneViewController::instance(*ctx).home().pendingDial;
    pending = "5551234";
    screen.rebuild();
    EXPECT_EQ(pending, "5551234") << "pending until a dial field is built";
    screen.setKeypadShown(true);
    ASSERT_NE(screen.dialPad(), nullptr);
    EXPECT_EQ(screen.dialPad()->text(), "5551234");
    EXPECT_TRUE(pending.isEmpty());
    screen.dialPad()->handleKeyTap("9");
    // The pending number is already empty here, so after this rebuild the digits can only come
    // from the field's own earlier text.
    screen.rebuild();
    EXPECT_EQ(screen.dialPad()->text(), "55512349") << "the field keeps its text across builds";
}

TEST_F(CallScreen, TheIvrSlotHearsEachNewIdWithThePanelsTitle)
{
    std::string numberDisplay = "+1 555 0199";
    // Reads the number by reference, so a later assignment changes what the bridge reports. It
    // stands in for the default peer info because the title needs both a name and a displayed
    // number.
    TKD_FAKE_ON(tkd_csb_peerInfo, [&](void* h) {
        tkd_csb_CallPeerInfo out{};
        if (auto* c = TKDFake::CallBridge::CallWorld::call(h)) {
            out.name = c->view(c->peerName);
            out.numberDisplay = c->view(numberDisplay);
        }
        return out;
    });
    std::vector<std::pair<QString, QString>> told;
    // Set before the screen exists, because the first id is reported while the screen is being
    // constructed.
    CallWidget::ivrSlot(*ctx).onCall = [&](CallWidget&, const QString& id, const QString& title) {
        told.emplace_back(id, title);
    };
    TKDFake::CallBridge::FakeCall& c = active(5);
    c.peerName = "Acme Support";
    tkd_csb_ParticipantInfo p{};
    p.memberId = 777;
    c.participants = {p, p};
    CallWidget::currentIvrCallId(*ctx).clear();
    CallWidget screen(*ctx);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(QString("777"), QString("Acme Support\n+1 555 0199")));
    screen.rebuild();
    EXPECT_EQ(told.size(), 1u) << "the same id is not told again";
    // With a number in this form the title leaves out the second line and is the name alone.
    // ivrTitle works it out from the current peer info, so no event is needed first.
    numberDisplay = "999002+1234";
    EXPECT_EQ(screen.ivrTitle(), "Acme Support");
    c.participants.push_back(p);
    c.link()->onParticipantAdded(c.index(), 3, nullptr);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].first, "0");
    // The handler holds a reference to `told`, a local of this test, while the slot belongs to the
    // context. Removing it keeps later reports, such as any made while the screen goes away, from
    // reaching a destroyed vector.
    CallWidget::ivrSlot(*ctx).onCall = nullptr;
}

TEST_F(CallScreen, TheIvrSheetsTitleFollowsThePeerAsItIsKnown)
{
    TKDFake::CallBridge::FakeCall& c = active(5);
    c.peerName = "+1 555 0100";
    tkd_csb_ParticipantInfo p{};
    p.memberId = 778;
    c.participants = {p, p};
    CallWidget::currentIvrCallId(*ctx).clear();
    CallWidget screen(*ctx);
    screen.resize(900, 800);
    TKL::Ivr::IvrResponse say = TKL::Ivr::IvrResponse::empty();
    say.type = "say";
    say.isPlaceholder = false;
    say.serial = "s1";
    screen.ivrPanel().onResponse(say);
    ASSERT_TRUE(screen.ivrPanel().isShown());
    EXPECT_EQ(screen.ivrPanel().panel()->titleLabel()->text(), "+1 555 0100");
    // The name comes in later, with the same IVR id.
    c.peerName = "Acme Support";
    // The IVR id is unchanged, so nothing tied to a new id would run. The open sheet has to take
    // the new title from this event itself.
    c.link()->onSessionInfoChanged(c.index());
    EXPECT_EQ(screen.ivrPanel().panel()->titleLabel()->text(), "Acme Support");
}

} // namespace CallsTest
