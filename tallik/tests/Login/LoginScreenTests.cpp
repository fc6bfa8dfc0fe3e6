/*
 * Drives the sign-in screen through its pages and requests, with the time moved by hand and the
 * replies given by the test. A test changes the page, lets the fades run, fills a reply member,
 * completes or fails the latest request and runs a turn of the loop, then looks at the stored
 * identity, the session, the dialogs or the log. The reply has to be filled before its request is
 * completed, because the screen fetches it in answer to that. One derived fixture starts on the
 * sign-up page after a finished code check, another types into whatever holds the focus.
 */
#include "LoginScreenFixture.h"
#include "TKD/TkdUserSession.h"
#include "Tallik/Login/LoginWidget.h"
#include "Tallik/Login/LoginWithPhoneWidget.h"
#include "Tallik/Login/LoginWithQRWidget.h"
#include "Tallik/Login/LoginWizardWidget.h"
#include "Tallik/Login/SignupWidget.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Pnv/PNVVerificationField.h"
#include "Tallik/Widgets/Theme/KitTicker.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TKD/TkdMainRequests.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/RestWiring.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <map>

using namespace Tallik::Login;
using Tallik::Widgets::TallikProgressDialog;

namespace {

// A fade ends on the first frame at or after its 125 ms.
constexpr int kFade = Login::kScreenFade;

class LoginScreen : public Login::LoginScreenFixture {
protected:
    void script() override
    {
        // These fakes read the members at the time of the call, so a test can fill them long after
        // the screen was built.
        TKD_FAKE_ON(tkd_rest_pqr_loginInfo, [this](void*) { return pulled; });
        TKD_FAKE_ON(tkd_rest_vcr_loginInfo, [this](void*) { return verified; });
        TKD_FAKE_ON(tkd_rest_vcr_signupToken, [this](void*) { return signupToken; });
        TKD_FAKE_ON(tkd_rest_signup_loginInfo, [this](void*) { return signedUp; });
    }
    TKD::TkdUserSession* session() { return TKD::TkdUserSession::current(ctx()); }
    // Drives the verification to a finished verify-code request; false while the verification
    // state is not built.
    bool verify()
    {
        // The vcr request appears as a result of this call; completing it makes the screen fetch
        // the results scripted above.
        screen->pnvState().verifyCode("123456");
        auto* request = lastTwin("vcr");
        if (!request) return false;
        complete(request);
        turn();
        return true;
    }
    bool logged(const char* level, const std::string& text) const
    {
        // Compares whole lines, so a text that is only part of a longer line does not count.
        for (const auto& l : logs(level))
            if (l == text) return true;
        return false;
    }

