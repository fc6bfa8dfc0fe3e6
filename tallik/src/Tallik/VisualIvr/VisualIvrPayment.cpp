/*
 * Takes an amount and a comment, sends them, and opens the payment page once two things have
 * happened in either order: the service accepted the payment (m_accepted) and a response brought
 * the page's address (m_detailsReady, set by waitTick()). Whichever comes second calls finish().
 * build() lays out the page once, and after that rebuildAmount() and rebuildPay() refill their own
 * boxes, so the comment field and its text are left alone.
 */
#include "Tallik/VisualIvr/VisualIvrPayment.h"

#include "TKD/UiContext.h"
#include "TKL/Ivr/TSRVisualIvrSetPayment.h"
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Payment/PaymentWidgetUtil.h"
#include "Tallik/Widgets/Payment/TallikPaymentStyle.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrResponse;

namespace {

// Rounds to the nearest whole number, halves away from zero. 19.99 * 100 comes out a hair below
// 1999 as a double; rounding gives 1999 where a plain cast would give 1998. NaN and infinity
// become 0, as llround() has no defined result for them.
int64_t cents(double value)
{
    return std::isfinite(value) ? int64_t(std::llround(value)) : 0;
}

} // namespace

// The two sources have different units: amount is multiplied by 100, while donateOptimal is
// already in cents. An amount of 12.5 gives 1250, a donateOptimal of 1500 with no amount gives
// 1500, and neither gives 0.
int64_t VisualIvrPayment::startingCents(const IvrResponse& r)
{
    if (r.amount) return cents(*r.amount * 100);
    return r.donateOptimal ? cents(*r.donateOptimal) : 0;
}

VisualIvrPayment::VisualIvrPayment(TKD::UiContext& ctx, const IvrResponse& response, QWidget* parent)
    : IvrStepView(parent), m_ctx(ctx), m_response(response), m_chosenAmount(startingCents(response)), m_scroll(ctx)
{
    setObjectName("ivr.payment");
    build();
    // Ticks from the start, but waitTick() does nothing until a payment is running and the address
    // is there.
    m_waitTimer = ctx.scheduler().every(kWaitMs, [this] { waitTick(); });
}

VisualIvrPayment::~VisualIvrPayment()
{
    // The request's callbacks and the timer's both hold a bare this, so both are ended before the
    // members go. A timer id of 0 means waitTick() has cancelled it already.
    m_slot.dispose();
    if (m_waitTimer) m_ctx.scheduler().cancel(m_waitTimer);
}

bool VisualIvrPayment::isFree() const
{
    return !m_response.amount;
}

void VisualIvrPayment::setResponse(const IvrResponse& response)
{
    const bool amountChanged = response.amount != m_response.amount || response.donateMin != m_response.donateMin ||
                               response.donateMax != m_response.donateMax;
    const bool messageChanged = response.message != m_response.message;
    // The payment page's address has no widget to update; storing the response is enough for
    // waitTick() to find it on its next tick.
    m_response = response;
    if (messageChanged) m_message->setText(IvrContext::promptText(m_response.message));
    if (amountChanged) rebuildAmount();
}

