// The code step: the sixth digit checks, pastes, the countdown against the clock, a failed check
// for 2 seconds, the resend buttons and "Report a problem"; the phone challenge.
#include "PnvFixture.h"
#include "PnvViews.h"
#include "Tallik/Pnv/PNVChallengeWidget.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Pnv/PNVVerificationField.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "Tallik/Pnv/PinCodeField.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <gtest/gtest.h>

using namespace PnvSupport;
using Tallik::Pnv::PinCodeField;
using Tallik::Pnv::PNVChallengeWidget;
using Tallik::Pnv::PNVStateLogin;
using Tallik::Pnv::PNVVerificationField;
using Tallik::Pnv::PNVWidget;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// In this file these names serve count() as well as last(), so count(kRvc) gives the code requests
// created so far, the one made by start() included.
constexpr const char* kRvc = "tkd_rest_rvc_create";
constexpr const char* kVcr = "tkd_rest_vcr_create";

// Brings a state to the point where the code was requested and answered, then shows the real
// widget on it. Tests type, paste or press in the widget, answer the state's queries with
// complete() and fail(), and call redraw() so that the view catches up with state and clock before
// they look at it.
class CodeStepTest : public PnvFixture {
protected:
    void SetUp() override { PnvFixture::SetUp(); }
    void TearDown() override
    {
        // The widget holds a reference to the state, so it goes first. Deleting it also takes it
        // out of its parent, and a null pointer is harmless here.
        delete widget;
        if (state) state->dispose();
        state.reset();
        PnvFixture::TearDown();
    }
    // A completed code request over channel (offered: channels), the view on show.
    void start(int32_t channel, std::vector<int32_t> offered = {1, 2})
    {
        // When a test calls start() again, it has to delete the old widget beforehand, because
        // this assignment destroys the state that widget refers to.
        state = std::make_unique<PNVStateLogin>(ctx());
        // offered needs at least one channel, since at(0) throws on an empty list; a missing
        // second one is passed as 0.
        answerChannels("US", offered.at(0), offered.size() > 1 ? offered[1] : 0);
        state->setPhoneNumber("2025550123");
        state->requestCode(channel);
        // Answered before the widget exists, so the view opens on the code step. Over channel 3
        // this also sends the check.
        complete(last(kRvc));
        widget = new PNVWidget(ctx(), *state, root());
        onWhite(*widget);
        widget->setGeometry(0, 0, 400, 560);
        widget->show();
        redraw();
    }
    // The state's news, then a drawing now (as the view's own timer does every 900 ms).
    void redraw()
    {
        turn();
        // field() is null on the number step and during a phone challenge; those views then change
        // through the state's notice alone.
        if (field()) field()->refresh();
        settle();
    }
    // Gives null when other content is on show. pin() does not test for that, so it may be used on
    // the code step only.
    PNVVerificationField* field() { return dynamic_cast<PNVVerificationField*>(widget->content()); }
    PinCodeField* pin() { return field()->codeField(); }
    void typeDigits(const QString& digits)
    {
        pin()->setFocus();
        QTest::keyClicks(pin(), digits);
        redraw();
    }
    std::vector<std::string> resendTexts()
    {
        // Stays empty when the button row is absent, so an empty result means that no resend is
        // offered.
        std::vector<std::string> out;
        if (QWidget* buttons = named(widget, "resendButtons"))
            for (const auto& t : texts(buttons)) out.push_back(t);
        return out;
    }

    std::unique_ptr<PNVStateLogin> state;
    PNVWidget* widget = nullptr;
};

TEST_F(CodeStepTest, TheSixthDigitSendsTheCheck)
{
    start(1);
    ASSERT_TRUE(field());
    EXPECT_TRUE(shows(widget, "We have sent an SMS with your code to: +12025550123.\n Wrong number?"));
    grab(*widget, "pnv_code_timer");
    grab2x(*widget, "pnv_code_timer", Qt::white);
    // Five digits send nothing; the sixth one below starts the check without any button.
    typeDigits("12345");
    EXPECT_EQ(count("tkd_rest_vcr_start"), 0u);
    typeDigits("6");
    ASSERT_EQ(count("tkd_rest_vcr_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_vcr_start").at(3), quoted("123456"));
    EXPECT_TRUE(widget->isBusy()) << "the veil while the check runs";
    // While the check runs, a seventh digit is not taken, so the field keeps showing the code that
    // was sent.
    typeDigits("7");
    EXPECT_EQ(pin()->text(), "123456");
}