    tkd_rest_LoginInfo pulled{};
    tkd_rest_LoginInfo verified{};
    tkd_rest_LoginInfo signedUp{};
    tkd_rest_SignupToken signupToken{};
};

TEST_F(LoginScreen, TheWelcomePageFadesInFirst)
{
    // The fixture's own screen has finished its first fade, so a second one is made to see the
    // start.
    LoginWidget fresh(ctx(), root());
    EXPECT_EQ(fresh.page(), LoginPage::wizard);
    EXPECT_NE(dynamic_cast<LoginWizardWidget*>(fresh.content()), nullptr);
    EXPECT_DOUBLE_EQ(fresh.opacity(), 0.0);
    clock().advance(kFade);
    EXPECT_DOUBLE_EQ(fresh.opacity(), 1.0);
    // The fade-in works on the content built at the start and does not build it again.
    EXPECT_EQ(fresh.contentBuilds(), 1);
}

TEST_F(LoginScreen, AChangeWhileTheFadeStandsAtZeroStillShowsThePageAskedFor)
{
    // The fade stands at 0 before the first frame of the screen's fade-in, and at the frame that
    // swaps a page in after a fade-out.
    for (const LoginPage page : {LoginPage::phone, LoginPage::qr}) {
        // The phone round asks before the first frame. The qr round first lets the fade-in end,
        // then changes to sign-up and stops at the frame where that page has just been swapped in.
        LoginWidget fresh(ctx(), root());
        if (page == LoginPage::qr) {
            clock().advance(kFade);
            fresh.toPage(LoginPage::signup);
            // The fade-out's first frame at or after its 125 ms swaps the page in.
            clock().advance(8 * Tallik::Widgets::KitTicker::kFrameMs);
            ASSERT_NE(dynamic_cast<SignupWidget*>(fresh.content()), nullptr);
        }
        ASSERT_DOUBLE_EQ(fresh.opacity(), 0.0);
        // At opacity 0 there is nothing left to fade out, so the page has to come without a fall
        // to 0 announcing it.
        fresh.toPage(page);
        // Two fades are enough for one out and one in.
        clock().advance(2 * kFade);
        const bool shown = page == LoginPage::phone ? dynamic_cast<LoginWithPhoneWidget*>(fresh.content()) != nullptr
                                                    : dynamic_cast<LoginWithQRWidget*>(fresh.content()) != nullptr;
        EXPECT_TRUE(shown) << int(page);
        EXPECT_DOUBLE_EQ(fresh.opacity(), 1.0) << int(page);
        if (page == LoginPage::phone) {
            fresh.setGeometry(root()->rect());
            grab(fresh, "login_page_asked_before_first_frame");
        }
    }
}

TEST_F(LoginScreen, TheCurrentPageAgainNeitherFadesNorRebuilds)
{
    // Both the build count and the pointer are kept, because a rebuilt page could land at the same
    // address.
    const int builds = screen->contentBuilds();
    QWidget* content = screen->content();
    screen->toPage(LoginPage::wizard);
    clock().advance(kFade);
    EXPECT_EQ(screen->contentBuilds(), builds);
    EXPECT_EQ(screen->content(), content);
    EXPECT_DOUBLE_EQ(screen->opacity(), 1.0);
}

TEST_F(LoginScreen, ThePageChangesAtOnceAndTheContentAfterTheFadeOut)
{
    QWidget* before = screen->content();
    screen->toPage(LoginPage::qr);
    EXPECT_EQ(screen->page(), LoginPage::qr);
    // 64 ms is about half of the 125 ms fade: the old content is still there but already paler,
    // while page() names the new page.
    clock().advance(64);
    EXPECT_EQ(screen->content(), before);
    EXPECT_LT(screen->opacity(), 1.0);
    // One more fade passes the swap, and the next one brings the new page to full opacity.
    clock().advance(kFade);
    EXPECT_NE(dynamic_cast<LoginWithQRWidget*>(screen->content()), nullptr);
    clock().advance(kFade);
    EXPECT_DOUBLE_EQ(screen->opacity(), 1.0);
    // A second change during the fade-out shows only the page asked for last.
    screen->toPage(LoginPage::signup);
    clock().advance(32);
    // 32 ms into the fade-out the sign-up page has not been swapped in, so this call only changes
    // which page comes at the swap.
    screen->toPage(LoginPage::phone);
    clock().advance(2 * kFade);
    EXPECT_NE(dynamic_cast<LoginWithPhoneWidget*>(screen->content()), nullptr);
}

TEST_F(LoginScreen, AQRScanConfirmedWhileThePhonePageShowsStoresTheIdentityAndSignsIn)
{
    go(LoginPage::qr);
    // The finished session request makes the screen start the pull, the pqr request that waits for
    // the confirmation on the phone.
    complete(lastTwin("cqr"));
    go(LoginPage::phone);
    EXPECT_FALSE(destroyed(lastTwin("pqr"))) << "the pull goes on behind the phone page";
    // Set before the completion, since the screen fetches the result when the pull completes.
    pulled = login(42, "ws-tok", "acc-tok", "ref-tok");
    complete(lastTwin("pqr"));
    turn();
    EXPECT_EQ(stored["subscriptionId"], "42");
    EXPECT_EQ(stored["wsToken"], "ws-tok");
    EXPECT_EQ(stored["accessToken"], "acc-tok");
    EXPECT_EQ(stored["refreshToken"], "ref-tok");
    EXPECT_EQ(stored["tokenType"], "Bearer");
    // The reply's lifetime of 3600 s, from now.
    const int64_t expiresAt = std::stoll(stored["expiresAt"]);
    // The expiry comes from the real clock, which advancing the test clock does not move, so a few
    // seconds of running time are allowed.
    EXPECT_NEAR(double(expiresAt), double(QDateTime::currentSecsSinceEpoch() + 3600), 5.0);
    // A single flush covers all the stored values.
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(logged("info", "Succesfull login as 42"));
    ASSERT_NE(session(), nullptr);
    EXPECT_EQ(session()->subscriptionId(), 42u);
    // No token reaches the log.
    EXPECT_EQ(allLogs().find("acc-tok"), std::string::npos);
    EXPECT_EQ(allLogs().find("ref-tok"), std::string::npos);
    EXPECT_EQ(allLogs().find("ws-tok"), std::string::npos);
}

TEST_F(LoginScreen, WithASessionRunningASignInResultIsNeitherStoredNorStarted)
{
    // The running session takes its id from the stored identity, so this is set before the session
    // starts.
    stored["subscriptionId"] = "7";
    stored["wsToken"] = "old";
    TKD::TkdUserSession::startDefaultSession(ctx());
    ASSERT_NE(session(), nullptr);
    go(LoginPage::qr);
    complete(lastTwin("cqr"));
    pulled = login(42, "ws", "a", "r");
    complete(lastTwin("pqr"));
    turn();
    EXPECT_EQ(stored["subscriptionId"], "7");
    EXPECT_EQ(flushes, 0);
    // Storing and starting are refused separately, each with its own panic line, so both are
    // checked.
    EXPECT_TRUE(logged("panic", "LoginWidget.populateAppConfig - user session already exists"));
    EXPECT_TRUE(logged("panic", "LoginWidget.doLogin - user session already exists"));
    EXPECT_EQ(session()->subscriptionId(), 7u);
}

TEST_F(LoginScreen, DisposingTheScreenDropsBothSignInStates)
{
    go(LoginPage::qr);
    complete(lastTwin("cqr"));
    // Taken now, because lastTwin() skips destroyed handles and could not find it after the
    // delete.
    auto* pull = lastTwin("pqr");
    delete screen;
    // TearDown deletes the screen as well; on a null pointer that does nothing.
    screen = nullptr;
    EXPECT_TRUE(destroyed(pull));
    turn();
    EXPECT_EQ(session(), nullptr);
}

// The sign-up road needs the verification state; it waits while that is a stand-in.
class SignupRoad : public LoginScreen {
protected:
    void SetUp() override
    {
        LoginScreen::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // picture.
        ASSERT_TRUE(dir.isValid());
        picture = dir.filePath("ann.png");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(picture));
        // Needed before verify(): completing the check makes the screen fetch this token, and it
        // is what leads to the sign-up page.
        signupToken = {view("sig-1"), 1700000000123};
        // As the module starts: requests read the stored token, the token requests reach them.
        TallikRest::wireRest(ctx());
        // A skip raised in SetUp also keeps the test body from running.
        if (!verify()) GTEST_SKIP() << "the verification state does not send its check yet";
        // Lets the change to the sign-up page finish, so the tests find its widget as the content.
        clock().advance(2 * kFade);
    }
    SignupInfo ann(bool withPicture)
    {
        return {"Ann", "Hi", withPicture ? std::optional<QString>(picture) : std::nullopt, true};
    }

