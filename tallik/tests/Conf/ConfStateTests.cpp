/*
 * Drives the conference state and the widgets built on it against a faked native bridge, a
 * hand-moved clock and a real window. A test sets up a fake call, fires it into the fake world,
 * moves things on with a tick or a clock step, and then checks recorded native calls, listener
 * notices, or widgets found by object name. To tell a kept widget from a remade one, tests hold it
 * in a QPointer across a change and flush deferred deletions, after which a null pointer means it
 * was replaced. Many also press before the change and release after it, so that a native call
 * proves the press survived. Fakes read test variables when they run, so a variable has to be set
 * before the tick or notice that reads it.
 */
#include "ConfFixture.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Conf/ConfInviteSlot.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Conf/ParticipantLobby.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Conf/SideBar.h"
#include "Tallik/Conf/VideoSlot.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <functional>
#include <map>

using Tallik::Conf::ConfState;
using Tallik::Conf::ConfWidget;
using Tallik::Conf::ParticipantLobby;

namespace ConfTest {

namespace {

// Records the state's notices.
struct Notices : Tallik::Conf::ConfStateListenerMixin {
    // Holds one entry for each notice in order of arrival. Nothing clears it, so the counts in a
    // test run from the end of SetUp.
    std::vector<std::string> seen;
    void onCallChanged() override { seen.push_back("call"); }
    void onVideoStateChanged() override { seen.push_back("video"); }
    void onMeetingAttendeesChanged() override { seen.push_back("attendees"); }
    void onShowAttendeeChanged() override { seen.push_back("attendee"); }
    void onAttendeePageChanged() override { seen.push_back("page"); }
};

// Adds to the shared fixture a started window, a listener on the state, and helpers that bring a
// lobby or the user's own tile to a known, settled condition.
class ConfStateTest : public ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        startWindow({1600, 990});
        // Registered after the window has started, so notices sent during start-up are not in the
        // counts.
        state().addListener(&notices);
    }
    // The user's own 400 x 225 tile in a conference with the camera on, given media settings whose
    // noise reduction is on; the settings come back for the test to destroy.
    auto ownTile(Tallik::Conf::VideoSlot::Inputs& in)
    {
        // The address of msbObject serves as the native handle, so it has to last as long as the
        // settings made from it.
        TKD_FAKE_ON(tkd_msb_create, [this](void*, const tkd_msb_UxLink*, int32_t) -> void* { return &msbObject; });
        // A default: a test that needs the setting to change installs its own fake for this
        // function afterwards, which then takes over.
        TKD_FAKE_ON(tkd_msb_noiseReduction, [](void*) -> int32_t { return 1; });
        TKDFake::CallBridge::FakeCall& call = conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kCameraOn);
        // The participant joins the fake call before the call is announced, since the lookup by
        // call id below has to find it.
        addParticipant(call, 1, kLocalCallId, "Me");
        world->fireNewCall(call);
        auto ms = TKD::TkdMediaSettings::create(*two);
        in.width = 400;
        in.height = 225;
        in.participant = state().call()->participant4CallID(kLocalCallId);
        in.call = state().call();
        in.state = &state();
        // A bare pointer: the owner stays with the returned object, so a test has to hold on to
        // that while a tile uses these inputs.
        in.ms = ms.get();
        return ms;
    }
    // Only its address matters; the value is not read here.
    int msbObject = 0;
    // Shows the tile with the pointer over it; the result finds its shown child of a name.
    static std::function<QWidget*(const QString&)> hovered(QWidget& tile)
    {
        tile.show();
        // Qt takes the local, window and global positions. sendEvent delivers at once, so the
        // hover controls can be looked up straight after this.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(&tile, &enter);
        return [&tile](const QString& name) -> QWidget* {
            for (QWidget* w : tile.findChildren<QWidget*>(name))
                if (!w->isHidden()) return w;
            return nullptr;
        };
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the listener leaves while the state can still be reached,
        // before the fixture takes its parts down.
        state().delListener(&notices);
        ConfFixture::TearDown();
    }
    int count(const std::string& what) const { return int(std::count(notices.seen.begin(), notices.seen.end(), what)); }
    // The count above hides the fixture's function of the same name. This one reaches it and gives
    // the number of recorded calls to a native function.
    size_t count2(const std::string& name) const { return ConfFixture::count(name); }
    // The lobby of a call that waits in a meeting's participant lobby, the window at size.
    ParticipantLobby* enterLobby(TKDFake::CallBridge::FakeCall& call, QSize size)
    {
        // The flag has to be set before the call is announced, so that the window's content for
        // this call is the lobby from the start.
        call.state.phoneCallFlags |= kParticipantLobby;
        world->fireNewCall(call);
        window->resize(size);
        // Lets the resize and the layout it causes take effect before the caller measures or keeps
        // widgets.
        QCoreApplication::processEvents();
        // Null when the window shows something other than a lobby; the tests that call this assert
        // on it.
        return dynamic_cast<ParticipantLobby*>(confWindow()->content());
    }
    // The lobby of a call with the camera on (a 1280 x 720 preview), the window 1000 x 700, settled.
    ParticipantLobby* enterCameraLobby(TKDFake::CallBridge::FakeCall** call)
    {
        // Texture 500 at 1280 x 720, set before the call exists so that the lobby finds a picture
        // when it first asks for the preview.
        previewInfo = tkd_cvv_SlotInfo{500, 0, 1280, 720, 0};
        *call = &conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending | kCameraOn);
        ParticipantLobby* lobby = enterLobby(**call, {1000, 700});
        // Parts replaced during the first layout are gone after this, so pointers taken by the
        // test refer to the parts that stay.
        settleDeletes();
        return lobby;
    }
    // processEvents alone leaves deleteLater requests pending outside a running event loop, so
    // they are sent by hand. Without that a QPointer to a replaced widget would still be set, and
    // a check that a widget was kept would prove nothing.
    static void settleDeletes()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The lobby's part of that name that shows.
    static QWidget* shownIn(QWidget* lobby, const char* name)
    {
        for (QWidget* w : lobby->findChildren<QWidget*>(name))
            if (w->isVisibleTo(lobby)) return w;
        return nullptr;
    }
    size_t attendeeRequests() const
    {
        size_t n = 0;
        // Arguments are recorded as text. The name is compared first, so args.at(1), which throws
        // when there is no second argument, is evaluated just for this function; the comparison's
        // result adds 0 or 1.
        for (const TKDFake::Call& c : fake().calls()) n += c.name == "tkd_wnd_sendRequest" && c.args.at(1) == "18";
        return n;
    }
    Notices notices;
};

