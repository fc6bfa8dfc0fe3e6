/*
 * Runs a conference window against a fake call bridge and checks what the window then shows, logs
 * and asks of the native side. A test builds a fake call with its flags and participants, then
 * announces it with fireNewCall; later flag changes and ticks move the window between its empty,
 * lobby and conference screens. Results are read from the screen's object name, the window's
 * state, the log and a list of recorded native calls that grows through the test, so order and
 * earlier counts matter. Two parser tests check request payloads without a window.
 */
#include "ConfFixture.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/Conf/ASWidget.h"
#include "Tallik/Conf/ConfAttendeeListPage.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfHostLobbyUI.h"
#include "Tallik/Conf/ConfInvitePage.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Conf/SSWidget.h"
#include "Tallik/Conf/SidePanelWidget.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Conf/ConfWindowIPC.h"
#include "Tallik/Conf/ParticipantLobby.h"
#include "Tallik/Settings/VideoSettings.h"

using Tallik::Conf::ConfWindow;
using Tallik::Conf::ConfWindowIPC;

namespace ConfTest {

namespace {

class ConfWindowTest : public ConfFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because startWindow() builds on what it
        // prepares.
        ConfFixture::SetUp();
        startWindow();
    }
    // Asks the window for its content each time instead of keeping a pointer, since a change of
    // call can replace the content widget.
    QString shownName() { return confWindow()->content()->objectName(); }
};

TEST_F(ConfWindowTest, AReadyCallInTheViewerShowsTheWindowAndTheConferenceScreen)
{
    EXPECT_EQ(shownName(), "conferenceEmpty");
    TKDFake::CallBridge::FakeCall& call = conference();
    addParticipant(call, 1, kLocalCallId, "Me Myself");
    world->fireNewCall(call);

    // The whole list is compared, so a second show call would fail the test too. The first
    // argument is the window: 2 is the conference window, 1 the main one.
    EXPECT_EQ(callsOf("tkd_wnd_show"), (std::vector<std::vector<std::string>>{{"2", "1"}}));
    EXPECT_TRUE(logged("info Show conf viewer"));
    ASSERT_NE(shared().activeCall, nullptr);
    EXPECT_EQ(state().call()->sessionId(), "5");
    EXPECT_EQ(shownName(), "confWidget");
    EXPECT_TRUE(state().isVideoPolling());

    // The view is made on the first tick and attached to the call.
    tick();
    EXPECT_EQ(count("tkd_cvv_create"), 1u);
    ASSERT_EQ(callsOf("tkd_csb_setVideoView").size(), 1u);
    grab(*window, "conf-window-joined");

    // The viewer bit goes off: the window hides and the state's call is emptied.
    setSessionFlags(call, kActiveOnDevice | kAudioOn);
    EXPECT_EQ(count("tkd_wnd_hide"), 1u);
    EXPECT_TRUE(logged("info Hide conf viewer"));
    // call() still returns something to dereference when the call is gone, so the absence of a
    // call is told by isValid() and not by a null pointer.
    EXPECT_FALSE(state().call()->isValid());
    EXPECT_EQ(count("tkd_cvv_destroy"), 1u);
    EXPECT_EQ(shownName(), "conferenceEmpty");
}

