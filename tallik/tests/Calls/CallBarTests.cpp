/*
 * Shows the call bars over a world of fake calls and checks what a person sees and can press. A
 * test makes a fake call, announces it through the world or makes it the session's active call,
 * lets the widget react, flushes Qt's event queue and then looks the parts up by object name.
 * Animations move only when a test advances the manual scheduler, so a hover can be held midway.
 * Many tests press, change something and then release: the press counts only if the pressed widget
 * outlives the change. Where calls wait, their list is created before the bars and outlives them.
 */
#include "CallsFixture.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Calls/HostLobbyBar.h"
#include "Tallik/Calls/OtherDeviceCallBar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <cstdlib>
#include <memory>
#include <optional>

using Tallik::Calls::CallBarWidget;

namespace CallsTest {

// Adds to the calls fixture two ready-made scenes and the call list they need. Both helpers return
// with deferred deletions already flushed, so a lookup by name finds the current widgets and none
// that a rebuild has replaced.
class CallBar : public CallsFixture {
protected:
    // Bars over a page, shown, with a lobby caller and a call on another device waiting.
    std::unique_ptr<CallBarWidget> waitingBars()
    {
        // Kept in the fixture's member, not in a local, so that this reference to the list is
        // still held after the helper returns. The calls are fired only once the list and the bars
        // exist, so both are there to hear of them.
        list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
        auto bars = std::make_unique<CallBarWidget>(*ctx, new QLabel("page"), true);
        bars->resize(800, 400);
        bars->show();
        fireWaitingCalls();
        // Widgets dropped with deleteLater() stay in the object tree, where findChild() can still
        // reach them, until their DeferredDelete event is handled. No event loop runs here, so the
        // event type has to be named for Qt to deliver it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return bars;
    }
    // The bars on the root over one call on another device, "Desk phone".
    std::unique_ptr<CallBarWidget> otherDeviceBars()
    {
        list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
        // The bars get the root as parent, and the root is also what the menu tests grab. The
        // unique_ptr still owns them: it deletes them first, and a QObject takes itself out of its
        // parent's children as it dies, so nothing is deleted twice.
        auto bars = std::make_unique<CallBarWidget>(*ctx, new QLabel("page"), true, root);
        bars->setGeometry(0, 0, 800, 400);
        bars->show();
        TKDFake::CallBridge::FakeCall& other = world->make(63, 63, 0x10);
        // Set before the call is announced, so the bar has the name from its first build and needs
        // no later state change.
        other.peerName = "Desk phone";
        world->fireNewCall(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return bars;
    }
    // Outlives the bars a test gets from the helpers: those are locals of the test body, while
    // this goes with the fixture after the body has ended.
    std::shared_ptr<TKD::TkdCSListImpl> list;
};

TEST_F(CallBar, TheActiveCallsBarComesAndGoesAboveThePage)
{
    auto* page = new QLabel("page");
    CallBarWidget bars(*ctx, page, true);
    bars.resize(600, 300);
    bars.show();
    EXPECT_EQ(bars.activeBar(), nullptr);
    TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
    c.peerName = "Bob Stone";
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    // Making the call active is only half of it: the test then calls checkCalls(), and it is after
    // that step that the bar is expected to exist.
    session->setActiveCall(call, false);
    bars.checkCalls();
    ASSERT_NE(bars.activeBar(), nullptr);
    auto* name = dynamic_cast<Tallik::Widgets::FadeText*>(bars.findChild<QWidget*>("activeCallName"));
    ASSERT_NE(name, nullptr) << "a name that fades at its end";
    EXPECT_EQ(name->text(), "Bob Stone");
    // Lets pending layout work run; the sizes and positions read below are meaningful only once
    // the layout has placed the parts.
    QCoreApplication::processEvents();
    EXPECT_EQ(bars.findChild<QWidget*>("activeCallHangup")->size(), QSize(50, 50));
    const QRect tap(bars.findChild<QWidget*>("activeCallNameTap")->geometry());
    // The name's geometry is in its parent's coordinates, so its centre is held against half the
    // tap area's width and not against the area's place in the bar. One pixel of slack takes up
    // the rounding of odd and even widths.
    EXPECT_NEAR(name->geometry().center().x(), tap.width() / 2, 1) << "centred";
    grab(bars, "active-call-bar");
    QTest::mouseClick(bars.findChild<QWidget*>("activeCallMic"), Qt::LeftButton);
    // The second argument carries the wanted state: "1" mutes a call that is not muted, and a
    // later test expects "0" from a microphone that is already crossed out.
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args[1], "1");
    QTest::mouseClick(bars.findChild<QWidget*>("activeCallNameTap"), Qt::LeftButton);
    EXPECT_EQ(Tallik::App::MWState::page(*ctx), Tallik::App::MWPage::phone);
    QTest::mouseClick(bars.findChild<QWidget*>("activeCallHangup"), Qt::LeftButton);
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);

