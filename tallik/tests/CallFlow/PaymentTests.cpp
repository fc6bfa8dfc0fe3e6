// The payment option: the range rules of the "Charge amount" page, dollars and cents, and the
// option editor's payment path over the in-memory store.
#include "CallFlow/CallFlowFixture.h"
#include "TKL/Payment/PriceUtils.h"
#include "Tallik/CallFlow/FlowMenuChargeElement.h"
#include "Tallik/CallFlow/FlowMenuOption.h"
#include "Tallik/CallFlow/FlowMenuSetPayment.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QLabel>

#include <memory>

using namespace Tallik::CallFlow;
using TKL::Ivr::IvrExtension;
using TKL::Payment::PaymentData;

// Follows a payment from the page where it is edited, through the menu option that stores it, to
// the JSON that is sent, and back. FlowMenuSetPayment hands its result to a callback, while
// FlowMenuChargeElement::withPayment and paymentOf convert between that payment data and an
// IvrExtension. Amounts are whole cents in memory, but the fixed amount is written to JSON in
// dollars. Tests that show a page call settle() before they look at its state, because the widgets
// report to the page after it is shown.
class PaymentTests : public CallFlowSupport::CallFlowFixture {};

TEST_F(PaymentTests, RangesAreCheckedBeforeNext)
{
    // The amount is optional so that a payment with no figure entered can be told from one of 0
    // cents.
    auto fixed = [](std::optional<int64_t> a) {
        PaymentData d;
        d.type = PaymentData::kFixed;
        d.fixedAmount = a;
        return d;
    };
    // Arguments run minimum, recommended, maximum, the order in which valid figures must not
    // decrease.
    auto range = [](std::optional<int64_t> lo, std::optional<int64_t> rec, std::optional<int64_t> hi) {
        PaymentData d;
        d.type = PaymentData::kVariable;
        d.varMin = lo;
        d.varRec = rec;
        d.varMax = hi;
        return d;
    };
    // Limits are in cents and inclusive: 100 and 10000 pass, 99 and 10001 do not. A range may
    // collapse to one figure (500, 500, 500), but its minimum must be above zero, the recommended
    // figure must lie between the ends, and a missing recommended figure makes it invalid.
    const std::pair<PaymentData, bool> cases[] = {
        {fixed(99), false},
        {fixed(100), true},
        {fixed(10000), true},
        {fixed(10001), false},
        {fixed(std::nullopt), false},
        {range(500, 1000, 2000), true},
        {range(500, 500, 500), true},
        {range(0, 1000, 2000), false},
        {range(-5, 1000, 2000), false},
        {range(1500, 1000, 2000), false},
        {range(500, 2500, 2000), false},
        {range(500, 1000, 10001), false},
        {range(500, std::nullopt, 2000), false},
    };
    int i = 0;
    for (const auto& [data, valid] : cases) EXPECT_EQ(FlowMenuSetPayment::isValid(data), valid) << i++;

    // Unchanged data cannot be confirmed, however valid.
    auto page = std::make_shared<FlowMenuSetPayment>(ctx(), TKL::Ivr::IvrPaymentData{fixed(1999), "Fee"},
                                                     [](const TKL::Ivr::IvrPaymentData&) {});
    EXPECT_FALSE(page->canConfirm());
    // The amount is still 1999, so the new description alone counts as a change.
    page->setDescription("Consultation fee");
    EXPECT_TRUE(page->canConfirm());
    page->setDescription(QString(200, 'x'));
    auto longer = std::make_shared<FlowMenuSetPayment>(ctx(), TKL::Ivr::IvrPaymentData{fixed(1999), QString(200, 'x')},
                                                       [](const TKL::Ivr::IvrPaymentData&) {});
    // Stays empty unless confirm() runs the callback, so the assertion below also proves that the
    // page accepted the confirmation.
    std::optional<TKL::Ivr::IvrPaymentData> got;
    auto cut = std::make_shared<FlowMenuSetPayment>(ctx(), TKL::Ivr::IvrPaymentData{fixed(1999), ""},
                                                    [&](const TKL::Ivr::IvrPaymentData& d) { got = d; });
    // Text that is too long does not block confirming: of the 200 characters set here, the
    // callback receives the first kMaxDescription.
    cut->setDescription(QString(200, 'y'));
    cut->confirm();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->description.size(), FlowMenuSetPayment::kMaxDescription);
}

