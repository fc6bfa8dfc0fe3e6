// A window's start: the kind read from the entry arguments, the start lines, the main window's
// handlers and its stored session, and errors of the start turned into panic lines.
#include "AppFixture.h"
#include "UiSupport/UiFixture.h"
#include "Channel/Value.h"
#include "TKD/TkdUpdateService.h"
#include "TKD/TkdUserSession.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/App/Main.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/App/MainWindowContent.h"
#include "Tallik/App/WindowArgs.h"
#include "Tallik/Calls/CallButtons.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Conf/Sis/SISWidget.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerRequest.h"

#include <stdexcept>

namespace AppTest {

using Tallik::App::AppWindow;
using Tallik::App::Main;
using Tallik::App::WindowArgs;
using Kind = WindowArgs::Kind;

struct ArgsCase {
    QStringList args;
    Kind kind;
    int32_t windowId;
    const char* threadName;
};

TEST(WindowArgs, KindIdAndThreadNameFollowTheArguments)
{
    const ArgsCase cases[] = {
        {{}, Kind::Main, 1, "UX"},
        {{"conf", "2"}, Kind::Main, 1, "UX"},
        {{"conf", "2", ""}, Kind::Conference, 2, "DW 2"},
        {{"Conf", "2", ""}, Kind::IncomingCall, 2, "DW 2"},
        {{"", "3", "x"}, Kind::IncomingCall, 3, "DW 3"},
        {{"call", "3", "{}", "extra"}, Kind::IncomingCall, 3, "DW 3"},
    };
    for (const auto& c : cases) {
        const WindowArgs w = WindowArgs::parse(c.args);
        EXPECT_EQ(w.kind, c.kind) << c.args.join(',').toStdString();
        EXPECT_EQ(w.windowId, c.windowId) << c.args.join(',').toStdString();
        EXPECT_EQ(w.threadName().toStdString(), c.threadName);
    }
}

TEST(WindowArgs, ASecondaryWindowIdMustBeDecimalDigits)
{
    for (const char* id : {"x", "", "-3", " 3", "+3", "3a", "99999999999"})
        EXPECT_THROW(WindowArgs::parse({"call", id, ""}), std::invalid_argument) << id;
}

class WindowStart : public AppFixture {
protected:
    QWidget* start(const QStringList& args)
    {
        root = Main::run(*ctx, args, host.get());
        return root;
    }
    QWidget* root = nullptr;
};

TEST_F(WindowStart, ABadWindowIdIsAZoneGuardLineAndNoRoot)
{
    EXPECT_EQ(start({"call", "x", ""}), nullptr);
    ASSERT_FALSE(lines("panic").empty());
    EXPECT_EQ(lines("panic").back(), "[ZONE GUARD] Unhandled Ux exception: Invalid window id [x] StackTrace=");
}

TEST_F(WindowStart, WorkOfTheWindowThatThrowsIsAZoneGuardLine)
{
    ctx->guard("Method call", [] { throw std::runtime_error("boom"); });
    ctx->guard("Texture frame", [] { throw 7; });
    const auto panics = lines("panic");
    ASSERT_GE(panics.size(), 2u);
    EXPECT_EQ(panics[panics.size() - 2], "[ZONE GUARD] Unhandled Ux exception: Method call: boom StackTrace=");
    EXPECT_EQ(panics.back(), "[ZONE GUARD] Unhandled Ux exception: Texture frame StackTrace=");
}

TEST_F(WindowStart, TheMainWindowLogsItsStartAndIsShown)
{
    ASSERT_NE(start({}), nullptr);
    EXPECT_EQ(root->parentWidget(), host.get());
    EXPECT_EQ(Tallik::Widgets::OverlayRoot::root(*ctx), root);
    bool startLine = false;
    for (const auto& l : lines("info")) startLine |= l.rfind("Starting the application [", 0) == 0;
    EXPECT_TRUE(startLine);
    EXPECT_TRUE(logged("event", "Window shown, start fixup timer"));
    EXPECT_TRUE(AppWindow::isShown(*ctx));
}

TEST_F(WindowStart, ShowAndHideNoticesReachTheMainWindow)
{
    start({});
    const std::string hide = "hide", show = "show", other = "shown";
    TKD::TkdWindowChannel::__onRequest(*ctx, 0, 0, 2, hide.data(), int32_t(hide.size()));
    EXPECT_FALSE(AppWindow::isShown(*ctx));
    TKD::TkdWindowChannel::__onRequest(*ctx, 0, 0, 2, other.data(), int32_t(other.size()));
    EXPECT_FALSE(AppWindow::isShown(*ctx));
    TKD::TkdWindowChannel::__onRequest(*ctx, 0, 0, 2, show.data(), int32_t(show.size()));
    EXPECT_TRUE(AppWindow::isShown(*ctx));
}

TEST_F(WindowStart, TheCloseButtonHidesTheMainWindow)
{
    start({});
    ctx->channel.onMethod("onCloseWindow", Channel::Value());
    EXPECT_FALSE(AppWindow::isShown(*ctx));
    EXPECT_EQ(hostSent, std::vector<std::string>{"hideWindow"});
    EXPECT_TRUE(logged("event", "Window hide, stop fixup timer"));
}

TEST_F(WindowStart, AnApplicationErrorShowsAWarning)
{
    start({});
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    Tallik::App::MainWindow::onAppError(*ctx, "Disk full", "Recording");
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
}

TEST_F(WindowStart, TheInCallShareButtonOpensTheShareSelectionCentredInTheWindow)
{
    start({});
    root->resize(1000, 700);
    const Tallik::Calls::CallButtons::ShareSelection& open = Tallik::Calls::CallButtons::shareSelection(*ctx);
    ASSERT_TRUE(open);
    const int64_t id = open(*ctx, nullptr, nullptr);
    EXPECT_GT(id, 0);
    std::vector<Tallik::Conf::Sis::SISWidget*> frames;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = dynamic_cast<Tallik::Conf::Sis::SISWidget*>(w);
            f && Tallik::Widgets::OverlayLayer::isShown(*ctx, f))
            frames.push_back(f);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->page(), Tallik::Conf::Sis::SISWidget::Page::panels);
    Tallik::Widgets::OverlayLayer::removeItem(*ctx, id);
}