    CallBarWidget phone(*ctx, new QLabel("phone"), false);
    EXPECT_EQ(phone.activeBar(), nullptr);
}

} // namespace CallsTest

namespace CallsTest {

// The count includes the caller who is named, so the title speaks of count - 1 others: 12 waiting
// gives "Ann and 11 others", while 0 and 1 both give the bare name. The guest mark belongs to the
// first caller and stands before the count. The word "others" stays plural even for one.
TEST(CallBarTitle, TheLobbyBarNamesTheFirstCallerAndCountsTheOthers)
{
    const struct {
        bool guest;
        size_t count;
        const char* title;
    } cases[] = {{false, 0, "Ann"},
                 {false, 1, "Ann"},
                 {true, 1, "Ann (guest)"},
                 {false, 2, "Ann and 1 others"},
                 {true, 2, "Ann (guest) and 1 others"},
                 {true, 3, "Ann (guest) and 2 others"},
                 {false, 12, "Ann and 11 others"}};
    for (const auto& c : cases)
        EXPECT_EQ(Tallik::Calls::HostLobbyBar::title("Ann", c.guest, c.count), c.title) << c.guest << " " << c.count;
}

TEST_F(CallBar, TheLobbyAndOtherDeviceCallsHaveBarsOfTheirOwnOnTheCommonBody)
{
    // This local hides the fixture's member of the same name. It is declared before the bars, so
    // it is destroyed after them.
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    CallBarWidget bars(*ctx, new QLabel("page"), true);
    bars.resize(800, 400);
    bars.show();
    fireWaitingCalls();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* lobbyBar = Tallik::Widgets::childOf<Tallik::Calls::HostLobbyBar>(bars, "topCallBar0");
    ASSERT_NE(lobbyBar, nullptr);
    EXPECT_EQ(lobbyBar->index(), 0);
    auto* otherBar = Tallik::Widgets::childOf<Tallik::Calls::OtherDeviceCallBar>(bars, "topCallBar1");
    ASSERT_NE(otherBar, nullptr);
    EXPECT_EQ(otherBar->call(), list->otherDevice().calls().front());

    // The lobby bar follows its lobby by itself.
    TKDFake::CallBridge::FakeCall& lobbyCall = *world->calls.front();
    lobbyCall.peerName = "Bo Kim";
    // Out of the bars' tree, the lobby bar can't owe its new title to a rebuild of the row:
    // whatever changes now, it has changed by listening itself. Without a parent it has no owner
    // either, so the unique_ptr on the next line takes it over.
    lobbyBar->setParent(nullptr);
    std::unique_ptr<QWidget> keep(lobbyBar);
    lobbyCall.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* title = lobbyBar->findChild<QLabel*>("topBarTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Bo Kim");

    // A bar body keeps the line of an absent title.
    std::unique_ptr<QWidget> body(
        CallBarWidget::buildBar(*ctx, new QWidget, nullptr, std::nullopt, QString("on hold")));
    EXPECT_EQ(body->findChild<QLabel*>("topBarTitle"), nullptr);
    ASSERT_NE(body->findChild<QLabel*>("topBarSubtitle"), nullptr);
    EXPECT_EQ(body->findChild<QLabel*>("topBarSubtitle")->text(), "on hold");
    // Two labels although only the subtitle can be found by name: the other one holds the place of
    // the missing title, so the subtitle stays on its own line.
    EXPECT_EQ(body->findChildren<QLabel*>().size(), 2);
}

// A bar's ground runs its gradient from left to right behind the content it holds; the bar body
// stands on the container with the default colours.
TEST_F(CallBar, TheContainerRunsItsGradientBehindItsContent)
{
    // Compares colour channels one by one with a slack of 8, because a pixel at the edge lies
    // slightly inside the gradient. Over 400 pixels red runs from 0x10 to 0xE0, that is 208 steps
    // or about half a step a pixel, so the slack covers the edge yet would still catch a flat or
    // reversed ground.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    auto* row = new QHBoxLayout;
    auto* text = new QLabel("content");
    row->addWidget(text);
    std::unique_ptr<QWidget> box(CallBarWidget::container(row, 0xFF102030, 0xFFE0D0C0, 0));
    box->resize(400, 40);
    const QImage shot = box->grab().toImage();
    // The bottom corners are sampled because the label's text, centred in the height of 40, does
    // not reach them; only the ground shows there.
    EXPECT_TRUE(near(shot.pixel(0, 39), 0xFF102030)) << std::hex << shot.pixel(0, 39);
    EXPECT_TRUE(near(shot.pixel(399, 39), 0xFFE0D0C0)) << std::hex << shot.pixel(399, 39);
    // The label was added while the row had no widget, so it had no parent then. It gets one when
    // the container takes the layout, and from there on it is deleted together with the box.
    EXPECT_EQ(text->parentWidget(), box.get());

    std::unique_ptr<QWidget> body(CallBarWidget::buildBar(*ctx, new QWidget, nullptr, QString("t"), QString("s")));
    body->resize(400, 80);
    const QImage bar = body->grab().toImage();
    // Two pixels in from either side at half the height, so the sample shows the ground beside the
    // content and not the outermost edge.
    EXPECT_TRUE(near(bar.pixel(2, 40), CallBarWidget::kGradientBegin)) << std::hex << bar.pixel(2, 40);
    EXPECT_TRUE(near(bar.pixel(397, 40), CallBarWidget::kGradientEnd)) << std::hex << bar.pixel(397, 40);
    grab(*body, "call-bar-container");
}

// Three calls make two bars: the lobby caller has the first, and both calls on other devices share
// the second, which is why no "topCallBar2" may exist. The first bar starts out selected and wide
// and the other has the fixed width; a tap on the second swaps these roles.
TEST_F(CallBar, WaitingCallsShowAsTopBarsThatShareTheWidth)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    CallBarWidget bars(*ctx, new QLabel("page"), true);
    bars.resize(800, 400);
    bars.show();
    EXPECT_EQ(bars.topRow(), nullptr);
    TKDFake::CallBridge::FakeCall& lobbyCall = world->make(60, 60, 0x04);
    lobbyCall.peerName = "Ann Lee";
    lobbyCall.meetingId = 9;
    world->fireNewCall(lobbyCall);
    for (uint32_t id : {61u, 62u}) {
        TKDFake::CallBridge::FakeCall& other = world->make(id, id, 0x10);
        other.peerName = "Desk phone";
        world->fireNewCall(other);
    }
    ASSERT_NE(bars.topRow(), nullptr);
    // Each announced call may have replaced widgets; the replaced ones have to be gone before the
    // lookups, or findChild() could return a stale bar with the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(bars.findChild<QWidget*>("topCallBar0"), nullptr);
    EXPECT_NE(bars.findChild<QWidget*>("topCallBar1"), nullptr);
    EXPECT_EQ(bars.findChild<QWidget*>("topCallBar2"), nullptr);
    EXPECT_EQ(bars.findChild<QWidget*>("topCallBar1")->width(), Tallik::Calls::CallBarFlex::kFixedWidth);
    // With personas the selected lobby bar shows whom the caller waits for first.
    EXPECT_NE(bars.findChild<QWidget*>("topCallBar0")->findChild<QWidget*>("topBarAvatarTo"), nullptr);
    EXPECT_NE(bars.findChild<QWidget*>("topBarLobby"), nullptr);
    // The cast is unchecked and relies on the fixture running the context on a manual scheduler.
    // With it, 300 ms pass at once, enough to finish the 250 ms run a tap starts.
    auto* clock = static_cast<TKD::ManualScheduler*>(&ctx->scheduler());
    bars.tapTop(1);
    clock->advance(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bars.flex().selected(), 1);
    EXPECT_NE(bars.findChild<QWidget*>("topBarConnect"), nullptr);
    EXPECT_EQ(bars.findChild<QWidget*>("topCallBar0")->width(), Tallik::Calls::CallBarFlex::kFixedWidth);
    grab(bars, "top-call-bars");
}

