// The number entry: the information line, the continue button's bounds, the veil over a code
// request, the country selector and the calling-code field in step, and "try again".
#include "PnvFixture.h"
#include "PnvViews.h"
#include "Tallik/Pnv/PNVCountriesScreen.h"
#include "Tallik/Pnv/PNVCountrySelector.h"
#include "Tallik/Pnv/PNVEditField.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "TallikUtils/CallingCodes.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace PnvSupport;
using Tallik::Pnv::PNVCountriesScreen;
using Tallik::Pnv::PNVStateLogin;
using Tallik::Pnv::PNVWidget;

namespace {

// These are create names because PnvFixture::last() finds a request by the call that made it. The
// tests pass the matching "_start" names to count() to learn how many requests actually went out.
constexpr const char* kGac = "tkd_rest_gac_create";
constexpr const char* kRvc = "tkd_rest_rvc_create";

// Each test gets one shown widget over a state of its own. The first channel query is already out
// and unanswered when the test body begins, so last(kGac) has a request to complete or fail, and a
// later "try again" brings the count of channel starts to 2.
class PNVWidgetTest : public PnvFixture {
protected:
    void SetUp() override
    {
        PnvFixture::SetUp();
        state = std::make_unique<PNVStateLogin>(ctx());
        widget = new PNVWidget(ctx(), *state, root());
        onWhite(*widget);
        widget->setGeometry(0, 0, 400, 620);
        widget->show();
    }
    void TearDown() override
    {
        // The widget was built on *state, so it goes before the state does. Deleting it also takes
        // it out of root()'s children, which keeps PnvFixture::TearDown from deleting it a second
        // time along with the root.
        delete widget;
        state->dispose();
        state.reset();
        PnvFixture::TearDown();
    }
    void redraw()
    {
        // The order matters: turn() runs the updates that are due, and settle() then frees the
        // widgets those updates took away, so that lookups and QPointers see the new tree.
        // adjustSize() may change the size, hence the return to the 400 by 620 of SetUp.
        turn();
        settle();
        widget->adjustSize();
        widget->resize(400, 620);
    }
    QLineEdit* number() { return widget->editField()->phoneNumberField(); }
    QLineEdit* code() { return widget->editField()->callingCodeField(); }
    // Keys go in at the cursor and replace a selection, nothing more: typing "20255" and later
    // "50123" leaves "2025550123". To start a field over, call selectAll() or clear() on it first.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
        redraw();
    }
    void pressContinue()
    {
        click(named(widget, "continueButton"));
        redraw();
    }

    std::unique_ptr<PNVStateLogin> state;
    PNVWidget* widget = nullptr;
};

TEST_F(PNVWidgetTest, WaitsForTheFirstChannelAnswerWithTheButtonDisabled)
{
    QWidget* wait = named(widget, "channelWait");
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->size(), QSize(40, 40));
    clock().advance(400); // the spinner's arc under way
    grab(*widget, "pnv_entry_empty");
    grab2x(*widget, "pnv_entry_empty", Qt::white);
    type(number(), "2025550123");
    EXPECT_FALSE(widget->isAbleStart());
    pressContinue();
    // The number is complete here, so it is the missing channel answer that holds the button back,
    // and the press must not start a code request.
    EXPECT_EQ(count("tkd_rest_rvc_start"), 0u);
}

TEST_F(PNVWidgetTest, ChangesThatLeaveTheInformationLineAsItIsKeepItsWidgets)
{
    // The wait indicator runs on while the number is typed.
    QPointer<QWidget> wait = named(widget, "channelWait");
    ASSERT_TRUE(wait);
    type(number(), "20255");
    EXPECT_TRUE(wait) << "the wait indicator was made anew";
    EXPECT_EQ(named(widget, "channelWait"), wait.data());
    // So does a "try again" link under a press: its tap still comes.
    fail(last(kGac), 1, 0);
    redraw();
    QPointer<Tallik::Pnv::SpanText> line = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "channelError"));
    ASSERT_TRUE(line);
    // Press and release are sent apart so that typing and its redraw fall between them. Had the
    // line been replaced meanwhile, the release would have no widget to land on and the tap on run
    // 1, the link, would be lost.
    QTest::mousePress(line, Qt::LeftButton, {}, line->runCenter(1));
    type(number(), "50123");
    ASSERT_TRUE(line) << "the error line was made anew";
    grab(*widget, "pnv_entry_error_typed");
    QTest::mouseRelease(line, Qt::LeftButton, {}, line->runCenter(1));
    redraw();
    // One start comes from showing the widget and one from the tap.
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u);
    // A change of rule replaces it.
    EXPECT_FALSE(line);
    EXPECT_TRUE(named(widget, "channelWait"));
    answerChannels("US", 1);
    redraw();
    EXPECT_TRUE(shows(widget, "We will send a text message to verify your number (carrier charges may apply)"));
}

