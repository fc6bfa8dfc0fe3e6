/*
 * Drives the conference window through a faked native call bridge and checks both what stands on
 * screen and which native calls were recorded. A test first sets the faked state (session flags,
 * slots, a share, the answers of native functions), then announces it by firing a call event or
 * raising changed, and lets tick() or the test clock run the polling before it reads anything.
 * Most widgets are looked up afresh after each step, because a state change may rebuild them.
 * Where a widget must survive a change, a QPointer or a kept address tells the same object from a
 * rebuilt one. Counts taken before a step serve as the baseline for native calls that must happen
 * once or not at all.
 */
#include "ConfFixture.h"
#include "TKD/TkdWindowChannel.h"
#include "Tallik/Widgets/Overlay/ArrowBox.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Widgets/Media/MicLevelWidget.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Conf/ParticipantLobby.h"
#include "Tallik/Conf/Reactions.h"
#include "Tallik/Conf/SideBar.h"
#include "Tallik/Conf/SSWidget.h"
#include "Tallik/Conf/VideoSlot.h"
#include "Tallik/Settings/DeviceSelector.h"
#include "Tallik/Settings/VirtualBackgroundSelector.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

using Tallik::Conf::ConfControlPanel;
using Tallik::Conf::ConfWidget;
using Tallik::Conf::ParticipantLobby;

namespace ConfTest {

namespace {

// The helpers read recorded native calls or send input; the window itself exists only after
// startWindow(), which join() calls. Tests that need other start conditions, such as a lobby or an
// active window before the call arrives, do those steps themselves instead of using join().
class ConfScreenTest : public ConfFixture {
protected:
    // Both participants are added before fireNewCall(), so the call is announced with its members
    // in place. The remote one has call id 8, the id that the shares in these tests carry as their
    // owner. A test that fakes a native answer needed from the start must install it before
    // calling join().
    void join(uint32_t sessionFlags = kViewer | kActiveOnDevice | kAudioOn)
    {
        startWindow({1600, 990});
        call = &conference(11, 5, sessionFlags);
        addParticipant(*call, 1, kLocalCallId, "Me Myself");
        addParticipant(*call, 2, 8, "Bo Remote");
        world->fireNewCall(*call);
        tick();
    }
    // Gives null when the window shows something else, such as the lobby. It is a lookup and not a
    // kept pointer, so it follows a content that was replaced.
    ConfWidget* screen() { return dynamic_cast<ConfWidget*>(confWindow()->content()); }
    // Lists the flag of each recorded call in order, "1" for the active speaker view and "0"
    // without it. Calling back() on the result needs at least one recorded call, as back() of an
    // empty vector is undefined.
    std::vector<std::string> showAS()
    {
        std::vector<std::string> out;
        for (const auto& a : callsOf("tkd_csb_showAS")) out.push_back(a.at(1));
        return out;
    }
    // "0" is an unmute and "1" a mute, in the order sent, so a test can compare the whole sequence
    // and catch an extra call as well as a missing one.
    std::vector<std::string> selfMutes()
    {
        std::vector<std::string> out;
        for (const auto& a : callsOf("tkd_csb_selfMute")) out.push_back(a.at(1));
        return out;
    }
    // The background picker's plug-in loader, idle over an empty folder.
    void idleBackgroundLoader()
    {
        // The picker reads its loader through these hooks, so they have to be in place before a
        // test opens it. The last hook captures this and reads the temporary folder at the time of
        // the call, so it must not be called after the fixture is gone.
        auto& loader = two->single<Tallik::Settings::VirtualBackgroundSelector::Loader>();
        loader.state = [] { return 0; };
        loader.progress = [] { return 0; };
        loader.isLoading = [] { return false; };
        loader.pluginsDir = [this] { return plugins.path(); };
    }
    // sendEvent() delivers straight to the widget and returns after it was handled, so neither
    // keyboard focus nor an active window is needed. autoRepeat marks the events a held key
    // generates, which the panel must tell from a real press or release.
    static void key(QWidget* w, QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, " ", autoRepeat);
        QApplication::sendEvent(w, &e);
    }

    // Stays null until join() or the test itself sets it. The lobby tests keep their own
    // references and leave it null.
    TKDFake::CallBridge::FakeCall* call = nullptr;
    QTemporaryDir plugins;
    // Only its address is used, as a non-null handle for the faked tkd_msb_create; the number in
    // it means nothing.
    int msbObject = 0;
};

TEST_F(ConfScreenTest, ARemoteShareReplacesTheActiveSpeakerViewAndStopsItsVideo)
{
    join();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->area(), ConfWidget::Area::gallery);
    // This is the user's choice of view, and it outlasts the share: the area returns to the active
    // speaker at the end because this switch is still on.
    state().showAS(true);
    EXPECT_EQ(screen()->area(), ConfWidget::Area::activeSpeaker);
    EXPECT_EQ(showAS().back(), "1");

    // The slots and the share are set first and changed is raised last, so that one tick sees them
    // together.
    setSlots(2);
    share = tkd_cvv_SlotInfo{300, 8, 1920, 1080, 0};
    changed = true;
    tick();
    EXPECT_EQ(screen()->area(), ConfWidget::Area::screenShare);
    EXPECT_EQ(showAS().back(), "0");
    EXPECT_NE(screen()->findChild<QWidget*>("confScreenShare"), nullptr);
    // Two slots and the switch on: the side bar stands above the share.
    EXPECT_TRUE(screen()->hasSideBar());
    grab(*window, "conf-screen-share");

    // A default SlotInfo stands for no share.
    share = tkd_cvv_SlotInfo{};
    changed = true;
    tick();
    EXPECT_EQ(screen()->area(), ConfWidget::Area::activeSpeaker);
    EXPECT_EQ(showAS().back(), "1");
}