// The bars stay while only their widths move: a press on the bar being hovered completes though
// the hover animation ticks meanwhile, and the active call's bar keeps a press across a change of
// the call that changes nothing it shows.
TEST_F(CallBar, ABarKeepsItsPressWhileTheWidthsAnimateAndTheCallChangesNothingShown)
{
    const std::unique_ptr<CallBarWidget> shown = waitingBars();
    CallBarWidget& bars = *shown;
    auto* clock = static_cast<TKD::ManualScheduler*>(&ctx->scheduler());
    bars.enterTop(1);
    QWidget* other = bars.topRow()->findChild<QWidget*>("topCallBar1");
    ASSERT_NE(other, nullptr);
    // A point near the corner and not the centre: the bar's width changes between press and
    // release, and (5, 5) lies inside it at both moments.
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(5, 5));
    auto* row = static_cast<QHBoxLayout*>(bars.topRow()->layout());
    // The row's item 1 is the second bar. Its stretch is how the animation shows in the layout, so
    // a greater value later means the same bar was widened and not built anew.
    const int before = row->stretch(1);
    // Four ticks are enough to move the widths but must end before the hover run does; the
    // assertion on isRunning() below guards that, since the test would prove nothing with the
    // animation over.
    clock->advance(CallBarWidget::kTickMs * 4);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bars.flex().isRunning());
    ASSERT_EQ(bars.topRow()->findChild<QWidget*>("topCallBar1"), other) << "the bar the press went to";
    EXPECT_GT(row->stretch(1), before) << "the hovered bar's share grows";
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(bars.flex().selected(), 1) << "the press became a tap";
    // Finishes the run that the tap started, so the second half of the test, about the active
    // call's bar, begins with the top row at rest.
    clock->advance(300);

    TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
    c.peerName = "Bob Stone";
    session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()), false);
    bars.checkCalls();
    QWidget* hangup = bars.findChild<QWidget*>("activeCallHangup");
    ASSERT_NE(hangup, nullptr);
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());
    // Reports a change by hand though nothing about the call is different. The bar has to notice
    // that it would show the same and leave its buttons alone, otherwise the release below would
    // have no pressed button to go to.
    bars.onCallChanged(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(bars.findChild<QWidget*>("activeCallHangup"), hangup);
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_csb_hungup"), 1u);
    grab(bars, "call-bars-kept");
}

