/*
 * Drives the account linking dialog against a fake HTTP client and a clock that moves only when a
 * test advances it. A test shows the dialog, starts a link, and answers last(), the newest
 * request, with JSON; the dialog then opens the browser, polls for the account, and closes once
 * one is linked. Account checks started through DropBoxUtil reach the same dialog, as both hang on
 * the window's context. Widgets are deleted later by posted events, so a test flushes
 * DeferredDelete before it looks at what is gone or replaced. The last fixture checks that dialogs
 * end before the window's state does.
 */
#include "TKDFake/Core.h"
#include "UiSupport/ApiUiFixture.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Overlay/Veil.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikRest/HttpClient.h"
#include "TestSupport/TestPaths.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

using Tallik::CloudFiles::DBLSMode;
using Tallik::CloudFiles::DropBoxLoginScreen;

namespace {

// Gives the dialog a Dropbox API host for the tests, and a way to ask which addresses were handed
// to the browser.
class DropBoxLoginTest : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        // Only the API host is set here, which is why folder requests go to api.db.test. The other
        // names answer with nothing, so a test that needs the sign-up pages installs its own
        // setting.
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
            return std::nullopt;
        });
    }
    // Searches the recorded tkd_openUrl calls for the address as a substring, so the quotes around
    // a recorded string do not matter. Calls from earlier in the same test count too.
    bool opened(const std::string& url) const
    {
        for (const auto& c : TKDFake::Core::instance().calls())
            if (c.name == "tkd_openUrl" && !c.args.empty() && c.args[0].find(url) != std::string::npos) return true;
        return false;
    }
};

} // namespace