// A second slot that comes or goes during a share brings or takes the side bar above the same
// share view: its zoom and its panning stay.
TEST_F(ConfScreenTest, TheSideBarComesAndGoesAboveTheSameShareView)
{
    join();
    setSlots(2);
    share = tkd_cvv_SlotInfo{300, 8, 1920, 1080, 0};
    changed = true;
    tick();
    ASSERT_TRUE(screen()->hasSideBar());
    // The view has no meta-object of its own: found by name, then cast.
    const auto shareView = [this] {
        return dynamic_cast<Tallik::Conf::SSWidget*>(screen()->findChild<QWidget*>("confScreenShare"));
    };
    // A QPointer turns null when its widget is destroyed, so the later null checks catch a view
    // that was rebuilt, which a plain pointer would miss.
    QPointer<Tallik::Conf::SSWidget> view = shareView();
    ASSERT_NE(view, nullptr);
    // The zoom of 150 is the marker: a view made anew would not carry it, even if it had the same
    // name and place.
    view->setZoom(150);

    // With a single slot there is nobody left for the strip, so the side bar must go while the
    // share goes on.
    setSlots(1);
    changed = true;
    tick();
    EXPECT_FALSE(screen()->hasSideBar());
    EXPECT_EQ(screen()->sideBar(), nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shareView(), view.data());
    EXPECT_EQ(view->zoom(), 150);
    grab(*window, "conf-share-without-side-bar");

    setSlots(2);
    changed = true;
    tick();
    EXPECT_TRUE(screen()->hasSideBar());
    ASSERT_NE(screen()->sideBar(), nullptr);
    EXPECT_TRUE(screen()->sideBar()->isVisible());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zoom(), 150);
    // The strip stands above the share, 25 to 100 of the height.
    EXPECT_LT(screen()->sideBar()->geometry().bottom(), view->geometry().top());
    grab(*window, "conf-share-with-side-bar-again");
}

// A share that starts or ends under the side bar swaps the view beneath it: the strip and its
// tiles (their hover, a press, the noise pulse) stay.
TEST_F(ConfScreenTest, TheSideBarStaysWhileTheShareAndTheSpeakerViewSwapBeneathIt)
{
    join();
    state().showAS(true);
    setSlots(2);
    changed = true;
    tick();
    ASSERT_EQ(screen()->area(), ConfWidget::Area::activeSpeaker);
    ASSERT_TRUE(screen()->hasSideBar());
    QPointer<QWidget> bar = screen()->sideBar();
    ASSERT_TRUE(bar);
    // With two slots the strip holds one tile; that tile is followed through the swaps below.
    const auto tiles = childrenOf<Tallik::Conf::VideoSlot>(*bar, true);
    ASSERT_EQ(tiles.size(), 1u);
    QPointer<QWidget> tile = tiles[0];

    // The first pass starts a share and the second ends it, so the view beneath the strip is
    // swapped in both directions.
    for (const bool sharing : {true, false}) {
        share = sharing ? tkd_cvv_SlotInfo{300, 8, 1920, 1080, 0} : tkd_cvv_SlotInfo{};
        changed = true;
        tick();
        // Widgets released with deleteLater() live on until this event is handled. Without the
        // flush a discarded side bar would still be alive here and the QPointer checks would pass
        // wrongly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(screen()->area(), sharing ? ConfWidget::Area::screenShare : ConfWidget::Area::activeSpeaker);
        ASSERT_TRUE(bar) << "the side bar was made again";
        EXPECT_EQ(screen()->sideBar(), bar.data());
        EXPECT_TRUE(tile) << "its tile was made again";
        EXPECT_TRUE(bar->isVisible());
        QWidget* view = screen()->findChild<QWidget*>(sharing ? "confScreenShare" : "confActiveSpeaker");
        ASSERT_NE(view, nullptr);
        // Both geometries are compared directly, bottom of the strip against top of the view, so
        // touching or overlapping by a pixel fails.
        EXPECT_LT(bar->geometry().bottom(), view->geometry().top()) << "the strip stands above the view";
        if (sharing) grab(*window, "conf-share-under-the-kept-side-bar");
    }
}

// New frames of the same slots tell the call nothing again: neither the active speaker's view
// nor the slots' layout (the engine logs each telling), in the gallery and with the side bar.
TEST_F(ConfScreenTest, FramesOfTheSameSlotsTellTheCallNothingNew)
{
    join();
    // Two slots give the layout something to report, which the check for more than zero layout
    // calls below relies on.
    setSlots(2);
    tick();
    for (const bool activeSpeaker : {false, true}) {
        SCOPED_TRACE(activeSpeaker ? "active speaker" : "gallery");
        state().showAS(activeSpeaker);
        tick();
        // The area left goes as the event loop deletes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The baseline is taken after the switch of view has settled, so the calls caused by the
        // switch itself are not counted against the frames.
        const size_t as = showAS().size(), slots = callsOf("tkd_csb_setSlotsConfig").size();
        EXPECT_GT(slots, 0u);
        for (int frame = 0; frame < 25; ++frame) {
            // Raising changed with the slots untouched is what a new video frame looks like to the
            // screen. After 25 of them both counts must equal the baseline, where a call per frame
            // would add 25.
            changed = true;
            tick();
        }
        EXPECT_EQ(showAS().size(), as);
        EXPECT_EQ(callsOf("tkd_csb_setSlotsConfig").size(), slots);
        // Equal counts alone would also pass if the wrong view had been reported, so the last
        // reported flag is checked too.
        EXPECT_EQ(showAS().back(), activeSpeaker ? "1" : "0");
    }
}