// The active call's bar follows a change of its call in place: muted by the conference and given
// another name while the hang-up is held, it shows both and the release still hangs up.
TEST_F(CallBar, TheActiveCallsBarKeepsAPressOnHangUpWhileItsCallChanges)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    CallBarWidget bars(*ctx, new QLabel("page"), true);
    bars.resize(800, 400);
    bars.show();
    TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
    c.peerName = "Bob Stone";
    session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()), false);
    bars.checkCalls();
    // A QPointer turns null when its widget is deleted, so the check after the change tells
    // whether this very button survived, which a new lookup by name could not.
    QPointer<QWidget> hangup = bars.findChild<QWidget*>("activeCallHangup");
    ASSERT_TRUE(hangup);
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());
    c.peerName = "Bob Stone (mobile)";
    // Sets the bit with |= so that the other session flags of the active call stay as they were.
    c.state.sessionFlags |= TKD::TkdCallSessionImpl::kSelfMuted;
    c.fireStateChanged();
    bars.onCallChanged(nullptr);
    // Without this a replaced button would still be waiting for its deletion, the QPointer would
    // still be set, and the check below would pass for a widget that is about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(hangup) << "the hang-up the press went to";
    auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(&bars, "activeCallName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Bob Stone (mobile)");
    auto* mic = Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(&bars, "activeCallMic");
    ASSERT_NE(mic, nullptr);
    EXPECT_TRUE(mic->asset().endsWith("mic-off.svg")) << "crossed out while self-muted";
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_csb_hungup"), 1u);
    // Delivers the posted layout requests. The name's width is out of date until they are handled,
    // and the overflow check below would measure the longer text against the room of the shorter
    // one.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Tallik::Widgets::FadeText::overflows(name->text(), name->look(), name->width()))
        << "the longer name gets its room";
    grab(bars, "active-call-bar-changed");
}

