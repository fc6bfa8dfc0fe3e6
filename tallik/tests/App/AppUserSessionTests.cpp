// The main window's session (factory, logout with its bounded device revocation, meeting
// attendees for the conference window) and the request library's environment and text hook.
#include "ShellFixture.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKL/TKLLogger.h"
#include "TKL/Ivr/IvrUtils.h"
#include "TKL/TklEnvironment.h"
#include "Tallik/App/AppUserSession.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/TklEnvironmentImpl.h"
#include "Tallik/App/TklUtilsImpl.h"
#include "Tallik/Mw/ConfWindowIPC.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

namespace AppTest {

using Tallik::App::AppUserSession;

// Signs in over the fake core, drives the main window's session with client state reports and
// simulated time, and checks what comes out: calls and log lines recorded by the fake core, or
// values caught by hooks the tests replace. The logout tests share one path: stallRevocation swaps
// the revocation hook, the logout is asked for at client state 5, and a report of state 0 carries
// it on to revocation, identity reset and restart. The hook has to be swapped before that report.
// Later tests cover the requests to the conference window, the text placeholders and the request
// library's environment.
class AppSession : public ShellFixture {
protected:
    // The service never answers the revocation unless the test says so.
    void stallRevocation()
    {
        // Keeps the completion callback instead of calling it, so that a test chooses whether the
        // answer comes before the wait ends, after it, or not at all.
        TKD::Zaz::ZazModelHooks::of(*ctx).revokeDevice = [this](TKD::TkdDeviceSessionList&, const QString& deviceId,
                                                                std::function<void()> done) {
            revokedDevice = deviceId.toStdString();
            answer = std::move(done);
        };
    }
    // A count rather than a flag, because a logout finished by both the answer and the wait would
    // show up as 2.
    size_t restarts() const { return fake().count("tkd_restartApplication"); }

    std::string revokedDevice;
    // Empty until a revocation is asked for, so its emptiness also tells that none was.
    std::function<void()> answer;
};

TEST_F(AppSession, EverySessionOfTheMainWindowIsTheAppsSession)
{
    startSignedIn();
    ASSERT_NE(AppUserSession::instance(*ctx), nullptr);
    // The id is stored as the text "77" by signIn and comes back from the session as a number.
    EXPECT_EQ(AppUserSession::instance(*ctx)->subscriptionId(), 77u);
}

TEST_F(AppSession, AnUnansweredRevocationEndsAfterItsWaitAndTheLogoutGoesOn)
{
    stallRevocation();
    // Stored before the sign-in; the revocation must later name this same device.
    stored["deviceId"] = "dev-1";
    startSignedIn();
    clientState(5);
    AppUserSession::instance(*ctx)->logout(true);
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(*ctx));
    clientState(0);
    EXPECT_EQ(revokedDevice, "dev-1");
    // Stops one millisecond short of the configured wait: neither the identity reset nor the
    // restart may have happened yet. Reading the wait from the settings keeps the test right if
    // its length changes.
    advance(ctx->single<AppUserSession::Settings>().revokeWaitMs - 1);
    EXPECT_EQ(restarts(), 0u);
    EXPECT_EQ(fake().count("tkd_cfg_identity_reset"), 0u);
    advance(1);
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(fake().count("tkd_cfg_identity_reset"), 1u);
    // The late answer finds the logout done.
    ASSERT_TRUE(answer);
    // Calls the kept callback after the wait has already finished the logout. The restart count
    // must stay at 1, also after the further 20 seconds in which leftover work could run.
    answer();
    advance(20000);
    EXPECT_EQ(restarts(), 1u);
}

TEST_F(AppSession, AnAnsweredRevocationRestartsAtOnceAndTheWaitIsCancelled)
{
    stallRevocation();
    startSignedIn();
    clientState(5);
    AppUserSession::instance(*ctx)->logout(true);
    clientState(0);
    ASSERT_TRUE(answer);
    // No time is advanced between the answer and the check, so the restart has to come from the
    // callback itself and not from the wait.
    answer();
    EXPECT_EQ(restarts(), 1u);
    // A wait left running could end within this time and restart a second time.
    advance(20000);
    EXPECT_EQ(restarts(), 1u);
}