TEST_F(PaymentTests, DollarsAndCentsRoundTrip)
{
    // Amounts such as 19.99 have no exact binary form: 19.99 * 100 comes out just below 1999, so a
    // conversion that cut the fraction would read back 1998 and lose a cent.
    const int64_t amounts[] = {1999, 100, 10000, 1, 999, 2001};
    for (int64_t cents : amounts) {
        IvrExtension pay = FlowMenuUtils::charge(7);
        pay.chargeAmount = cents;
        const auto json = pay.toJson();
        EXPECT_EQ(IvrExtension::fromJson(json).chargeAmount, cents) << json.dump();
    }
    IvrExtension pay = FlowMenuUtils::charge(7);
    pay.chargeAmount = 1999;
    // Comparing the dumped text shows that the amount is a JSON number in dollars: a string would
    // carry quotes, and cents would read 1999.
    EXPECT_EQ(pay.toJson()["amount"].dump(), "19.99");
    EXPECT_NE(FlowMenuChargeElement::amountText(pay).indexOf("19.99"), -1);
    {
        // Only the lead is bold: the price follows in the regular weight.
        std::unique_ptr<QWidget> card(
            FlowMenuChargeElement::build(ctx(), pay, Tallik::CallFlow::FlowPanelNavigator{}, {}));
        auto* value = card->findChild<QLabel*>("flow.charge.amountText");
        ASSERT_TRUE(value);
        // formatPrice takes dollars, so the card has to convert the stored 1999 cents before it
        // formats them.
        EXPECT_EQ(value->text(), TKL::Payment::PriceUtils::formatPrice(19.99));
        EXPECT_LT(value->font().weight(), QFont::DemiBold);
        auto* lead = card->findChild<QLabel*>("flow.charge.amountLead");
        ASSERT_TRUE(lead);
        EXPECT_EQ(lead->text(), "Amount: ");
        EXPECT_EQ(lead->font().weight(), QFont::Bold) << "the lead is bold";
    }

    // A variable payment drops the fixed amount and keeps whole cents in the donate fields.
    PaymentData range;
    range.type = PaymentData::kVariable;
    range.varMin = 500;
    range.varRec = 1250;
    range.varMax = 5000;
    // The starting option still holds the fixed 1999 cents from above, which makes the dropped
    // amount a real check and not just an unset field.
    const IvrExtension variable = FlowMenuChargeElement::withPayment(pay, {range, "Tip"});
    EXPECT_FALSE(variable.chargeAmount);
    EXPECT_TRUE(variable.toJson()["amount"].is_null());
    // Goes through JSON and back, so the payment type has to be recoverable from the stored fields
    // and not just from the object in memory.
    const auto back = FlowMenuChargeElement::paymentOf(IvrExtension::fromJson(variable.toJson()));
    EXPECT_EQ(back.paymentData.type, PaymentData::kVariable);
    EXPECT_EQ(back.paymentData.varRec, 1250);
    EXPECT_EQ(back.description, "Tip");
    // The lead "Recommended: " is 13 characters long. A variable payment starts with it where a
    // fixed one starts with "Amount: ".
    EXPECT_EQ(FlowMenuChargeElement::amountText(variable).left(13), "Recommended: ");

    // Fractional cents in the donate fields are cut, not rounded.
    IvrExtension fractional = variable;
    fractional.donateMin = 499.9;
    fractional.donateOptimal = 1250.5;
    // Cutting goes toward zero, so -0.7 becomes 0. Rounding down would give -1.
    fractional.donateMax = -0.7;
    const auto cut = FlowMenuChargeElement::paymentOf(fractional).paymentData;
    EXPECT_EQ(cut.varMin, 499);
    EXPECT_EQ(cut.varRec, 1250);
    EXPECT_EQ(cut.varMax, 0);
}