// Muted from elsewhere (the conference, the call screen) while the person holds the bar's
// microphone: the microphone stays, crossed out, and the release unmutes.
TEST_F(CallBar, TheActiveCallsMicrophoneKeepsAPressWhileItsCallIsMutedElsewhere)
{
    auto list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
    CallBarWidget bars(*ctx, new QLabel("page"), true);
    bars.resize(800, 400);
    bars.show();
    TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
    session->setActiveCall(TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle()), false);
    bars.checkCalls();
    QPointer<Tallik::Widgets::AssetIcon> mic =
        Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(&bars, "activeCallMic");
    ASSERT_TRUE(mic);
    EXPECT_TRUE(mic->asset().endsWith("mic-on.svg"));
    QTest::mousePress(mic, Qt::LeftButton, {}, mic->rect().center());
    // The call becomes muted between press and release. What the click sends is settled at the
    // release: at the press the microphone was on and a click would have sent "1", yet the test
    // expects "0".
    c.state.sessionFlags |= TKD::TkdCallSessionImpl::kSelfMuted;
    c.fireStateChanged();
    bars.onCallChanged(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(mic) << "the microphone the press went to";
    // The lookup by name has to lead to the same object: a second microphone beside the pressed
    // one, or in its place, would show up here.
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(&bars, "activeCallMic"), mic.data());
    EXPECT_TRUE(mic->asset().endsWith("mic-off.svg")) << "crossed out while self-muted";
    QTest::mouseRelease(mic, Qt::LeftButton, {}, mic->rect().center());
    ASSERT_NE(fake().last("tkd_csb_selfMute"), nullptr) << "the press landed";
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args[1], "0") << "the crossed-out microphone unmutes";
    grab(bars, "active-call-bar-muted-elsewhere");
}

// A lobby event that changes nothing the lobby bar shows keeps its body: a press on the chevron
// under way opens the lobby panel.
TEST_F(CallBar, TheLobbyChevronKeepsItsPressWhileALobbyCallChangesNothingShown)
{
    const std::unique_ptr<CallBarWidget> shown = waitingBars();
    CallBarWidget& bars = *shown;
    QPointer<QWidget> chevron = bars.findChild<QWidget*>("topBarLobby");
    ASSERT_TRUE(chevron);
    QTest::mousePress(chevron, Qt::LeftButton, {}, chevron->rect().center());
    // The first call of the world is the lobby caller. Its state is reported with no field
    // altered, so the event reaches the listeners but gives the bar nothing new to show.
    world->calls.front()->fireStateChanged();
    // The order of the two flushes matters: the first runs the updates that were posted, which may
    // themselves drop widgets, and the second then deletes what they dropped. The other way round,
    // a dropped widget would outlive the check.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(chevron) << "the chevron the press went to";
    QTest::mouseRelease(chevron, Qt::LeftButton, {}, chevron->rect().center());
    EXPECT_FALSE(bars.isLobbyClosed()) << "the press opened the lobby panel";
}

// The first caller's name coming in, then another caller joining, change the lobby bar's title
// (and picture) in place: a press on the chevron under way through both still opens the panel.
TEST_F(CallBar, TheLobbyBarsTitleFollowsItsCallersInPlaceAndKeepsAPressOnTheChevron)
{
    const std::unique_ptr<CallBarWidget> shown = waitingBars();
    CallBarWidget& bars = *shown;
    QPointer<QWidget> chevron = bars.findChild<QWidget*>("topBarLobby");
    ASSERT_TRUE(chevron);
    QTest::mousePress(chevron, Qt::LeftButton, {}, chevron->rect().center());
    const auto settled = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Looks the label up anew on every call, so it reads what the bar shows at that moment. A
    // missing label gives "none", which makes the comparison fail with a readable text where a
    // null pointer would end the run.
    const auto title = [&bars]() -> QString {
        auto* t = bars.topRow()->findChild<QWidget*>("topCallBar0")->findChild<QLabel*>("topBarTitle");
        return t ? t->text() : QString("none");
    };
    TKDFake::CallBridge::FakeCall& first = *world->calls.front();
    first.peerName = "Bo Kim";
    first.fireStateChanged();
    settled();
    EXPECT_TRUE(chevron) << "a new name of the first caller";
    EXPECT_EQ(title(), "Bo Kim");
    // A second caller in the lobby makes the count 2, so the title keeps the first caller's name
    // and adds 2 - 1 = 1 others. The press from the start of the test is still held through this.
    TKDFake::CallBridge::FakeCall& second = world->make(63, 63, 0x04);
    second.peerName = "Cy Park";
    second.meetingId = 9;
    world->fireNewCall(second);
    settled();
    ASSERT_TRUE(chevron) << "a second caller";
    EXPECT_EQ(title(), "Bo Kim and 1 others");
    QTest::mouseRelease(chevron, Qt::LeftButton, {}, chevron->rect().center());
    EXPECT_FALSE(bars.isLobbyClosed()) << "the press opened the lobby panel";
    settled();
    grab(bars, "call-bars-second-lobby-caller");
}