// Follows one link from start to end: the authorize address, the browser, a poll that finds no
// account, a poll that finds one, the token, the upload folder, and the dialog's close.
TEST_F(DropBoxLoginTest, TheBrowserOpensThePollsRunEveryFiveSecondsAndTheLinkClosesTheDialog)
{
    int gone = 0;
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBox, [&] { ++gone; });
    // This second show must be ignored while the first dialog is open. Its callback adds 100, so
    // if it were kept the final count would show it instead of being 1.
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBox, [&] { gone += 100; }); // one at a time
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    // The dialog's title is centred, with no rule under it.
    QWidget* frame = screen->parentWidget();
    while (frame && frame->objectName() != "dialogWidget") frame = frame->parentWidget();
    // The loop climbs from the screen to the ancestor named dialogWidget and stops at null when
    // there is none, so a missing frame fails here and not in the lookups below.
    ASSERT_TRUE(frame);
    auto* title = frame->findChild<QLabel*>("dialogTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Tallik + Dropbox");
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);
    auto* bar = frame->findChild<QWidget*>("dialogTitleBar");
    ASSERT_TRUE(bar && bar->layout());
    EXPECT_EQ(bar->layout()->count(), 1) << "the title row alone, no rule";
    screen->resize(600, 520);
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(screen->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-login.png"));
    // Busy from the moment the request is sent, before any answer has come.
    screen->loginDropBox();
    EXPECT_TRUE(screen->busy());
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/oauth2/authorize");
    last().answer(200, R"({"retcode":0,"uri":"https://www.db.test/oauth2/authorize?state=s1"})");
    EXPECT_TRUE(opened("https://www.db.test/oauth2/authorize?state=s1"));
    // The address shows under the wait, to copy when no browser opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* address = screen->findChild<QLabel*>("dropBoxAddress");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "https://www.db.test/oauth2/authorize?state=s1");
    ASSERT_TRUE(screen->findChild<QWidget*>("dropBoxCopyAddress"));
    // The click must copy the full address with its query, since the state value in it is part of
    // the link.
    QTest::mouseClick(screen->findChild<QWidget*>("dropBoxCopyAddress"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://www.db.test/oauth2/authorize?state=s1");
    EXPECT_TRUE(screen->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-login-waiting.png"));
    // The count is taken just before the clock moves, so the check after it proves that one
    // interval sends exactly one request.
    const size_t before = http().sent.size();
    clock().advance(TKL::Dropbox::DropBoxLinking::kPollMs);
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/account");
    // Not being linked yet is no failure while polling: the dialog stays and the next interval
    // asks again.
    last().answer(401, R"({"error":"not_linked"})", {}, "Unauthorized"); // not yet
    clock().advance(TKL::Dropbox::DropBoxLinking::kPollMs);
    last().answer(
        200, R"({"retcode":0,"account":{"account_id":"dbid:1","name":{"display_name":"Ann Lee"},"email":"a@x.test"}})");
    // Each answer sets off the next request: the account leads to the token, and the token to the
    // upload folder. The answers must therefore be given in this order, as last() is a different
    // request every time.
    last().answer(200, R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})");
    EXPECT_EQ(last().request.url, "https://api.db.test/2/files/create_folder_v2");
    // The folder request is still unanswered here, so the dialog's close does not wait for it. The
    // clock step and the flush let the close finish before the dialog is looked up.
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DropBoxLoginScreen::current(ctx()));
    EXPECT_EQ(gone, 1);
}

// A poll's check starts and ends every five seconds while the same is shown: the address and the
// selection made in it stay.
TEST_F(DropBoxLoginTest, ThePollsChecksKeepTheAddressAndItsSelection)
{
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBox);
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    screen->loginDropBox();
    last().answer(200, R"({"retcode":0,"uri":"https://www.db.test/oauth2/authorize?state=s2"})");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A QPointer turns null when its object is destroyed, so it can tell whether the same label is
    // still there; a new lookup by name would also find a replacement.
    QPointer<QLabel> address = screen->findChild<QLabel*>("dropBoxAddress");
    ASSERT_TRUE(address);
    address->setSelection(8, 6);
    ASSERT_EQ(address->selectedText(), "www.db");
    for (int i = 0; i < 2; ++i) {
        clock().advance(TKL::Dropbox::DropBoxLinking::kPollMs);
        EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/account");
        last().answer(401, R"({"error":"not_linked"})", {}, "Unauthorized"); // not yet
        // Flushed on each round, so that a label marked for deletion by the poll is really gone
        // before the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(address) << "poll " << i;
        EXPECT_EQ(address->selectedText(), "www.db");
    }
    // Two checks without an account leave the dialog waiting.
    EXPECT_TRUE(screen->busy());
    screen->resize(600, 520);
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(screen->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-login-polling.png"));
    DropBoxLoginScreen::hide(ctx());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The authorize address comes in while the content waits under the veil: the veiled content and
// its turning spinner stay, the address shows under the wait.
TEST_F(DropBoxLoginTest, TheAddressComingInLeavesTheVeiledContentAndItsSpinner)
{
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBox);
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    screen->resize(600, 560);
    screen->loginDropBox();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both pointers are taken before the authorize answer arrives and turn null if the dialog
    // rebuilds that part when the address comes in.
    QPointer<QWidget> veil, spinner;
    // A dynamic_cast picks the veils out of all child widgets, and a veil without a child is
    // passed over since it covers no content.
    for (auto* w : screen->findChildren<QWidget*>())
        if (auto* v = dynamic_cast<Tallik::Widgets::Veil*>(w); v && v->child()) {
            veil = v;
            spinner = v->centred();
        }
    ASSERT_TRUE(veil && spinner);
    // Until the answer comes there is a waiting part but no address, so the address found later
    // must come from that answer.
    EXPECT_TRUE(screen->findChild<QWidget*>("dropBoxWaiting"));
    EXPECT_FALSE(screen->findChild<QWidget*>("dropBoxAddress"));
    last().answer(200, R"({"retcode":0,"uri":"https://www.db.test/oauth2/authorize?state=s3"})");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The flush above has already carried out pending deletions, so a pointer that is still set
    // means the widget was kept and not merely waiting to be deleted.
    EXPECT_TRUE(veil) << "the same veiled content";
    EXPECT_TRUE(spinner) << "the same spinner";
    auto* address = screen->findChild<QLabel*>("dropBoxAddress");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "https://www.db.test/oauth2/authorize?state=s3");
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(screen->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-login-address-in-place.png"));
    DropBoxLoginScreen::hide(ctx());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each case opens the dialog for one account and runs the check for the other one. The dialog must
// tell that account's errors and close on its link all the same.
TEST_F(DropBoxLoginTest, WhateverItsModeTheDialogTellsAccessErrorsAndClosesOnEitherLink)
{
    using Tallik::Widgets::TallikWarningDialog;
    auto& util = TKL::Dropbox::DropBoxUtil::of(ctx());
    const auto token = [] { return QString("tok"); };
    const QString base = "https://api.test/v4/";
    // The expected title follows the account that was checked, not the dialog's mode: the Sign
    // dialog says "Access denied to Dropbox account" when the Dropbox check fails.
    struct Case {
        const char* name;
        DBLSMode mode;
        bool sign; // the account whose check answers
        const char* denied;
    } cases[] = {
        {"Dropbox errors in the Sign dialog", DBLSMode::dropBoxSign, false, "Access denied to Dropbox account"},
        {"Sign errors in the Dropbox dialog", DBLSMode::dropBox, true, "Access denied to Dropbox Sign account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int gone = 0;
        DropBoxLoginScreen::show(ctx(), c.mode, [&] { ++gone; });
        ASSERT_TRUE(DropBoxLoginScreen::current(ctx()));
        // Starts the check from outside the dialog, through the shared util, for the account the
        // case names. It is called once for each answer the case needs.
        auto check = [&] {
            if (c.sign)
                util.loadDropBoxSignAccount(token, base, true);
            else
                util.loadDropBoxAccount(token, base, true);
        };
        // No linked account: nothing to tell.
        const auto before = TallikWarningDialog::last(ctx());
        check();
        last().answer(200, R"({"retcode":1,"error_description":"no account is linked","error":"not_linked"})");
        // Compared with the earlier state rather than with false, because in the second case the
        // warning of the first one is still recorded.
        EXPECT_EQ(TallikWarningDialog::last(ctx()).has_value(), before.has_value());
        check();
        last().answer(200, R"({"retcode":17,"error_description":"token revoked","error":"revoked"})");
        ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
        // In the second case some warning is already there from the first, so the title is what
        // proves that a new one came.
        EXPECT_EQ(TallikWarningDialog::last(ctx())->first, c.denied);
        EXPECT_TRUE(DropBoxLoginScreen::current(ctx())) << "an error keeps the dialog";

        // The other account linked closes it too.
        check();
        // The Sign account takes two answers, account and token. The Dropbox account sends a third
        // request after them, for the upload folder, and the dialog closes without its answer.
        if (c.sign) {
            last().answer(200, R"({"retcode":0,"account":{"account_id":"s1","email_address":"a@x.test","quotas":)"
                               R"({"templates_left":5,"templates_total":5,"documents_left":3,)"
                               R"("api_signature_requests_left":0}}})");
            last().answer(200, R"({"retcode":0,"access_token":"s.short","expires_at":1900000000})");
        } else {
            last().answer(
                200,
                R"({"retcode":0,"account":{"account_id":"dbid:1","email":"a@x.test","name":{"display_name":"Ann"}}})");
            last().answer(200, R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})");
            EXPECT_EQ(last().request.url, "https://api.db.test/2/files/create_folder_v2") << "the upload folder";
        }
        clock().advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(DropBoxLoginScreen::current(ctx()));
        EXPECT_EQ(gone, 1);
        // The util outlives the dialog, so both accounts are cleared to let the next case start
        // unlinked.
        util.dbAccount.reset();
        util.dbsAccount.reset();
    }
}

// A refused authorize request ends the wait and keeps the dialog, so the user can try again from
// the same place.
TEST_F(DropBoxLoginTest, AFailedAuthorizeAddressShowsAuthenticationFailedWithTheServicesError)
{
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBox);
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    screen->loginDropBox();
    // The HTTP status is 200, so the failure is known only from the retcode in the body. That code
    // and the fixed title are what the warning shows.
    last().answer(200, R"({"retcode":17,"error_description":"the service is resting","error":"resting"})");
    clock().advance(1);
    const auto& shown = Tallik::Widgets::TallikWarningDialog::last(ctx());
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->first, "Authentication failed");
    EXPECT_EQ(shown->second.code, 17);
    ASSERT_TRUE(DropBoxLoginScreen::current(ctx())) << "the dialog stays";
    EXPECT_FALSE(screen->busy());
    DropBoxLoginScreen::hide(ctx());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The veil has two sources, a check of the account that runs outside the dialog and the dialog's
// own link steps. Each is started in turn, and the veil must lift after the check ends but stay
// when the link passes from request to polling.
TEST_F(DropBoxLoginTest, TheContentWaitsUnderTheVeilWhileTheLinkStepsOrACheckOfItsAccountRun)
{
    auto& util = TKL::Dropbox::DropBoxUtil::of(ctx());
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBoxSign);
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    // The veil lies over the banner, the texts and the buttons (the kit's widgets have no meta-object).
    auto veiled = [screen]() -> bool {
        // Flushed before every look, so a veil the dialog has already dropped is not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* w : screen->findChildren<QWidget*>())
            if (auto* v = dynamic_cast<Tallik::Widgets::Veil*>(w);
                v && v->child() && v->child()->objectName() == "dropBoxLoginContent")
                return true;
        return false;
    };
    EXPECT_FALSE(veiled());
    ASSERT_TRUE(screen->findChild<QWidget*>("dropBoxLoginContent"));
    // Started through the util and not by a button, so the dialog has to notice it by itself.
    util.loadDropBoxSignAccount([] { return QString("tok"); }, "https://api.test/v4/", true);
    EXPECT_TRUE(veiled()) << "a check of the Sign account";
    last().answer(200, R"({"retcode":1,"error_description":"no account is linked","error":"not_linked"})");
    // An account that is not linked ends the check like any other answer, and the content is free
    // again.
    EXPECT_FALSE(veiled());
    screen->loginSign();
    EXPECT_TRUE(veiled()) << "the link request";
    last().answer(200, R"({"retcode":0,"uri":"https://sign.test/oauth?state=s2"})");
    EXPECT_TRUE(veiled()) << "polling";
    // The dialog still polls when the window's state ends: its link steps stop without the link state.
}

// Checks the laid out sizes and the colours the secondary button's label really uses.
TEST_F(DropBoxLoginTest, BothButtonsAre300By44AndTheSecondaryIsWhiteWithGreyText)
{
    DropBoxLoginScreen::show(ctx(), DBLSMode::dropBox);
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    // The window is shown and its events processed first, because widgets get their final sizes
    // from the layout only then.
    screen->window()->show();
    QCoreApplication::processEvents();
    // The object name of the primary button carries its caption, so a change of the caption breaks
    // this lookup as well.
    auto* primary = screen->findChild<QWidget*>("groupPrimary.I already have Dropbox");
    auto* create = screen->findChild<QWidget*>("dropBoxCreate");
    ASSERT_TRUE(primary && create);
    EXPECT_EQ(primary->size(), QSize(300, 44));
    EXPECT_EQ(create->size(), QSize(300, 44));
    auto* label = create->findChild<QLabel*>();
    ASSERT_TRUE(label);
    // A label paints its window colour only when it fills its own background, so the white checked
    // below would not show without this.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor::fromRgba(Tallik::Widgets::KitColors::white));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgba(Tallik::Widgets::KitColors::grey));
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    screen->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-login-buttons.png");
    DropBoxLoginScreen::hide(ctx());
}

// Each primary operation asks its own account's authorize address, and the secondary one opens the
// sign-up page of the dialog's mode (nothing without a page set).
TEST_F(DropBoxLoginTest, TheSignInOperationsAskTheirOwnAccountAndSignUpOpensTheModesPage)
{
    // Each case holds what one mode must show and ask: the address of its authorize request, its
    // sign-up page, and its texts in the order they appear.
    const struct {
        DBLSMode mode;
        bool sign;
        const char* authorize;
        const char* signUp;
        QStringList texts;
    } cases[] = {
        {DBLSMode::dropBox, false, "https://api.test/v4/tallik/dropbox/oauth2/authorize", "https://db.test/home",
         {"Link your Dropbox account",
          "Easily store and share files from Tallik chats and securely save call recordings in Dropbox, bypassing "
          "Tallik's storage limits. It's a hassle-free way to keep your important files and conversations readily "
          "accessible.",
          "I already have Dropbox", "Create new Dropbox account"}},
        {DBLSMode::dropBoxSign, true, "https://api.test/v4/tallik/dropbox_sign/oauth2/authorize",
         "https://sign.test/account",
         {"Link your Dropbox Sign account",
          "Connect your Dropbox Sign account to streamline your workflow, save costs, and efficiently manage your "
          "document templates and signed documents all in one convenient location.",
          "I already have Dropbox Sign", "Create new Dropbox Sign account"}},
    };
    // This setting stands in for the fixture's, so it names the API host again next to the two
    // sign-up pages.
    ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
        if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
        if (name == "TK_DROPBOX_SIGNUP_URL") return "https://db.test/home";
        if (name == "TK_DROPBOX_SIGN_SIGNUP_URL") return "https://sign.test/account";
        return std::nullopt;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.authorize);
        DropBoxLoginScreen::show(ctx(), c.mode);
        auto* screen = DropBoxLoginScreen::current(ctx());
        ASSERT_TRUE(screen);
        QStringList shown;
        // Labels with other texts are skipped and the rest kept in the order they are found. A
        // missing, repeated or misplaced text makes the two lists differ.
        for (auto* label : screen->findChildren<QLabel*>())
            if (c.texts.contains(label->text())) shown << label->text();
        EXPECT_EQ(shown, c.texts) << "the mode's heading, description and buttons, in order";
        screen->createNewAccount();
        EXPECT_TRUE(opened(c.signUp));
        if (c.sign)
            screen->loginSign();
        else
            screen->loginDropBox();
        EXPECT_EQ(last().request.url, c.authorize);
        // The refusal ends the request, so no polling runs on into the next case.
        last().answer(200, R"({"retcode":1,"error_description":"denied","error":"denied"})");
        clock().advance(1);
        DropBoxLoginScreen::hide(ctx());
        // The dialog has to be gone before the next round, because a show while one is open is
        // ignored and the second mode would never appear.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(DropBoxLoginScreen::current(ctx()));
    }
}

namespace {

// The window's state ends with the fixture; each dialog's callback tells whether it went while
// that state still stood.
class DropBoxLoginTeardownTest : public DropBoxLoginTest {
protected:
    // The base class ends the window first, and only then is the record complete. With two dialogs
    // the expected value is {true, true}: a callback that never ran makes the list shorter, and
    // one that ran too late leaves a false.
    void TearDown() override
    {
        DropBoxLoginTest::TearDown();
        EXPECT_EQ(*endedWithState, std::vector<bool>(expectedEnds, true));
    }
    // Shared with the dialogs' callbacks, which hold their own reference and write to it during
    // teardown.
    std::shared_ptr<std::vector<bool>> endedWithState = std::make_shared<std::vector<bool>>();
    // Raised by the test once for each dialog it has opened.
    size_t expectedEnds = 0;
};

} // namespace

// Leaves two dialogs for the teardown, one closed but not yet deleted and one still open, each
// with its authorize request running.
TEST_F(DropBoxLoginTeardownTest, ADialogWhoseLinkRequestRunsEndsBeforeTheWindowsStateThatItLogsThrough)
{
    struct Case {
        const char* name;
        DBLSMode mode;
        bool closed; // closed in the window's last turn, its end still to come
    } cases[] = {
        {"closed", DBLSMode::dropBox, true},
        {"left open", DBLSMode::dropBoxSign, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKD::UiContext* window = &ctx();
        // The callback looks for the HTTP client at the moment the dialog ends, not now. Finding
        // it means the window's state was still there; the callback keeps the window's plain
        // pointer, so it must run while the context exists.
        DropBoxLoginScreen::show(ctx(), c.mode, [window, ended = endedWithState] {
            ended->push_back(window->findSingle<TallikRest::HttpClient>() != nullptr);
        });
        auto* screen = DropBoxLoginScreen::current(ctx());
        ASSERT_TRUE(screen);
        if (c.mode == DBLSMode::dropBoxSign)
            screen->loginSign();
        else
            screen->loginDropBox();
        ASSERT_TRUE(screen->busy());
        // The request must still be unanswered, since the case is about a dialog that ends in the
        // middle of one.
        ASSERT_FALSE(http().sent.back()->done->done()) << "the authorize request runs";
        // No flush follows, so the deletion of this dialog is still pending when the test body
        // returns. Hiding it also lets the next case open its own.
        if (c.closed) DropBoxLoginScreen::hide(ctx());
        ++expectedEnds;
    }
}
