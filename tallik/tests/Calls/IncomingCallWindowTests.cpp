#include "CallsFixture.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Calls/IncomingCall.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

using Tallik::App::AppWindow;
using Tallik::App::IncomingCallWindow;
using Tallik::Calls::IncomingCall;

namespace CallsTest {

namespace {

class IncomingCallWindowTest : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        startWindow();
    }
    IncomingCall* screen() { return Tallik::Widgets::childOf<IncomingCall>(callWindow(), "incomingCall"); }
    // Rings call and holds a press on the screen's Accept.
    QPointer<QWidget> pressAccept(TKDFake::CallBridge::FakeCall& call)
    {
        world->fireNewCall(call);
        QPointer<QWidget> accept = screen() ? screen()->acceptButton() : nullptr;
        if (accept) QTest::mousePress(accept, Qt::LeftButton, {}, accept->rect().center());
        return accept;
    }
    std::vector<std::string> requestsTo1() const
    {
        std::vector<std::string> out;
        for (const TKDFake::Call& c : fake().calls())
            if (c.name == "tkd_wnd_sendRequest" && c.args.at(0) == "3")
                out.push_back(c.args.at(1) + " " + c.args.at(4));
        return out;
    }
};

TEST_F(IncomingCallWindowTest, ARingingChatCallShowsTheWindowGetsTheChatAvatarsAndIsAcceptedHere)
{
    EXPECT_TRUE(logged("info Starting the call with [{}]"));
    EXPECT_EQ(callWindow()->content()->objectName(), "incomingCallEmpty");
    EXPECT_FALSE(state().shown);
    // A chat call's number value is "chat:<chat id>": window 1 is asked for the chat id.
    TKDFake::CallBridge::FakeCall& call = ring(11, 7, "chat:chat-1");
    world->fireNewCall(call);

    EXPECT_EQ(shownCall(), "7");
    EXPECT_TRUE(state().shown);
    EXPECT_EQ(fake().last("tkd_wnd_show")->args, (std::vector<std::string>{"3", "1"}));
    EXPECT_TRUE(logged("debug Show call window, have personas: true"));
    EXPECT_TRUE(AppWindow::isShown(*three));
    ASSERT_NE(screen(), nullptr);

    // Window 1 answers with the chat's avatars; the screen is built again with them.
    EXPECT_EQ(requestsTo1(), (std::vector<std::string>{"2 \"chat-1\""}));
    fake().deliverWakes();
    EXPECT_EQ(countSeen("avatars chat-1"), 1);
    // The window's session of the call keeps the request mark and the answer.
    const auto* ringing = dynamic_cast<const TKD::TkdCallSessionImpl*>(state().ringing.get());
    ASSERT_NE(ringing, nullptr);
    EXPECT_TRUE(ringing->isAvatarRequested());
    EXPECT_EQ(ringing->chatAvatars(), (QList<TKD::TkdAvatarInfo>{{"https://a/1.png", "AB", true, 0, 0}}));
    grab(*window, "incoming-call-chat");

    // Without another call there is no Hold & Accept: Accept takes call 7 here, not through window 1.
    EXPECT_EQ(screen()->holdAndAcceptButton(), nullptr);
    const size_t requests = requestsTo1().size();
    QTest::mouseClick(screen()->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(count("tkd_csb_accept"), 1u);
    EXPECT_EQ(requestsTo1().size(), requests);
}

// A change of the ringing call that shows nothing new, and a refresh of the window for the same
// calls, keep the screen and its buttons: a press on Accept held across them still answers.
TEST_F(IncomingCallWindowTest, APressOnAcceptHeldAcrossAChangeOfTheCallStillAnswers)
{
    TKDFake::CallBridge::FakeCall& call = ring(11, 7);
    call.peerName = "Ann Lee";
    QPointer<QWidget> accept = pressAccept(call);
    QPointer<IncomingCall> shown = screen();
    ASSERT_TRUE(shown && accept);
    call.fireStateChanged();
    IncomingCallWindow::refresh(*three);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown && accept) << "the screen and its button stay";
    EXPECT_EQ(screen(), shown.data());
    QTest::mouseRelease(accept, Qt::LeftButton, {}, accept->rect().center());
    EXPECT_EQ(count("tkd_csb_accept"), 1u) << "the held press answered";

    // A change that shows something new draws the screen again.
    EXPECT_FALSE(screen()->isSpamStyled());
    call.state.phoneCallFlags |= TKD::TkdCallSessionImpl::kSpam;
    call.fireStateChanged();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->isSpamStyled()) << "a call marked spam while it rings";
}