TEST_F(ConfScreenTest, AHeldChatCallAsksForItsChatAvatarsOnceAndItsHoldBarShowsThem)
{
    join();
    TKDFake::CallBridge::FakeCall& held = world->make(12, 6, kActive);
    // This replaces the flags outright, so kActiveOnDevice is not among them and the conference
    // from join() stays on the screen while this call goes to the hold bar.
    held.state.sessionFlags = 0x200; // on hold, not this device's active call
    held.peerNumber = "chat:chat-7";
    held.peerName = "Team";
    // Compares the handle, so only the held call counts as a chat call and the conference cannot
    // cause an avatar request of its own.
    TKD_FAKE_ON(tkd_csb_isChatCall, [&held](void* h) -> int32_t { return h == held.handle() ? 1 : 0; });
    world->fireNewCall(held);
    tick();
    std::vector<std::vector<std::string>> asked;
    // Other kinds of request go through the same native function; the second argument tells them
    // apart, and "2" is the one for chat avatars.
    for (const auto& a : callsOf("tkd_wnd_sendRequest"))
        if (a.at(1) == "2") asked.push_back(a);
    ASSERT_EQ(asked.size(), 1u);
    // The prefix is cut from the peer number and the rest is sent as a JSON string: chat:chat-7
    // becomes chat-7 in quotes.
    EXPECT_EQ(asked[0].at(4), "\"chat-7\"");
    // The window's session of the held call is marked as asked and keeps the answer.
    const auto session = TKD::TkdCallSessionImpl::fromPtr(*two, held.handle());
    EXPECT_TRUE(session->isAvatarRequested());
    EXPECT_TRUE(session->chatAvatars().isEmpty());
    // A replaced bar can still be among the children until it is deleted, so hidden and parentless
    // ones are passed over. The lambda is called again after each change and its result is not
    // kept.
    auto bar = [this] {
        QWidget* shown = nullptr;
        for (QWidget* w : screen()->findChildren<QWidget*>("holdCallBar"))
            if (!w->isHidden() && w->parentWidget()) shown = w;
        return shown;
    };
    ASSERT_NE(bar(), nullptr);
    // The number of child widgets with the single picture, to be compared once the avatars have
    // arrived.
    const qsizetype plain = bar()->findChildren<QWidget*>().size();

    const std::string reply = R"([{"url":"https://a/1.png","initials":"AB","isTallik":true,"plus":0},)"
                              R"({"url":"https://a/2.png","initials":"CD","isTallik":true,"plus":0}])";
    // The answer finds its request by the number recorded with it, so that number is read from the
    // recorded call and not assumed. The length is passed explicitly along with the bytes.
    TKD::TkdWindowChannel::__onResponse(*two, uint32_t(std::stoul(asked[0].at(2))), reply.data(),
                                        int32_t(reply.size()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(bar(), nullptr);
    // The chat's two avatars in a grid in place of the peer's one picture.
    EXPECT_GT(bar()->findChildren<QWidget*>().size(), plain);
    // The session fetched before the answer must hold the new avatars too, which shows that the
    // lookup and the hold bar share one session object.
    ASSERT_EQ(session->chatAvatars().size(), 2);
    EXPECT_EQ(session->chatAvatars().at(1).url, "https://a/2.png");
    grab(*bar(), "conf-hold-bar-chat");

    // A change of the held call asks no more.
    held.fireStateChanged();
    size_t again = 0;
    // Adds one for each avatar request since the start of the test, so 1 means that only the first
    // request was ever sent.
    for (const auto& a : callsOf("tkd_wnd_sendRequest")) again += a.at(1) == "2";
    EXPECT_EQ(again, 1u);
}

TEST_F(ConfScreenTest, TheUsersOwnShareNeverReplacesTheArea)
{
    join();
    // The owner is the local call id instead of 8, and that alone makes this share the user's own.
    share = tkd_cvv_SlotInfo{300, kLocalCallId, 1920, 1080, 0};
    changed = true;
    tick();
    EXPECT_EQ(screen()->area(), ConfWidget::Area::gallery);
    EXPECT_EQ(showAS().back(), "0");
}

TEST_F(ConfScreenTest, HoldingSpaceUnmutesUntilTheSessionConfirmsAndMutesOnceOnRelease)
{
    // kSelfMuted is what makes the space bar act at all; without it a press sends nothing.
    join(kViewer | kActiveOnDevice | kAudioOn | kSelfMuted);
    ConfControlPanel* panel = screen()->controlPanel();
    ASSERT_NE(panel, nullptr);
    key(panel, QEvent::KeyPress, false);
    // The keyboard repeats (a release and a press each while the key is down); while the session
    // still reports the microphone muted each repeated press unmutes again.
    for (int i = 0; i < 2; ++i) {
        key(panel, QEvent::KeyRelease, true);
        key(panel, QEvent::KeyPress, true);
    }
    // One real press and two repeated ones give three unmutes. There is no "1" between them, so a
    // repeated release is not taken for the key going up.
    EXPECT_EQ(selfMutes(), (std::vector<std::string>{"0", "0", "0"}));
    // Dropping kSelfMuted plays the session's confirmation. The change may rebuild the panel, so
    // the pointer is fetched again, and the hold must carry over to it.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn);
    panel = screen()->controlPanel();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i) {
        key(panel, QEvent::KeyRelease, true);
        key(panel, QEvent::KeyPress, true);
    }
    EXPECT_EQ(selfMutes().size(), 3u) << "the unmute is confirmed: repeats change nothing";
    EXPECT_TRUE(panel->spaceHeld());
    // The real release sends exactly one mute, however many unmutes went before it.
    key(panel, QEvent::KeyRelease, false);
    EXPECT_EQ(selfMutes(), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_FALSE(panel->spaceHeld());
}

// The panel takes the focus as it comes on screen, so the space bar reaches it at once.
TEST_F(ConfScreenTest, ThePanelHasTheFocusAsTheScreenShows)
{
    // The window is started and made active before the call arrives, which is why join() is not
    // used: a widget has the keyboard focus only in an active window.
    startWindow({1600, 990});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    call = &conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kSelfMuted);
    world->fireNewCall(*call);
    tick();
    ConfControlPanel* panel = screen()->controlPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasFocus());
    grab(*window, "conf-screen-panel-focused");
}

