/*
 * Drives the QR login page through faked requests, from loading to a shown code, a failure text or
 * a new session. The fixture owns the polling state and lends it to the page, so requests outlive
 * a page that is closed. A test completes or fails the newest create request ("cqr") or pull
 * request ("pqr") and then runs a turn so that the page follows. The code counts as shown only
 * after its picture has also been painted, which paint() takes care of.
 */
#include "LoginFixture.h"
#include "Tallik/Login/LoginQRState.h"
#include "Tallik/Login/LoginWithQRWidget.h"
#include "Tallik/Login/QRCodeArea.h"
#include "Tallik/Login/QRImageView.h"
#include "Tallik/Widgets/Text/RunsText.h"

#include <algorithm>
#include <QLabel>

using namespace Tallik::Login;
using Tallik::Widgets::RunsText;
using Shown = QRCodeArea::Shown;

namespace {

class QRPage : public Login::LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // Both fakes read session when they are called, so changing that one field changes what
        // later completions report, including that of a pull already under way.
        TKD_FAKE_ON(tkd_rest_cqr_info, [this](void*) { return tkd_rest_QRSession{view(session), view("client")}; });
        TKD_FAKE_ON(tkd_rest_pqr_sessionId, [this](void*) { return view(session); });
        state = std::make_unique<LoginQRState>(ctx());
    }
    void TearDown() override
    {
        // The page uses the state by reference and has to be gone before the state is freed.
        delete page;
        state.reset();
        LoginFixture::TearDown();
    }
    LoginWithQRWidget* open()
    {
        // Overwrites the pointer without deleting an earlier page, so a test that opens a second
        // page deletes the first one itself.
        page = new LoginWithQRWidget(
            ctx(), [this](LoginPage p) { asked.push_back(p); }, *state, root());
        page->setGeometry(root()->rect());
        page->show();
        turn();
        return page;
    }
    // Follows the current value of session. Once a test sets "qr-2", this names the new picture
    // and no longer the one on screen.
    QString imageUrl() const { return QString(Login::kApi) + "tallik/qr_auth_sessions/" + session.c_str() + "/image"; }
    // Paints the page (the picture tells it arrived when it draws) and runs the next turn.
    void paint()
    {
        page->grab();
        turn();
    }

    std::unique_ptr<LoginQRState> state;
    LoginWithQRWidget* page = nullptr;
    std::vector<LoginPage> asked;
    std::string session = "qr-1";
};

TEST_F(QRPage, LoadingUntilTheSessionAndItsPictureArriveThenTheCode)
{
    // Registered before the page opens, so the picture is there when the page asks for it.
    images[imageUrl().toStdString()] = png(180, 180);
    open();
    EXPECT_EQ(page->codeArea()->shown(), Shown::loading);
    grab(*page, "login_qr_loading");
    complete(lastTwin("cqr"));
    turn();
    ASSERT_NE(page->codeArea()->image(), nullptr);
    EXPECT_EQ(page->codeArea()->image()->url(), imageUrl());
    paint();
    paint();
    EXPECT_EQ(page->codeArea()->shown(), Shown::code);
    grab(*page, "login_qr_code");
    grab2x(*page, "login_qr_code", Qt::white);
}

TEST_F(QRPage, FailureTextsByErrorAndTheirWordsStartOver)
{
    struct Case {
        int type;
        int code;
        // Chooses the request that fails: the pull of a session that was created, or the creation
        // itself. The page tells an expired code from a lost connection and from a server error by
        // type and code.
        bool onPull;
        QString text;
        QString link;
        const char* grab;
    } cases[] = {
        {4, 1, true, "Are you still there?\nClick here to start over.", "here", "login_qr_expired"},
        {1, 0, false, "It appears you are not connected to the Internet,\nplease check the conenction and try again",
         "try again", "login_qr_offline"},
        {3, 500, false, "We are experiencing technical difficulties,\nplease try again later", "try again",
         "login_qr_failed"},
    };
    for (const Case& c : cases) {
        open();
        if (c.onPull) {
            complete(lastTwin("cqr"));
            fail(lastTwin("pqr"), c.type, c.code);
        } else {
            fail(lastTwin("cqr"), c.type, c.code);
        }
        turn();
        RunsText* failure = page->codeArea()->failure();
        ASSERT_NE(failure, nullptr) << c.grab;
        EXPECT_EQ(page->codeArea()->shown(), Shown::failed);
        EXPECT_EQ(failure->text(), c.text);
        grab(*page, c.grab);
        grab2x(*page, c.grab, Qt::white);
        // Counted just before the click, so that only the request started by the click is
        // measured.
        const size_t before = created("cqr");
        const auto rects = failure->clickableRects();
        ASSERT_EQ(rects.size(), 1u);
        clickOn(failure, rects[0].center().toPoint());
        EXPECT_EQ(created("cqr"), before + 1) << c.grab << ": a new session";
        turn();
        EXPECT_EQ(page->codeArea()->shown(), Shown::loading);
        delete page;
        // Cleared because TearDown deletes this pointer again after the last row.
        page = nullptr;
        // The old state keeps its requests, so the next row needs a new one for open() to ask for
        // a session again. The page that used the old state is deleted first.
        state = std::make_unique<LoginQRState>(ctx());
    }
}