TEST_F(WindowStart, TheInCallShareSelectionTellsTheOverlayOfItsApplicationsPage)
{
    start({});
    root->resize(1000, 700);
    int64_t reopened = 0;
    const int64_t id =
        Tallik::Calls::CallButtons::shareSelection(*ctx)(*ctx, nullptr, [&reopened](int64_t to) { reopened = to; });
    Tallik::Conf::Sis::SISPanelsView* panels = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = dynamic_cast<Tallik::Conf::Sis::SISWidget*>(w);
            f && Tallik::Widgets::OverlayLayer::isShown(*ctx, f) && f->overlayId() == id)
            panels = dynamic_cast<Tallik::Conf::Sis::SISPanelsView*>(f->view());
    ASSERT_NE(panels, nullptr);
    panels->clickPanel(int(panels->labels().size()) - 1); // "Choose apps"
    EXPECT_EQ(reopened, 0) << "the frame is reopened on the next turn, not while it tells of its page";
    turn();
    Tallik::Conf::Sis::SISWidget* apps = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = dynamic_cast<Tallik::Conf::Sis::SISWidget*>(w);
            f && Tallik::Widgets::OverlayLayer::isShown(*ctx, f))
            apps = f;
    ASSERT_NE(apps, nullptr);
    EXPECT_EQ(apps->page(), Tallik::Conf::Sis::SISWidget::Page::apps);
    EXPECT_GT(reopened, id);
    EXPECT_EQ(reopened, apps->overlayId());
    // Centred in the window.
    const QPoint at = apps->mapTo(root, QPoint(0, 0));
    EXPECT_EQ(at, QPoint((1000 - 720) / 2, (700 - 480) / 2));
    UiSupport::UiFixture::grab(*root, "in-call-share-apps-reopened");
    Tallik::Widgets::OverlayLayer::removeItem(*ctx, reopened);
}

TEST_F(WindowStart, AnExpiredTokenAsksTheClientForARefresh)
{
    signIn();
    start({});
    const size_t from = mark();
    TallikRest::RestApi::get(*ctx).handler.refreshRequestHandler();
    EXPECT_TRUE(logged("info", "On access token refresh requested"));
    EXPECT_FALSE(callsSince(from, "tkd_zaz_cli_requestTokenRefresh").empty());
}