TEST_F(CodeStepTest, OnlyAWholeNumberCanBePasted)
{
    start(2);
    EXPECT_TRUE(shows(widget, "We have placed a call with your code to: +12025550123.\n Wrong number?"));
    // One letter refuses the whole text: the digits are not picked out of it and no question is
    // asked.
    EXPECT_FALSE(pin()->paste("12a456"));
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
    // True means that the question is on show; the digits enter the field with the answer "Paste",
    // and a full code is then checked just like a typed one.
    ASSERT_TRUE(pin()->paste("654321"));
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Paste Code");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->noButton, "Cancel");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->yesButton, "Paste");
    TallikConfirmDialog::answer(ctx(), true);
    redraw();
    EXPECT_EQ(pin()->text(), "654321");
    EXPECT_TRUE(pin()->isPasted());
    ASSERT_EQ(count("tkd_rest_vcr_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_vcr_start").at(3), quoted("654321"));
}

TEST_F(CodeStepTest, TheCountdownGivesWayToTheResendButtonsAtSixtySeconds)
{
    start(1);
    // 100 ms are left, and the display rounds down to 00:00. The buttons wait for the full 60,000
    // ms, reached with the next 100.
    clock().advance(59900);
    redraw();
    auto* countdown = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "countdown"));
    ASSERT_TRUE(countdown);
    EXPECT_EQ(countdown->text(), "Get the code again in\n00:00");
    EXPECT_FALSE(shows(widget, "Having difficulties?"));
    EXPECT_TRUE(resendTexts().empty());
    clock().advance(100);
    redraw();
    EXPECT_FALSE(named(widget, "countdown"));
    EXPECT_TRUE(shows(widget, "Having difficulties?"));
    EXPECT_EQ(resendTexts(), (std::vector<std::string>{"Call me instead", "Send the code again"}));
    grab(*widget, "pnv_code_retry");
    grab2x(*widget, "pnv_code_retry", Qt::white);
}

TEST_F(CodeStepTest, TheViewRedrawsItselfWithinNineHundredMilliseconds)
{
    start(1);
    clock().advance(30000);
    // No state change: only the view's own timer moves the countdown.
    auto* countdown = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "countdown"));
    ASSERT_TRUE(countdown);
    settle();
    // Looked up again, in case the redraw has put another object in its place.
    countdown = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "countdown"));
    ASSERT_TRUE(countdown);
    // The last tick within 30,000 ms is the 33rd, 33 * 900 = 29,700, which leaves 30,300 ms and
    // shows as 00:30.
    EXPECT_EQ(countdown->text(), "Get the code again in\n00:30");
    EXPECT_EQ(field()->codeAge(), 29700) << "the last redraw, on the 900 ms grid";
}

// The view's own ticks (every 900 ms) move the countdown and leave the links and buttons as they
// are: a press on "Start over" or on a resend button across a tick still acts.
TEST_F(CodeStepTest, APressAcrossTheViewsTicksStillActs)
{
    start(1);
    // A QPointer turns null when its widget is destroyed, so the checks below prove that the very
    // same objects survive, not that equal ones were built.
    QPointer<QWidget> startOver = named(widget, "startOver");
    QPointer<QWidget> info = named(widget, "codeInfo");
    ASSERT_TRUE(startOver && info);
    // Two ticks of 900 ms. 58,200 ms remain, shown as 00:58.
    clock().advance(1800);
    settle();
    EXPECT_TRUE(startOver && info) << "the ticks keep the button and the link";
    EXPECT_EQ(dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "countdown"))->text(), "Get the code again in\n00:58");

    clock().advance(60000);
    redraw();
    QPointer<QWidget> resend = named(widget, "resend1");
    ASSERT_TRUE(resend);
    const size_t before = count(kRvc);
    // Press and release are sent apart so that a tick can fall between them; a button rebuilt at
    // that moment would lose the click.
    QTest::mousePress(resend, Qt::LeftButton, {}, resend->rect().center());
    clock().advance(900); // a tick while the button is held
    settle();
    ASSERT_TRUE(resend) << "the held button stays";
    QTest::mouseRelease(resend, Qt::LeftButton, {}, resend->rect().center());
    turn();
    EXPECT_EQ(count(kRvc), before + 1) << "the press asked for the code again";
}

TEST_F(CodeStepTest, ResendButtonsFollowTheOfferedChannels)
{
    struct Case {
        int32_t channel;
        std::vector<int32_t> offered;
        std::vector<std::string> buttons;
    };
    // The channel not used so far comes first with "instead", the one just used last with "again".
    // The last two cases differ only in the order of the offer and give the same buttons. With a
    // single channel, "again" is all there is.
    for (const Case& c :
         {Case{1, {1}, {"Send the code again"}}, Case{1, {1, 2}, {"Call me instead", "Send the code again"}},
          Case{2, {1, 2}, {"Send the code instead", "Call me again"}},
          Case{2, {2, 1}, {"Send the code instead", "Call me again"}}}) {
        // Each case needs its own state and view. The widget is deleted before its state and the
        // pointer cleared, so that nothing can delete it twice.
        delete widget;
        widget = nullptr;
        if (state) state->dispose();
        start(c.channel, c.offered);
        clock().advance(60000);
        redraw();
        EXPECT_EQ(resendTexts(), c.buttons) << c.channel;
    }
}