void VisualIvrPayment::build()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    m_message = KitLabel::make(IvrContext::promptText(m_response.message), KitFont::regular(16),
                               QColor::fromRgba(KitColors::darkText));
    m_message->setObjectName("ivr.payment.message");
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    v->addWidget(m_message);
    m_amountBox = new QVBoxLayout;
    m_amountBox->setContentsMargins(0, 0, 0, 0);
    v->addLayout(m_amountBox);

    auto* commentBlock = new QVBoxLayout;
    commentBlock->setSpacing(8);
    commentBlock->addWidget(KitLabel::make("Add some comment", KitFont::semibold(16),
                                           QColor::fromRgba(KitColors::darkText)));
    m_comment = new QPlainTextEdit;
    m_comment->setObjectName("ivr.payment.comment");
    m_comment->setPlaceholderText("Enter something...");
    m_comment->setFont(KitFont::regular(16));
    // 3 lines, growing with the text to 10; a longer text scrolls inside.
    QPlainTextEdit* field = m_comment;
    // The layout of a plain text edit reports its document's height in lines, not pixels. One line
    // is therefore shown as 3, seven as 7 and fourteen as 10.
    const auto fit = [field](const QSizeF& lines) {
        const int shown = std::clamp(int(std::ceil(lines.height())), kMinCommentLines, kMaxCommentLines);
        // The lines (the edit lays each out on whole pixels), the document's margins, two pixels below
        // the last line (the edit scrolls once the last line reaches its bottom) and the frame.
        const int line = int(std::ceil(QFontMetricsF(field->font()).lineSpacing()));
        field->setFixedHeight(shown * line + int(std::ceil(2 * field->document()->documentMargin())) + 2 +
                              2 * field->frameWidth());
    };
    // The signal connected below tells only of later changes, so the first height is set by hand.
    fit(m_comment->document()->documentLayout()->documentSize());
    QObject::connect(m_comment->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     m_comment, fit);
    QObject::connect(m_comment, &QPlainTextEdit::textChanged, m_comment, [this] {
        const QString text = m_comment->toPlainText();
        if (text.size() <= kMaxComment) return;
        // setPlainText() puts the cursor at the start, so its place is saved and restored, held
        // within the shortened text: after a paste that ends at 140 it stands at 128. The call
        // also emits textChanged again; that inner run finds 128 characters and returns at the
        // length test.
        QTextCursor cursor = m_comment->textCursor();
        const int at = std::min(cursor.position(), kMaxComment);
        m_comment->setPlainText(text.left(kMaxComment));
        cursor = m_comment->textCursor();
        cursor.setPosition(at);
        m_comment->setTextCursor(cursor);
    });
    commentBlock->addWidget(m_comment);
    v->addLayout(commentBlock);
    m_payBox = new QVBoxLayout;
    m_payBox->setContentsMargins(0, 0, 0, 0);
    v->addLayout(m_payBox);
    v->addWidget(new IvrBackButton(m_ctx));
    v->addStretch(1);
    rebuildAmount();
    rebuildPay();
}

// Ends in one of three states: a single fixed price, a picker between the two bounds, or an empty
// box when the amount is free but a bound is missing.
void VisualIvrPayment::rebuildAmount()
{
    static const TallikPaymentStyle style;
    // A free amount keeps its picker (and with it the scroll offset); only the prices change.
    if (m_picker && isFree() && m_response.donateMin && m_response.donateMax) {
        m_picker->setChips(m_chosenAmount, cents(*m_response.donateMax), cents(*m_response.donateMin));
        return;
    }
    clearLayout(m_amountBox);
    // The cleared picker must not be reached again: choose() and ensureCurrentDonationVisible()
    // test this pointer before they use it.
    m_picker = nullptr;
    if (!isFree()) {
        PriceChip* item = PaymentWidgetUtil::priceItem(m_chosenAmount, true, style, nullptr);
        item->setObjectName("ivr.payment.fixed");
        m_amountBox->addWidget(item, 0, Qt::AlignHCenter);
        return;
    }
    if (!m_response.donateMin || !m_response.donateMax) return;
    m_picker = PaymentWidgetUtil::spinnerSelector(
        m_chosenAmount, cents(*m_response.donateMax), cents(*m_response.donateMin), [this](int64_t c) { choose(c); },
        m_scroll, style);
    m_picker->setObjectName("ivr.payment.picker");
    m_amountBox->addWidget(m_picker);
}

// Has to run after each change of m_paying or m_failed, since the new button takes its pending
// look and its action from them. In either state onTap stays empty.
void VisualIvrPayment::rebuildPay()
{
    clearLayout(m_payBox);
    ButtonTextOptions options;
    options.isPending = m_paying;
    options.width = std::nullopt;
    std::function<void()> onTap;
    if (!m_paying && !m_failed) onTap = [this] { pay(); };
    QWidget* button = Button::withText(m_ctx, onTap, "$ Pay", options);
    button->setObjectName("ivr.payment.pay");
    m_payBox->addWidget(button);
}

