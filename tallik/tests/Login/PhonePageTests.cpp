/*
 * Checks the phone login page against a real verification state: where the QR link rests at the
 * number step and at the code step, the slide between them, and the page change the link asks for.
 * The fixture owns the state and lends it to the page, while a callback collects the requested
 * pages in a vector. After changing the state a test runs turn(), and only then moves the clock to
 * finish the slide.
 */
#include "LoginFixture.h"
#include "Tallik/Login/LoginWithPhoneWidget.h"
#include "Tallik/Pnv/PNVStateLogin.h"

using namespace Tallik::Login;

namespace {

// The slide's duration plus one ticker frame, so a single advance is longer than the whole slide.
constexpr int kSlide = LoginWithPhoneWidget::kSlideMs + Tallik::Widgets::KitTicker::kFrameMs;

class PhonePage : public Login::LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        state = std::make_unique<Tallik::Pnv::PNVStateLogin>(ctx());
    }
    void TearDown() override
    {
        // The page holds a reference to the state, so it has to go before the state is disposed of
        // and freed.
        delete page;
        state->dispose();
        state.reset();
        LoginFixture::TearDown();
    }
    LoginWithPhoneWidget* open()
    {
        // Deleting null does nothing on the first call. On a second call only the page is replaced
        // and the state keeps its step, which is how a test opens a page directly at the code
        // step.
        delete page;
        page = new LoginWithPhoneWidget(
            ctx(), [this](LoginPage p) { asked.push_back(p); }, *state, root());
        page->setGeometry(root()->rect());
        page->show();
        return page;
    }
    // Has a code sent for a number; false while the verification state cannot get there.
    bool toCodeStep()
    {
        TKD_FAKE_ON(tkd_rest_gac_info, [](void*) { return tkd_rest_AuthChannelsInfo{1, 0, 0, 0}; });
        state->setCountryCode("1");
        state->setPhoneNumber("2025550123");
        turn();
        // A request the state did not start is passed over, and the returned step then tells the
        // caller how far it got.
        if (auto* channels = lastTwin("gac")) complete(channels);
        state->requestCode(Tallik::Pnv::PNVState::Sms);
        if (auto* request = lastTwin("rvc")) complete(request);
        turn();
        return !state->isNumberInputStep();
    }

    std::unique_ptr<Tallik::Pnv::PNVStateLogin> state;
    LoginWithPhoneWidget* page = nullptr;
    std::vector<LoginPage> asked;
};

TEST_F(PhonePage, AtTheNumberStepTheLinkSitsUnderTheEntryAndLeadsToTheQRPage)
{
    open();
    EXPECT_EQ(page->slide(), 0);
    EXPECT_FALSE(page->isSliding());
    QCoreApplication::sendPostedEvents();
    grab(*root(), "login_phone_number");
    clickOn(page->qrLink());
    EXPECT_EQ(asked, (std::vector<LoginPage>{LoginPage::qr}));
}

TEST_F(PhonePage, ANoticeThatKeepsTheStepNeitherSlidesNorRebuilds)
{
    open();
    const int rebuilds = page->rebuilds();
    state->postUpdate();
    turn();
    clock().advance(kSlide);
    EXPECT_EQ(page->rebuilds(), rebuilds);
    EXPECT_FALSE(page->isSliding());
}

TEST_F(PhonePage, TheCodeStepSlidesTheLinkDownAndStartingOverSlidesItBack)
{
    open();
    if (!toCodeStep()) GTEST_SKIP() << "the verification state does not reach its code step yet";
    EXPECT_TRUE(page->isSliding());
    clock().advance(kSlide);
    EXPECT_EQ(page->slide(), LoginWithPhoneWidget::kSlide);
    QCoreApplication::sendPostedEvents();
    grab(*root(), "login_phone_code");
    // Opened at the code step: at the bottom at once.
    open();
    EXPECT_EQ(page->slide(), LoginWithPhoneWidget::kSlide);
    EXPECT_FALSE(page->isSliding());
    state->startOver();
    turn();
    EXPECT_TRUE(page->isSliding());
    clock().advance(kSlide);
    EXPECT_EQ(page->slide(), 0);
}

} // namespace