TEST_F(ConfStateTest, TheVideoViewWaitsForTheSessionAndListenersHearOnlyOfChanges)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    // Without a session id the ticks below must not create a video view, however often they come.
    call.sessionId = 0;
    world->calls.push_back(&call);
    state().setCall(TKD::TkdCallSessionImpl::fromPtr(*two, call.handle()));
    tick();
    tick();
    EXPECT_EQ(count2("tkd_cvv_create"), 0u);
    // The id is in place before the ready signal. The view itself is created by the tick that
    // follows.
    call.sessionId = 5;
    call.fireReady();
    tick();
    EXPECT_EQ(count2("tkd_cvv_create"), 1u);
    // The number of refreshes so far is taken as a base, so that the check below measures exactly
    // two more ticks.
    const size_t refreshes = count2("tkd_cvv_refresh");
    tick();
    tick();
    EXPECT_EQ(count2("tkd_cvv_refresh"), refreshes + 2);
    // Refreshing alone is silent: listeners hear of video when a refresh reports a change, which
    // the next lines bring about through changed.
    EXPECT_EQ(count("video"), 0);
    changed = true;
    tick();
    EXPECT_EQ(count("video"), 1);

    // The same call again: detached, attached and polled anew.
    state().setCall(state().call());
    // The old view goes at once inside setCall, while its successor waits for the next tick.
    EXPECT_EQ(count2("tkd_cvv_destroy"), 1u);
    tick();
    EXPECT_EQ(count2("tkd_cvv_create"), 2u);
    // One notice for each of the two setCall uses: handing over the same call again counts as a
    // change.
    EXPECT_EQ(count("call"), 2);
}

TEST_F(ConfStateTest, ABridgeChangeEmptiesTheAttendeesAndAsksOnlyForARealBridge)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    call.bridgeId = 5;
    world->fireNewCall(call);
    EXPECT_EQ(attendeeRequests(), 1u);
    // Bridge 7 is not the call's bridge 5, so this list is dropped without a notice. That is why
    // the attendee count below is 1 after two deliveries.
    state().onMeetingAttendees(7, {1});
    EXPECT_TRUE(logged("debug Ignore meeting attendees for bridge 7 have 5"));
    state().onMeetingAttendees(5, {1, 2});
    EXPECT_TRUE(logged("debug Accept 2 meeting attendees for bridge 5"));
    EXPECT_EQ(count("attendees"), 1);

    // The id changes in the fake first; onSessionReady then makes the state compare it with the 5
    // it had.
    call.bridgeId = 0;
    state().onSessionReady();
    EXPECT_TRUE(state().meetingAttendees().empty());
    // The first notice came with the accepted list, the second with its emptying. The request
    // count stays at 1, since bridge 0 gives nobody to ask.
    EXPECT_EQ(count("attendees"), 2);
    EXPECT_EQ(attendeeRequests(), 1u);
    EXPECT_TRUE(logged("debug CallState bridge id changed from 5 to 0"));
}

TEST_F(ConfStateTest, ChoicesOfTheScreen)
{
    state().showAttendee(true);
    EXPECT_EQ(state().attendeePage(), ConfState::kAttendeeListPage);
    // Hiding wins over the page named with it: the page falls back to kNoPage.
    state().showAttendee(false, ConfState::kInvitePage);
    EXPECT_EQ(state().attendeePage(), ConfState::kNoPage);
    // With the panel hidden a page choice has no effect and sends no notice.
    state().onAttendeePage(ConfState::kInvitePage);
    EXPECT_EQ(state().attendeePage(), ConfState::kNoPage);
    // The page moves made by showAttendee are told through the attendee notice, one for showing
    // and one for hiding, and not through the page notice as well.
    EXPECT_EQ(count("page"), 0);
    EXPECT_EQ(count("attendee"), 2);

    // A share is shown only when it is a remote one with a texture and a size.
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    tick();
    struct Case {
        tkd_cvv_SlotInfo share;
        bool shown;
    };
    // One row passes; the others each break one condition: the user's own share, no texture, no
    // size, and a call id of 0.
    for (const Case& c : {Case{{300, 8, 1920, 1080, 0}, true}, Case{{300, kLocalCallId, 1920, 1080, 0}, false},
                          Case{{0, 8, 1920, 1080, 0}, false}, Case{{300, 8, 0, 0, 0}, false},
                          Case{{300, 0, 1920, 1080, 0}, false}}) {
        // The share is read when the question is asked, so no tick is needed between the rows.
        share = c.share;
        EXPECT_EQ(state().isNeedShowScreenSharing(), c.shown) << c.share.textureId << " " << c.share.callId;
    }
    // The side bar needs more than one slot: with 1 there would be nothing beside the main
    // picture, with 2 there is.
    setSlots(1);
    EXPECT_FALSE(state().isNeedShowSidebar());
    setSlots(2);
    EXPECT_TRUE(state().isNeedShowSidebar());
}

TEST_F(ConfStateTest, AHeldCallShowsTheHoldBarUntilItEnds)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    auto* screen = dynamic_cast<ConfWidget*>(confWindow()->content());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->holdBar(), nullptr);
    TKDFake::CallBridge::FakeCall& held = world->make(20, 9, kActive);
    // With this flag the state reports the second call as the held one, while the conference stays
    // the current call. The 9 given to make comes back below as its session id.
    held.state.sessionFlags = 0x200;
    held.peerName = "Held Person";
    world->fireNewCall(held);
    ASSERT_NE(state().getHoldCall(), nullptr);
    EXPECT_EQ(state().getHoldCall()->sessionId(), "9");
    EXPECT_NE(screen->holdBar(), nullptr);
    grab(*window, "conf-screen-hold-bar");
    // The bar goes within this call, with no tick or event processing in between.
    world->fireFinished(held);
    EXPECT_EQ(screen->holdBar(), nullptr);
}

// The conference window keeps the held call's bar while a new one would show the same: its buttons,
// and a press on them, outlast the held call's changes; a new name shows on the same bar.
TEST_F(ConfStateTest, TheHoldBarStaysThroughTheHeldCallsChangesThatShowTheSame)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    auto* screen = dynamic_cast<ConfWidget*>(confWindow()->content());
    ASSERT_NE(screen, nullptr);
    TKDFake::CallBridge::FakeCall& held = world->make(21, 10, kActive);
    held.state.sessionFlags = 0x200;
    held.peerName = "Held Person";
    world->fireNewCall(held);
    // A QPointer turns null when its widget is destroyed, so it can tell the same bar from an
    // equal one made in its place.
    const QPointer<QWidget> bar = screen->holdBar();
    ASSERT_TRUE(bar);
    const QPointer<QWidget> hangup = bar->findChild<QWidget*>("holdCallHangup");
    ASSERT_TRUE(hangup);
    held.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bar) << "the same bar";
    EXPECT_EQ(screen->holdBar(), bar.data());
    EXPECT_TRUE(hangup) << "and the same hang-up, a press on it with it";
    // A press across a change that shows the same ends in a hang-up of the held call.
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());
    held.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(hangup);
    // Taken once for both presses in this test: the first release brings the count to hungup + 1,
    // the one after the rename to hungup + 2.
    const size_t hungup = count2("tkd_csb_hungup");
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count2("tkd_csb_hungup"), hungup + 1) << "the press hung the held call up";

    // A new name shows on the same bar: a press on its hang-up across the rename still lands.
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());
    held.peerName = "Held Renamed";
    // The new name has to be announced as changed session information before the state change that
    // makes the screen look at the held call again.
    held.link()->onSessionInfoChanged(held.index());
    held.fireStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(screen->holdBar(), nullptr);
    EXPECT_EQ(screen->holdBar(), bar.data());
    auto* name = screen->holdBar()->findChild<QLabel*>("holdCallName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Held Renamed");
    grab(*screen, "conf-hold-bar-renamed-in-place");
    ASSERT_TRUE(hangup) << "the hang-up under the press";
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count2("tkd_csb_hungup"), hungup + 2) << "the press across the rename hung up";
}