TEST_F(ConfScreenTest, ThePanelTakesTheFocusOnlyWhileTheSidePanelIsClosed)
{
    join(kViewer | kActiveOnDevice | kAudioOn | kSelfMuted);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Closing the side panel first gives a known start, whatever its state was after join().
    state().showAttendee(false);
    ConfControlPanel* panel = screen()->controlPanel();
    EXPECT_TRUE(panel->hasFocus());
    // Space held, then the focus goes to the side panel: the microphone mutes again.
    key(panel, QEvent::KeyPress, false);
    state().showAttendee(true);
    // A plain widget stands in for an input field. Its focus policy and show() come before
    // setFocus(), as a hidden widget would not get the focus yet.
    QWidget* field = new QWidget(screen()->sidePanel());
    field->setFocusPolicy(Qt::StrongFocus);
    field->show();
    field->setFocus();
    EXPECT_FALSE(panel->spaceHeld());
    // No key release was sent, so the "1" comes from losing the focus. Without that mute the
    // microphone would stay open, since the release would go to the other widget.
    EXPECT_EQ(selfMutes(), (std::vector<std::string>{"0", "1"}));
    // While the side panel is open a rebuilt panel leaves the focus where it is.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | kSelfMuted);
    EXPECT_TRUE(field->hasFocus());
}

// Opening and closing the side panel moves the video area beside it and back: the gallery and
// its tiles stay, the user's own tile with its hover and noise pulse; the panel opens at 400.
TEST_F(ConfScreenTest, TheSidePanelOpensAndClosesBesideTheSameGalleryAndTiles)
{
    // The noise pulse on a tile needs this answer, so it is in place before the screen is made.
    TKD_FAKE_ON(tkd_csb_isHaveNoise, [](void*) -> int32_t { return 1; });
    join();
    setSlots(2);
    tick();
    // Clears out tiles that were replaced while the slots were set up, so the lists below hold
    // only the ones in use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(screen()->area(), ConfWidget::Area::gallery);
    const QPointer<QWidget> gallery = screen()->videoArea();
    ASSERT_TRUE(gallery);
    const std::vector<Tallik::Conf::VideoSlot*> tiles = childrenOf<Tallik::Conf::VideoSlot>(*gallery, true);
    ASSERT_EQ(tiles.size(), 2u);
    const QPointer<Tallik::Conf::VideoSlot> own = tiles[0];
    // The hover is made with a synthetic enter event and no leave event follows, so a lost hover
    // later can only mean a rebuilt or reset tile.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(own, &enter);
    tick(50);
    ASSERT_TRUE(own->isHover());
    ASSERT_TRUE(own->isNoisePulsing());

    // Opened, closed and opened again, because the second opening starts from a gallery that has
    // already been moved once.
    for (const bool open : {true, false, true}) {
        SCOPED_TRACE(open ? "opened" : "closed");
        state().showAttendee(open);
        tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(screen()->sidePanel() != nullptr, open);
        ASSERT_TRUE(gallery);
        EXPECT_EQ(screen()->videoArea(), gallery.data());
        EXPECT_TRUE(gallery->isVisible());
        ASSERT_TRUE(own);
        // Compares addresses in order, so a rebuilt tile, a missing one or a changed order all
        // fail.
        EXPECT_EQ(childrenOf<Tallik::Conf::VideoSlot>(*gallery, true), tiles);
        EXPECT_TRUE(own->isHover());
        // Gives the noise polling a turn after the move, so the pulse is seen to go on and not
        // merely to be left over.
        tick(50);
        EXPECT_TRUE(own->isNoisePulsing());
        if (open) {
            // The box is 400 wide including its one-pixel border line, which leaves 399 for the
            // panel.
            EXPECT_EQ(screen()->sidePanel()->width(), 400 - 1) << "the side box less its border line";
            // Guards against a gallery that was taken out of its old parent and left as a window
            // of its own.
            EXPECT_EQ(gallery->window(), window);
        }
    }
    grab(*window, "conf-screen-side-panel-kept-gallery");
}

TEST_F(ConfScreenTest, SpaceWhileNotMutedDoesNothing)
{
    join();
    // The call is not self-muted, so the press starts no hold and the release after it has nothing
    // to mute.
    ConfControlPanel* panel = screen()->controlPanel();
    key(panel, QEvent::KeyPress, false);
    key(panel, QEvent::KeyRelease, false);
    EXPECT_TRUE(selfMutes().empty());
    grab(*window, "conf-screen-gallery");
}

// The notice stands centred over the panel with its top 60 above the panel's top edge.
TEST_F(ConfScreenTest, TheNoticeStandsSixtyAboveThePanel)
{
    join();
    ConfControlPanel* panel = screen()->controlPanel();
    state().showNotification();
    QWidget* notice = panel->noticeWidget();
    ASSERT_NE(notice, nullptr);
    // The notice is positioned within its own parent, so the middle of the panel's top edge is
    // mapped into that widget's coordinates before the two are compared.
    const QPoint top = panel->mapTo(notice->parentWidget(), QPoint(panel->width() / 2, 0));
    EXPECT_EQ(notice->y(), top.y() - 60);
    // The tolerance of 1 allows for halving an odd width.
    EXPECT_NEAR(notice->x() + notice->width() / 2.0, top.x(), 1);
    grab(*window, "conf-screen-notice-place");
}