// The caller's name coming in while the call rings shows in place of the old one; the answer
// buttons stay, with a press on Accept under way.
TEST_F(IncomingCallWindowTest, ACallersNameComingInKeepsAPressOnAccept)
{
    TKDFake::CallBridge::FakeCall& call = ring(11, 7);
    QPointer<QWidget> accept = pressAccept(call);
    QPointer<IncomingCall> shown = screen();
    ASSERT_TRUE(shown && accept);
    call.peerName = "Ann Lee";
    call.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown);
    auto* caller = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(shown.data(), "incomingCallCaller");
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->shownLines().join(' '), "Ann Lee") << "the new name shows";
    grab(*shown->window(), "incoming-call-name-in-place");
    ASSERT_TRUE(accept) << "Accept under the press stays";
    QTest::mouseRelease(accept, Qt::LeftButton, {}, accept->rect().center());
    EXPECT_EQ(count("tkd_csb_accept"), 1u) << "the held press answered";
}

// The window hands its screen the calls of now: the screen stays (a hover or press on it goes on)
// when the active call comes or the next ringing call is shown, and its buttons act on those calls.
TEST_F(IncomingCallWindowTest, TheScreenStaysForANewActiveOrRingingCallAndActsOnTheCallsShownNow)
{
    TKDFake::CallBridge::FakeCall& first = ring(11, 7);
    first.peerName = "Ann Lee";
    world->fireNewCall(first);
    QPointer<IncomingCall> shown = screen();
    ASSERT_TRUE(shown);

    // A call becomes this device's active one while call 7 rings: the answer buttons change, the
    // screen and the caller's part stay.
    QPointer<QWidget> caller = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(shown.data(), "incomingCallCaller");
    TKDFake::CallBridge::FakeCall& active = world->make(20, 9, kActive);
    active.state.sessionFlags = kActiveHere;
    world->fireNewCall(active);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown) << "the screen stays";
    EXPECT_EQ(screen(), shown.data());
    EXPECT_TRUE(caller) << "the caller's part stays";
    ASSERT_NE(shown->holdAndAcceptButton(), nullptr);

    // Call 8 rings too, and call 7 is answered elsewhere: call 8 shows on the same screen, and
    // End & Accept ends call 9 and takes call 8.
    TKDFake::CallBridge::FakeCall& second = ring(12, 8);
    second.peerName = "Bob Stone";
    world->fireNewCall(second);
    EXPECT_EQ(shownCall(), "7");
    setFlags(first, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownCall(), "8");
    ASSERT_TRUE(shown);
    EXPECT_EQ(screen(), shown.data());
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(shown.data(), "incomingCallCaller")
                  ->shownLines()
                  .join(' '),
              "Bob Stone");
    auto* endAccept = shown->findChild<QWidget*>("incomingCallEndAndAccept");
    ASSERT_NE(endAccept, nullptr);
    QTest::mouseClick(endAccept, Qt::LeftButton);
    ASSERT_EQ(count("tkd_csb_accept"), 1u);
    EXPECT_EQ(fake().last("tkd_csb_accept")->args.at(0), fake().describe(second.handle()));
    EXPECT_EQ(fake().last("tkd_csb_hungup")->args.at(0), fake().describe(active.handle()));
    grab(*window, "incoming-call-next-on-the-same-screen");
}

TEST_F(IncomingCallWindowTest, HoldAndAcceptNamesTheActiveCall)
{
    // A connected call on hold comes first in the list; the device's active call is the second.
    TKDFake::CallBridge::FakeCall& held = world->make(19, 8, kActive);
    held.state.sessionFlags = kOnHold;
    world->fireNewCall(held);
    EXPECT_EQ(state().active, nullptr);
    TKDFake::CallBridge::FakeCall& active = world->make(20, 9, kActive);
    active.state.sessionFlags = kActiveHere;
    active.peerName = "Bob Stone";
    world->fireNewCall(active);
    ASSERT_NE(state().active, nullptr);
    EXPECT_EQ(state().active->sessionId(), "9");
    EXPECT_FALSE(state().shown);
    TKDFake::CallBridge::FakeCall& call = ring(21, 7);
    call.peerName = "Ann Lee";
    world->fireNewCall(call);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(
        Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(screen(), "incomingCallCaller")->shownLines().join("\n"),
        "Ann Lee");
    grab(*window, "incoming-call-with-active");
    grab2x(*window, "incoming-call-with-active");
    QTest::mouseClick(screen()->holdAndAcceptButton(), Qt::LeftButton);
    EXPECT_EQ(requestsTo1().back(), "1 \"7:9\"");
}