TEST_F(AppSession, LogoutWithoutRevokeSkipsTheRevocationButClearsAndRestarts)
{
    stallRevocation();
    startSignedIn();
    clientState(5);
    AppUserSession::instance(*ctx)->logout(false);
    clientState(0);
    // The hook never ran, so no callback was stored; the reset and the restart below do not depend
    // on it.
    EXPECT_FALSE(answer);
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(fake().count("tkd_cfg_identity_reset"), 1u);
}

TEST_F(AppSession, ALogoutAskedOfTheSessionModelShowsTheProgressDialog)
{
    startSignedIn();
    clientState(5);
    // As the profile page and the token revocation ask it: through the session model.
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(*ctx);
    ASSERT_NE(session, nullptr);
    // Called through the model's type, the logout must still show the app's dialog and end in one
    // restart.
    session->logout(false);
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(*ctx));
    clientState(0);
    EXPECT_EQ(restarts(), 1u);
}

TEST_F(AppSession, OnlyPresentAttendeesGoToTheConferenceWindow)
{
    struct Case {
        std::vector<uint32_t> states;
        std::vector<uint64_t> sent;
    };
    // Attendee i gets the id 10 + i. States 0, 1, 2, 3 therefore belong to ids 10 to 13, and only
    // 11 and 13 are sent: states 1 and 3 count as present, 0 and 2 do not.
    const std::vector<Case> cases = {{{0, 1, 2, 3}, {11, 13}}, {{}, {}}, {{3, 3}, {10, 11}}};
    startSignedIn();
    int handle = 0;
    // The fakes below read through this pointer, so it must point at a case's states before the
    // meeting of that case is used.
    const std::vector<uint32_t>* states = nullptr;
    TKD_FAKE_ON(tkd_zaz_mo_attendeesCount, [&](void*) { return static_cast<uint32_t>(states->size()); });
    TKD_FAKE_ON(tkd_zaz_mo_attendee, [&](void*, uint32_t i) {
        return tkd_zaz_MeetingAttendee{10 + i, states->at(i), 0};
    });
    TKD_FAKE_ON(tkd_zaz_mo_bridgeId, [](void*) -> uint64_t { return 555; });
    std::vector<uint64_t> got;
    uint64_t gotPersona = 0, gotBridge = 0;
    Tallik::Mw::ConfWindowIPC::of(*ctx).sendMeetingAttendees = [&](uint64_t persona, uint64_t bridge,
                                                                   const std::vector<uint64_t>& ids) {
        gotPersona = persona;
        gotBridge = bridge;
        got = ids;
    };
    for (const Case& c : cases) {
        states = &c.states;
        TKD::Zaz::ZazMeeting meeting(*ctx, TKDFake::Handle{&handle}, 100);
        AppUserSession::instance(*ctx)->sendAttendeesToConfWindow(meeting);
        // The variable keeps the list of the previous case. For the empty meeting it must change
        // from 11, 13 to nothing, which shows that an empty list is sent too.
        EXPECT_EQ(got, c.sent);
        EXPECT_EQ(gotPersona, 100u);
        EXPECT_EQ(gotBridge, 555u);
        // The logged number is that of the attendees sent, not of all in the meeting: 2 for the
        // first case, which has four.
        EXPECT_TRUE(logged("debug", "Send " + std::to_string(c.sent.size()) +
                                        " attendees for persona 100 call bridge 555 to conf window"));
    }
}