void VisualIvrPayment::showEvent(QShowEvent* event)
{
    IvrStepView::showEvent(event);
    if (m_firstShown) return;
    m_firstShown = true;
    // Right after the first frame the picker stands on the proposed amount.
    if (isFree()) {
        QPointer<VisualIvrPayment> self(this);
        // A delay of 0 lets the event loop run first. The page may be gone by then, which the
        // QPointer shows. Overscroll is asked for so that the target is not held to the scroll
        // range.
        m_ctx.scheduler().after(0, [self] {
            if (self) self->ensureCurrentDonationVisible(true);
        });
    }
}

void VisualIvrPayment::choose(int64_t c)
{
    m_chosenAmount = c;
    // The picker stays where it is; only its mark moves before it scrolls.
    if (m_picker) m_picker->setSelected(c);
    ensureCurrentDonationVisible(false);
}

// With a minimum of 500 and 3000 chosen, the price is 5 steps along; less the 3 that stay to its
// left, that is 2 * 90 = 180. With 1000 chosen it is (1 - 3) * 90 = -180, which becomes 0 unless
// overscroll is allowed.
double VisualIvrPayment::scrollTarget(bool overscroll) const
{
    const int64_t min = m_response.donateMin ? cents(*m_response.donateMin) : 0;
    double offset = double((m_chosenAmount - min) / kStep - 3) * kItemWidth;
    // The inner max keeps the upper bound from falling below 0, which std::clamp() does not
    // permit.
    if (!overscroll) offset = std::clamp(offset, 0.0, double(std::max(0, m_scroll.maxScrollExtent())));
    return offset;
}

void VisualIvrPayment::ensureCurrentDonationVisible(bool overscroll)
{
    if (!m_picker) return;
    m_scroll.animateTo(scrollTarget(overscroll), kScrollMs);
}

void VisualIvrPayment::setComment(const QString& text)
{
    m_comment->setPlainText(text);
}

QString VisualIvrPayment::comment() const
{
    return m_comment->toPlainText();
}

void VisualIvrPayment::pay()
{
    // Pay has no action while paying and after a failed payment.
    if (m_slot.isRunning() || m_paying || m_failed) return;
    // Both flags are set before the request goes out, because its callbacks read or change them:
    // finish() returns at once when m_paying is false, and an acceptance left from an earlier
    // payment must not count for this one.
    m_paying = true;
    m_accepted = false;
    m_slot.send(
        std::make_shared<TKL::Ivr::TSRVisualIvrSetPayment>(m_ctx, IvrContext::tokens(m_ctx), m_chosenAmount,
                                                           IvrContext::baseAddress(m_ctx), IvrContext::callId(m_ctx),
                                                           comment(), IvrContext::lastResponse(m_ctx).serial),
        [this](TKL::TallikServerRequest&) {
            // Without the address the page stays in its paying state, and waitTick() finishes the
            // payment later.
            m_accepted = true;
            if (m_detailsReady) finish();
        },
        [this](TKL::TallikServerRequest&, const TKL::TSRError& error) {
            m_paying = false;
            m_failed = true;
            rebuildPay();
            TallikWarningDialog::showError(m_ctx, "Payment failed", error);
        });
    rebuildPay();
}

void VisualIvrPayment::waitTick()
{
    if (!m_paying || !m_response.paymentUrl) return;
    // Remembered because the address may come before the service's answer; the success callback
    // then finds it and finishes.
    m_detailsReady = true;
    m_ctx.scheduler().cancel(m_waitTimer);
    // Set to 0 so that the destructor does not cancel the same timer again.
    m_waitTimer = 0;
    if (m_accepted) finish();
}

void VisualIvrPayment::finish()
{
    if (!m_paying) return;
    m_paying = false;
    m_failed = false;
    rebuildPay();
    if (m_response.paymentUrl) IvrContext::openHttps(m_ctx, *m_response.paymentUrl);
}

} // namespace Tallik::VisualIvr