TEST_F(WindowStart, WithoutAClientAnExpiredTokenFailsTheWaitingRequestsAtOnce)
{
    start({});
    // A request found its token expired and waits for the refresh.
    ASSERT_TRUE(TallikRest::ServerRequest::onAccessTokenRefreshStarted(*ctx));
    ASSERT_FALSE(TallikRest::ServerRequest::onAccessTokenRefreshStarted(*ctx)) << "one waiter";
    TallikRest::RestApi::get(*ctx).handler.refreshRequestHandler();
    EXPECT_TRUE(TallikRest::ServerRequest::onAccessTokenRefreshStarted(*ctx)) << "the waiter was failed, not kept";
}

struct IdentityCase {
    const char* subscriptionId;
    const char* wsToken;
    bool starts;
};

TEST_F(WindowStart, TheStoredSessionStartsOnlyWithIdAndToken)
{
    const IdentityCase cases[] = {{"77", "tok", true}, {"77", "", false}, {"", "tok", false}, {"", "", false}};
    for (const auto& c : cases) {
        stored["subscriptionId"] = c.subscriptionId;
        stored["wsToken"] = c.wsToken;
        const size_t from = mark();
        Tallik::App::MainWindow::tryStartUserSession(*ctx);
        EXPECT_EQ(!callsSince(from, "tkd_us_start").empty(), c.starts) << c.subscriptionId << "/" << c.wsToken;
    }
}

TEST_F(WindowStart, WithoutASessionTheMainWindowShowsSignIn)
{
    stored["subscriptionId"] = "77";
    start({});
    auto* content = Tallik::App::MainWindowContent::of(*ctx);
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->signedIn());
    EXPECT_EQ(content->shown()->objectName(), "signIn");
}

TEST_F(WindowStart, TheMainWindowTakesUpdateProposalsFromItsStartAndTheOthersDoNot)
{
    start({});
    ASSERT_FALSE(Tallik::App::MainWindowContent::of(*ctx)->signedIn());
    auto* updates = ctx->findSingle<TKD::TkdUpdateService>();
    ASSERT_NE(updates, nullptr) << "the sign-in screen too is told of a new version";
    EXPECT_TRUE(updates->hasReminderHook());
    EXPECT_TRUE(Tallik::Widgets::CallAvatar::chatTile(*ctx)) << "its chat calls show their chat";
}

TEST_F(WindowStart, ASecondaryWindowInstallsNoUpdateDialog)
{
    ASSERT_NE(start({"call", "3", ""}), nullptr);
    const auto* updates = ctx->findSingle<TKD::TkdUpdateService>();
    EXPECT_TRUE(!updates || !updates->hasReminderHook());
    EXPECT_FALSE(Tallik::Widgets::CallAvatar::chatTile(*ctx));
}

TEST_F(WindowStart, ASessionStartedLaterShowsTheSignedInLayoutAndLoadsBlockedContacts)
{
    start({});
    auto* content = Tallik::App::MainWindowContent::of(*ctx);
    ASSERT_FALSE(content->signedIn());
    signIn();
    TKD::TkdUserSession::startDefaultSession(*ctx);
    Tallik::App::MainWindow::onUserSessionStarted(*ctx);
    EXPECT_TRUE(content->signedIn());
    EXPECT_EQ(content->shown()->objectName(), "signedIn");
    // The load ran (the fixture's identity holds no token, so the request itself is refused).
    bool loaded = false;
    for (const auto& l : lines("error")) loaded |= l.rfind("ContactsApi::getBlockedContacts", 0) == 0;
    EXPECT_TRUE(loaded);
}

TEST_F(WindowStart, ASecondaryWindowLogsItsKindAndPayload)
{
    ASSERT_NE(start({"call", "3", "{\"id\":7}"}), nullptr);
    EXPECT_TRUE(logged("info", "Starting the call with [{\"id\":7}]"));
    EXPECT_NE(root->findChild<QWidget*>("incomingCallWindow"), nullptr);
    EXPECT_EQ(TKD::TkdUserSession::current(*ctx), nullptr);
    const std::string hide = "hide";
    TKD::TkdWindowChannel::__onRequest(*ctx, 0, 0, 1, hide.data(), int32_t(hide.size()));
    EXPECT_TRUE(logged("event", "Window hide, stop fixup timer"));
}

} // namespace AppTest