TEST_F(ConfStateTest, TheLobbyAppliesAndStoresTheSettingsAndAsksToJoin)
{
    std::map<std::string, int32_t> lobbyConfig{{"muteMic", 1}, {"startVideo", 0}};
    TKD_FAKE_ON(tkd_cfg_lobby_getMuteMic, [&](void*) { return lobbyConfig["muteMic"]; });
    TKD_FAKE_ON(tkd_cfg_lobby_getStartVideo, [&](void*) { return lobbyConfig["startVideo"]; });
    TKDFake::CallBridge::FakeCall& call = conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending);
    call.state.phoneCallFlags |= kParticipantLobby;
    world->fireNewCall(call);
    auto* lobby = dynamic_cast<ParticipantLobby*>(confWindow()->content());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(callsOf("tkd_csb_selfMute").back().at(1), "1");
    EXPECT_EQ(callsOf("tkd_csb_turnWebCam").back().at(1), "0");
    // With the camera turned off there is no preview object at all.
    EXPECT_EQ(lobby->preview(), nullptr);

    QWidget* ask = nullptr;
    // Namesakes may exist in hidden form, so the one that is not hidden is the button to click.
    for (QWidget* w : lobby->findChildren<QWidget*>("lobbyAskToJoin"))
        if (!w->isHidden()) ask = w;
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask, Qt::LeftButton, {}, ask->rect().center());
    EXPECT_EQ(count2("tkd_csb_ackStart"), 1u);

    // The session confirms: the lobby waits for the host and stores the choices.
    setSessionFlags(call, kViewer | kActiveOnDevice | kAudioOn | kCameraOn);
    // The window's content is asked for again, as the state change may have replaced it.
    lobby = dynamic_cast<ParticipantLobby*>(confWindow()->content());
    ASSERT_NE(lobby, nullptr);
    bool waiting = false;
    for (QWidget* w : lobby->findChildren<QWidget*>("lobbyWaiting")) waiting |= !w->isHidden();
    EXPECT_TRUE(waiting);
    EXPECT_EQ(callsOf("tkd_cfg_lobby_setStartVideo").back().at(1), "1");
    EXPECT_EQ(callsOf("tkd_cfg_lobby_setMuteMic").back().at(1), "0");
    // Asked to join with the camera on: the preview goes to the call.
    EXPECT_EQ(callsOf("tkd_vpc_attachToCall").back().at(1), "5");
    grab(*window, "conf-lobby-waiting");
}

// The lobby keeps each part whose inputs are as before: a resize that leaves the preview's size, or a
// state change that leaves the buttons' flags, keeps "Ask to join", the buttons and the preview box
// (a press on them goes on); a changed microphone makes only the buttons anew, and the background
// picker stays through changes that leave it.
TEST_F(ConfStateTest, TheLobbyKeepsThePartsAChangeLeavesAsTheyWere)
{
    TKDFake::CallBridge::FakeCall& call = conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending);
    auto* lobby = enterLobby(call, {600, 700});
    ASSERT_NE(lobby, nullptr);
    const auto shown = [lobby](const char* name) { return shownIn(lobby, name); };
    const QPointer<QWidget> ask = shown("lobbyAskToJoin"), controls = shown("lobbyControls"),
                            box = shown("lobbyPreviewBox");
    ASSERT_TRUE(ask && controls && box);
    // Deletions are sent after ordinary events, because a resize or a state change may be what
    // requests them.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // The button is held down across both a resize and a state change; the release further down
    // has to reach the same widget to count as a click.
    QTest::mousePress(ask, Qt::LeftButton, {}, ask->rect().center());
    window->resize(610, 705); // the preview stays 300 x 168
    call.fireStateChanged();
    settle();
    ASSERT_TRUE(ask && controls && box) << "a resize and a change that show the same keep every part";
    EXPECT_EQ(shown("lobbyAskToJoin"), ask.data());
    QTest::mouseRelease(ask, Qt::LeftButton, {}, ask->rect().center());
    EXPECT_EQ(count2("tkd_csb_ackStart"), 1u) << "the press across them asked to join";

    const QPointer<QWidget> mic = shown("confMute"), leave = shown("confLeave");
    ASSERT_TRUE(mic && leave);
    // Adds the muted flag and leaves the other flags alone, so a difference in any other control
    // would be a needless remake.
    setSessionFlags(call, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending | kSelfMuted);
    settle();
    EXPECT_FALSE(mic) << "the microphone's new state, a new microphone button";
    EXPECT_TRUE(controls && leave) << "the other controls stay";
    EXPECT_TRUE(ask && box);

    lobby->tongleVbWidget();
    settle();
    // While the background picker is open it goes by the name lobbyControls, the name the row of
    // buttons had before.
    const QPointer<QWidget> picker = shown("lobbyControls");
    ASSERT_TRUE(picker);
    call.fireStateChanged();
    window->resize(620, 700);
    settle();
    EXPECT_TRUE(picker) << "the background picker stays";
    EXPECT_TRUE(box) << "without a camera the box shows the avatar as before";
    grab(*window, "conf-lobby-kept-parts");
}