TEST_F(PNVWidgetTest, TheCountrySelectorFollowsTheCallingCodeInPlace)
{
    answerChannels("US", 1);
    QPointer<Tallik::Pnv::PNVCountrySelector> selector = widget->editField()->countrySelector();
    code()->selectAll();
    type(code(), "44");
    // The QPointer turns null if the selector is deleted, so equality with the current one proves
    // that the same widget took the new text.
    ASSERT_EQ(widget->editField()->countrySelector(), selector.data());
    EXPECT_EQ(selector->shownText(), "United Kingdom");
    code()->selectAll();
    type(code(), "999");
    ASSERT_EQ(widget->editField()->countrySelector(), selector.data());
    EXPECT_EQ(selector->shownText(), "Invalid country code");
    code()->clear();
    // clear() does not go through type(), so the update has to be run by hand before the selector
    // is read.
    redraw();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->shownText(), "Select your country");
    grab(*widget, "pnv_entry_no_country");
}

TEST_F(PNVWidgetTest, TheChannelLineTellsHowTheCodeComes)
{
    struct Case {
        int32_t channel;
        std::string text;
    };
    for (const Case& c : {Case{1, "We will send a text message to verify your number (carrier charges may apply)"},
                          Case{2, "We will call your number to verify your number (carrier charges may apply)"},
                          Case{0, "We are sorry we are not able to verify number in this country yet"}}) {
        // The channels are asked for again in each round, so one widget passes through all three
        // answers instead of being built anew for each.
        state->refreshChannelsInfo();
        answerChannels("US", c.channel);
        type(number(), "2025550123");
        EXPECT_TRUE(shows(widget, c.text)) << c.channel;
        EXPECT_EQ(widget->isAbleStart(), c.channel != 0);
        // Without this the next round would append to the number and type twenty digits instead of
        // ten.
        number()->clear();
    }
}

TEST_F(PNVWidgetTest, TheButtonFollowsTheNumberLengthBounds)
{
    answerChannels("US", 1);
    const auto rule = *state->nationalNumberEntry();
    struct Case {
        int64_t length;
        bool able;
    };
    // Both bounds are inclusive, so the cases sit on either side of each. With bounds of 9 and 11,
    // for example, the lengths tried would be 8, 9, 11 and 12, and the button would be able for 9
    // and 11.
    for (const Case& c : {Case{rule.minLength - 1, false}, Case{rule.minLength, true}, Case{rule.maxLength, true},
                          Case{rule.maxLength + 1, false}}) {
        number()->clear();
        type(number(), QString(int(c.length), '5'));
        EXPECT_EQ(widget->isAbleStart(), c.able) << c.length;
    }
}

TEST_F(PNVWidgetTest, ContinueVeilsTheEntryUntilTheAnswerAndARejectedNumberStays)
{
    answerChannels("US", 1);
    type(number(), "2025550123");
    ASSERT_TRUE(widget->isAbleStart());
    grab(*widget, "pnv_entry_typed");
    grab2x(*widget, "pnv_entry_typed", Qt::white);
    pressContinue();
    ASSERT_EQ(count("tkd_rest_rvc_start"), 1u);
    EXPECT_TRUE(widget->isBusy());
    ASSERT_TRUE(widget->veil());
    EXPECT_EQ(widget->veil()->geometry(), widget->rect());
    // The fake's getter reads this member when it is called, not when the failure is fired, so it
    // has to be set before fail().
    m_phoneNumberError = 3;
    fail(last(kRvc), 4, 3);
    redraw();
    EXPECT_FALSE(widget->veil());
    EXPECT_EQ(warnings().size(), 1u);
    ASSERT_TRUE(widget->editField());
    EXPECT_EQ(number()->text(), "2025550123") << "the field keeps what was typed";
    // The same ten digits enabled the button before the request. Length alone is therefore not
    // enough: a rejected number stays refused while its text is unchanged.
    EXPECT_FALSE(widget->isAbleStart()) << "until the field is edited";
    type(number(), "4");
    type(number(), "\b");
}

