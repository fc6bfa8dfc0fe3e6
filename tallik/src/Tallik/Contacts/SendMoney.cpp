/*
 * Lets the user settle an amount and a comment, then asks the server for a checkout address and
 * opens it. The payment type decides the shape once, in the constructor: a fixed amount gets a
 * plain label and leaves m_amount and m_limits null, and the other methods test for that. For a
 * variable amount, typing and the two round buttons lead to refresh(), which applies
 * canSendMoney() to the limits line and the send button. The request works on the context and not
 * on the dialog, so its answer can arrive after the dialog is gone.
 */
#include "Tallik/Contacts/SendMoney.h"

#include "TKD/UiContext.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Contacts/PaymentDialogFrame.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <any>

namespace Tallik::Contacts {

using namespace Widgets;
using TKL::Payment::PaymentData;

namespace {

// The guarded pointer turns null when the dialog is destroyed by other means than hide(), so
// shown() does not return a dead one.
struct Current {
    explicit Current(TKD::UiContext&) {}
    QPointer<SendMoney> dialog;
    PaymentDialogFrame frame;
};

QWidget* roundSign(const QString& sign, std::function<void()> tap)
{
    ButtonTextOptions look;
    look.style = 0;
    look.width = 32;
    look.height = 32;
    look.styleText = KitFont::regular(28);
    QWidget* b = Button::withText(std::move(tap), sign, look);
    b->setObjectName(sign == "+" ? "amountPlus" : "amountMinus");
    return b;
}

} // namespace

// The formatter gets an upper limit only for a variable amount; varMax may be absent, and then it
// gets none.
SendMoney::SendMoney(TKD::UiContext& ctx, std::optional<QString> description, QString label, PaymentData data,
                     int64_t receiverId, uint64_t payerId, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_description(std::move(description)),
      m_label(std::move(label)),
      m_data(data),
      m_receiver(receiverId),
      m_payer(payerId),
      m_formatter(data.type == PaymentData::kVariable ? data.varMax : std::nullopt)
{
    setObjectName("sendMoney");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(75, 20, 75, 20);
    column->setSpacing(0);
    if (m_description) {
        auto* d = KitLabel::make(*m_description, KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
        d->setObjectName("sendMoneyDescription");
        d->setWordWrap(true);
        d->setMaximumHeight(d->fontMetrics().lineSpacing() * 3);
        column->addWidget(d);
        column->addSpacing(20);
    }
    QPointer<SendMoney> self(this);
    if (!variable()) {
        auto* fixed = KitLabel::make(m_formatter.formatCents(data.fixedAmount.value_or(0)), KitFont::bold(50),
                                     QColor::fromRgba(KitColors::darkText));
        fixed->setObjectName("fixedAmount");
        fixed->setAlignment(Qt::AlignCenter);
        column->addWidget(fixed);
    } else {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(roundSign(QString::fromUtf8("\u2212"), [self] {
            if (self) self->minus();
        }));
        row->addSpacing(10);
        m_amount = new AmountLineEdit(m_formatter, [self](std::optional<int64_t>) {
            if (self) self->refresh();
        });
        m_amount->setObjectName("amountField");
        m_amount->setFrame(false);
        m_amount->setFont(KitFont::bold(50));
        m_amount->setPlaceholderText(m_formatter.formatCents(0));
        m_amount->setAlignment(Qt::AlignCenter);
        QPalette pal = m_amount->palette();
        pal.setColor(QPalette::Text, QColor::fromRgba(KitColors::selectionBlue));
        pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(KitColors::grey));
        m_amount->setPalette(pal);
        row->addWidget(m_amount);
        row->addSpacing(10);
        row->addWidget(roundSign("+", [self] {
            if (self) self->plus();
        }));
        row->addStretch(1);
        column->addLayout(row);
        column->addSpacing(10);
        m_limits = KitLabel::make(QString(), KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        m_limits->setObjectName("amountLimits");
        m_limits->setAlignment(Qt::AlignCenter);
        column->addWidget(m_limits);
        // Runs refresh() while m_send is still null, hence the null check there; the call at the
        // end of the constructor sets the button.
        setAmount(data.varRec.value_or(0));
    }
    column->addSpacing(40);
    column->addWidget(KitLabel::make("Add comment", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    column->addSpacing(10);
    m_comment = PaymentDialogFrame::commentArea(
        "sendMoneyComment", "Let recipient know what this payment is about. Or just give them word of appreciation.");
    column->addWidget(m_comment);
    column->addStretch(1);
    m_send = Button::solidWithText(
        [self] {
            if (self && self->canSendMoney()) self->sendMoney();
        },
        "Send money");
    m_send->setObjectName("sendMoneyButton");
    column->addWidget(m_send, 0, Qt::AlignHCenter);
    refresh();
}

SendMoney::~SendMoney() = default;

// The old dialog goes first, because hide() clears the pointer that is set here for the new one.
// An empty label gives the title "Send money".
SendMoney* SendMoney::show(TKD::UiContext& ctx, std::optional<QString> description, const QString& label,
                           PaymentData data, int64_t receiverId, uint64_t payerId)
{
    hide(ctx);
    auto* dialog = new SendMoney(ctx, std::move(description), label, data, receiverId, payerId);
    Current& c = ctx.single<Current>();
    c.frame.show(ctx, dialog, label.isEmpty() ? QString("Send money") : label);
    c.dialog = dialog;
    return dialog;
}

void SendMoney::hide(TKD::UiContext& ctx)
{
    Current& c = ctx.single<Current>();
    c.frame.hide(ctx);
    // Cleared by hand, so shown() returns null at once even if the widget itself is deleted later.
    c.dialog = nullptr;
}

SendMoney* SendMoney::shown(TKD::UiContext& ctx)
{
    return ctx.single<Current>().dialog;
}

// Drops the dollar sign, the points and the commas and reads the rest as one number: "$1,234.56"
// becomes 123456. The text must carry both decimals, since "$5" would read as 5 cents. An empty
// text, other characters between the digits or a number too large for 64 bits give 0.
int64_t SendMoney::centsOf(const QString& text)
{
    QString digits = text;
    digits.remove('$').remove('.').remove(',');
    bool ok = false;
    const int64_t v = digits.toLongLong(&ok);
    return ok ? v : 0;
}

// "Lunch" with the comment "thanks" gives "Lunch Note: thanks"; without a description the text
// starts at "Note: ", with no space before it.
QString SendMoney::composedDescription(const std::optional<QString>& description, const QString& comment)
{
    QString text = description.value_or(QString());
    if (!comment.isEmpty()) {
        if (!text.isEmpty()) text += ' ';
        text += "Note: " + comment;
    }
    return text;
}

int64_t SendMoney::amount() const
{
    if (!variable()) return m_data.fixedAmount.value_or(0);
    return m_amount ? centsOf(m_amount->text()) : 0;
}

// A fixed amount passes without a range test. For a variable one both ends are allowed, and an
// absent limit counts as 0.
bool SendMoney::canSendMoney() const
{
    if (!variable()) return true;
    const int64_t a = amount();
    return a >= m_data.varMin.value_or(0) && a <= m_data.varMax.value_or(0);
}

void SendMoney::setAmount(int64_t cents)
{
    if (!m_amount) return;
    m_amount->setAmountText(m_formatter.formatCents(cents), cents);
    refresh();
}

// One step is 100 cents and the floor is 100, whatever varMin is: 250 goes to 150, then to 100 and
// stays there.
void SendMoney::minus()
{
    setAmount(std::max<int64_t>(amount() - 100, 100));
}

// The last step is cut at varMax: with a maximum of 1000, 950 goes to 1000 and not to 1050.
void SendMoney::plus()
{
    setAmount(std::min<int64_t>(amount() + 100, m_data.varMax.value_or(0)));
}

void SendMoney::setComment(const QString& text)
{
    m_comment->setPlainText(text);
}

void SendMoney::refresh()
{
    const bool ok = canSendMoney();
    if (m_limits) {
        m_limits->setText("Minimum " + m_formatter.formatCents(m_data.varMin.value_or(0)) + ", Maximum " +
                          m_formatter.formatCents(m_data.varMax.value_or(0)));
        QPalette pal = m_limits->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(ok ? KitColors::grey : KitColors::red));
        m_limits->setPalette(pal);
    }
    if (m_amount) {
        // The hint "$0.00" is regular 28 grey; an amount is bold 50.
        m_amount->setFont(m_amount->text().isEmpty() ? KitFont::regular(28) : KitFont::bold(50));
        // The extra "0" and the 8 px leave room for one more digit: "$12.00" is measured as
        // "$12.000".
        m_amount->setFixedWidth(
            m_amount->fontMetrics().horizontalAdvance((m_amount->text().isEmpty() ? m_amount->placeholderText()
                                                                                  : m_amount->text()) +
                                                      "0") +
            8);
    }
    if (m_send) m_send->setEnabled(ok);
}

void SendMoney::sendMoney()
{
    // The callbacks capture this reference and not the dialog, which may be closed while the
    // request runs. The amount and the comment are read now, before the request starts.
    TKD::UiContext& ctx = m_ctx;
    TallikProgressDialog::show(ctx);
    auto request = std::make_shared<TKL::Stripe::TSRStripeSendMoney>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(), amount(),
        composedDescription(m_description, m_comment->toPlainText()), m_receiver, m_payer);
    request->start(
        [&ctx](TKL::TallikServerRequest& r) {
            TallikProgressDialog::hide(ctx);
            std::optional<QString> url;
            // The pointer form of any_cast gives null for a result of another type instead of
            // throwing, so url stays empty and the warning is shown.
            if (const auto* data = std::any_cast<TKL::Stripe::TSRStripeSendMoneyData>(&r.result())) url = data->url;
            // Only a web page is opened; another scheme from the answer is refused and logged.
            if (url && Utils::UrlCheck::open(ctx, *url)) {
                // The dialog closes only when the page was opened; after a failure it stays, with
                // the amount and the comment, for another try.
                hide(ctx);
            } else {
                TallikWarningDialog::show(ctx,
                                          "Failed to get checkout url. Please try again later or contact customer "
                                          "support.",
                                          "Failed to send money",
                                          {.action = "Ok", .onClosed = nullptr, .subTitle = {}});
            }
            r.dispose();
        },
        [&ctx](TKL::TallikServerRequest& r, const TKL::TSRError& e) {
            TallikProgressDialog::hide(ctx);
            TallikWarningDialog::showError(ctx, "Failed to send money", e);
            r.dispose();
        });
}

void SendMoney::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A fixed amount has no field to focus. The flag keeps a later show from taking the focus back
    // from the comment.
    if (m_amount && !m_focused) {
        m_focused = true;
        m_amount->setFocus();
    }
}

} // namespace Tallik::Contacts