// A resize that changes the preview's size resizes the box and the controls in place (the picker's
// toggle under a press, the buttons, the background picker stay); a new camera state makes only
// the camera's button anew, so a press on Leave goes on.
TEST_F(ConfStateTest, TheLobbyResizesItsPartsInPlaceAndRemakesOnlyTheButtonThatChanged)
{
    TKDFake::CallBridge::FakeCall* call = nullptr;
    auto* lobby = enterCameraLobby(&call);
    ASSERT_NE(lobby, nullptr);
    const auto settle = &ConfStateTest::settleDeletes;
    const auto shown = [lobby](const char* name) { return shownIn(lobby, name); };
    const QPointer<QWidget> toggle = shown("lobbyVBToggle"), box = shown("lobbyPreviewBox"),
                            controls = shown("lobbyControls"), mute = shown("confMute"), video = shown("confVideo"),
                            leave = shown("confLeave");
    ASSERT_TRUE(toggle && box && controls && mute && video && leave);
    // Kept to prove that this resize really changes the preview, without which the checks that the
    // parts stay would be empty.
    const QSize before = box->size();

    QTest::mousePress(toggle, Qt::LeftButton, {}, toggle->rect().center());
    window->resize(1100, 760);
    settle();
    ASSERT_TRUE(toggle && box && controls && mute && video && leave) << "a new size keeps every part";
    EXPECT_NE(box->size(), before);
    EXPECT_EQ(box->size(), ParticipantLobby::previewSize(lobby->width(), lobby->height()));
    EXPECT_EQ(controls->width(), box->width() + 40);
    // QRect::bottom is y + height - 1, so a value of box height - 9 leaves 8 pixels between the
    // toggle and the box's lower edge.
    EXPECT_EQ(toggle->geometry().bottom(), box->height() - 9) << "the toggle stays at the box's bottom-left";
    QWidget* picture = shown("lobbyPreviewVideo");
    ASSERT_TRUE(picture);
    // The picture must be inside the kept box and not in a new one laid over it.
    EXPECT_EQ(picture->parentWidget(), box.data());
    grab(*window, "conf-lobby-resized-video");
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    EXPECT_TRUE(lobby->isBackgroundPickerShown()) << "the press across the resize toggled the picker";

    // Looked up after the toggle, since lobbyControls now names the picker and not the row of
    // buttons.
    const QPointer<QWidget> picker = shown("lobbyControls");
    ASSERT_TRUE(picker);
    window->resize(1000, 700);
    settle();
    EXPECT_TRUE(picker) << "the background picker stays through a new size";
    EXPECT_EQ(picker->width(), shown("lobbyPreviewBox")->width());
    // Closes the picker again, because the buttons tested next show only without it.
    lobby->tongleVbWidget();
    settle();

    // Looked up afresh: the row shown after the picker closes need not be the one from the start
    // of the test.
    const QPointer<QWidget> leave2 = shown("confLeaveButton"), mute2 = shown("confMute"), video2 = shown("confVideo");
    ASSERT_TRUE(leave2 && mute2 && video2);
    QTest::mousePress(leave2, Qt::LeftButton, {}, leave2->rect().center());
    // The same flags as at the start less kCameraOn, so the camera's button is the one with
    // something new to show.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending);
    settle();
    EXPECT_FALSE(video2) << "the camera's button shows its new state";
    ASSERT_TRUE(leave2 && mute2) << "the other buttons stay";
    QTest::mouseRelease(leave2, Qt::LeftButton, {}, leave2->rect().center());
    EXPECT_EQ(count2("tkd_csb_hungup"), 1u) << "the press across the change left the call";
    grab(*window, "conf-lobby-resized-in-place");
}

// While the camera shows, a new picture size from the preview or the picker's new state keeps the
// preview box and its picker toggle: a press on the toggle goes on, and the toggle's icon follows.
TEST_F(ConfStateTest, TheLobbyKeepsThePreviewBoxAndItsToggleAcrossANewCameraSizeAndThePickersState)
{
    TKDFake::CallBridge::FakeCall* call = nullptr;
    auto* lobby = enterCameraLobby(&call);
    ASSERT_NE(lobby, nullptr);
    const auto settle = &ConfStateTest::settleDeletes;
    const auto shown = [lobby](const char* name) { return shownIn(lobby, name); };
    const QPointer<QWidget> toggle = shown("lobbyVBToggle"), box = shown("lobbyPreviewBox");
    ASSERT_TRUE(toggle && box);
    // Tracked apart from the box, because the two are expected to differ: the box stays and the
    // picture inside it is replaced.
    const QPointer<QWidget> picture = shown("lobbyPreviewVideo");

    QTest::mousePress(toggle, Qt::LeftButton, {}, toggle->rect().center());
    // From 1280 x 720 to 640 x 480 the shape changes too, from 16:9 to 4:3. The new size is put in
    // place before previewChanged lets the next tick pick it up.
    previewInfo = tkd_cvv_SlotInfo{500, 0, 640, 480, 0};
    previewChanged = true;
    tick();
    settle();
    ASSERT_TRUE(toggle && box) << "a new camera size keeps the box and its toggle";
    EXPECT_FALSE(picture) << "the picture is fitted anew";
    ASSERT_TRUE(shown("lobbyPreviewVideo"));
    EXPECT_EQ(shown("lobbyPreviewVideo")->parentWidget(), box.data());
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    EXPECT_TRUE(lobby->isBackgroundPickerShown()) << "the press across the new size toggled the picker";
    ASSERT_TRUE(toggle && box) << "the picker's state shows in the same toggle";
    // The icon is found while the picker is open and read again after it closes, so the same icon
    // widget has to change its picture both times.
    auto* icon = Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(toggle, "lobbyVBToggleIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->asset(), "assets/img/close.svg");
    grab(*window, "conf-lobby-picker-toggled-in-place");
    lobby->tongleVbWidget();
    settle();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(icon->asset(), "assets/img/vb_button.svg");
}

TEST_F(ConfStateTest, TheSideBarAsksForSideBarVideoAndShowsTheSlotsAfterTheFirst)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    // The ids count up from kLocalCallId, so the first participant is the user and the other three
    // are remote.
    for (uint32_t i = 0; i < 4; ++i) addParticipant(call, 1 + i, kLocalCallId + i, "P" + std::to_string(i));
    world->fireNewCall(call);
    tick();
    setSlots(4);
    tick();
    // Made after the slots are there, so it has its tiles to build from the start; it also asks
    // for its slot configuration without a further tick.
    auto bar = std::make_unique<Tallik::Conf::SideBar>(*two, state(), nullptr);
    bar->resize(1000, 100);
    bar->show();
    EXPECT_EQ(callsOf("tkd_csb_setSlotsConfig").back().at(1), "1");
    EXPECT_EQ(callsOf("tkd_csb_setSlotsConfig").back().at(2), "10");
    EXPECT_EQ(callsOf("tkd_csb_setSlotsConfig").back().at(3), "180");
    const auto tiles = childrenOf<Tallik::Conf::VideoSlot>(*bar, true);
    // Four slots give three tiles. The first of them carries texture 101, the second slot's, since
    // the first slot is not repeated in the bar.
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->inputs().textureId, 101);
    EXPECT_EQ(tiles[0]->width(), 178);
}

