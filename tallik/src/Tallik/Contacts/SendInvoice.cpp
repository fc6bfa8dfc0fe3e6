/*
 * Builds the request dialog and keeps its message, colours and buttons in step with the typed
 * amount. Each change in the field runs refresh(), which reads the amount back from the field's
 * text, so the text is the one source of the value and no amount is stored. The button calls
 * pay(), which takes the dialog down before it calls the caller's function. show() and hide()
 * share one frame kept in the context, so opening a dialog first closes the one before it.
 */
#include "Tallik/Contacts/SendInvoice.h"

#include "TKD/UiContext.h"
#include "Tallik/Contacts/SendMoney.h"
#include "Tallik/Contacts/PaymentDialogFrame.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace Tallik::Contacts {

using namespace Widgets;

namespace {

struct Current {
    explicit Current(TKD::UiContext&) {}
    PaymentDialogFrame frame;
};

} // namespace

SendInvoice::SendInvoice(TKD::UiContext& ctx, OnPay onPay, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onPay(std::move(onPay))
{
    setObjectName("sendInvoice");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(75, 20, 75, 20);
    column->setSpacing(0);
    auto* box = new QWidget;
    box->setObjectName("invoiceAmountBox");
    box->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and the rounded corners off the box's children, which a
    // bare rule would reach too.
    box->setStyleSheet("#invoiceAmountBox { background: " + KitColors::css(KitColors::lightGreyFill) +
                       "; border-radius: 8px; }");
    // The margins take 16 + 16 of the 81 px and the line below the field takes 1, which leaves 48
    // for the field.
    box->setFixedHeight(81);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(16, 16, 16, 16);
    boxColumn->setSpacing(0);
    // The callbacks hold a guarded pointer, which turns null when the dialog is destroyed, so a
    // late call does nothing.
    QPointer<SendInvoice> self(this);
    m_amount = new AmountLineEdit(m_formatter, [self](std::optional<int64_t>) {
        if (self) self->refresh();
    });
    m_amount->setObjectName("invoiceAmount");
    m_amount->setFrame(false);
    m_amount->setFont(KitFont::regular(28));
    m_amount->setAlignment(Qt::AlignCenter);
    // The zero is a hint and not text: the field stays empty and amount() reads it as 0.
    m_amount->setPlaceholderText(m_formatter.formatCents(0));
    m_amount->setStyleSheet("background: transparent;");
    QPalette hint = m_amount->palette();
    hint.setColor(QPalette::PlaceholderText, QColor::fromRgba(KitColors::grey));
    m_amount->setPalette(hint);
    boxColumn->addWidget(m_amount);
    // The field stands over a grey line 1 px high.
    auto* rule = new QWidget;
    rule->setObjectName("invoiceAmountLine");
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setFixedHeight(1);
    rule->setStyleSheet("background: " + KitColors::css(KitColors::grey) + ";");
    boxColumn->addWidget(rule);
    column->addWidget(box);
    column->addSpacing(10);
    m_message = KitLabel::make(QString(), KitFont::regular(14), QColor::fromRgba(KitColors::red));
    m_message->setObjectName("invoiceLimitMessage");
    m_message->setContentsMargins(0, 2, 0, 2);
    column->addWidget(m_message);
    m_limits = new QWidget;
    m_limits->setObjectName("invoiceLimits");
    auto* limits = new QHBoxLayout(m_limits);
    limits->setContentsMargins(0, 0, 0, 0);
    auto limit = [&](const QString& word, int64_t cents) {
        auto* w = new QWidget;
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(KitLabel::make(word, KitFont::regular(16), QColor::fromRgba(KitColors::grey)));
        row->addWidget(KitLabel::make(m_formatter.formatCents(cents), KitFont::semibold(16),
                                      QColor::fromRgba(KitColors::grey)));
        return w;
    };
    limits->addWidget(limit("Minimum", kMin));
    limits->addStretch(1);
    limits->addWidget(limit("Maximum", kMax));
    column->addWidget(m_limits);
    column->addSpacing(30);
    column->addWidget(KitLabel::make("Add comment", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    column->addSpacing(10);
    m_comment = PaymentDialogFrame::commentArea("invoiceComment", "Enter something");
    column->addWidget(m_comment);
    column->addStretch(1);
    ButtonTextOptions look;
    look.width = 450;
    look.height = 44;
    look.styleText = KitFont::semibold(18);
    m_send = Button::withText(
        [self] {
            if (self && self->canPay()) self->pay();
        },
        "Send", look);
    m_send->setObjectName("invoiceSend");
    column->addWidget(m_send, 0, Qt::AlignHCenter);
    // The inactive button is drawn in its own colours, not as a faded active one.
    auto* inactive =
        new OvalLink(look.width, look.height, QColor::fromRgba(KitColors::dimmedAccent),
                     KitLabel::make("Send", *look.styleText, QColor::fromRgba(KitColors::lightAccent)), nullptr, true);
    inactive->setRadius(45);
    // It has the size of the active button, 450 by 44, so swapping the two in refresh() does not
    // move the layout.
    m_inactive = inactive;
    m_inactive->setObjectName("invoiceSendInactive");
    column->addWidget(m_inactive, 0, Qt::AlignHCenter);
    // refresh() uses the message, the limits row and both buttons without null checks, so it can
    // run only once all of them are built.
    refresh();
}

SendInvoice* SendInvoice::show(TKD::UiContext& ctx, OnPay onPay)
{
    hide(ctx);
    auto* dialog = new SendInvoice(ctx, std::move(onPay));
    ctx.single<Current>().frame.show(ctx, dialog, "Request money");
    return dialog;
}

void SendInvoice::hide(TKD::UiContext& ctx)
{
    ctx.single<Current>().frame.hide(ctx);
}

// 0 counts as nothing entered yet and gives no message, so the limits row stays. Both ends are
// allowed: 99 gives the minimum message, 100 and 10000 give none, 10001 gives the maximum message.
QString SendInvoice::limitMessage(int64_t cents, const TKL::Payment::CurrencyInputFormatter& f)
{
    if (cents != 0 && cents < kMin) return "Amount cannot be less than the minimum (" + f.formatCents(kMin) + ")";
    if (cents > kMax) return "Amount cannot be more than the maximum (" + f.formatCents(kMax) + ")";
    return {};
}

int64_t SendInvoice::amount() const
{
    return SendMoney::centsOf(m_amount->text());
}

void SendInvoice::refresh()
{
    const int64_t a = amount();
    const QString message = limitMessage(a, m_formatter);
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_limits->setVisible(message.isEmpty());
    QPalette pal = m_amount->palette();
    // An amount of 0 cannot be paid either but is not marked as an error, so it keeps the dark
    // colour.
    pal.setColor(QPalette::Text, QColor::fromRgba(a != 0 && !canPay() ? KitColors::red : KitColors::darkText));
    m_amount->setPalette(pal);
    m_send->setEnabled(canPay());
    m_send->setVisible(canPay());
    m_inactive->setVisible(!canPay());
}

// Does not test the range itself; the button does so before calling. The amount, the comment and
// the callback are copied first, so nothing of the dialog is read once hide() has taken it down.
void SendInvoice::pay()
{
    const int64_t cents = amount();
    const QString comment = m_comment->toPlainText();
    OnPay onPay = m_onPay;
    hide(m_ctx);
    if (onPay) onPay(cents, comment);
}

void SendInvoice::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show moves the focus; a later one leaves it where the user put it.
    if (m_amount && !m_focused) {
        m_focused = true;
        m_amount->setFocus();
    }
}

} // namespace Tallik::Contacts