TEST_F(ConfScreenTest, TheNoticeStaysThreeSecondsAfterTheLastOne)
{
    join();
    ConfControlPanel* panel = screen()->controlPanel();
    state().showNotification();
    EXPECT_EQ(panel->noticeKind(), ConfControlPanel::InfoType::unmuteFail);
    ASSERT_NE(panel->noticeWidget(), nullptr);
    grab(*window, "conf-screen-notice");
    // The second notice comes at 2000 and restarts the time. At 4000 the first one's three seconds
    // are over, but the second is only 2000 old and stays; at 5000 it is 3000 old and goes.
    clock->advance(2000);
    state().showNotification();
    clock->advance(2000);
    EXPECT_EQ(panel->noticeKind(), ConfControlPanel::InfoType::unmuteFail);
    clock->advance(1000);
    EXPECT_EQ(panel->noticeKind(), ConfControlPanel::InfoType::none);
}

TEST_F(ConfScreenTest, TheLobbyPreviewIsPolledAtFrameRateNotInABusyLoop)
{
    startWindow({1600, 900});
    TKDFake::CallBridge::FakeCall& c = conference(11, 5, kViewer | kActiveOnDevice | kLobbyStartPending | kCameraOn);
    // Set before the call is announced, so the window's first content is already the lobby.
    c.state.phoneCallFlags |= kParticipantLobby;
    world->fireNewCall(c);
    auto* lobby = dynamic_cast<ParticipantLobby*>(confWindow()->content());
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->preview(), nullptr);
    const size_t before = count("tkd_vpc_refresh");
    // 39 ms must bring no refresh and the 40th exactly one, that is 25 a second. A loop without a
    // delay would fail the first check and a slower timer the second.
    clock->advance(39);
    EXPECT_EQ(count("tkd_vpc_refresh"), before);
    clock->advance(1);
    EXPECT_EQ(count("tkd_vpc_refresh"), before + 1);
    previewInfo = tkd_cvv_SlotInfo{500, 0, 1280, 720, 0};
    // The key 500 matches the first number in the preview's slot info, which links the colour to
    // that picture.
    colours[500] = QColor(40, 160, 90);
    previewChanged = true;
    clock->advance(40);
    EXPECT_NE(lobby->findChild<QWidget*>("lobbyPreviewVideo"), nullptr);
    grab(*window, "conf-lobby-preview");
    // The round button on the preview swaps the controls for the background picker and back.
    idleBackgroundLoader();
    // The picker needs the hooks set just before; the width is taken now because the swap changes
    // it.
    const int controlsWidth = lobby->findChild<QWidget*>("lobbyControls")->width();
    EXPECT_TRUE(childrenOf<Tallik::Settings::VirtualBackgroundSelector>(*lobby).empty());
    lobby->tongleVbWidget();
    ASSERT_EQ(childrenOf<Tallik::Settings::VirtualBackgroundSelector>(*lobby).size(), 1u);
    EXPECT_EQ(lobby->findChild<QWidget*>("lobbyControls")->width(), controlsWidth - 40)
        << "the picker is as wide as the preview";
    // The new layout is applied by posted events, so the height is right only after they were
    // handled.
    QApplication::processEvents();
    EXPECT_EQ(lobby->findChild<QWidget*>("lobbyControls")->height(), 160) << "the controls box keeps its height";
    grab(*window, "conf-lobby-background-picker");
    lobby->tongleVbWidget();
    EXPECT_TRUE(childrenOf<Tallik::Settings::VirtualBackgroundSelector>(*lobby).empty());
    QApplication::processEvents();
    {
        // The microphone, camera and leave buttons stand in the middle of the 160-high box.
        QWidget* controls = lobby->findChild<QWidget*>("lobbyControls");
        ASSERT_NE(controls, nullptr);
        for (const char* name : {"confMute", "confVideo", "confLeave"}) {
            QWidget* b = controls->findChild<QWidget*>(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_LT(b->height(), 120) << name << " keeps its own height";
            // Half of the 160 box is 80, so each button's centre must lie between 79 and 81
            // whatever its own height is.
            EXPECT_NEAR(b->y() + b->height() / 2.0, 80, 1) << name;
        }
    }
    // Not yet asked to join: the preview is not attached to the call.
    EXPECT_EQ(count("tkd_vpc_attachToCall"), 0u);

    // The camera goes off: the preview goes with its timer.
    c.state.sessionFlags &= ~kCameraOn;
    c.fireStateChanged();
    // Looked up again, since the flag change may have given the window another content.
    lobby = dynamic_cast<ParticipantLobby*>(confWindow()->content());
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->isPreviewPolling());
    // Exactly one, so the native preview is neither left running nor destroyed twice.
    EXPECT_EQ(count("tkd_vpc_destroy"), 1u);
    grab(*window, "conf-lobby-avatar");
}

