/*
 * Opens the request-money and send-money dialogs on the overlay layer and checks their amounts,
 * limits, focus and drawing. Amounts are whole cents throughout, from the typed text to the
 * callback of SendInvoice. A dialog is shown, given a turn() to lay itself out, then driven
 * through its own accessors or through children found by object name, so renaming such a child
 * breaks these tests.
 */
#include "Kit/KitFixture.h"
#include "Tallik/Contacts/SendInvoice.h"
#include "Tallik/Contacts/SendMoney.h"
#include "Tallik/ProfileCards/PayMeFlow.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>

using Tallik::Contacts::SendInvoice;
using Tallik::Contacts::SendMoney;
using TKL::Payment::PaymentData;

namespace {

class Payments : public Kit::KitFixture {
protected:
    // Builds a payment whose amount the payer chooses, in cents. rec is the amount the dialog
    // opens with, and it may lie outside min and max: the stepping test opens at 150 with a
    // minimum of 500.
    static PaymentData variable(int64_t min, int64_t max, int64_t rec)
    {
        PaymentData d;
        d.type = PaymentData::kVariable;
        d.varMin = min;
        d.varMax = max;
        d.varRec = rec;
        return d;
    }
};

} // namespace

TEST_F(Payments, TheDescriptionSentJoinsTheCardsTextAndTheComment)
{
    EXPECT_EQ(SendMoney::composedDescription(QString("Tip"), "Thanks"), "Tip Note: Thanks");
    EXPECT_EQ(SendMoney::composedDescription(std::nullopt, "Thanks"), "Note: Thanks");
    EXPECT_EQ(SendMoney::composedDescription(QString("Tip"), ""), "Tip");
    EXPECT_EQ(SendMoney::composedDescription(std::nullopt, ""), "");
    EXPECT_EQ(SendMoney::centsOf("$1,234.56"), 123456);
    EXPECT_EQ(SendMoney::centsOf(""), 0);

    // A value with nothing filled in becomes a variable payment from $5.00 to $100.00 that
    // suggests $5.00. Its fixedAmount of 100 is set as well, and setting fixed switches the type.
    Tallik::ProfileCards::UserGeneratedContentPayMeValue none;
    const PaymentData d = Tallik::ProfileCards::PayMeFlow::toPaymentData(none);
    EXPECT_EQ(d.type, PaymentData::kVariable);
    EXPECT_EQ(d.fixedAmount, 100);
    EXPECT_EQ(d.varMin, 500);
    EXPECT_EQ(d.varMax, 10000);
    EXPECT_EQ(d.varRec, 500);
    none.fixed = true;
    EXPECT_EQ(Tallik::ProfileCards::PayMeFlow::toPaymentData(none).type, PaymentData::kFixed);
}