TEST_F(AppSession, AHostedMeetingWhoseBridgeTurnsNonZeroSendsItsAttendees)
{
    startSignedIn();
    int handle = 0;
    // The fakes capture this and the host flag by reference, so each loadInfo sees the values set
    // just before it.
    uint64_t bridge = 0;
    bool host = true;
    TKD_FAKE_ON(tkd_zaz_mo_bridgeId, [&](void*) { return bridge; });
    TKD_FAKE_ON(tkd_zaz_mo_isMeHost, [&](void*) -> int32_t { return host ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_mo_attendeesCount, [](void*) -> uint32_t { return 1; });
    TKD_FAKE_ON(tkd_zaz_mo_attendee, [](void*, uint32_t) { return tkd_zaz_MeetingAttendee{21, 1, 0}; });
    std::vector<uint64_t> sentBridges;
    Tallik::Mw::ConfWindowIPC::of(*ctx).sendMeetingAttendees = [&](uint64_t, uint64_t b, const std::vector<uint64_t>&) {
        sentBridges.push_back(b);
    };
    TKD::Zaz::ZazMeeting meeting(*ctx, TKDFake::Handle{&handle}, 100);
    meeting.loadInfo(); // bridge 0: nothing
    bridge = 555;
    meeting.loadInfo(); // a hosted meeting's bridge turned non-zero
    meeting.loadInfo(); // unchanged: nothing more
    // The bridge changes along with the flag, so only not being the host can hold this send back.
    host = false;
    bridge = 556;
    meeting.loadInfo(); // a meeting the user does not host: nothing
    EXPECT_EQ(sentBridges, (std::vector<uint64_t>{555}));
}

TEST_F(AppSession, TakingAMeetingCallSelectsThePhonePage)
{
    startSignedIn();
    // Starts from another page, so that the phone page can only come from the call. The null call
    // shows that the page is chosen without needing one.
    Tallik::App::MWState::setPage(*ctx, Tallik::App::MWPage::contacts);
    AppUserSession::instance(*ctx)->activateCall(nullptr);
    EXPECT_EQ(Tallik::App::MWState::page(*ctx), Tallik::App::MWPage::phone);
    // A meeting's call joined from the meeting (ZazMeeting::startCall) is activated the same way.
    Tallik::App::MWState::setPage(*ctx, Tallik::App::MWPage::contacts);
    AppUserSession::instance(*ctx)->takeMeetingCall(nullptr);
    EXPECT_EQ(Tallik::App::MWState::page(*ctx), Tallik::App::MWPage::phone);
}

TEST_F(AppSession, TheMasterHostLobbyTellsTheConferenceWindowOfItsGroupChanges)
{
    startSignedIn();
    // The host lobby is reached through the implementation class, hence the cast.
    auto list = std::dynamic_pointer_cast<TKD::TkdCSListImpl>(AppUserSession::instance(*ctx)->csList());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->hostLobby().isMaster());
    list->hostLobby().setGroupLock(900, QString("Weekly"), true);
    list->hostLobby().setGroupLock(900, std::nullopt, false);
    std::vector<std::string> sent;
    // Picks three of the recorded arguments; the last one is recorded with its quotes, which is
    // why the expected texts contain them.
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest") sent.push_back(c.args.at(1) + " " + c.args.at(3) + " " + c.args.at(4));
    // A lock is sent as -1, group and name; an unlock as 0 and the group, with no name and no
    // trailing colon.
    EXPECT_EQ(sent, (std::vector<std::string>{"2 2 \"-1:900:Weekly\"", "2 2 \"0:900\""}));
}

TEST_F(AppSession, TheSessionsLobbyReactionsSendTheirRequestsToTheConferenceWindow)
{
    startSignedIn();
    auto list = std::dynamic_pointer_cast<TKD::TkdCSListImpl>(AppUserSession::instance(*ctx)->csList());
    ASSERT_NE(list, nullptr);
    TKD::TkdHostLobby& lobby = list->hostLobby();
    AppUserSession* session = AppUserSession::instance(*ctx);
    session->onHostLobbyGroupLockChanged(900, "Weekly", true);
    session->onHostLobbyGroupLockChanged(900, QString(), false);
    session->onHostLobbyCallAdded(5, 900, "Weekly");
    session->onAutoAcceptGroupChanged(9);
    session->onAutoAcceptGroupChanged(std::nullopt);
    // The master lobby's changes reach the same reactions.
    ASSERT_TRUE(lobby.sendCallApproved);
    lobby.sendCallApproved(6, 901, "Daily");
    lobby.setAutoAcceptGroupId(901);
    std::vector<std::string> sent;
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_sendRequest") sent.push_back(c.args.at(1) + " " + c.args.at(3) + " " + c.args.at(4));
    // An added call puts its own id where a lock has -1, giving 5:900:Weekly. The auto-accept
    // group goes out under request 3 instead of 2, and no group becomes an empty text. The last
    // two entries come from the lobby and have the same form.
    EXPECT_EQ(sent, (std::vector<std::string>{"2 2 \"-1:900:Weekly\"", "2 2 \"0:900\"", "2 2 \"5:900:Weekly\"",
                                              "3 2 \"9\"", "3 2 \"\"", "2 2 \"6:901:Daily\"", "3 2 \"901\""}));
}