TEST_F(ConfStateTest, TheSpeakingBorderFollowsTheLevel)
{
    // The border's line comes from pictures of its band's strips: over the same tile it gives the
    // pixels of the rounded line stroked straight onto it (a channel may round by a step).
    TKDFake::CallBridge::FakeCall& call = conference();
    addParticipant(call, 2, 8, "Bo");
    world->fireNewCall(call);
    // A sample packs the call id in the low 32 bits and the level in the high 32 bits. The 8 must
    // match the participant added above, or the level would belong to nobody on this tile.
    uint64_t sample[1] = {uint64_t(8) | (uint64_t(5) << 32)};
    TKD_FAKE_ON(tkd_csb_asnRefresh, [](void*) -> int32_t { return 1; });
    TKD_FAKE_ON(tkd_csb_asnSize, [](void*) -> uint32_t { return 1; });
    // Gives out the array itself, so a level written in the loop is seen by the next tick without
    // installing the fake again.
    TKD_FAKE_ON(tkd_csb_asnData, [&sample](void*) -> const uint64_t* { return sample; });
    Tallik::Conf::VideoSlot::Inputs in;
    in.width = 400;
    in.height = 225;
    in.participant = state().call()->participant4CallID(8);
    in.call = state().call();
    in.state = &state();
    Tallik::Conf::VideoSlot tile(*two, in);
    tile.show();
    // The level 5 is already in the sample, but the tile takes it up at a tick, so this is still
    // silence.
    EXPECT_EQ(tile.speakingLevel(), 0u);
    // The tile without a border is the ground for the expected picture. One fixed pixel format
    // makes the later comparison independent of what grab returns.
    const QImage before = tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Goes up and then down again, so a border that only grew or kept its former colour would
    // show.
    for (const uint32_t level : {5u, 12u, 2u}) {
        sample[0] = uint64_t(8) | (uint64_t(level) << 32);
        tick();
        ASSERT_EQ(tile.speakingLevel(), level);
        if (level == 5) grab(tile, "conf-tile-speaking");
        auto* border = tile.findChild<QWidget*>("confSpeakingBorder");
        ASSERT_NE(border, nullptr);
        const QImage drawn = tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage want = before.copy();
        {
            // The inner block ends the painter before the image is compared; a QImage should not
            // be read while a painter is still active on it.
            QPainter p(&want);
            // Moves the origin to the border widget, so the rectangle below can be given in its
            // coordinates.
            p.translate(border->mapTo(&tile, QPoint(0, 0)));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor::fromRgba(Tallik::Conf::VideoSlot::speakingColor(level)), 3));
            // A stroke lies half on each side of its path, so the path of the 3-pixel pen is drawn
            // in by 1.5 to keep the line wholly within the rectangle inset by 2.
            p.drawRoundedRect(QRectF(2, 2, border->width() - 4, border->height() - 4).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
        }
        ASSERT_EQ(drawn.size(), want.size());
        const auto [worst, at] = worstDifference(drawn, want);
        EXPECT_LE(worst, 2) << "level " << level << " at " << at.x() << "," << at.y();
        // The line's box is (a + 3) x (b + 3) from (2, 2): its right and bottom strokes end one in
        // from the tile's edges.
        const int a = tile.width() - 6, b = tile.height() - 6;
        EXPECT_NE(drawn.pixel(a + 4, tile.height() / 2), before.pixel(a + 4, tile.height() / 2)) << "level " << level;
        EXPECT_NE(drawn.pixel(tile.width() / 2, b + 4), before.pixel(tile.width() / 2, b + 4)) << "level " << level;
    }
}

TEST_F(ConfStateTest, TheOwnTileOffersNoiseReductionAndBackgroundOnHoverAndPulsesOnNoise)
{
    bool noise = false;
    // Read by reference at each poll, so setting noise below is enough to start the pulse.
    TKD_FAKE_ON(tkd_csb_isHaveNoise, [&noise](void*) -> int32_t { return noise ? 1 : 0; });
    Tallik::Conf::VideoSlot::Inputs in;
    auto ms = ownTile(in);
    Tallik::Conf::VideoSlot tile(*two, in);
    tile.show();
    auto shown = [&tile](const QString& name) {
        for (QWidget* w : tile.findChildren<QWidget*>(name))
            if (!w->isHidden()) return true;
        return false;
    };
    EXPECT_FALSE(shown("confKrispOn"));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&tile, &enter);
    EXPECT_TRUE(shown("confKrispOn"));
    EXPECT_TRUE(shown("confVBOff"));
    grab(tile, "conf-tile-own-hover");
    // One step with noise off shows that polling alone does not pulse; the same step after noise
    // is set does. Both rely on the tile's own timer and not on a tick.
    clock->advance(50);
    EXPECT_FALSE(tile.isNoisePulsing());
    noise = true;
    clock->advance(50);
    EXPECT_TRUE(tile.isNoisePulsing());
    for (QWidget* w : tile.findChildren<QWidget*>("confKrispOn"))
        if (!w->isHidden()) QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // The fake reports noise reduction as on, so a click asks for the opposite, 0.
    EXPECT_EQ(callsOf("tkd_msb_setNoiseReduction").back().at(1), "0");
    ms->destroy();
}

// A reaction that comes and goes on the own tile while the pointer is over it leaves the
// noise-reduction and background controls and the mute control as they are: a press on the noise
// control goes on.
TEST_F(ConfStateTest, AReactionOnTheOwnTileKeepsItsControlsAndAPressOnThem)
{
    Tallik::Conf::VideoSlot::Inputs in;
    auto ms = ownTile(in);
    Tallik::Conf::VideoSlot tile(*two, in);
    const auto shown = hovered(tile);
    const QPointer<QWidget> krisp = shown("confKrispOn"), vb = shown("confVBOff");
    ASSERT_TRUE(krisp && vb);
    // In the tile's coordinates, so the check in the loop also catches a control that was kept but
    // moved.
    const QRect before(krisp->mapTo(&tile, QPoint()), krisp->size());
    QTest::mousePress(krisp, Qt::LeftButton, {}, krisp->rect().center());
    // The reaction first appears and then goes, with the button held down through both.
    for (const uint32_t reaction : {4u, 0u}) {
        // The other values are copied from the tile's own participant, leaving the reaction as the
        // one difference the tile is told about.
        tkd_csb_ParticipantInfo p{};
        p.participantId = in.participant.participantId;
        p.callId = in.participant.callId;
        p.state = in.participant.stateFlags;
        p.reaction = reaction;
        // Captured by value, as p ends with this pass of the loop while the fake stays installed.
        TKD_FAKE_ON(tkd_cp_info, [p](void*) { return p; });
        // Gives the handle a valid, lasting address; its content is not used, since the fake above
        // answers whatever it is given.
        static int native;
        tile.onParticipantStateChanged(p.participantId, reinterpret_cast<tkd_cp*>(&native));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(krisp && vb) << "the controls were made again";
        EXPECT_EQ(QRect(krisp->mapTo(&tile, QPoint()), krisp->size()), before) << "at the same place";
        bool face = false;
        for (QWidget* w : tile.findChildren<QWidget*>())
            face |= w->objectName().startsWith("confReaction_") && !w->isHidden();
        // Checked in both directions: a face must show for reaction 4 and be gone for 0, so the
        // controls are not merely kept because nothing happened.
        EXPECT_EQ(face, reaction != 0);
        if (reaction) grab(tile, "conf-tile-own-reaction");
    }
    QTest::mouseRelease(krisp, Qt::LeftButton, {}, krisp->rect().center());
    ASSERT_FALSE(callsOf("tkd_msb_setNoiseReduction").empty());
    EXPECT_EQ(callsOf("tkd_msb_setNoiseReduction").back().at(1), "0") << "the press went on";
    ms->destroy();
}