// A change that only a sibling bar shows (the other device's call gets another name, or is
// hovered open) changes that bar alone: a press on the lobby chevron under way still opens the
// lobby panel, and the sibling shows its news.
TEST_F(CallBar, ABarKeepsItsPressWhileOnlyASiblingBarChanges)
{
    const std::unique_ptr<CallBarWidget> shown = waitingBars();
    CallBarWidget& bars = *shown;
    auto* clock = static_cast<TKD::ManualScheduler*>(&ctx->scheduler());
    QPointer<QWidget> lobbyBar = bars.topRow()->findChild<QWidget*>("topCallBar0");
    QPointer<QWidget> chevron = bars.findChild<QWidget*>("topBarLobby");
    QPointer<QWidget> otherBar = bars.topRow()->findChild<QWidget*>("topCallBar1");
    ASSERT_TRUE(lobbyBar && chevron && otherBar);
    QTest::mousePress(chevron, Qt::LeftButton, {}, chevron->rect().center());

    TKDFake::CallBridge::FakeCall& other = *world->calls.back();
    // The last call of the world is the one on the other device, the first is the lobby caller.
    other.peerName = "Desk phone 2";
    other.fireStateChanged();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(chevron) << "the chevron the press went to";
    EXPECT_EQ(bars.topRow()->findChild<QWidget*>("topCallBar0"), lobbyBar.data());
    EXPECT_EQ(bars.topRow()->findChild<QWidget*>("topCallBar1"), otherBar.data())
        << "a closed bar shows no name: it stays";
    QTest::mouseRelease(chevron, Qt::LeftButton, {}, chevron->rect().center());
    EXPECT_FALSE(bars.isLobbyClosed()) << "the press opened the lobby panel";

    QCoreApplication::sendPostedEvents();
    // Taken again after the click, which opened the panel and may have changed the lobby bar. The
    // comparison at the end then speaks only of the hover on its sibling.
    lobbyBar = bars.topRow()->findChild<QWidget*>("topCallBar0");
    bars.enterTop(1);
    clock->advance(300);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Not compared with the earlier pointer: opening a bar brings in texts it did not have while
    // closed, and this test leaves open whether that makes a new widget. What counts is that it
    // shows the name that arrived while it was closed.
    QWidget* fresh = bars.topRow()->findChild<QWidget*>("topCallBar1");
    ASSERT_NE(fresh, nullptr);
    auto* title = fresh->findChild<QLabel*>("topBarTitle");
    ASSERT_NE(title, nullptr) << "hovered open";
    EXPECT_EQ(title->text(), "Desk phone 2");
    EXPECT_EQ(bars.topRow()->findChild<QWidget*>("topCallBar0"), lobbyBar.data()) << "the lobby bar stays";
    grab(bars, "call-bars-sibling-changed");
}

TEST_F(CallBar, TheLobbyBarCollapsesAsThePointerLeavesItEvenWhileTheHoverRuns)
{
    const std::unique_ptr<CallBarWidget> shown = waitingBars();
    CallBarWidget& bars = *shown;
    auto* clock = static_cast<TKD::ManualScheduler*>(&ctx->scheduler());
    // Selects the other bar first. The lobby bar starts out selected, and a selected bar is open
    // with or without the pointer, so leaving it would show nothing.
    bars.tapTop(1);
    clock->advance(300);
    // Returns null both when the bar is absent and when it is closed, since a closed bar has no
    // title label. It looks afresh each time because opening and closing may replace the bar.
    const auto lobbyTitle = [&bars]() -> QLabel* {
        QWidget* bar = bars.topRow() ? bars.topRow()->findChild<QWidget*>("topCallBar0") : nullptr;
        return bar ? bar->findChild<QLabel*>("topBarTitle") : nullptr;
    };
    ASSERT_EQ(lobbyTitle(), nullptr) << "neither selected nor hovered";

    bars.enterTop(0);
    // Checked with no tick and no event flush in between: the bar opens within enterTop() itself
    // and does not wait for the animation.
    ASSERT_NE(lobbyTitle(), nullptr) << "the pointer on it opens it";
    EXPECT_EQ(lobbyTitle()->text(), "Ann Lee");

    bars.leaveTop(0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No time has passed since the pointer came, so the model is still in its hover run and still
    // names bar 0 as hovered. The bar's content therefore has to follow the pointer and not the
    // model's hovered index, or it would stay open until the run ended.
    ASSERT_TRUE(bars.flex().isRunning()) << "the hover animation has not ended";
    EXPECT_EQ(bars.flex().hovered(), 0);
    EXPECT_EQ(lobbyTitle(), nullptr) << "leaving closes the lobby bar at once";
    grab(bars, "lobby-bar-left");
}

} // namespace CallsTest