TEST(TklUtils, PlaceholdersAreReplacedByTheirValuesAndOthersStay)
{
    using Args = Tallik::App::TklUtilsImpl::Args;
    struct Case {
        const char* text;
        Args args;
        const char* out;
    };
    // A placeholder without a value stays as written, a repeated one is replaced each time, and a
    // number is turned into text.
    const std::vector<Case> cases = {
        {"For @[name] press @[key]", {{"name", "Sales"}, {"key", "2"}}, "For Sales press 2"},
        {"For @[name] press @[key]", {{"name", "Sales"}}, "For Sales press @[key]"},
        {"Dial @[key] or @[key]", {{"key", 7}}, "Dial 7 or 7"},
        {"No args @[x]", {}, "No args @[x]"},
    };
    const Tallik::App::TklUtilsImpl utils;
    for (const Case& c : cases) EXPECT_EQ(utils.loc(c.text, c.args).toStdString(), c.out) << c.text;
}

TEST_F(AppSession, TheCallFlowMenuTextsAreFilledThroughTheUtilities)
{
    startSignedIn();
    auto option = [](const char* type, const char* name) {
        TKL::Ivr::IvrExtension e(type);
        e.name = name;
        return e;
    };
    TKL::Ivr::IvrExtension voicemail = option("dial", "Support voicemail");
    // This option has the same type as Sales, "dial"; the category of its number is what gives it
    // the voice mail text.
    voicemail.phoneNumbers.numbers.emplace_back().category = TKL::Ivr::IvrExtensionPhoneNumber::voicemail;
    TKL::Ivr::IvrConfig menu;
    menu.extensions.put(0, option("dial", "Sales"));
    menu.extensions.put(1, option("say", "made up"));
    menu.extensions.put(2, voicemail);
    menu.extensions.put(3, option("redirect", "@[key] desk"));
    // Keys 0 to 3 are spoken as 1 to 4. The "say" option's name is not used. Taking "voicemail"
    // out of "Support voicemail" leaves its space behind, hence two spaces before "press 3". The
    // placeholder inside the last name is a value, not a template, so it must come through
    // unreplaced.
    EXPECT_EQ(TKL::Ivr::IvrUtils::_generateAutoPrompt(*ctx, menu).toStdString(),
              "To call Sales press 1, To listen to a message press 2, To leave a voice mail for Support  press 3, "
              "For @[key] desk press 4");
}

TEST_F(AppSession, TheEnvironmentIsInstalledOnceAndAsksTheClientForAToken)
{
    startSignedIn();
    Tallik::App::TklEnvironmentImpl* first = Tallik::App::TklEnvironmentImpl::instance(*ctx);
    Tallik::App::TklUtilsImpl* utils = Tallik::App::TklUtilsImpl::instance(*ctx);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(utils, nullptr);
    // Signing in has already installed both objects; a second init must keep the same ones, since
    // a replacement would leave earlier pointers dangling.
    Tallik::App::TklEnvironmentImpl::init(*ctx);
    EXPECT_EQ(Tallik::App::TklEnvironmentImpl::instance(*ctx), first);
    EXPECT_EQ(Tallik::App::TklUtilsImpl::instance(*ctx), utils);
    ctx->single<TKL::TklEnvironment>().requestAccessTokenRefresh();
    EXPECT_TRUE(logged("info", "On access token refresh requested (tkl)"));
    EXPECT_EQ(fake().count("tkd_zaz_cli_requestTokenRefresh"), 1u);
}

TEST_F(AppSession, TheLibrarysLogLinesGoThroughTheEnvironment)
{
    startSignedIn();
    const TKL::TklEnvironment& library = ctx->single<TKL::TklEnvironment>();
    ASSERT_TRUE(library.debug && library.info && library.error) << "init installs the log sink";
    // Each level gets its own text, so a sink connected to the wrong level fails the checks.
    TKL::TKLLogger::debugLog(*ctx, "tkl debug line");
    TKL::TKLLogger::infoLog(*ctx, "tkl info line");
    TKL::TKLLogger::errorLog(*ctx, "tkl error line");
    EXPECT_TRUE(logged("debug", "tkl debug line"));
    EXPECT_TRUE(logged("info", "tkl info line"));
    EXPECT_TRUE(logged("error", "tkl error line"));
}

} // namespace AppTest