// A new size of the same scale (the gallery's next layout when someone joins) moves the own tile's
// controls and keeps them: a press on the noise control goes on.
TEST_F(ConfStateTest, AResizeOfTheOwnTileKeepsItsControlsAndAPressOnThem)
{
    Tallik::Conf::VideoSlot::Inputs in;
    auto ms = ownTile(in);
    Tallik::Conf::VideoSlot tile(*two, in);
    const auto shown = hovered(tile);
    const QPointer<QWidget> krisp = shown("confKrispOn"), vb = shown("confVBOff"), mute = shown("confMuteIcon");
    ASSERT_TRUE(krisp && vb && mute);
    QTest::mousePress(krisp, Qt::LeftButton, {}, krisp->rect().center());
    // 480 x 270 has the same 16:9 shape as 400 x 225, and nothing else in the inputs changes.
    in.width = 480;
    in.height = 270;
    tile.setInputs(in);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(krisp && vb && mute) << "the controls were made again";
    const QRect row = QRect(vb->mapTo(&tile, QPoint()), vb->size());
    // QRect::right is x + width - 1, which accounts for the final 1: the row ends kMargin + 10
    // pixels before the tile's edge.
    EXPECT_EQ(row.right(), 480 - Tallik::Conf::VideoSlot::kMargin - 10 - 1) << "at the new corner";
    EXPECT_EQ(mute->mapTo(&tile, QPoint()).x(), Tallik::Conf::VideoSlot::kMargin + 10);
    // Maps the point just below the control, so unlike the check on right above no extra pixel is
    // taken off.
    EXPECT_EQ(mute->mapTo(&tile, QPoint(0, mute->height())).y(), 270 - Tallik::Conf::VideoSlot::kMargin - 10);
    QTest::mouseRelease(krisp, Qt::LeftButton, {}, krisp->rect().center());
    ASSERT_FALSE(callsOf("tkd_msb_setNoiseReduction").empty());
    EXPECT_EQ(callsOf("tkd_msb_setNoiseReduction").back().at(1), "0") << "the press went on";
    grab(tile, "conf-tile-own-resized");
    ms->destroy();
}

// A tap on the own tile's noise control turns the setting over: the controls show the new state in
// place, a press on them goes on, and the shown tooltip says the new state at once.
TEST_F(ConfStateTest, ANoiseSettingChangeShowsOnTheOwnTilesControlsInPlace)
{
    Tallik::Conf::VideoSlot::Inputs in;
    auto ms = ownTile(in);
    bool noise = true;
    // Takes the place of the constant answer given by ownTile, so that the setting can be turned
    // over within the test.
    TKD_FAKE_ON(tkd_msb_noiseReduction, [&noise](void*) -> int32_t { return noise ? 1 : 0; });
    // Made as a child of the window, because the tooltip is shown in the window's overlay layer.
    // It is deleted by hand below, before the settings it uses are destroyed.
    auto* tile = new Tallik::Conf::VideoSlot(*two, in, window);
    const auto shown = hovered(*tile);
    const QPointer<QWidget> krisp = shown("confKrispOn"), vb = shown("confVBOff");
    ASSERT_TRUE(krisp && vb);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(krisp->mapToGlobal(QPoint(1, 1))));
    // Entering the control brings up its tooltip. No leave follows, so that tooltip is still there
    // to be checked after the setting changes.
    QApplication::sendEvent(krisp, &enter);
    QTest::mousePress(krisp, Qt::LeftButton, {}, krisp->rect().center());
    // The setting changes before the tile is told, because onMSStateChanged makes it ask again.
    noise = false;
    tile->onMSStateChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(krisp && vb) << "the controls were made again";
    // The same widget under a new object name: the pointer found as confKrispOn now answers to
    // confKrispOff.
    EXPECT_EQ(krisp->objectName(), "confKrispOff");
    EXPECT_EQ(static_cast<Tallik::Widgets::AssetIcon*>(krisp.data())->asset(), "assets/img/krips-k-off.png");
    Tallik::Widgets::OverlayItem* tip = Tallik::Widgets::OverlayLayer::tooltip(*two);
    ASSERT_NE(tip, nullptr) << "the tooltip stays";
    auto* label = tip->widget()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().endsWith("Noise reduction is OFF")) << label->text().toStdString();
    grab(*tile, "conf-tile-own-noise-off");
    QTest::mouseRelease(krisp, Qt::LeftButton, {}, krisp->rect().center());
    ASSERT_FALSE(callsOf("tkd_msb_setNoiseReduction").empty());
    // Pressed while the setting was on and released while it was off: the click works from the
    // state at release and asks for 1.
    EXPECT_EQ(callsOf("tkd_msb_setNoiseReduction").back().at(1), "1") << "the press went on, from the new state";
    delete tile;
    ms->destroy();
}

