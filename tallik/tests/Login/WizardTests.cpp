/*
 * Drives the login wizard through simulated time and checks its automatic turns, clicks, dots,
 * scaling and the ways out to the phone page and the terms. A tick every kIntervalMs starts a turn
 * in the inner WizardWidget; position() then slides from one page index to the next, and the
 * current index and dot follow it. A tick only begins a turn, so tests advance by another kTurn
 * before they expect a settled page. The sums passed to clock().advance() therefore matter: they
 * place each check just before or just after a tick.
 */
#include "LoginFixture.h"
#include "Tallik/Login/LoginWizardWidget.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Login/WelcomePage.h"
#include "Tallik/Login/WizardDots.h"
#include "Tallik/Login/WizardWidget.h"

#include <stdexcept>

using namespace Tallik::Login;
using Tallik::Widgets::RunsText;

namespace {

// A turn ends on the first frame at or after its 250 ms.
constexpr int kTurn = WizardWidget::kTurnMs + Tallik::Widgets::KitTicker::kFrameMs;

class Wizard : public Login::LoginFixture {
protected:
    // The page becomes a child of root(), which owns it, so tests hold a plain pointer. Without a
    // toPage callback the page still works for tests that don't press the continue button.
    LoginWizardWidget* show(int w = 800, int h = 700, ToPage toPage = nullptr)
    {
        auto* page = new LoginWizardWidget(ctx(), std::move(toPage), root());
        page->setGeometry(0, 0, w, h);
        page->show();
        return page;
    }
    // Gives an empty string when nothing was opened, so a failed search prints a readable message
    // instead of dereferencing null.
    std::string openedUrl() const
    {
        const auto* open = TKDFake::Core::instance().last("tkd_openUrl");
        return open ? open->args.at(0) : std::string();
    }
};

TEST_F(Wizard, LeftAloneItShowsEachPageForFiveSecondsAndReturnsToTheFirst)
{
    WizardWidget* wizard = show()->wizard();
    const int expected[] = {1, 2, 3, 0, 1};
    // Stops 1 ms short of the first tick, so each pass below can see the wizard at rest and then,
    // 1 ms later, turning.
    clock().advance(LoginWizardWidget::kIntervalMs - 1);
    for (int page : expected) {
        EXPECT_FALSE(wizard->isTurning());
        clock().advance(1);
        EXPECT_TRUE(wizard->isTurning());
        clock().advance(kTurn);
        EXPECT_FALSE(wizard->isTurning());
        EXPECT_EQ(wizard->currentIndex(), page);
        EXPECT_DOUBLE_EQ(wizard->position(), page);
        // The shown page fills the view.
        EXPECT_EQ(wizard->page(page)->geometry(), wizard->pagesArea()->rect());
        // Each pass adds up to one whole interval: 1 + kTurn + (kIntervalMs - kTurn - 1). The next
        // pass thus starts 1 ms before its tick again.
        clock().advance(LoginWizardWidget::kIntervalMs - kTurn - 1);
    }
}

TEST_F(Wizard, FromTheLastPageItRunsBackAcrossThePagesBetween)
{
    WizardWidget* wizard = show()->wizard();
    // The third tick only starts the turn to page 3; the kTurn that follows completes it.
    for (int i = 0; i < 3; ++i) clock().advance(LoginWizardWidget::kIntervalMs);
    clock().advance(kTurn);
    ASSERT_EQ(wizard->currentIndex(), 3);
    // Moves exactly to the fourth tick, where the turn from page 3 to page 0 begins.
    clock().advance(LoginWizardWidget::kIntervalMs - kTurn);
    std::vector<int> dots;
    for (int ms = 0; ms < kTurn; ms += 16) {
        clock().advance(16);
        // Stores an index only when it changes, so a full run back reads 3, 2, 1, 0. The check
        // below asks for three entries, since a 16 ms step may jump over a page while the turn is
        // fastest.
        if (dots.empty() || dots.back() != wizard->currentIndex()) dots.push_back(wizard->currentIndex());
    }
    clock().advance(kTurn);
    EXPECT_EQ(wizard->currentIndex(), 0);
    EXPECT_EQ(dots.front(), 3);
    EXPECT_EQ(dots.back(), 0);
    EXPECT_GE(dots.size(), 3u) << "passes pages 2 and 1 on the way";
}

TEST_F(Wizard, AClickTurnsAtOnceAndTheTimerThenLetsTwoTicksPass)
{
    struct Case {
        const char* where;
    } cases[] = {{"page"}, {"dots"}};
    for (const Case& c : cases) {
        LoginWizardWidget* page = show();
        WizardWidget* wizard = page->wizard();
        // The timer starts with the page, so ticks are counted from here and not from the click
        // 1000 ms later.
        const uint64_t t0 = clock().now();
        clock().advance(1000);
        QWidget* target = std::string(c.where) == "page" ? wizard->pagesArea() : wizard->dotsRow();
        clickOn(target, std::string(c.where) == "page" ? QPoint(10, 10) : QPoint(2, 2));
        // The click's own turn doesn't use up a tick; the next two are passed over so that the
        // chosen page stays for a while.
        EXPECT_EQ(wizard->skipTicks(), 2) << c.where;
        clock().advance(kTurn);
        EXPECT_EQ(wizard->currentIndex(), 1) << c.where;
        // The ticks at 5 s and 10 s pass.
        clock().advance(t0 + 2 * LoginWizardWidget::kIntervalMs + 1 - clock().now());
        EXPECT_EQ(wizard->currentIndex(), 1) << c.where;
        EXPECT_FALSE(wizard->isTurning());
        clock().advance(LoginWizardWidget::kIntervalMs); // the third, at 15 s, turns
        EXPECT_TRUE(wizard->isTurning()) << c.where;
        clock().advance(kTurn);
        EXPECT_EQ(wizard->currentIndex(), 2) << c.where;
        // Both cases share one root and one clock, so the first page and its timer must go before
        // the second is built.
        delete page;
    }
}

TEST_F(Wizard, TheCurrentDotMovesWhenTheTurnPassesHalfWay)
{
    WizardWidget* wizard = show()->wizard();
    auto* dots = static_cast<WizardDots*>(wizard->dotsRow());
    wizard->turnThePage(false);
    double before = 0;
    while (wizard->isTurning()) {
        clock().advance(16);
        const double pos = wizard->position();
        // At exactly 0.5 the dot already belongs to the next page.
        EXPECT_EQ(dots->current(), pos < 0.5 ? 0 : 1) << pos;
        EXPECT_GE(pos, before) << "eases forward only";
        before = pos;
    }
    EXPECT_EQ(dots->current(), 1);
    const auto rects = dots->dotRects();
    ASSERT_EQ(rects.size(), 4u);
    // The current dot is stretched to kCurrentWidth, while a resting one is as wide as it is high.
    EXPECT_EQ(rects[1].width(), WizardDots::kCurrentWidth);
    EXPECT_EQ(rects[0].width(), WizardDots::kHeight);
}

TEST_F(Wizard, ATurnEasesInAndOutExponentially)
{
    WizardWidget* wizard = show()->wizard();
    wizard->turnThePage(false);
    clock().advance(48); // t = 0.192: an exponential ease has barely left
    // 48 of 250 ms is 0.192 of the time. A linear turn would stand at 0.192 and fail; the usual
    // exponential in-out curve gives about 0.007.
    EXPECT_LT(wizard->position(), 0.05);
    clock().advance(160); // t = 0.832: nearly there
    EXPECT_GT(wizard->position(), 0.95);
}

TEST_F(Wizard, ANarrowWindowScalesTheTitleAndTheConsentLineInsteadOfWrapping)
{
    // 180 px is too narrow for either text at full size, which forces a scale below 1.
    LoginWizardWidget* page = show(180, 700);
    auto* welcome = static_cast<WelcomePage*>(page->wizard()->page(0));
    auto* consent = static_cast<RunsText*>(page->consentLine());
    EXPECT_LT(welcome->title()->scale(), 1.0);
    EXPECT_LT(consent->scale(), 1.0);
    EXPECT_EQ(consent->height(), consent->sizeHint().height()) << "one line";
    // Resizing the same page must bring the scale back to 1, so it has to be worked out anew from
    // the current width and not only when the page is built.
    page->resize(800, 700);
    EXPECT_DOUBLE_EQ(welcome->title()->scale(), 1.0);
    EXPECT_DOUBLE_EQ(consent->scale(), 1.0);
}

TEST_F(Wizard, ContinueLeadsToThePhonePageAndTheWholeConsentLineOpensTheTerms)
{
    ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
        if (name == "TK_WEB_SITE_URL") return "https://site.test";
        return std::nullopt;
    });
    std::vector<LoginPage> asked;
    LoginWizardWidget* page = show(800, 700, [&](LoginPage p) { asked.push_back(p); });
    EXPECT_EQ(static_cast<RunsText*>(page->consentLine())->text(), "By continuing, you agree to the Terms of Service");
    clickOn(page->continueButton());
    EXPECT_EQ(asked, (std::vector<LoginPage>{LoginPage::phone}));
    // The click falls 60 px left of the middle, on words ahead of "Terms of Service". It must open
    // the page all the same, unlike in the sentence from CenteredTermOfService, which reacts only
    // on its link.
    clickOn(page->consentLine(), QPoint(page->consentLine()->width() / 2 - 60, page->consentLine()->height() / 2));
    EXPECT_NE(openedUrl().find("https://site.test/terms-of-service"), std::string::npos) << openedUrl();
}