TEST_F(ConfWindowTest, WithoutACallThePersonalRoomsLobbySectionIsNotOngoing)
{
    ASSERT_FALSE(state().call()->isValid());
    TKDFake::CallBridge::FakeCall& waiting = world->make(49, 49, 0x04);
    waiting.meetingId = 0;
    world->fireNewCall(waiting);
    ASSERT_NE(state().csList(), nullptr);
    // The approved id must be one the host lobby already holds, hence the same 49 as the call
    // announced above. An unknown id just gives a warning, as with 77 in
    // RequestsFromTheMainWindow.
    state().csList()->hostLobby().onCallApproved(49, 0, std::nullopt);
    Tallik::Conf::ConfHostLobbyUI lobby(state());
    // The caller owns the returned widget. It is declared after lobby, so it is destroyed before
    // the object that built it.
    std::unique_ptr<QWidget> list(lobby.createSlivers());
    QWidget* header = list->findChild<QWidget*>("hostLobbyHeader0");
    ASSERT_NE(header, nullptr);
    auto* status = header->findChild<QLabel*>("hostLobbyStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "New call");
    auto* main = header->findChild<QWidget*>("hostLobbyMain");
    ASSERT_NE(main, nullptr);
    // findChild searches the whole subtree by default, so null means there is no drop-down at any
    // depth below main.
    EXPECT_EQ(main->findChild<QWidget*>("hostLobbyDropDown"), nullptr) << "no drop-down without a call";
}

TEST_F(ConfWindowTest, ACallThatEndsInTheViewerTakesItsVideoViewWithIt)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    addParticipant(call, 1, kLocalCallId, "Me Myself");
    world->fireNewCall(call);
    tick();
    // The view must exist before the call ends, or the destroy count below would prove nothing.
    ASSERT_EQ(count("tkd_cvv_create"), 1u);

    // The call ends while shown: its session goes before the window hears of it.
    world->fireFinished(call);
    EXPECT_EQ(count("tkd_cvv_destroy"), 1u) << "the ended call's viewer kept its textures";
    EXPECT_FALSE(state().isVideoPolling());
    EXPECT_EQ(shownName(), "conferenceEmpty");
    // One more tick shows that the ended call is not given a fresh view: the create count stays at
    // 1.
    tick();
    EXPECT_EQ(count("tkd_cvv_create"), 1u);
}