// A small tile resized to another scale (the gallery's next layout when someone joins) keeps its
// controls at their new size, with a video (the mute control on the name tag) and without: a press
// on the noise control goes on.
TEST_F(ConfStateTest, AnotherScaleOfASmallOwnTileKeepsItsControlsAndAPressOnThem)
{
    Tallik::Conf::VideoSlot::Inputs own;
    auto ms = ownTile(own);
    // With a texture the tile shows video and a name tag that holds the mute control; without one
    // it is a plain card with that control in its corner. The two layouts place it by different
    // rules.
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "video" : "card");
        Tallik::Conf::VideoSlot::Inputs in = own;
        if (video) {
            in.textureId = 100;
            in.videoWidth = 640;
            in.videoHeight = 360;
        }
        in.width = 300;
        in.height = 169;
        auto* tile = new Tallik::Conf::VideoSlot(*two, in, window);
        const auto shown = hovered(*tile);
        const QPointer<QWidget> krisp = shown("confKrispOn"), vb = shown("confVBOff"), mute = shown("confMuteIcon");
        const QPointer<QWidget> tag = shown("confNameTag");
        ASSERT_TRUE(krisp && vb && mute);
        ASSERT_EQ(bool(tag), video);
        if (video) ASSERT_TRUE(tag->isAncestorOf(mute)) << "the mute control follows the name";
        QTest::mousePress(krisp, Qt::LeftButton, {}, krisp->rect().center());
        in.width = 240;
        in.height = 135;
        tile->setInputs(in);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double z = Tallik::Conf::VideoSlot::scaleFor(240 - 6, 135 - 6);
        // Makes sure the two sizes really differ in scale; otherwise the size checks below would
        // pass without any rescaling.
        ASSERT_LT(z, Tallik::Conf::VideoSlot::scaleFor(300 - 6, 169 - 6)) << "another scale";
        ASSERT_TRUE(krisp && vb && mute) << "the controls were made again";
        // The 24-pixel base is scaled and cut to a whole number, not rounded, so the expected size
        // has to be computed in the same way.
        EXPECT_EQ(krisp->size(), QSize(int(24 * z), int(24 * z)));
        EXPECT_EQ(vb->size(), QSize(int(24 * z), int(24 * z)));
        EXPECT_EQ(mute->size(), QSize(int(24 * z), int(24 * z)));
        const QRect row(vb->mapTo(tile, QPoint()), vb->size());
        EXPECT_EQ(row.right(), 240 - Tallik::Conf::VideoSlot::kMargin - 10 - 1) << "at the new corner";
        if (video) {
            ASSERT_TRUE(tag) << "the tag was made again";
            EXPECT_LE(tag->width(), 240 - 6 - 75 * z);
            auto* name = dynamic_cast<Tallik::Widgets::FadeText*>(tag->findChild<QWidget*>("confNameTagText"));
            ASSERT_NE(name, nullptr);
            // The text shrinks with the scale but not below 6 pixels.
            EXPECT_EQ(name->look().pixelSize, std::max(6, int(13 * z))) << "the name in the new text size";
        } else {
            EXPECT_EQ(mute->mapTo(tile, QPoint()).x(), Tallik::Conf::VideoSlot::kMargin + 10);
            EXPECT_EQ(mute->mapTo(tile, QPoint(0, mute->height())).y(), 135 - Tallik::Conf::VideoSlot::kMargin - 10);
        }
        grab(*tile, video ? "conf-tile-own-rescaled-video" : "conf-tile-own-rescaled-card");
        // Both passes of the loop add to the same record, so the click is counted from here and
        // not from zero.
        const size_t before = callsOf("tkd_msb_setNoiseReduction").size();
        QTest::mouseRelease(krisp, Qt::LeftButton, {}, krisp->rect().center());
        EXPECT_EQ(callsOf("tkd_msb_setNoiseReduction").size(), before + 1) << "the press went on";
        // Drawn as a tile made at that size.
        const QImage kept = tile->grab().toImage();
        // A tile built directly at the small size gives the reference. It is hovered as well,
        // since the kept tile has its hover controls showing, and the two pictures must be equal
        // to the pixel.
        auto* fresh = new Tallik::Conf::VideoSlot(*two, in, window);
        hovered(*fresh);
        EXPECT_EQ(kept, fresh->grab().toImage());
        delete fresh;
        delete tile;
    }
    ms->destroy();
}

// The bottom-right row (reaction and the own tile's controls) stands over a long name tag where
// they meet, as the tile draws it after the video.
TEST_F(ConfStateTest, TheTilesBottomRightRowStandsOverALongNameTag)
{
    Tallik::Conf::VideoSlot::Inputs in;
    auto ms = ownTile(in);
    in.textureId = 100;
    in.videoWidth = 640;
    in.videoHeight = 360;
    // Changes just the copy of the participant in these inputs; the call's own participant keeps
    // the name "Me".
    in.participant.displayName = "Bartholomew Alexander Konstantinopoulos-Wetherington";
    in.participant.reaction = 4;
    Tallik::Conf::VideoSlot tile(*two, in);
    const auto shown = hovered(tile);
    QWidget* tag = shown("confNameTag");
    QWidget* face = nullptr;
    for (QWidget* w : tile.findChildren<QWidget*>())
        if (w->objectName().startsWith("confReaction_") && !w->isHidden()) face = w;
    ASSERT_TRUE(tag && face);
    const QRect faceRect(face->mapTo(&tile, QPoint()), face->size());
    // Without a real overlap the test of what stands on top would mean nothing.
    ASSERT_TRUE(tag->geometry().intersects(faceRect)) << "the long tag reaches under the reaction";
    // childAt gives the topmost visible child at a point. That may be a part inside the reaction,
    // so its descendants count too, and isAncestorOf is false for null.
    QWidget* hit = tile.childAt(faceRect.center());
    EXPECT_TRUE(hit == face || face->isAncestorOf(hit)) << (hit ? hit->objectName().toStdString() : "nothing");
    grab(tile, "conf-tile-own-long-name-reaction");
    ms->destroy();
}

// The tile's controls carry the kit's hover tooltips, shown at once on entering the control.
TEST_F(ConfStateTest, TheOwnTilesControlsShowTheKitsTooltipsOnHover)
{
    Tallik::Conf::VideoSlot::Inputs in;
    auto ms = ownTile(in);
    auto* tile = new Tallik::Conf::VideoSlot(*two, in, window);
    tile->show();
    QEnterEvent enterTile(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(tile, &enterTile);
    // Pairs a control's object name with the full text its tooltip must have, line breaks
    // included.
    struct Control {
        const char* name;
        QString tip;
    };
    const Control controls[] = {
        {"confMuteIcon", "Unmuted"},
        {"confKrispOn", "Krisp eliminates background noises from your\nmicrophone ensuring distraction-free "
                        "calls.\nNoise reduction is ON"},
        {"confVBOff", "Virtual Background  allows you to display an image\nas your background during a video "
                      "call.\nVirtual background is OFF"},
    };
    for (const Control& c : controls) {
        QWidget* control = nullptr;
        for (QWidget* w : tile->findChildren<QWidget*>(c.name))
            if (!w->isHidden()) control = w;
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_TRUE(control->toolTip().isEmpty()) << c.name << ": not the platform's delayed tooltip";
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(control->mapToGlobal(QPoint(1, 1))));
        QApplication::sendEvent(control, &enter);
        Tallik::Widgets::OverlayItem* tip = Tallik::Widgets::OverlayLayer::tooltip(*two);
        ASSERT_NE(tip, nullptr) << c.name;
        auto* label = tip->widget()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.tip) << c.name;
        if (std::string(c.name) == "confKrispOn") {
            // Runs timers that are due now without letting time pass, so a tooltip with a delay
            // would still be invisible here.
            clock->advance(0);
            QCoreApplication::processEvents();
            EXPECT_TRUE(tip->widget()->isVisible()) << "no delay before showing";
            grab(*window, "conf-tile-krisp-tooltip");
        }
        // Takes the pointer off this control before the next one is entered, so the next round's
        // tooltip comes from its own control.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
    }
    delete tile;
    ms->destroy();
}