TEST_F(Wizard, WelcomePagesCarryTheirTitlesAndAnyOtherIndexIsEmpty)
{
    const char* titles[] = {"Welcome to Tallik", "Free USA calling", "Conferencing", "Contact Center"};
    for (int i = 0; i < 4; ++i) {
        // Built without a parent, so the unique_ptr is the owner.
        std::unique_ptr<QWidget> w(LoginWizardWidget::buildPage(ctx(), i));
        auto* page = dynamic_cast<WelcomePage*>(w.get());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title()->text(), titles[i]);
    }
    // Index 4 is one past the last welcome page.
    std::unique_ptr<QWidget> other(LoginWizardWidget::buildPage(ctx(), 4));
    EXPECT_EQ(dynamic_cast<WelcomePage*>(other.get()), nullptr);
    EXPECT_THROW(WizardWidget(ctx(), 0, nullptr, 0, 0), std::invalid_argument);
}

TEST_F(Wizard, GalleryOfTheFourPages)
{
    LoginWizardWidget* page = show(800, 700);
    // Four turns lead back to page 0, so the half-way grab below shows the turn from the first
    // page to the second.
    for (int i = 0; i < 4; ++i) {
        grab(*root(), QString("login_wizard_page%1").arg(i));
        if (i == 0) grab2x(*root(), "login_wizard_page0", Qt::white);
        page->wizard()->turnThePage(false);
        clock().advance(kTurn);
    }
    // Half-way through a turn both pages show side by side.
    page->wizard()->turnThePage(false);
    clock().advance(WizardWidget::kTurnMs / 2);
    grab(*root(), "login_wizard_turning");
    // Ends the turn before the resize, so the narrow grab shows a page at rest.
    clock().advance(kTurn);
    page->resize(360, 640);
    grab(*page, "login_wizard_narrow");
}

} // namespace

namespace {

TEST_F(Wizard, EveryPictureShowsWholeInsideItsPage)
{
    // One size is low and wide, the other narrow and tall, so the picture is tried against a short
    // height as well as a short width.
    for (const QSize size : {QSize(800, 500), QSize(400, 600)}) {
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<QWidget> w(LoginWizardWidget::buildPage(ctx(), i));
            auto* page = dynamic_cast<WelcomePage*>(w.get());
            ASSERT_NE(page, nullptr);
            page->resize(size);
            const QRectF r = page->pictureRect();
            SCOPED_TRACE(std::to_string(i) + " at " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            EXPECT_FALSE(r.isEmpty());
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(r)) << "nothing cut off";
        }
    }
}

} // namespace