TEST_F(PNVWidgetTest, TheSelectorAndTheCallingCodeFollowEachOther)
{
    answerChannels("US", 1);
    auto* selector = widget->editField()->countrySelector();
    EXPECT_EQ(selector->shownText(), "United States");
    code()->selectAll();
    type(code(), "44");
    EXPECT_EQ(widget->editField()->countrySelector()->shownText(), "United Kingdom");
    code()->selectAll();
    type(code(), "999");
    EXPECT_EQ(widget->editField()->countrySelector()->shownText(), "Invalid country code");
    code()->clear();
    redraw();
    EXPECT_EQ(widget->editField()->countrySelector()->shownText(), "Select your country");
    // A country picked on the countries screen rewrites the field.
    widget->editField()->countrySelector()->_onTap();
    PNVCountriesScreen* screen = PNVCountriesScreen::current(ctx());
    ASSERT_TRUE(screen);
    const auto de = TallikUtils::CallingCodes::instance().findEntriesByCountryIsoCode("DE").front();
    // Finishing the screen with an entry's id stands for a tap on that country, so the test needs
    // no list row to click.
    screen->finish(de.id());
    redraw();
    EXPECT_EQ(code()->text(), "49");
    EXPECT_EQ(widget->editField()->countrySelector()->shownText(), "Germany");
}

TEST_F(PNVWidgetTest, ALongCallingCodeFromTheSelectorShowsSmaller)
{
    const auto cc = TallikUtils::CallingCodes::instance().findEntriesByCountryIsoCode("CC").front();
    // The test needs a code of at least seven digits, longer than the four that typing allows. The
    // check stops it early if the table's first entry for "CC" is a short one.
    ASSERT_GT(cc.callingCode(), 999999);
    state->setCallingCode(cc);
    redraw();
    EXPECT_EQ(code()->text(), QString::number(cc.callingCode()));
    EXPECT_TRUE(widget->editField()->isLongCallingCode());
    EXPECT_EQ(code()->font().pixelSize(), 18);
    EXPECT_EQ(code()->font().weight(), QFont::DemiBold);
    // Typing cannot make it longer, deleting can shorten it.
    code()->setFocus();
    // The cursor goes to the end with nothing selected, so the "5" could only lengthen the text,
    // and it has to be refused.
    code()->end(false);
    QTest::keyClicks(code(), "5");
    EXPECT_EQ(code()->text(), QString::number(cc.callingCode()));
    code()->selectAll();
    // Here the selection is replaced, so typing starts from nothing: "1234" is taken, the fifth
    // digit is refused, and the font returns from 18 to 28 pixels.
    QTest::keyClicks(code(), "12345");
    EXPECT_EQ(code()->text(), "1234");
    EXPECT_FALSE(widget->editField()->isLongCallingCode());
    EXPECT_EQ(code()->font().pixelSize(), 28);
}

TEST_F(PNVWidgetTest, TryAgainAfterAConnectionErrorQueriesTheChannelsAgain)
{
    fail(last(kGac), 1, 0);
    redraw();
    auto* line = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "channelError"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text().toStdString(),
              "It appears you are not connected to the Internet,\nplease check the conenction and try again");
    grab(*widget, "pnv_entry_error");
    grab2x(*widget, "pnv_entry_error", Qt::white);
    tapRun(line, 1);
    redraw();
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u);
    EXPECT_TRUE(named(widget, "channelWait"));
    // last() now gives the query that the tap started. Failing it with type 4 instead of 1 changes
    // the wording, and the line is looked up again below because the wait indicator stood in its
    // place meanwhile.
    fail(last(kGac), 4, 3);
    redraw();
    line = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "channelError"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text().toStdString(), "We are experiencing technical difficulties,\nplease try again later");
}

TEST_F(PNVWidgetTest, ACodeRequestThatFailedWithoutADialogShowsInTheLineAndTryAgainDropsIt)
{
    answerChannels("US", 1);
    type(number(), "2025550123");
    pressContinue();
    // The type is the same 4 as for the rejected number above, but the code differs and
    // m_phoneNumberError stays 0, so the error goes to the information line.
    fail(last(kRvc), 4, 424242);
    redraw();
    auto* line = dynamic_cast<Tallik::Pnv::SpanText*>(named(widget, "channelError"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(state->requestVerificationCode());
    tapRun(line, 1);
    // The tap does two things: it drops the failed code request from the state and asks for the
    // channels again, which makes the second start counted below.
    EXPECT_FALSE(state->requestVerificationCode());
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u);
}

TEST_F(PNVWidgetTest, ACompletedCodeRequestBringsTheCodeStepAndStartOverTheEmptyEntry)
{
    answerChannels("US", 1);
    type(number(), "2025550123");
    pressContinue();
    complete(last(kRvc));
    redraw();
    // editField() is null during the code step, so number() and code() must not be called until
    // startOver() has brought the entry back.
    EXPECT_FALSE(widget->editField());
    EXPECT_TRUE(named(widget, "pnvVerificationField"));
    state->startOver();
    redraw();
    ASSERT_TRUE(widget->editField());
    EXPECT_TRUE(number()->text().isEmpty());
}

} // namespace