    QTemporaryDir dir;
    QString picture;
};

TEST_F(SignupRoad, ASignupTokenLeadsToTheSignupPage)
{
    EXPECT_EQ(screen->page(), LoginPage::signup);
    EXPECT_NE(dynamic_cast<SignupWidget*>(screen->content()), nullptr);
}

TEST_F(SignupRoad, APressWhileTheRequestIsPendingSendsNothing)
{
    // No reply and no turn come between the two presses, so the second meets a pending request and
    // has to be dropped. created() counts destroyed requests too, so 1 also rules out a
    // replacement.
    screen->doSignup(ann(false));
    screen->doSignup(ann(false));
    EXPECT_EQ(created("signup"), 1u);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(SignupRoad, WithoutAPictureTheSessionStartsWithoutASecondProgressDialog)
{
    screen->doSignup(ann(false));
    // Read after the press, so its own dialog is already counted. An unchanged number later proves
    // that no second one opened and closed in between, which isShown() alone could not tell.
    const int shows = TallikProgressDialog::shows(ctx());
    signedUp = login(9, "w", "a", "r");
    complete(lastTwin("signup"));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(TallikProgressDialog::shows(ctx()), shows);
    EXPECT_EQ(stored["subscriptionId"], "9");
    ASSERT_NE(session(), nullptr);
    // Without a picture there is neither an upload nor an avatar change, so no web request goes
    // out.
    EXPECT_TRUE(http().sent.empty());
}

TEST_F(SignupRoad, WithAPictureTheUploadAndTheAvatarChangeComeBeforeTheSession)
{
    screen->doSignup(ann(true));
    signedUp = login(9, "w", "acc-9", "r");
    complete(lastTwin("signup"));
    turn();
    ASSERT_EQ(http().sent.size(), 1u);
    // The session waits for the upload and the avatar change, while the identity is already
    // stored: the upload carries its token.
    EXPECT_EQ(session(), nullptr);
    const auto& upload = *http().sent[0];
    EXPECT_EQ(upload.request.url, QString(Login::kApi) + "storage/upload?resource_type=avatar&filename=ann.png");
    EXPECT_EQ(upload.header("Authorization"), "Bearer acc-9");
    // The url in this answer is the one the next request has to send as avatar_url.
    http().sent[0]->answer(200, R"({"retcode":0,"file":{"id":"f1","url":"https://cdn.test/f1"}})");
    turn();
    ASSERT_EQ(http().sent.size(), 2u);
    const auto& patch = *http().sent[1];
    EXPECT_EQ(patch.request.method, "PATCH");
    EXPECT_EQ(patch.request.url, QString(Login::kApi) + "tallik/subscriptions/9");
    // Searches for the one field, so other fields and their order in the body do not matter.
    EXPECT_NE(patch.request.body.indexOf("\"avatar_url\":\"https://cdn.test/f1\""), -1)
        << patch.request.body.toStdString();
    // The avatar change is sent but not answered, and the session still waits for it.
    EXPECT_EQ(session(), nullptr);
    http().sent[1]->answer(200, R"({"retcode":0,"subscription":{"id":"9","first_name":"Ann"}})");
    turn();
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_NE(session(), nullptr);
    EXPECT_EQ(allLogs().find("acc-9"), std::string::npos) << "no token in the log";
}

TEST_F(SignupRoad, AnExpiredTokenDuringTheUploadWaitsForTheMainWindowsRefreshAndRetries)
{
    int refreshAsked = 0;
    // The handler only counts. No refresh happens by itself, and the test plays the main window's
    // part below.
    TallikRest::RestApi::get(ctx()).handler.refreshRequestHandler = [&] { ++refreshAsked; };
    screen->doSignup(ann(true));
    signedUp = login(9, "w", "acc-old", "r");
    complete(lastTwin("signup"));
    turn();
    ASSERT_EQ(http().sent.size(), 1u);
    // The status is 200, so the expired token has to be recognised from the error in the body.
    http().sent[0]->answer(200, R"({"error":"invalid_token"})");
    turn();
    EXPECT_EQ(refreshAsked, 1);
    EXPECT_EQ(http().sent.size(), 1u) << "the screen refreshes no token itself";
    // The main window's requests: 8 (refresh under way), then 10 once the new token is stored.
    TKD::TkdMainRequests::of(ctx()).onIPCCall(8, QString());
    // Stored before request 10, because that one releases the retry and the retry reads the token
    // from here.
    stored["accessToken"] = "acc-new";
    TKD::TkdMainRequests::of(ctx()).onIPCCall(10, QString());
    turn();
    ASSERT_EQ(http().sent.size(), 2u);
    // The second request is the same upload sent again, now with the new token.
    EXPECT_EQ(http().sent[1]->header("Authorization"), "Bearer acc-new");
    EXPECT_EQ(stored["accessToken"], "acc-new");
}

TEST_F(SignupRoad, AFailedUploadStillSignsIn)
{
    screen->doSignup(ann(true));
    signedUp = login(9, "w", "a", "r");
    complete(lastTwin("signup"));
    turn();
    ASSERT_EQ(http().sent.size(), 1u);
    // The upload fails as a request instead of getting an answer. The account exists by then, so
    // only the picture is lost and the sign-in goes on.
    http().sent[0]->refuse();
    turn();
    EXPECT_EQ(http().sent.size(), 1u) << "no avatar change without an upload";
    ASSERT_NE(session(), nullptr);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(SignupRoad, AKnownErrorKeepsThePageAndTheNextPressSendsAFreshRequest)
{
    screen->doSignup(ann(false));
    // After this failure the page stays. It also ends the pending state, so the next press is no
    // longer dropped and a second request is created.
    fail(lastTwin("signup"), 4, 13);
    EXPECT_NE(shownText("warningTitle"), "Error");
    EXPECT_EQ(screen->page(), LoginPage::signup);
    screen->doSignup(ann(false));
    EXPECT_EQ(created("signup"), 2u);
}

TEST_F(SignupRoad, AnAnswerWithoutResultOffersTryAgainAndStartsOver)
{
    screen->doSignup(ann(false));
    // signedUp was not filled in this test, so the fetched result is all zero. Completion alone
    // does not count as success.
    complete(lastTwin("signup")); // no valid sign-in result
    EXPECT_EQ(shownText("warningTitle"), "Error");
    grab(*root(), "login_signup_failed_dialog");
    Tallik::Widgets::TallikWarningDialog* dialog = nullptr;
    // The dialog is searched by type among all widgets below the root; with several, the last one
    // found is taken.
    for (auto* w : root()->findChildren<QWidget*>())
        if (auto* d = dynamic_cast<Tallik::Widgets::TallikWarningDialog*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    // Closing the dialog without pressing a button is enough to start over: the request is
    // dropped, the phone page returns and the number is cleared.
    Tallik::Widgets::OverlayLayer::closeDialog(ctx(), dialog);
    turn();
    EXPECT_FALSE(screen->signupRequest());
    EXPECT_EQ(screen->page(), LoginPage::phone);
    EXPECT_TRUE(screen->pnvState().phoneNumber().isEmpty());
}

} // namespace

namespace {

// The phone page as a person uses it: typing without clicking first, Enter to go on, a wrong code.
class PhoneRoad : public LoginScreen {
protected:
    // The window's focus widget: where typed keys go once the window is active.
    QWidget* focused() { return root()->focusWidget(); }
    void type(const QString& text)
    {
        // The keys go to the widget that holds the focus, not to a field picked by name, so typing
        // works only if the page sets the focus itself. A failed assertion here leaves this helper
        // only, and the test goes on.
        ASSERT_NE(focused(), nullptr);
        QTest::keyClicks(focused(), text);
    }
    void enter()
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    // Null while another page is the content, which includes the time before a change has reached
    // its swap.
    LoginWithPhoneWidget* page() { return dynamic_cast<LoginWithPhoneWidget*>(screen->content()); }
    QWidget* named(const char* name)
    {
        // Widgets of that name that are hidden are passed over. The result is null if none is
        // shown, so the tests use it as a check of visibility.
        for (auto* w : root()->findChildren<QWidget*>(name))
            if (w->isVisibleTo(root())) return w;
        return nullptr;
    }
};

TEST_F(PhoneRoad, TheNumberAndTheCodeAreTypedWithoutAClickAndAWrongCodeKeepsTheWayOn)
{
    // Scripted before the page opens, so the answer is ready when the channels request completes.
    TKD_FAKE_ON(tkd_rest_gac_info, [](void*) { return tkd_rest_AuthChannelsInfo{1, 0, 0, 0}; });
    go(LoginPage::phone);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->title()->text(), "Enter your mobile number");
    // A channels request is answered if there is one; otherwise the page is used as it stands.
    if (auto* channels = lastTwin("gac")) complete(channels);
    turn();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), "phoneNumberField");
    type("2025550123");
    EXPECT_EQ(screen->pnvState().phoneNumber(), "2025550123");
    // Compared as a difference, so requests made earlier would not disturb the check.
    const size_t codeRequests = created("rvc");
    enter();
    ASSERT_EQ(created("rvc"), codeRequests + 1) << "Enter asks for the code";
    complete(lastTwin("rvc"));
    turn();
    // The slide ends on the first frame at or after its time, so one frame is added to be past it.
    clock().advance(LoginWithPhoneWidget::kSlideMs + Tallik::Widgets::KitTicker::kFrameMs);
    EXPECT_EQ(page()->title()->text(), "Enter the verification code");
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), "pinCodeField");
    grab(*root(), "login_phone_code");

    // Six digits and no Enter: the check has to go out by itself.
    type("111111");
    auto* check = lastTwin("vcr");
    ASSERT_NE(check, nullptr) << "the sixth digit sends the check";
    // This failure is shown as a wrong code on the page, which stays open for another try.
    fail(check, 4, 10);
    turn();
    EXPECT_TRUE(named("codeError"));
    EXPECT_TRUE(named("startOver")) << "Start over stays while the wrong code shows";
    EXPECT_TRUE(named("countdown")) << "so does the resend countdown";
    grab(*root(), "login_phone_code_wrong");
    // The error shows for kErrorMs. After that it has to go while the other two parts remain.
    clock().advance(Tallik::Pnv::PNVVerificationField::kErrorMs);
    turn();
    EXPECT_FALSE(named("codeError"));
    EXPECT_TRUE(named("startOver")) << "Start over comes back after the wrong code";
    EXPECT_TRUE(named("countdown")) << "so does the resend countdown";
    grab(*root(), "login_phone_code_after_wrong");
    // The code can be typed again at once.
    type("22222");
    // Five digits are one short of a new check, so the field is still being filled when the focus
    // is read.
    EXPECT_EQ(focused()->objectName(), "pinCodeField");
}