TEST_F(CodeStepTest, AWrongCodeShowsForTwoSecondsThenTheFieldIsEmptyAgain)
{
    struct Case {
        int type;
        int code;
        std::string text;
    };
    // Only type 4 with code 10 says that the code was wrong. Another code of the same type and a
    // failure of type 1 share the general text.
    for (const Case& c :
         {Case{4, 10, "Invalid code"}, Case{4, 3, "Failed to verify the phone number. Please try again later."},
          Case{1, 0, "Failed to verify the phone number. Please try again later."}}) {
        SCOPED_TRACE(c.text);
        delete widget;
        widget = nullptr;
        if (state) state->dispose();
        start(1);
        // Past the 60 seconds, so the resend buttons are on show and must outlast the error.
        clock().advance(61000);
        typeDigits("111111");
        fail(last(kVcr), c.type, c.code);
        redraw();
        EXPECT_TRUE(field()->isShowingError());
        EXPECT_TRUE(shows(widget, c.text));
        EXPECT_TRUE(pin()->isError());
        EXPECT_FALSE(resendTexts().empty()) << "the way on stays";
        EXPECT_TRUE(named(widget, "startOver"));
        // The view takes the failed check off the state as it shows it, so a later redraw cannot
        // show the same failure again.
        EXPECT_FALSE(state->checkRequest()) << "shown once, then dropped";
        if (c.code == 10) grab(*widget, "pnv_code_error");
        // The two seconds count from the redraw that first showed the error: at 1999 ms it still
        // stands, at 2000 it is gone.
        clock().advance(1999);
        redraw();
        EXPECT_TRUE(field()->isShowingError());
        clock().advance(1);
        redraw();
        EXPECT_FALSE(field()->isShowingError());
        // The field is emptied with the error, ready for six new digits.
        EXPECT_TRUE(pin()->text().isEmpty());
        EXPECT_FALSE(pin()->isError());
        // A failed check counts as a retry, just as a resend does.
        EXPECT_EQ(field()->retryCount(), 1);
        EXPECT_TRUE(named(widget, "startOver"));
    }
}

TEST_F(CodeStepTest, ThreeRetriesBringReportAProblem)
{
    start(1);
    clock().advance(60000);
    redraw();
    // Two resends make two retries, one short of the three that bring the link. The wrong code
    // after the loop is the third.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(named(widget, "reportProblem"));
        click(named(widget, "resend1"));
        // start() made the first request, so the counts here are 2 and then 3.
        ASSERT_EQ(count("tkd_rest_rvc_start"), size_t(2 + i));
        complete(last(kRvc));
        // Each answered resend begins a new countdown, and the button comes back when that has run
        // out.
        clock().advance(60000);
        redraw();
    }
    EXPECT_EQ(field()->retryCount(), 2);
    EXPECT_FALSE(named(widget, "reportProblem"));
    typeDigits("000000");
    fail(last(kVcr), 4, 10);
    redraw();
    // Lets the two seconds of the error pass before the link is looked for.
    clock().advance(2000);
    redraw();
    ASSERT_TRUE(named(widget, "reportProblem"));
    click(named(widget, "reportProblem"));
    EXPECT_EQ(count("tkd_showReportProblem"), 1u);
    clock().advance(60000);
    redraw();
    EXPECT_TRUE(named(widget, "reportProblem")) << "it stays";
}

TEST_F(CodeStepTest, TheCodeOfATestBuildShowsOverTheView)
{
    // Set before start(), which builds the view and handles the answer that carries the code.
    TKD_FAKE_ON(tkd_isQaBuild, [] { return int32_t(1); });
    m_qaCode = "583920";
    start(1);
    QWidget* qa = named(widget, "qaCode");
    ASSERT_TRUE(qa);
    // The label's position is mapped into the field first, so the check holds whatever its direct
    // parent is.
    EXPECT_EQ(qa->mapTo(field(), QPoint(0, 0)).y(), PNVVerificationField::kQaCodeTop);
    EXPECT_EQ(qa->width(), field()->width());
    EXPECT_EQ(allLogs().find("583920"), std::string::npos);
}