TEST_F(ConfWindowTest, TheFirstQualifyingCallStaysActiveAndAnotherTakesOverWhenItLosesTheFlag)
{
    // Only the second call has the viewer flag, yet the first becomes active: being active on the
    // device is what qualifies a call, and the one already chosen is kept. Since session 5 has no
    // viewer flag, the window is told to hide.
    TKDFake::CallBridge::FakeCall& first = conference(11, 5, kActiveOnDevice);
    TKDFake::CallBridge::FakeCall& second = conference(12, 6, kActiveOnDevice | kViewer);
    world->fireNewCall(first);
    world->fireNewCall(second);
    // The first fix-up always tells the native window.
    EXPECT_EQ(callsOf("tkd_wnd_hide"), (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_EQ(shared().activeCall->sessionId(), "5");
    second.fireStateChanged();
    EXPECT_EQ(shared().activeCall->sessionId(), "5");

    // With no flags left session 5 stops qualifying and session 6 takes its place. That call has
    // the viewer flag, so the same step also shows the window.
    setSessionFlags(first, 0);
    EXPECT_EQ(shared().activeCall->sessionId(), "6");
    EXPECT_EQ(callsOf("tkd_wnd_show"), (std::vector<std::vector<std::string>>{{"2", "1"}}));
    EXPECT_EQ(state().call()->sessionId(), "6");
}

TEST_F(ConfWindowTest, ClosingWhileInTheLobbyLeavesTheViewerShowsTheMainWindowAndHangsUp)
{
    TKDFake::CallBridge::FakeCall& call = conference(11, 5, kViewer | kActiveOnDevice | kLobbyStartPending);
    // The lobby bit lives in the phone call flags, apart from the session flags passed to
    // conference(). It is set before the call is announced so that the lobby is the first screen
    // shown.
    call.state.phoneCallFlags |= kParticipantLobby;
    world->fireNewCall(call);
    ASSERT_EQ(shownName(), "participantLobby");
    EXPECT_TRUE(confWindow()->isLobbyShown());

    two->channel.onMethod("onCloseWindow", Channel::Value());
    // back() takes the latest request, since showing the call may have recorded others before the
    // close.
    EXPECT_EQ(callsOf("tkd_csb_requestViewer").back().at(1), "0");
    EXPECT_EQ(callsOf("tkd_wnd_show").back(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);
    EXPECT_FALSE(Tallik::App::AppWindow::isShown(*two));
}

TEST_F(ConfWindowTest, ClosingAJoinedCallDoesNotHangUpAndWithoutACallOnlyLogs)
{
    two->channel.onMethod("onCloseWindow", Channel::Value());
    EXPECT_TRUE(logged("info Window close requested, but active call is null"));
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    two->channel.onMethod("onCloseWindow", Channel::Value());
    // The count covers both closes, so 1 means that the close without a call sent no viewer
    // request.
    EXPECT_EQ(count("tkd_csb_requestViewer"), 1u);
    EXPECT_EQ(count("tkd_csb_hungup"), 0u);
}

TEST_F(ConfWindowTest, TheLobbyTurnsIntoTheConferenceScreenWhenTheHostAdmits)
{
    TKDFake::CallBridge::FakeCall& call = conference(11, 5, kViewer | kActiveOnDevice);
    call.state.phoneCallFlags |= kParticipantLobby;
    world->fireNewCall(call);
    ASSERT_EQ(shownName(), "participantLobby");
    // Only the lobby bit is cleared. The window learns of the change from fireStateChanged(), as
    // writing to the fake's field notifies nobody.
    call.state.phoneCallFlags &= ~kParticipantLobby;
    call.fireStateChanged();
    EXPECT_EQ(shownName(), "confWidget");
}

TEST_F(ConfWindowTest, AnotherActiveConferenceKeepsTheConferenceScreenAndRemakesWhatWasTheOldCalls)
{
    TKDFake::CallBridge::FakeCall& first = conference(11, 5, kViewer | kActiveOnDevice | kAudioOn);
    TKDFake::CallBridge::FakeCall& second = conference(12, 6, kViewer | kAudioOn);
    world->fireNewCall(first);
    world->fireNewCall(second);
    ASSERT_EQ(shownName(), "confWidget");
    state().showAttendee(true);
    // QPointer turns null when its widget is deleted, so a new widget that reuses the old address
    // cannot be mistaken for the old one.
    QPointer<Tallik::Conf::ConfWidget> screen = dynamic_cast<Tallik::Conf::ConfWidget*>(confWindow()->content());
    ASSERT_TRUE(screen);
    QPointer<QWidget> controls = screen->controlPanel();
    QPointer<QWidget> side = screen->sidePanel();
    QPointer<QWidget> video = screen->videoArea();
    auto* panel = dynamic_cast<Tallik::Conf::SidePanelWidget*>(side.data());
    ASSERT_NE(panel, nullptr);
    // Holding the old page keeps it alive, so the new page cannot get the same address and the
    // comparison below is reliable.
    const std::shared_ptr<Tallik::Utils::ViewPage> oldPage = panel->pages()->currentPage();

    // The user makes the second conference the active one.
    setSessionFlags(second, kViewer | kActiveOnDevice | kAudioOn);
    setSessionFlags(first, kViewer | kAudioOn);
    ASSERT_EQ(state().call()->sessionId(), "6");

    EXPECT_EQ(confWindow()->content(), screen.data()) << "the conference screen stays";
    EXPECT_EQ(screen->sidePanel(), side.data());
    EXPECT_EQ(static_cast<QWidget*>(screen->controlPanel()), controls.data());
    EXPECT_NE(screen->videoArea(), video.data()) << "the old call's video area goes";
    EXPECT_NE(panel->pages()->currentPage(), oldPage) << "the side panel's pages are the new call's";
    grab(*window, "conf-window-another-call");
}

TEST(ConfWindowIPCParse, HostLobbyApproveFieldsAndGroupNamesWithColons)
{
    struct Case {
        QString text;
        int64_t callId, groupId;
        std::optional<QString> name;
    };
    // Only the first two colons separate fields: "9:3:a:b::c" gives call 9, group 3 and the name
    // "a:b::c". Without a second colon the name is nullopt, and a negative call id such as -1 is
    // accepted.
    for (const Case& c : {Case{"5:7", 5, 7, std::nullopt}, Case{"0:7", 0, 7, std::nullopt},
                          Case{"-1:7:Weekly", -1, 7, QString("Weekly")}, Case{"9:3:a:b::c", 9, 3, QString("a:b::c")}}) {
        const auto d = ConfWindowIPC::parseHostLobbyCallApprovedData(c.text);
        EXPECT_EQ(d.callId, c.callId) << c.text.toStdString();
        EXPECT_EQ(d.groupId, c.groupId);
        EXPECT_EQ(d.groupName, c.name);
    }
    // The parser throws both for a call id that is not a number and for a missing group.
    EXPECT_THROW(ConfWindowIPC::parseHostLobbyCallApprovedData("x:7"), Tallik::Mw::IPCPayloadError);
    EXPECT_THROW(ConfWindowIPC::parseHostLobbyCallApprovedData("5"), Tallik::Mw::IPCPayloadError);
}

TEST(ConfWindowIPCParse, MeetingAttendeesNeedIntegers)
{
    const auto d = ConfWindowIPC::parseMeetingAttendeesData(R"({"persona":1,"bridge":900,"attendees":[3,2,5]})");
    EXPECT_EQ(d.bridgeId, 900);
    // The attendees keep the order of the payload; 3, 2, 5 is not sorted.
    EXPECT_EQ(d.attendees, (std::vector<uint64_t>{3, 2, 5}));
    // In turn: an attendee given as text, no persona, a bridge given as text, an array as the
    // root, and text that is not JSON. One bad attendee rejects the whole payload.
    for (const char* bad : {R"({"persona":1,"bridge":900,"attendees":[3,"2"]})", R"({"bridge":900,"attendees":[]})",
                            R"({"persona":1,"bridge":"9","attendees":[]})", "[1]", "not json"})
        EXPECT_THROW(ConfWindowIPC::parseMeetingAttendeesData(bad), Tallik::Mw::IPCPayloadError) << bad;
}

TEST_F(ConfWindowTest, RequestsFromTheMainWindow)
{
    TKDFake::CallBridge::FakeCall& call = conference();
    call.bridgeId = 900;
    world->fireNewCall(call);
    // A new bridge asks window 1 for the attendees.
    bool asked = false;
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest" && c.args.at(1) == "18") asked = true;
    EXPECT_TRUE(asked);

    // This payload parses, but its bridge 901 is not the call's 900, so it is dropped and the
    // attendee list stays empty.
    ConfWindow::onIPCCall(*two, 4, R"({"persona":1,"bridge":901,"attendees":[3]})");
    EXPECT_TRUE(logged("debug Ignore meeting attendees for bridge 901 have 900"));
    EXPECT_TRUE(state().meetingAttendees().empty());
    ConfWindow::onIPCCall(*two, 4, R"({"persona":1,"bridge":900,"attendees":[3,4]})");
    EXPECT_EQ(state().meetingAttendees(), (std::vector<uint64_t>{3, 4}));

    ConfWindow::onIPCCall(*two, 3, "42");
    EXPECT_EQ(state().csList()->hostLobby().autoAcceptGroupId(), std::optional<uint64_t>(42));
    ConfWindow::onIPCCall(*two, 3, "");
    EXPECT_EQ(state().csList()->hostLobby().autoAcceptGroupId(), std::nullopt);
    // Well formed as call 77 in group 5, but the host lobby has no such call, so the approval ends
    // in a warning.
    ConfWindow::onIPCCall(*two, 2, "77:5");
    EXPECT_TRUE(logged("warning Call 77 not found in host lobby for approve"));
    ConfWindow::onIPCCall(*two, 1, "");
    EXPECT_EQ(count("tkd_zaz_cli2_create"), 1u);
    // An unknown request number is logged at panic level but does not stop the window; the next
    // request is still handled.
    ConfWindow::onIPCCall(*two, 9, "");
    EXPECT_TRUE(logged("panic Unsuported IPC call 9"));
    ConfWindow::onIPCCall(*two, 0, "show");
    EXPECT_TRUE(Tallik::App::AppWindow::isShown(*two));
    // A payload that does not parse changes nothing.
    ConfWindow::onIPCCall(*two, 4, "[1]");
    ConfWindow::onIPCCall(*two, 3, "x");
    EXPECT_EQ(state().meetingAttendees(), (std::vector<uint64_t>{3, 4}));
    EXPECT_EQ(state().csList()->hostLobby().autoAcceptGroupId(), std::nullopt);
}

TEST_F(ConfWindowTest, TheMainWindowsSendersWriteThePayloads)
{
    ConfWindowIPC::onHostLobbyCallApproved(*two, 5, 7, QString("a:b"));
    ConfWindowIPC::onHostLobbyAutoAcceptGroupIdChanged(*two, std::nullopt);
    ConfWindowIPC::sendMeetingAttendees(*two, 1, 900, {3, 4});
    std::vector<std::string> sent;
    // Keeps the request number, the target window and the payload. The numbers 2, 3 and 4 are
    // those onIPCCall takes in the test above.
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest") sent.push_back(c.args.at(1) + " " + c.args.at(3) + " " + c.args.at(4));
    // The payloads are compared as text, so the order of the JSON keys and the lack of spaces
    // count. The recorder wraps each payload in quotes and leaves the inner ones unescaped.
    EXPECT_EQ(sent, (std::vector<std::string>{"2 2 \"5:7:a:b\"", "3 2 \"\"",
                                              "4 2 \"{\"persona\":1,\"bridge\":900,\"attendees\":[3,4]}\""}));
}

TEST_F(ConfWindowTest, TheWindowsStartSetsTheRealViewsInsteadOfPlaceholders)
{
    Tallik::Conf::ConfViews& views = Tallik::Conf::ConfViews::of(*two);
    // Each of these must be set before the pages are requested further down, so a missing one ends
    // the test here.
    ASSERT_TRUE(views.activeSpeaker && views.screenShare && views.attendeeListPage && views.invitePage &&
                views.showShareWindow && views.showShareMenu && views.attendeeMenu);
    TKDFake::CallBridge::FakeCall& call = conference();
    addParticipant(call, 1, kLocalCallId, "Me Myself");
    addParticipant(call, 2, kLocalCallId + 1, "Bo Remote");
    world->fireNewCall(call);
    tick();
    auto* screen = dynamic_cast<Tallik::Conf::ConfWidget*>(confWindow()->content());
    ASSERT_NE(screen, nullptr);
    state().showAS(true);
    ASSERT_EQ(screen->area(), Tallik::Conf::ConfWidget::Area::activeSpeaker);
    EXPECT_EQ(childrenOf<Tallik::Conf::ASWidget>(*screen).size(), 1u);
    // The share comes from the second participant, whose id is kLocalCallId + 1. Both the slot and
    // the changed mark are set before the tick, which is when the window picks them up and moves
    // from the active speaker to the shared screen.
    share = tkd_cvv_SlotInfo{300, kLocalCallId + 1, 1920, 1080, 0};
    changed = true;
    tick();
    ASSERT_EQ(screen->area(), Tallik::Conf::ConfWidget::Area::screenShare);
    EXPECT_EQ(childrenOf<Tallik::Conf::SSWidget>(*screen).size(), 1u);
    // The cast gives null for any other page type, so a placeholder page would fail here.
    EXPECT_NE(std::dynamic_pointer_cast<Tallik::Conf::ConfAttendeeListPage>(views.attendeeListPage(state())), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Tallik::Conf::ConfInvitePage>(views.invitePage(state())), nullptr);
}

TEST_F(ConfWindowTest, VideoSettingsGoingAwayHandTheCameraToThisWindowsActiveCall)
{
    // Each row pairs session flags with the camera switches expected once the settings close. With
    // the camera on it goes off and on again, "0" then "1"; with it off nothing is sent.
    const struct {
        uint32_t flags;
        std::vector<std::vector<std::string>> turns;
    } cases[] = {{kViewer | kActiveOnDevice | kAudioOn | kCameraOn, {{"0"}, {"1"}}},
                 {kViewer | kActiveOnDevice | kAudioOn, {}}};
    TKDFake::CallBridge::FakeCall& call = conference();
    world->fireNewCall(call);
    ASSERT_NE(shared().activeCall, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        setSessionFlags(call, c.flags);
        // The recorded calls pile up over both rows, so only entries from this index on belong to
        // the current one. The inner scope that follows destroys the settings at once, and that is
        // the event under test.
        const size_t before = callsOf("tkd_csb_turnWebCam").size();
        { Tallik::Settings::VideoSettings video(*two); }
        std::vector<std::vector<std::string>> turns;
        const auto all = callsOf("tkd_csb_turnWebCam");
        for (size_t i = before; i < all.size(); ++i) turns.push_back({all[i].back()});
        EXPECT_EQ(turns, c.turns);
    }
}

} // namespace

} // namespace ConfTest