#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

namespace CallsTest {

TEST_F(CallBar, ConnectOpensItsMenuUnderTheButtonAndTheMenuGoesWithTheCall)
{
    const std::unique_ptr<CallBarWidget> shown = otherDeviceBars();
    CallBarWidget& bars = *shown;
    TKDFake::CallBridge::FakeCall& other = *world->calls.back();
    // The only call has the only bar, which is selected, so Connect is there without a tap or a
    // hover.
    QWidget* connect = bars.findChild<QWidget*>("topBarConnect");
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->size(), QSize(140, 40));
    EXPECT_NE(connect->findChild<QWidget*>("topBarConnectChevron"), nullptr) << "Connect has its chevron-down";
    // QTest sends the click straight to the widget it is given. Asking for the child at the centre
    // first aims it where a real click would land; if no child lies there, the button itself gets
    // it.
    QWidget* press = connect->childAt(connect->rect().center());
    QTest::mouseClick(press ? press : connect, Qt::LeftButton, {},
                      (press ? press : connect)->rect().center());
    QCoreApplication::processEvents();
    auto& layer = ctx->single<Tallik::Widgets::OverlayLayer>();
    ASSERT_FALSE(layer.items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer.items().back()->widget());
    ASSERT_NE(menu, nullptr);
    grab(*root, "call-bar-connect-menu");

    // The call ends on the other device: its bar goes, and the menu after it.
    QPointer<QWidget> open = menu;
    world->fireFinished(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bars.topRow(), nullptr);
    // Advancing by zero runs the work that is already due on the manual scheduler without moving
    // the time. The menu goes only after its bar, so this step follows the check that the row is
    // gone, and another flush deletes what it released.
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome will do for the menu widget, deleted or merely hidden, but the layer must
    // have let go of its item.
    EXPECT_TRUE(!open || !open->isVisible());
    EXPECT_TRUE(layer.items().empty());
}

// The call on the other device gets another name: the open bar shows it in place and a press on
// Connect under way still opens its menu.
TEST_F(CallBar, AnOtherDeviceCallsNewNameKeepsAPressOnConnect)
{
    const std::unique_ptr<CallBarWidget> shown = otherDeviceBars();
    CallBarWidget& bars = *shown;
    TKDFake::CallBridge::FakeCall& other = *world->calls.back();
    QPointer<QWidget> connect = bars.findChild<QWidget*>("topBarConnect");
    ASSERT_TRUE(connect);
    // The press goes to Connect itself and is held while the name changes. The menu opens on the
    // release, so it appears only if the button is still the one that took the press.
    QTest::mousePress(connect, Qt::LeftButton, {}, connect->rect().center());
    other.peerName = "Front desk";
    other.fireStateChanged();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(connect) << "Connect under the press stays";
    // Found under the current row, so the new name is read from the bar on show. The bar is open
    // as the only one, which is why it has a title at all.
    auto* title = bars.topRow()->findChild<QLabel*>("topBarTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Front desk");
    QTest::mouseRelease(connect, Qt::LeftButton, {}, connect->rect().center());
    QCoreApplication::processEvents();
    auto& layer = ctx->single<Tallik::Widgets::OverlayLayer>();
    ASSERT_FALSE(layer.items().empty()) << "the press opened the Connect menu";
    EXPECT_NE(dynamic_cast<Tallik::Widgets::ContextMenu*>(layer.items().back()->widget()), nullptr);
    grab(*root, "call-bar-other-device-renamed");
}

} // namespace CallsTest