TEST_F(IncomingCallWindowTest, AnUnnamedPhoneCallerLeavesTheNameLineEmptyAndShowsItsNumberUnderIt)
{
    TKDFake::CallBridge::FakeCall& call = ring(21, 7);
    call.peerNumber = "15550071";
    call.peerDisplay = "+1 555 0071";
    world->fireNewCall(call);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(
        Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(screen(), "incomingCallCaller")->shownLines().join("\n"),
        "")
        << "the caller line holds the party's name only";
    auto* number = screen()->findChild<QLabel*>("incomingCallNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "+1 555 0071");
    grab(*window, "incoming-call-unnamed-number");
}

TEST_F(IncomingCallWindowTest, TwoRingingCallsShowOneAfterTheOtherWithoutHidingInBetween)
{
    TKDFake::CallBridge::FakeCall& first = ring(11, 7);
    TKDFake::CallBridge::FakeCall& second = ring(12, 8);
    first.peerNumber = "+15550071";
    second.peerName = "Second Caller";
    world->fireNewCall(first);
    world->fireNewCall(second);
    EXPECT_EQ(shownCall(), "7");
    grab(*window, "incoming-call-two-ringing");

    // The first is answered elsewhere: it stops ringing and the second is shown.
    setFlags(first, 0);
    EXPECT_EQ(shownCall(), "8");
    grab(*window, "incoming-call-second-of-two");
    EXPECT_TRUE(state().shown);
    EXPECT_EQ(count("tkd_wnd_show"), 1u);
    EXPECT_EQ(count("tkd_wnd_hide"), 0u);

    world->fireFinished(second);
    EXPECT_EQ(shownCall(), "none");
    EXPECT_FALSE(state().shown);
    EXPECT_EQ(count("tkd_wnd_hide"), 1u);
    EXPECT_FALSE(AppWindow::isShown(*three));
    EXPECT_EQ(callWindow()->content()->objectName(), "incomingCallEmpty");
}

TEST_F(IncomingCallWindowTest, AFinishedCallThatWasRingingAndActiveClearsBoth)
{
    TKDFake::CallBridge::FakeCall& call = ring(11, 7);
    call.state.phoneCallFlags = kRinging | kActive;
    call.state.sessionFlags = kActiveHere;
    world->fireNewCall(call);
    setFlags(call, kRinging | kActive);
    ASSERT_NE(state().active, nullptr);
    ASSERT_NE(state().ringing, nullptr);
    world->fireFinished(call);
    EXPECT_EQ(state().ringing, nullptr);
    EXPECT_EQ(state().active, nullptr);
    EXPECT_FALSE(state().shown);
}

TEST_F(IncomingCallWindowTest, ChatAvatarsAreAskedOncePerSessionAndALateReplyIsDropped)
{
    TKDFake::CallBridge::FakeCall& call = ring(11, 7, "chat-1");
    world->fireNewCall(call);
    setFlags(call, kRinging);
    setFlags(call, kRinging);
    EXPECT_EQ(requestsTo1().size(), 1u);
    const auto session = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(state().ringing);
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->isAvatarRequested());
    // The call ends before window 1 answers: the answer is dropped.
    world->fireFinished(call);
    fake().deliverWakes();
    EXPECT_EQ(countSeen("avatars chat-1"), 1);
    EXPECT_TRUE(logged("warning Ignore chat avatart info, ringing call changed"));
    EXPECT_TRUE(session->chatAvatars().isEmpty());
}