TEST_F(ConfStateTest, TheInviteTileKeepsTheCheckMarkFiveSecondsAfterTheLastCopy)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    Tallik::Conf::ConfInviteSlot slot(*two, state());
    slot.copy();
    EXPECT_TRUE(slot.isCopied());
    clock->advance(4000);
    slot.copy();
    // The first copy was at 0 and the second at 4000, so the time is now 8000. Five seconds from
    // the first copy have passed, yet the mark stays, because the second copy started the time
    // anew; it ends at 9000.
    clock->advance(4000);
    EXPECT_TRUE(slot.isCopied());
    clock->advance(1000);
    EXPECT_FALSE(slot.isCopied());
    slot.invite();
    EXPECT_TRUE(state().isAttendeeShown());
    // invite opens the attendee panel directly on its invite page.
    EXPECT_EQ(state().attendeePage(), ConfState::kInvitePage);
}

// The link box: the link, a thin rule, the check mark (fading in on Copy and out 5 s later, over
// 750 ms each way, keeping its place) and Copy.
TEST_F(ConfStateTest, TheInviteTilesCheckMarkFadesInOnCopyAndOutAfterFiveSeconds)
{
    // The link's answer is prepared before the call is announced and delivered by
    // completeInviteLink once the tile exists.
    fakeInviteLink("https://meet.tallik.test/join/4f6c");
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    Tallik::Conf::ConfInviteSlot slot(*two, state());
    ASSERT_TRUE(completeInviteLink());
    slot.setFixedSize(420, 300);
    slot.show();
    QCoreApplication::processEvents();
    // Looks the mark up at each call, so it still works if the tile rebuilds its parts. A missing
    // mark or effect gives -1, which fails each of the checks below.
    auto opacity = [&slot] {
        QWidget* check = slot.findChild<QWidget*>("confInviteCopied");
        auto* effect = check ? qobject_cast<QGraphicsOpacityEffect*>(check->graphicsEffect()) : nullptr;
        return effect ? effect->opacity() : -1.0;
    };
    auto* rule = slot.findChild<QWidget*>("confInviteLinkRule");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->width(), 1);
    auto* link = slot.findChild<QWidget*>("confInviteLink");
    auto* copy = slot.findChild<QWidget*>("confInviteCopy");
    ASSERT_TRUE(link && copy);
    // Strict comparisons from left to right: the link ends before the rule starts, and the rule
    // ends before Copy does.
    EXPECT_LT(link->geometry().right(), rule->x());
    EXPECT_LT(rule->geometry().right(), copy->x());
    EXPECT_EQ(opacity(), 0.0) << "the mark keeps its place, unseen";

    slot.copy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Half of the 750 ms fade, so the mark should be partly visible. The wide bounds leave the
    // shape of the fade open.
    clock->advance(Tallik::Conf::ConfInviteSlot::kCheckFadeMs / 2);
    EXPECT_GT(opacity(), 0.2);
    EXPECT_LT(opacity(), 0.8);
    clock->advance(Tallik::Conf::ConfInviteSlot::kCheckFadeMs);
    EXPECT_EQ(opacity(), 1.0);
    grab(slot, "conf-invite-copied");
    // The two steps since the copy made 1.5 fades, 375 + 750 = 1125 ms. Taking that from 5000
    // leaves 3875, so the clock lands exactly where the copied state ends.
    clock->advance(Tallik::Conf::ConfInviteSlot::kCopiedMs - 3 * Tallik::Conf::ConfInviteSlot::kCheckFadeMs / 2);
    // The state ends first and the picture follows: isCopied is already false while the mark has
    // its whole fade-out still ahead.
    EXPECT_FALSE(slot.isCopied());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock->advance(Tallik::Conf::ConfInviteSlot::kCheckFadeMs / 2);
    EXPECT_GT(opacity(), 0.2);
    EXPECT_LT(opacity(), 0.8);
    clock->advance(Tallik::Conf::ConfInviteSlot::kCheckFadeMs);
    EXPECT_EQ(opacity(), 0.0);
}

// A meeting link longer than the tile is wide stays on one line, its box scaled down to the tile.
TEST_F(ConfStateTest, TheInviteTilesLinkKeepsToOneLineWithinTheTile)
{
    const std::string url = "https://meet.tallik.test/join/4f6c2a9e0b7d41c3?pwd=7d2e9f4a1c6b";
    fakeInviteLink(url);
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    Tallik::Conf::ConfInviteSlot slot(*two, state());
    ASSERT_TRUE(completeInviteLink());
    slot.setFixedSize(420, 300); // the gallery gives its tile a place
    slot.show();
    QCoreApplication::processEvents();
    auto* link = slot.findChild<QLabel*>("confInviteLink");
    auto* box = slot.findChild<QWidget*>("confInviteLinkBox");
    ASSERT_TRUE(link && box);
    EXPECT_EQ(link->text().toStdString(), url);
    EXPECT_FALSE(link->wordWrap());
    EXPECT_EQ(slot.width(), 420);
    EXPECT_LE(box->geometry().right(), slot.width()) << "the box is within the tile";
    // The label is at least as wide as its text in its own font, which rules out a link that is
    // cut off to fit.
    EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text())) << "the whole link shows";
    grab(slot, "conf-invite-long-link");
}

} // namespace

TEST_F(ConfStateTest, TheLobbysWelcomeAndNameStayOnOneFadingLine)
{
    TKDFake::CallBridge::FakeCall& call = conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending);
    call.state.phoneCallFlags |= kParticipantLobby;
    // Much too long for the 600-pixel window below, so wrapping or widening would show in the size
    // checks.
    call.peerName = "Alexandria Konstantinopoulou-Wetherington of the Very Long Department Name";
    world->fireNewCall(call);
    window->resize(600, 700);
    QCoreApplication::processEvents();
    auto* lobby = dynamic_cast<ParticipantLobby*>(confWindow()->content());
    ASSERT_NE(lobby, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Tallik::Widgets::FadeText* welcome = nullptr;
    // The resize may leave a former welcome line behind in hidden form; the one that shows is the
    // one to measure.
    for (auto* w : Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(lobby, "lobbyWelcome"))
        if (!w->isHidden()) welcome = w;
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->text().startsWith("Welcome to Alexandria"));
    EXPECT_LE(welcome->width(), lobby->width()) << "cut at the window's width, not wrapped or widening it";
    // The height equals what the widget asks for with a single line, so a wrapped text would be
    // taller.
    EXPECT_EQ(welcome->height(), welcome->sizeHint().height()) << "one line";
    EXPECT_EQ(Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(lobby, "lobbyName").size() > 0, true);
    grab(*window, "conf-lobby-long-name");
}

} // namespace ConfTest