TEST_F(Payments, RequestMoneyChecksTheAmountAndHandsItOver)
{
    // Starts at an amount the dialog cannot hand over, so a callback that never ran fails the
    // check at the end.
    int64_t paid = -1;
    QString note;
    SendInvoice* dialog = SendInvoice::show(ctx(), [&](int64_t cents, const QString& comment) {
        paid = cents;
        note = comment;
    });
    turn();
    EXPECT_TRUE(dialog->limitsRow()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    // Digits count as cents: "5" is $0.05, below the $1.00 minimum, so the message shows and the
    // limits row is hidden.
    QTest::keyClicks(dialog->amountField(), "5");
    EXPECT_EQ(dialog->amount(), 5);
    EXPECT_EQ(dialog->message()->text(), "Amount cannot be less than the minimum ($1.00)");
    EXPECT_FALSE(dialog->limitsRow()->isVisibleTo(dialog));
    grab(*layer().items().back()->widget(), "request-money-below-minimum");
    // These digits follow the 5 already typed. The result is capped at 10000 cents, which is
    // within the limits, so the message clears and Send is enabled.
    QTest::keyClicks(dialog->amountField(), "99999");
    EXPECT_EQ(dialog->amount(), 10000) << "typing is capped at 100.00";
    EXPECT_TRUE(dialog->message()->text().isEmpty());
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
    dialog->comment()->setPlainText("Lunch");
    // Taken just before pay(), so that one item fewer afterwards means the dialog closed itself.
    const size_t items = layer().items().size();
    dialog->pay();
    turn();
    EXPECT_EQ(paid, 10000);
    EXPECT_EQ(note, "Lunch");
    EXPECT_EQ(layer().items().size(), items - 1);
}

TEST_F(Payments, SendMoneyStepsByOneUnitNeverBelowOneOrAboveTheMaximum)
{
    SendMoney* dialog = SendMoney::show(ctx(), QString("For the plumbing"), "Pay Ann", variable(500, 1000, 150), 42, 1);
    turn();
    EXPECT_EQ(dialog->amount(), 150);
    // One unit is 100 cents: 150 - 100 would be 50, which is raised to the floor of 100.
    dialog->minus();
    EXPECT_EQ(dialog->amount(), 100);
    dialog->minus();
    EXPECT_EQ(dialog->amount(), 100) << "one unit down, never below 1.00";
    // The floor for stepping is 1.00 and not the payment's minimum of 5.00, so the amount can
    // stand below the minimum. Send is then disabled and the limits turn red.
    EXPECT_FALSE(dialog->canSendMoney());
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    EXPECT_EQ(dialog->limits()->palette().color(QPalette::WindowText),
              QColor::fromRgba(Tallik::Widgets::KitColors::red));
    // Nine steps take 100 to 1000; the other three run into the maximum and change nothing.
    for (int i = 0; i < 12; ++i) dialog->plus();
    EXPECT_EQ(dialog->amount(), 1000);
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
    grab(*layer().items().back()->widget(), "send-money");

    // The type keeps its default, which the dialog treats as fixed: it takes the amount from
    // fixedAmount and enables Send at once.
    PaymentData fixed;
    fixed.fixedAmount = 2500;
    // Opened while the first dialog is still up, which the new one replaces; the first pointer is
    // not used after this.
    SendMoney* other = SendMoney::show(ctx(), std::nullopt, "", fixed, 42, 1);
    turn();
    EXPECT_EQ(SendMoney::shown(ctx()), other) << "one dialog at a time";
    EXPECT_EQ(other->amount(), 2500);
    EXPECT_TRUE(other->sendButton()->isEnabled());
    EXPECT_EQ(other->findChild<QLabel*>("fixedAmount")->text(), "$25.00");
}

TEST_F(Payments, BothDialogsFocusTheAmountAndOutlineTheirCommentArea)
{
    SendInvoice* invoice = SendInvoice::show(ctx(), [](int64_t, const QString&) {});
    turn();
    EXPECT_EQ(invoice->focusWidget(), invoice->amountField()) << "the amount takes the focus when the dialog opens";
    EXPECT_TRUE(invoice->comment()->styleSheet().contains("border-radius: 8px"));
    EXPECT_TRUE(invoice->comment()->styleSheet().contains("padding: 16px"));
    EXPECT_EQ(invoice->comment()->font().family(), Tallik::Widgets::KitFont::regular(14).family())
        << "the comment is in the kit's face, not the platform's default";
    QWidget* line = invoice->findChild<QWidget*>("invoiceAmountLine");
    ASSERT_NE(line, nullptr) << "the field stands over a grey line";
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(line->width(), invoice->amountField()->width());
    EXPECT_EQ(invoice->amountField()->palette().color(QPalette::PlaceholderText),
              QColor::fromRgba(Tallik::Widgets::KitColors::grey));
    grab(*layer().items().back()->widget(), "request-money-empty");
    SendInvoice::hide(ctx());

    SendMoney* send = SendMoney::show(ctx(), std::nullopt, "", variable(500, 1000, 500), 42, 1);
    turn();
    EXPECT_EQ(send->focusWidget(), send->amountField());
    auto* comment = send->findChild<QPlainTextEdit*>("sendMoneyComment");
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->styleSheet().contains("border-radius: 8px"));
    EXPECT_EQ(comment->font().family(), Tallik::Widgets::KitFont::regular(14).family());
    EXPECT_EQ(send->amountField()->font().pixelSize(), 50);
    // setText() does not emit textEdited, so the signal is sent by hand. The field then drops from
    // 50 px for an amount to 28 px for the hint.
    send->amountField()->setText("");
    Q_EMIT send->amountField()->textEdited("");
    ASSERT_TRUE(send->amountField()->text().isEmpty());
    EXPECT_EQ(send->amountField()->font().pixelSize(), 28)
        << "the hint $0.00 is regular 28";
    EXPECT_EQ(send->amountField()->font().weight(), Tallik::Widgets::KitFont::regular(28).weight());
    grab(*layer().items().back()->widget(), "send-money-empty");
}

// The send-money selector is a centred row of −, 10, the amount as wide as its text, 10, +.
TEST_F(Payments, TheAmountRowHugsItsText)
{
    SendMoney* dialog = SendMoney::show(ctx(), std::nullopt, "Pay Ann", variable(500, 1000, 600), 42, 1);
    turn();
    auto* field = dialog->amountField();
    auto* minus = dialog->findChild<QWidget*>("amountMinus");
    auto* plus = dialog->findChild<QWidget*>("amountPlus");
    ASSERT_TRUE(field && minus && plus);
    // Positions are mapped to the dialog, so the gaps come out right whatever parents the three
    // widgets have.
    const auto left = [dialog](QWidget* w) { return w->mapTo(dialog, QPoint(0, 0)).x(); };
    EXPECT_EQ(left(field) - (left(minus) + minus->width()), 10);
    EXPECT_EQ(left(plus) - (left(field) + field->width()), 10);
    // Allows less than 40 px beyond the width of the text, which a field stretched across the row
    // would exceed.
    EXPECT_LT(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 40);
}

// The inactive "Send" of request money is drawn in its own #8083F1, not as a faded active button.
TEST_F(Payments, TheInactiveSendKeepsItsOwnColour)
{
    SendInvoice::show(ctx(), [](int64_t, const QString&) {});
    turn();
    auto* inactive = layer().items().back()->widget()->findChild<QWidget*>("invoiceSendInactive");
    ASSERT_NE(inactive, nullptr);
    ASSERT_TRUE(inactive->isVisible());
    const QImage img = inactive->grab().toImage();
    // The mask drops the alpha byte, so just red, green and blue are compared.
    EXPECT_EQ(img.pixel(40, img.height() / 2) & 0xFFFFFF, Tallik::Widgets::KitColors::dimmedAccent & 0xFFFFFF);
}