TEST_F(IncomingCallWindowTest, OnlyAPressOfThePrimaryMouseButtonAloneDragsTheWindow)
{
    struct Case {
        const char* name;
        Qt::MouseButtons buttons;
        Qt::MouseEventSource source;
        bool moves;
    } cases[] = {
        {"primary", Qt::LeftButton, Qt::MouseEventNotSynthesized, true},
        {"secondary", Qt::RightButton, Qt::MouseEventNotSynthesized, false},
        {"two buttons", Qt::LeftButton | Qt::RightButton, Qt::MouseEventNotSynthesized, false},
        {"touch", Qt::LeftButton, Qt::MouseEventSynthesizedBySystem, false},
    };
    QWidget* target = callWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = count("tkd_wnd_move");
        const QPointF press(100, 100), to(130.9, 95.2);
        QMouseEvent down(QEvent::MouseButtonPress, press, press, target->mapToGlobal(press), Qt::LeftButton, c.buttons,
                         {}, c.source);
        QCoreApplication::sendEvent(target, &down);
        QMouseEvent move(QEvent::MouseMove, to, to, target->mapToGlobal(to), Qt::NoButton, c.buttons, {}, c.source);
        QCoreApplication::sendEvent(target, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, to, to, target->mapToGlobal(to), Qt::LeftButton, {}, {}, c.source);
        QCoreApplication::sendEvent(target, &up);
        EXPECT_EQ(count("tkd_wnd_move") - before, c.moves ? 1u : 0u);
        if (c.moves) {
            EXPECT_EQ(fake().last("tkd_wnd_move")->args, (std::vector<std::string>{"3", "30", "-4"}));
        }
        // After the release moves drag no more.
        QCoreApplication::sendEvent(target, &move);
        EXPECT_EQ(count("tkd_wnd_move") - before, c.moves ? 1u : 0u);
    }
}

TEST_F(IncomingCallWindowTest, APrimaryPressAnywhereOnTheScreenDragsTheWindowAndItsControlsStillWork)
{
    TKDFake::CallBridge::FakeCall& call = ring(31, 7);
    call.peerName = "Ann Lee";
    world->fireNewCall(call);
    ASSERT_NE(screen(), nullptr);
    window->resize(IncomingCallWindow::kSize, IncomingCallWindow::kSize);
    QCoreApplication::sendPostedEvents();
    QWidget* accept = screen()->acceptButton();
    QWidget* caller = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(screen(), "incomingCallCaller");
    ASSERT_NE(accept, nullptr);
    ASSERT_NE(caller, nullptr);
    struct Case {
        const char* name;
        QWidget* target;
    } cases[] = {{"the window", callWindow()}, {"the caller's name", caller}, {"the accept button", accept}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = count("tkd_wnd_move");
        // Real presses reach the control under the pointer first, with window positions.
        const QPointF at = c.target->rect().center(), scene = c.target->mapTo(window, at);
        const QPointF to = at + QPointF(3.7, -2.2), sceneTo = scene + QPointF(3.7, -2.2);
        QMouseEvent down(QEvent::MouseButtonPress, at, scene, c.target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(c.target, &down);
        QMouseEvent move(QEvent::MouseMove, to, sceneTo, c.target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(c.target, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, to, sceneTo, c.target->mapToGlobal(to), Qt::LeftButton, {}, {});
        QApplication::sendEvent(c.target, &up);
        EXPECT_EQ(count("tkd_wnd_move") - before, 1u);
        EXPECT_EQ(fake().last("tkd_wnd_move")->args, (std::vector<std::string>{"3", "3", "-2"}));
    }
    // The pressed button took its click all the same.
    EXPECT_EQ(count("tkd_csb_accept"), 1u);
}

TEST_F(IncomingCallWindowTest, RequestsOtherThanShowAndHideChangeNothingAndAreAnsweredEmpty)
{
    const std::string show = "show", other = "7:0";
    TKD::TkdWindowChannel::__onRequest(*three, 0, 0, 1, show.data(), int32_t(show.size()));
    EXPECT_TRUE(AppWindow::isShown(*three));
    for (uint32_t code : {1u, 2u, 5u, 22u}) {
        SCOPED_TRACE(code);
        TKD::TkdWindowChannel::__onRequest(*three, code, 40 + code, 1, other.data(), int32_t(other.size()));
        EXPECT_EQ(fake().last("tkd_wnd_sendResponse")->args,
                  (std::vector<std::string>{std::to_string(40 + code), "1", "\"\""}));
        EXPECT_TRUE(AppWindow::isShown(*three));
        EXPECT_EQ(shownCall(), "none");
    }
}

} // namespace

} // namespace CallsTest