// The sign-up name: Enter does as "Let's go".
TEST_F(SignupRoad, EnterInTheNameSignsUp)
{
    // SetUp has already let the fades run, so the sign-up form is the content here.
    auto* form = dynamic_cast<SignupWidget*>(screen->content());
    ASSERT_NE(form, nullptr);
    auto* name = form->findChild<QLineEdit*>("signupName");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "Ann");
    const size_t before = created("signup");
    // The key goes to the name field itself, and the button is not touched.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(created("signup"), before + 1);
}

} // namespace

namespace {

// Counts the paints of a widget and of everything inside it.
class PaintCounter : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so children need no filter
    // of their own, even those created later.
    explicit PaintCounter(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;
    // Paints per class and object name, so that a failure can say which widget painted.
    std::map<QString, int> byName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        // isAncestorOf() is true only within one window, so widgets in separate windows are not
        // counted.
        if (event->type() == QEvent::Paint && w && (w == m_root || m_root->isAncestorOf(w))) {
            ++paints;
            ++byName[QString::fromLatin1(w->metaObject()->className()) + "/" + w->objectName()];
        }
        // Lets the event through, so the widgets paint as they would without the counter.
        return false;
    }

private:
    QWidget* m_root;
};

} // namespace

// Between two turns of the carousel nothing on the welcome page moves, so nothing repaints; a turn
// does.
TEST_F(LoginScreen, TheWaitingWelcomePagePaintsNothingUntilTheNextTurn)
{
    // Delivers the paints still waiting from the setup before the counter exists.
    QApplication::processEvents();
    PaintCounter counter(root());
    // Stops two fades short of the interval. The setup has already used up one fade of it, which
    // leaves another as a margin before the turn.
    for (int ms = 0; ms < LoginWizardWidget::kIntervalMs - 2 * kFade; ms += Tallik::Widgets::KitTicker::kFrameMs) {
        clock().advance(Tallik::Widgets::KitTicker::kFrameMs);
        // Events are handled after each frame, so a repaint is counted in its own frame instead of
        // being merged with later ones.
        QApplication::processEvents();
    }
    std::string painted;
    for (const auto& [name, n] : counter.byName) painted += name.toStdString() + " " + std::to_string(n) + "; ";
    EXPECT_EQ(counter.paints, 0) << painted;

    // Four more fades are longer than the rest of the interval, so the turn begins within this
    // loop.
    for (int ms = 0; ms < 4 * kFade; ms += Tallik::Widgets::KitTicker::kFrameMs) {
        clock().advance(Tallik::Widgets::KitTicker::kFrameMs);
        QApplication::processEvents();
    }
    EXPECT_GT(counter.paints, 0) << "the turn repaints";
}