TEST_F(QRPage, LeavingThePageAndComingBackKeepsTheSessionAndThePull)
{
    open();
    complete(lastTwin("cqr"));
    auto* pull = lastTwin("pqr");
    delete page;
    page = nullptr;
    // The pull belongs to the state and not to the page, so closing the page must not cancel it.
    // The second page then finds the same request still running.
    EXPECT_FALSE(destroyed(pull));
    open();
    EXPECT_EQ(created("cqr"), 1u);
    EXPECT_EQ(lastTwin("pqr"), pull);
    EXPECT_EQ(state->listenerCount(), 1u) << "the first page removed its listener";
}

TEST_F(QRPage, ANewSessionReplacesTheCode)
{
    images[imageUrl().toStdString()] = png(180, 180);
    open();
    complete(lastTwin("cqr"));
    turn();
    paint();
    // A pull that names the shown session: the next pull, the same picture.
    auto* shownImage = page->codeArea()->image();
    complete(lastTwin("pqr"));
    turn();
    EXPECT_EQ(page->codeArea()->image(), shownImage);
    EXPECT_EQ(page->codeArea()->shown(), Shown::code);
    session = "qr-2";
    complete(lastTwin("pqr")); // names qr-2, not the shown qr-1
    turn();
    EXPECT_EQ(page->codeArea()->shown(), Shown::loading);
    EXPECT_EQ(page->codeArea()->image(), nullptr);
    // The create fake also reads session, so the new session is qr-2 and imageUrl() below already
    // names it.
    complete(lastTwin("cqr"));
    turn();
    ASSERT_NE(page->codeArea()->image(), nullptr);
    EXPECT_EQ(page->codeArea()->image()->url(), imageUrl());
}

TEST_F(QRPage, APictureThatFailsToLoadShowsTheFailureTextUntilTheUserStartsOver)
{
    // No picture is registered for this address, so the page stays at loading until the test fails
    // the download itself.
    open();
    complete(lastTwin("cqr"));
    turn();
    ASSERT_NE(page->codeArea()->image(), nullptr);
    paint();
    EXPECT_EQ(page->codeArea()->shown(), Shown::loading);
    EXPECT_EQ(nic().fail(imageUrl().toStdString()), 1);
    turn();
    EXPECT_EQ(page->codeArea()->shown(), Shown::failed);
    EXPECT_EQ(page->codeArea()->image(), nullptr);
    RunsText* failure = page->codeArea()->failure();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text(), "We are experiencing technical difficulties,\nplease try again later");
    EXPECT_LT(failure->scale(), 1.0) << "the lines fit the code box";
    const auto errors = TKDFake::Core::instance().logTexts("error");
    // The search needs a log text that is equal as a whole, so it also requires the message to end
    // at the host, without the path that holds the session id.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Failed load QR code image: no picture from https://api.test"),
              errors.end());
    // Carries out pending deleteLater() calls, so that no widget waiting for its deletion is left
    // in the captures.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grab(*page, "login_qr_image_failed");
    grab2x(*page, "login_qr_image_failed", Qt::white);

    // The pull goes on for the same session: the failure text stays.
    complete(lastTwin("pqr"));
    turn();
    EXPECT_EQ(page->codeArea()->shown(), Shown::failed);
    // The pull above went on without starting a create request that this count would miss; only
    // the click may add one.
    const size_t before = created("cqr");
    const auto rects = page->codeArea()->failure()->clickableRects();
    ASSERT_EQ(rects.size(), 1u);
    clickOn(page->codeArea()->failure(), rects[0].center().toPoint());
    EXPECT_EQ(created("cqr"), before + 1) << "a new session";
    turn();
    EXPECT_EQ(page->codeArea()->shown(), Shown::loading);
}

TEST_F(QRPage, TheHintStandsTwentyFivePixelsUnderTheCodeAndAboveTheButton)
{
    open();
    auto* hint = page->findChild<QLabel*>("qrHint");
    ASSERT_NE(hint, nullptr);
    const QRect area = page->codeArea()->geometry();
    const QRect text = hint->geometry();
    const QRect button = page->phoneButton()->geometry();
    // The text takes the height of its lines; the free height goes to the page's two flexible spaces.
    EXPECT_EQ(text.height(), hint->heightForWidth(text.width()));
    // QRect::bottom() is the last row inside the rectangle, so one is added to reach the first row
    // below. An area from 0 with height 180 has its bottom at 179, and a text at 205 then stands
    // 25 px under it.
    EXPECT_EQ(text.top() - (area.bottom() + 1), 25);
    EXPECT_EQ(button.top() - (text.bottom() + 1), 25);
}

TEST_F(QRPage, ThePhoneButtonLeadsToThePhonePage)
{
    open();
    clickOn(page->phoneButton());
    EXPECT_EQ(asked, (std::vector<LoginPage>{LoginPage::phone}));
}

} // namespace