TEST_F(CodeStepTest, WithoutATestBuildNoCodeShows)
{
    // The answer carries a code here too; what keeps it off the screen is the build flag alone.
    m_qaCode = "583920";
    start(1);
    EXPECT_FALSE(named(widget, "qaCode"));
}

TEST_F(CodeStepTest, WrongNumberStartsOver)
{
    start(1);
    auto* info = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "codeInfo"));
    // Run 2 of the text is the "Wrong number?" link. Tapping it sends the state back to the number
    // step, and the widget changes its content to match.
    tapRun(info, 2);
    redraw();
    EXPECT_TRUE(state->isNumberInputStep());
    EXPECT_TRUE(widget->editField());
}

TEST_F(CodeStepTest, APhoneChallengeShowsItsDigitsUntilTheCheckFails)
{
    // Set before start(), because completing the code request there already reads them and sends
    // the check.
    m_challengeCode = "42";
    m_challengeSession = "cs-1";
    start(3, {3, 1});
    auto* challenge = dynamic_cast<PNVChallengeWidget*>(widget->content());
    ASSERT_TRUE(challenge);
    EXPECT_FALSE(widget->isBusy()) << "the long wait of a challenge shows no veil";
    EXPECT_EQ(challenge->shownCode(), "42");
    EXPECT_TRUE(shows(widget, "We are calling you to: +12025550123."));
    ASSERT_EQ(count("tkd_rest_vcr_start"), 1u);
    grab(*widget, "pnv_challenge");
    grab2x(*widget, "pnv_challenge", Qt::white);
    fail(last(kVcr), 4, 3);
    redraw();
    // Fetched anew, since the redraw may have changed the content.
    challenge = dynamic_cast<PNVChallengeWidget*>(widget->content());
    EXPECT_TRUE(challenge->shownCode().isEmpty());
    EXPECT_TRUE(shows(widget, "Having difficulties?"));
    // No time has passed on the clock: after a failed challenge the buttons come at once, without
    // the 60-second countdown of the code step.
    EXPECT_EQ(resendTexts(), (std::vector<std::string>{"Send the code instead", "Call me again"}));
    EXPECT_TRUE(named(widget, "startOver"));
}

TEST_F(CodeStepTest, AChallengeRedrawKeepsItsLinkAndButtonsUnderAPress)
{
    m_challengeCode = "42";
    start(3, {3, 1});
    auto* challenge = dynamic_cast<PNVChallengeWidget*>(widget->content());
    ASSERT_TRUE(challenge);
    QPointer<QWidget> wrong = named(widget, "wrongNumber");
    QPointer<QWidget> code = named(widget, "challengeCode");
    ASSERT_TRUE(wrong && code);
    challenge->refresh(); // the owner's redraw on a change of the state
    settle();
    EXPECT_TRUE(wrong && code) << "a redraw that shows the same keeps the link and the digits";
    EXPECT_EQ(challenge->shownCode(), "42");

    fail(last(kVcr), 4, 3);
    redraw();
    EXPECT_TRUE(wrong) << "the failed check keeps the link";
    // The digits must go, since they belong to a call that can no longer confirm the number.
    EXPECT_FALSE(code) << "the digits give way to the resend buttons";
    EXPECT_TRUE(challenge->shownCode().isEmpty());
    QPointer<QWidget> resend = named(widget, "resend1");
    QPointer<QWidget> startOver = named(widget, "startOver");
    ASSERT_TRUE(resend && startOver);
    grab(*widget, "pnv_challenge_failed");
    const size_t before = count(kRvc);
    QTest::mousePress(resend, Qt::LeftButton, {}, resend->rect().center());
    // A redraw while the button is held. If it rebuilt the row, the release below would reach no
    // pressed button and no request would follow.
    challenge->refresh();
    settle();
    ASSERT_TRUE(resend && startOver) << "the held button and Start over stay";
    QTest::mouseRelease(resend, Qt::LeftButton, {}, resend->rect().center());
    turn();
    EXPECT_EQ(count(kRvc), before + 1) << "the press asked for the code again";
}

TEST_F(CodeStepTest, AnsweringTheChallengeCallEndsTheCheckWithItsResult)
{
    m_challengeCode = "17";
    start(3, {3});
    int notices = 0;
    // Added after start(), whose redraw has delivered the earlier notices, so the single notice
    // counted below is that of the finished check.
    state->addListener([&] { ++notices; });
    complete(last(kVcr));
    redraw();
    ASSERT_TRUE(state->checkRequest());
    // A successful check stays on the state for the owner to read, whereas the view drops a failed
    // one.
    EXPECT_TRUE(state->checkRequest()->succeeded());
    EXPECT_EQ(notices, 1) << "the owner reads the result on the notice";
    EXPECT_FALSE(widget->isBusy());
}

} // namespace