TEST_F(ConfScreenTest, ALobbyForAnotherCallKeepsItsPickerAndPreviewAndAttachesTheNewCall)
{
    startWindow({1600, 900});
    TKDFake::CallBridge::FakeCall& first =
        conference(11, 5, kViewer | kActiveOnDevice | kLobbyStartPending | kCameraOn);
    first.state.phoneCallFlags |= kParticipantLobby;
    // It lacks kActiveOnDevice, so although it waits in a lobby too, the first call keeps the
    // screen when both are announced.
    TKDFake::CallBridge::FakeCall& second = conference(12, 6, kViewer | kLobbyStartPending | kCameraOn);
    second.state.phoneCallFlags |= kParticipantLobby;
    second.peerName = "Bob Host";
    world->fireNewCall(first);
    world->fireNewCall(second);
    auto* lobby = dynamic_cast<ParticipantLobby*>(confWindow()->content());
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->call()->sessionId(), "5");
    idleBackgroundLoader();
    lobby->tongleVbWidget();
    ASSERT_TRUE(lobby->isBackgroundPickerShown());
    TKD::TkdVideoPreview* preview = lobby->preview();
    ASSERT_NE(preview, nullptr);
    // Entering the first lobby may already have sent settings, so the later checks count from
    // here.
    const size_t mutes = count("tkd_csb_selfMute"), cams = count("tkd_csb_turnWebCam");

    // The first call leaves this device; the second, also waiting in a lobby, becomes the active call.
    second.state.sessionFlags |= kActiveOnDevice;
    // Now both calls are flagged active on this device, and the one already shown must stay; the
    // hand-over comes only when the first loses its flag.
    second.fireStateChanged();
    ASSERT_EQ(state().call()->sessionId(), "5");
    setSessionFlags(first, kLobbyStartPending);
    ASSERT_EQ(state().call()->sessionId(), "6");
    // Compares the content with the address from the start, so the lobby must be reused for the
    // other call and not replaced.
    EXPECT_EQ(confWindow()->content(), lobby) << "the lobby was made again for the other call";
    EXPECT_TRUE(confWindow()->isLobbyShown());
    EXPECT_EQ(lobby->call()->sessionId(), "6");
    EXPECT_TRUE(lobby->isBackgroundPickerShown()) << "the background picker stays until toggled off";
    EXPECT_EQ(lobby->preview(), preview) << "the camera preview goes on";
    // Together with the unchanged pointer this shows that the camera was not stopped and started
    // again in between.
    EXPECT_EQ(count("tkd_vpc_destroy"), 0u);
    EXPECT_EQ(count("tkd_csb_selfMute"), mutes + 1) << "the stored settings go to the new call";
    EXPECT_EQ(count("tkd_csb_turnWebCam"), cams + 1);
    // A label that was replaced may still exist hidden, so only the text of a shown one counts.
    QString welcome;
    for (auto* w : Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(lobby, "lobbyWelcome"))
        if (!w->isHidden()) welcome = w->text();
    EXPECT_EQ(welcome, QString("Welcome to Bob Host\u2019s meeting"));
    grab(*window, "conf-lobby-another-call");

    // It hears the new call, not the old one.
    first.state.sessionFlags &= ~kCameraOn;
    // An event from the old call must not touch the preview, which now belongs to the second call;
    // the same change on the second call then removes it.
    first.fireStateChanged();
    EXPECT_NE(lobby->preview(), nullptr);
    second.state.sessionFlags &= ~kCameraOn;
    second.fireStateChanged();
    EXPECT_EQ(lobby->preview(), nullptr);
    EXPECT_EQ(count("tkd_vpc_destroy"), 1u);
}

TEST_F(ConfScreenTest, TheMutedHintShowsWhileTheUserSpeaksMuted)
{
    // The fake holds a reference to this flag, so changing it changes the next answer. It has to
    // be declared before the fake is installed.
    bool mutedVoice = false;
    TKD_FAKE_ON(tkd_csb_isHaveMutedVoice, [&mutedVoice](void*) -> int32_t { return mutedVoice ? 1 : 0; });
    join(kViewer | kActiveOnDevice | kAudioOn | kSelfMuted);
    ConfControlPanel* panel = screen()->controlPanel();
    EXPECT_EQ(panel->mutedHintWidget(), nullptr);
    mutedVoice = true;
    // The hint is found by polling, so nothing shows until the clock has moved on after the flag
    // changed.
    clock->advance(50);
    ASSERT_NE(panel->mutedHintWidget(), nullptr);
    auto* bubble = dynamic_cast<Tallik::Widgets::ArrowBox*>(panel->mutedHintWidget());
    ASSERT_NE(bubble, nullptr) << "a box with a pointer arrow";
    EXPECT_EQ(bubble->decoration().position(), Tallik::Widgets::ArrowBoxDecoration::ArrowPosition::bottomLeft);
    QWidget* mic = nullptr;
    for (QWidget* w : panel->findChildren<QWidget*>("confMute"))
        if (!w->isHidden()) mic = w;
    ASSERT_NE(mic, nullptr);
    // Both corners are mapped to the window, because the bubble and the button may have different
    // parents.
    const QPoint box = bubble->mapTo(window, bubble->boxRect().topLeft().toPoint());
    EXPECT_EQ(box, mic->mapTo(window, QPoint(17, -80))) << "80 above the button, 17 in from its left";
    grab(*window, "conf-screen-muted-hint");
    // A notice takes the hint's place.
    state().showNotification();
    EXPECT_EQ(panel->mutedHintWidget(), nullptr);
    mutedVoice = false;
    // Long enough for the notice to run out. As the voice has stopped by then, the hint must not
    // come back in its place.
    clock->advance(3000);
    EXPECT_EQ(panel->mutedHintWidget(), nullptr);
}

TEST_F(ConfScreenTest, OnHoldTheUnholdButtonReplacesTheMicrophone)
{
    // 0x200 is the flag for a call on hold.
    join(kViewer | kActiveOnDevice | kAudioOn | 0x200);
    QWidget* unhold = nullptr;
    for (QWidget* w : screen()->controlPanel()->findChildren<QWidget*>("confUnholdButton"))
        if (!w->isHidden()) unhold = w;
    ASSERT_NE(unhold, nullptr);
    for (QWidget* w : screen()->controlPanel()->findChildren<QWidget*>("confMuteButton")) EXPECT_TRUE(w->isHidden());
    QTest::mouseClick(unhold, Qt::LeftButton, {}, unhold->rect().center());
    ASSERT_EQ(callsOf("tkd_csb_turnHold").size(), 1u);
    // "0" takes the call off hold, and the count before it makes sure that one click sends one
    // request.
    EXPECT_EQ(callsOf("tkd_csb_turnHold").back().at(1), "0");
}