TEST_F(PaymentTests, TheEditorSavesAFixedPaymentInDollars)
{
    addFlow(7);
    // A copy of the flow as it stands before the save. The stored result is therefore looked up
    // again from the store at the end.
    auto flow = *store().flowForId(7);
    IvrExtension pay = FlowMenuUtils::charge(7);
    pay.name = "Make a payment";
    // The option is placed on key index 2, which is written to JSON as the letter "3".
    auto editor = std::make_shared<FlowMenuOption>(ctx(), FlowMenuOption::OptionEntry{2, pay}, flow,
                                                   FlowMenuOption::MenuEntry{"main", *flow.config.mainIvrConfig()},
                                                   FlowMenuOptionMode::add, FlowPanelNavigator{});
    showPage(editor);
    window->show();
    settle();
    EXPECT_FALSE(editor->canSave()); // no amount yet
    grab(window.get(), "callflow-payment-option");
    PaymentData fixed;
    fixed.type = PaymentData::kFixed;
    fixed.fixedAmount = 1999;
    // Builds on the editor's current option, so what it already holds outside the payment, such as
    // its name, is carried along.
    editor->setOption(FlowMenuChargeElement::withPayment(editor->option(), {fixed, "Consultation"}), true);
    settle();
    ASSERT_TRUE(editor->canSave());
    editor->save();
    ASSERT_EQ(sent.size(), 1u);
    const auto json = sent[0].json();
    // Key index 2 appears under its letter here, while the store below is still asked for index 2.
    const auto& saved = json["ivrs"]["main"]["extensions"]["3"];
    EXPECT_EQ(saved["type"], "charge");
    EXPECT_EQ(saved["amount"].dump(), "19.99");
    // The store keeps cents even though the request carried dollars.
    EXPECT_EQ(store().flowForId(7)->config.mainIvrConfig()->extensions.find(2)->chargeAmount, 1999);

    // Built from the local option, which never received an amount, so the page opens as for a new
    // payment, on top of the editor.
    auto page = std::make_shared<FlowMenuSetPayment>(ctx(), FlowMenuChargeElement::paymentOf(pay),
                                                     [](const TKL::Ivr::IvrPaymentData&) {});
    area->pushPage(page);
    settle();
    grab(window.get(), "callflow-payment-page");
    auto* caption = window->findChild<QLabel*>("flow.payment.caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->font().weight(), QFont::Bold) << "the description caption is bold";
}

// The welcome card plays a prompt only when its kind's file is there; otherwise it shows the
// prompt's text, or "Enter your message". The description reads after a bold "Description: ".
TEST_F(PaymentTests, TheWelcomeCardPlaysOnlyAPromptWithItsFile)
{
    // When plays is false, text is what the card must show in place of the player.
    struct Case {
        const char* prefer;
        const char* url;
        const char* urlRecord;
        bool plays;
        QString text;
    };
    // A file of the other kind does not count: with "url" preferred and just a recording present,
    // the card shows "Voice prompt" and does not play the recording.
    const Case cases[] = {
        {"url", "https://files.test/a.mp3", "", true, {}},
        {"url", "", "https://files.test/r.mp3", false, "Voice prompt"},
        {"url_record", "", "https://files.test/r.mp3", true, {}},
        {"url_record", "https://files.test/a.mp3", "", false, "Recorded voice prompt"},
        {"text", "", "", false, "Enter your message"},
    };
    for (const Case& c : cases) {
        // Built by type name and not with FlowMenuUtils::charge, which fills in a message text and
        // would hide the "Enter your message" placeholder.
        IvrExtension pay("charge");
        pay.message.prefer = c.prefer;
        pay.message.url = c.url;
        pay.message.urlRecord = c.urlRecord;
        pay.description = "Consultation";
        std::unique_ptr<QWidget> card(FlowMenuChargeElement::build(ctx(), pay, FlowPanelNavigator{}, {}));
        card->resize(450, 400);
        card->show();
        settle();
        auto* message = card->findChild<QWidget*>("flow.charge.message");
        ASSERT_TRUE(message);
        bool plays = false;
        // Looks at the C++ type of each child, as the player is recognised by its class and not by
        // an object name.
        for (auto* w : message->findChildren<QWidget*>()) plays = plays || dynamic_cast<FlowAudioPromptPreview*>(w);
        EXPECT_EQ(plays, c.plays) << c.prefer << c.url;
        if (!c.plays) {
            auto* text = message->findChild<QLabel*>("flow.charge.messageText");
            ASSERT_TRUE(text) << c.prefer;
            EXPECT_EQ(text->text(), c.text);
        }
        auto* description =
            dynamic_cast<Tallik::Widgets::LinesLabel*>(card->findChild<QWidget*>("flow.charge.description"));
        ASSERT_TRUE(description);
        // The line is compared without the bold lead, which is not part of the label's own lines.
        // value(0) gives an empty string if there are no lines, so the check fails without reading
        // past the end.
        EXPECT_EQ(description->shownLines().value(0), "Consultation");
        if (c.plays && QString(c.prefer) == "url") grab(card.get(), "flow-charge-cards");
    }
}

// A page opened on a payment the page itself confirmed has nothing to confirm until the user
// changes something: the configurator's first report of a range carries the fixed field's figure
// (0), which a variable payment drops, so it is no change.
TEST_F(PaymentTests, APaymentReopenedUnchangedHasNoNext)
{
    PaymentData range;
    range.type = PaymentData::kVariable;
    range.varMin = 500;
    range.varRec = 1500;
    range.varMax = 5000;
    // Copied from the range on purpose: the fixed payment still carries minimum, recommended and
    // maximum figures, and these leftovers must not look like a change either.
    PaymentData fixed = range;
    fixed.type = PaymentData::kFixed;
    fixed.fixedAmount = 1999;
    for (const PaymentData& data : {range, fixed}) {
        // The data passes through an option first, so the page receives what paymentOf returns for
        // a stored payment and not the raw values set above.
        const IvrExtension pay = FlowMenuChargeElement::withPayment(FlowMenuUtils::charge(7), {data, "Tip"});
        auto page = std::make_shared<FlowMenuSetPayment>(ctx(), FlowMenuChargeElement::paymentOf(pay),
                                                         [](const TKL::Ivr::IvrPaymentData&) {});
        showPage(page);
        window->show();
        // Lets the configurator's first report reach the page. Checked earlier, canConfirm() would
        // be false without showing that the report is ignored.
        settle();
        EXPECT_FALSE(page->canConfirm()) << data.type;
        if (data.type == PaymentData::kVariable) grab(window.get(), "callflow-payment-reopened");
        // One added letter, "Tip" to "Tips", is enough to make the payment differ from the one the
        // page was opened with.
        page->setDescription("Tips");
        EXPECT_TRUE(page->canConfirm()) << data.type;
    }

    // An option without any amount: the configurator's starting range is enough for Next.
    auto fresh = std::make_shared<FlowMenuSetPayment>(
        ctx(), FlowMenuChargeElement::paymentOf(FlowMenuUtils::charge(7)), [](const TKL::Ivr::IvrPaymentData&) {});
    showPage(fresh);
    settle();
    // Nothing is entered on this page, yet it can be confirmed, because its starting figures
    // already differ from a payment without an amount. The option editor, in contrast, refuses to
    // save while the amount is missing.
    EXPECT_TRUE(fresh->canConfirm());
}