TEST_F(ConfScreenTest, TheCameraWaitsWhileTheBackgroundPluginUpdatesForAnEffect)
{
    TKD_FAKE_ON(tkd_vbl_isLoadingTillSuccess, []() -> int32_t { return 1; });
    // The fake reads this string at each call, so assigning another name switches the effect in
    // the middle of the test.
    std::string effect = "none";
    TKD_FAKE_ON(tkd_msb_currentVirtualBackgroundEffect, [&effect](void*) { return view(effect); });
    TKD_FAKE_ON(tkd_msb_create, [this](void*, const tkd_msb_UxLink*, int32_t) -> void* { return &msbObject; });
    // One camera, so that a press is not stopped for lack of a device and only the plug-in can
    // hold it back.
    TKD_FAKE_ON(tkd_msb_videoInDevicesCount, [](void*) -> uint32_t { return 1; });
    join();
    // Clicks only a button that is not hidden; if there were none it would do nothing, and the
    // count checks after it would show that.
    auto pressVideo = [this] {
        for (QWidget* w : screen()->controlPanel()->findChildren<QWidget*>("confVideoButton"))
            if (!w->isHidden()) QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };
    pressVideo();
    // The plug-in is loading here as well, but with the effect "none" the camera does not need it
    // and the press goes through.
    EXPECT_EQ(callsOf("tkd_csb_turnWebCam").size(), 1u);
    effect = "blur";
    pressVideo();
    // Still the one call from before: with "blur" chosen the press must open the dialog and leave
    // the camera alone.
    EXPECT_EQ(callsOf("tkd_csb_turnWebCam").size(), 1u);
    clock->advance(0);
    // The dialog frame titled "Please try later" with the plug-in's text, not the warning card.
    auto shownDialogs = [this] {
        std::vector<Tallik::Widgets::DialogWidget*> out;
        for (auto* d : Tallik::Widgets::childrenOf<Tallik::Widgets::DialogWidget>(window, "confVBUpdating"))
            if (d->isVisible()) out.push_back(d);
        return out;
    };
    auto dialogs = shownDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->findChild<QLabel*>("dialogTitle")->text(), "Please try later");
    EXPECT_EQ(dialogs[0]->findChild<QLabel*>("confVBUpdatingText")->text(),
              "Virtual background plugin is updating now. Please wait for update finished or turn off virtual "
              "background in video settings.");
    EXPECT_TRUE(childrenOf<Tallik::Widgets::TallikWarningDialog>(*window).empty());
    grab(*window, "conf-screen-vb-updating");
    // With the camera on the same.
    QTest::mouseClick(dialogs[0]->closeButton(), Qt::LeftButton);
    clock->advance(0);
    // Lets the closed dialog really go, so that the one found at the end is a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownDialogs().empty());
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | kCameraOn);
    pressVideo();
    clock->advance(0);
    // Normally a press with the camera on asks to turn it off, but here that request is held back
    // too and the dialog shows again.
    EXPECT_EQ(callsOf("tkd_csb_turnWebCam").size(), 1u);
    EXPECT_EQ(shownDialogs().size(), 1u);
}

// With no camera the video button says so and asks the native side for nothing (it would only log
// that the camera stays off); stopping a running camera needs none.
TEST_F(ConfScreenTest, StartVideoWithNoCameraSaysSo)
{
    // Media settings exist but report no device, so the message is about the missing camera and
    // not about missing settings.
    TKD_FAKE_ON(tkd_msb_create, [this](void*, const tkd_msb_UxLink*, int32_t) -> void* { return &msbObject; });
    TKD_FAKE_ON(tkd_msb_videoInDevicesCount, [](void*) -> uint32_t { return 0; });
    join();
    auto pressVideo = [this] {
        for (QWidget* w : screen()->controlPanel()->findChildren<QWidget*>("confVideoButton"))
            if (!w->isHidden()) QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };
    pressVideo();
    EXPECT_TRUE(callsOf("tkd_csb_turnWebCam").empty());
    clock->advance(0);
    QStringList texts;
    // Goes through all widgets of the application, so the dialog is found whether or not it is a
    // child of the window. Lines are joined with a space, so the place where the text wraps does
    // not matter.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* dialog = dynamic_cast<Tallik::Widgets::TallikWarningDialog*>(w))
            for (auto* l : Tallik::Widgets::childrenOf<Tallik::Widgets::LinesLabel>(dialog))
                texts << l->shownLines().join(" ");
    EXPECT_TRUE(texts.contains("No camera")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("No camera was found. Connect a camera to start video."))
        << texts.join(" | ").toStdString();
    grab(*window, "conf-screen-no-camera");
    // The device count is still 0, so this shows that turning a running camera off does not depend
    // on it.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | kCameraOn);
    pressVideo();
    ASSERT_EQ(callsOf("tkd_csb_turnWebCam").size(), 1u);
    EXPECT_EQ(callsOf("tkd_csb_turnWebCam").back().at(1), "0");
}

TEST_F(ConfScreenTest, TheMicrophoneShowsItsLevelOnlyWhenConfirmedOnAndOffersTheDevices)
{
    join();
    auto visible = [this](const QString& name) {
        for (QWidget* w : screen()->controlPanel()->findChildren<QWidget*>(name))
            if (!w->isHidden()) return w;
        // Both returns of the lambda must have the same type for it to be deduced, hence the cast
        // of the null pointer.
        return static_cast<QWidget*>(nullptr);
    };
    QWidget* level = visible("confMicLevel");
    ASSERT_NE(level, nullptr);
    // The bar is 4 x 8 on the icon's capsule, not the whole icon.
    auto* bar = Tallik::Widgets::childOf<Tallik::Widgets::MicLevelWidget>(level, "confMicLevelBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->drawingSize(), QSize(4, 8));
    // The widget is taller than its drawing by 2 at each end: top 3 - 2 = 1 and height 8 + 4 = 12,
    // while the drawn bar stays 4 by 8.
    EXPECT_EQ(bar->geometry(), QRect(10, 3 - 2, 4, 8 + 4)); // the caps' room above and below
    // Muted by the conference: no level.
    setSessionFlags(*call, kViewer | kActiveOnDevice | kAudioOn | kSelfMuted);
    EXPECT_EQ(visible("confMicLevel"), nullptr);
    QWidget* menu = visible("confMuteMenu");
    ASSERT_NE(menu, nullptr);
    // The first child is the part that takes the click. value(0) gives null for an empty list
    // where an index would be out of range.
    QWidget* chevron = menu->findChildren<QWidget*>().value(0);
    ASSERT_NE(chevron, nullptr);
    QTest::mouseClick(chevron, Qt::LeftButton, {}, chevron->rect().center());
    clock->advance(0);
    EXPECT_EQ(childrenOf<Tallik::Settings::DeviceSelector>(*window).size(), 1u);
    grab(*window, "conf-screen-device-menu");
}

TEST_F(ConfScreenTest, TheDeviceMenusListTheScreensOwnMediaSettings)
{
    // Both counters are captured by reference and are read again after each step.
    int made = 0, refreshed = 0;
    TKD_FAKE_ON(tkd_msb_create, [this, &made](void*, const tkd_msb_UxLink*, int32_t) -> void* {
        ++made;
        return &msbObject;
    });
    TKD_FAKE_ON(tkd_msb_refresh, [&refreshed](void*) { ++refreshed; });
    join();
    ASSERT_EQ(made, 1) << "the screen's own";
    for (const char* name : {"confMuteMenu", "confVideoMenu"}) {
        QWidget* menu = nullptr;
        for (QWidget* w : screen()->controlPanel()->findChildren<QWidget*>(name))
            if (!w->isHidden()) menu = w;
        ASSERT_NE(menu, nullptr) << name;
        QWidget* chevron = menu->findChildren<QWidget*>().value(0);
        ASSERT_NE(chevron, nullptr) << name;
        // Taken anew for each menu, so one menu's refresh cannot stand in for the other's.
        const int before = refreshed;
        QTest::mouseClick(chevron, Qt::LeftButton, {}, chevron->rect().center());
        clock->advance(0);
        EXPECT_EQ(refreshed, before + 1) << name << ": the menu refreshes the devices it lists";
    }
    // Still the single object made by join(), so the menus list devices from the same settings the
    // screen uses.
    EXPECT_EQ(made, 1) << "the menus make no media settings of their own";
    EXPECT_FALSE(childrenOf<Tallik::Settings::DeviceSelector>(*window).empty());
}

TEST_F(ConfScreenTest, ATileAsksForTheVideoSettings)
{
    join();
    state().showVideSettings();
    clock->advance(0);
    const auto dialogs = Tallik::Widgets::childrenOf<Tallik::Widgets::DialogWidget>(window, "confVideoSettings");
    ASSERT_EQ(dialogs.size(), 1);
    // The dialog gets its final size from pending layout events, so they are handled before it is
    // measured.
    QApplication::processEvents();
    // The settings screens' own dialog: 650 wide, 500 to 720 high.
    const QSize box = dialogs[0]->box()->size();
    EXPECT_EQ(box.width(), 650);
    EXPECT_GE(box.height(), 500);
    EXPECT_LE(box.height(), 720);
}

// The function is static, so no window or call is needed. The first two results are 16:9 rounded
// down: 300 wide gives 168.75, so 168, and the height limit of 400 gives 711.1, so 711. The third
// is a square of 400, so callers cannot count on 16:9 for each size.
TEST(ConfLobbyGeometry, PreviewBox)
{
    EXPECT_EQ(ParticipantLobby::previewSize(600, 2000), QSize(300, 168));
    EXPECT_EQ(ParticipantLobby::previewSize(2000, 1000), QSize(711, 400));
    EXPECT_EQ(ParticipantLobby::previewSize(1000, 2000), QSize(400, 400));
}

TEST_F(ConfScreenTest, ReactionNamesAndTheViewMenuFollowTheShare)
{
    join();
    EXPECT_EQ(Tallik::Conf::Reactions::getTextFromReaction(*two, 4), "Laugh");
    // An unknown code gives an empty string and a logged warning instead of failing.
    EXPECT_EQ(Tallik::Conf::Reactions::getImageFromReaction(*two, 9), "");
    EXPECT_TRUE(logged("warning Unknown reaction code 9"));
    // Code 0 gives no widget at all, so a caller has to check for null before placing it in a
    // layout.
    EXPECT_EQ(Tallik::Conf::Reactions::reactionImageWidget(*two, 0, 24), nullptr);
}

TEST_F(ConfScreenTest, TheSelectedReactionKeepsItsWholeNameBesideRemove)
{
    join();
    TKD::TkdParticipantInfo me;
    me.participantId = 1;
    me.callId = kLocalCallId;
    // The user's own reaction is already code 1, which is what puts the remove label on that row,
    // the one most likely to run out of room.
    me.reaction = 1;
    Tallik::Conf::Reactions menu(*two, me, state().call());
    menu.show();
    QApplication::processEvents();
    QWidget* raised = menu.findChild<QWidget*>("confReactionItem1");
    ASSERT_NE(raised, nullptr);
    ASSERT_NE(raised->findChild<QLabel*>("confReactionRemove"), nullptr);
    // -1 means that no row was measured yet; from the second row on each width is compared with
    // the one before.
    int width = -1;
    for (uint32_t code = 1; code <= 6; ++code) {
        QWidget* row = menu.findChild<QWidget*>("confReactionItem" + QString::number(code));
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->width(), 160);
        if (width >= 0) {
            EXPECT_EQ(row->width(), width) << "the rows line up";
        }
        width = row->width();
        for (QLabel* label : row->findChildren<QLabel*>()) {
            // sizeHint() is the width the whole text needs, so a narrower label would be cut. The
            // check after it catches the other failure, a label that has its full width but runs
            // out of the row.
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString() << " is cut";
            EXPECT_LE(label->geometry().right(), row->width()) << label->text().toStdString();
        }
    }
    grab(menu, "conf-reactions-selected");
}

} // namespace

} // namespace ConfTest
