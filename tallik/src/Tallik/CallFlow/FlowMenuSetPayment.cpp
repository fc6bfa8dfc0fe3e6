/*
 * Edits a copy of a payment and its description, and hands both to the m_done callback on Next.
 * The configurator and the text field report each edit to setPaymentData and setDescription, which
 * ignore a report that changes nothing and otherwise store it and call updateTitle(). That call
 * matters because rightButton decides whether Next has an action only at the moment it builds the
 * button. The widgets' callbacks hold the page weakly and do nothing once it is gone.
 */
#include "Tallik/CallFlow/FlowMenuSetPayment.h"

#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Payment/PaymentConfiguratorWidget.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Payment/TallikPaymentStyle.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Payment::PaymentData;

// m_given keeps the starting values for canConfirm to compare with; edits go only to m_data and
// m_description.
FlowMenuSetPayment::FlowMenuSetPayment(TKD::UiContext& ctx, TKL::Ivr::IvrPaymentData data, Done done)
    : ViewPage(false),
      m_ctx(ctx),
      m_given(data),
      m_data(data.paymentData),
      m_description(data.description),
      m_done(std::move(done))
{}

// With a minimum of 500, a recommended 1000 and a maximum of 2000 a variable payment passes; with
// a recommended 400 it fails, since 500 > 400.
bool FlowMenuSetPayment::isValid(const PaymentData& d)
{
    // An unset amount fails before it is dereferenced. Both bounds are inclusive: 99 fails, 100
    // and 10000 pass.
    if (d.type == PaymentData::kFixed)
        return d.fixedAmount && *d.fixedAmount >= kMinFixed && *d.fixedAmount <= kMaxAmount;
    // Every type but kFixed lands here and needs all three amounts set, as the next line
    // dereferences them.
    if (!d.varMin || !d.varMax || !d.varRec) return false;
    // The lower bound is just above zero, not kMinFixed, so a variable minimum of 1 is accepted.
    return *d.varMin > 0 && *d.varMin <= *d.varRec && *d.varRec <= *d.varMax && *d.varMax <= kMaxAmount;
}

bool FlowMenuSetPayment::canConfirm() const
{
    const PaymentData& was = m_given.paymentData;
    // The configurator reports its fixed field in both modes; a variable payment drops it, so
    // there it is no change.
    const bool fixedChanged = m_data.type == PaymentData::kFixed && m_data.fixedAmount != was.fixedAmount;
    const bool changed = m_data.type != was.type || fixedChanged || m_data.varMin != was.varMin ||
                         m_data.varMax != was.varMax || m_data.varRec != was.varRec ||
                         m_description != m_given.description;
    return changed && isValid(m_data);
}

void FlowMenuSetPayment::setPaymentData(const PaymentData& data)
{
    // A repeated report of the same data stops here and causes no title update.
    if (data == m_data) return;
    m_data = data;
    updateTitle(); // the configurator and the field show their own state; only Next follows
}

void FlowMenuSetPayment::setDescription(const QString& text)
{
    // The limit holds for any caller, not only the text field: a text of 130 characters is stored
    // as its first 128.
    const QString cut = text.left(kMaxDescription);
    if (cut == m_description) return;
    m_description = cut;
    updateTitle();
}

void FlowMenuSetPayment::confirm()
{
    // Tested again here because the button only reflects the state it was built in, and confirm()
    // is public.
    if (canConfirm()) m_done({m_data, m_description});
}

QWidget* FlowMenuSetPayment::rightButton(QWidget* parent)
{
    // shared_from_this() needs the page to be owned by a shared_ptr already, so this cannot run
    // from the constructor.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // While the data is unchanged or invalid the button gets an empty function instead of an
    // action.
    auto* button =
        Widgets::Button::roundNext(m_ctx, canConfirm() ? std::function<void()>([weak] {
                                       if (auto s = std::static_pointer_cast<FlowMenuSetPayment>(weak.lock()))
                                           s->confirm();
                                   })
                                                       : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.payment.next");
    return button;
}

QWidget* FlowMenuSetPayment::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = FlowUi::vbox(8);
    body->setObjectName("flow.payment");
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    layout->addWidget(new Widgets::PaymentConfiguratorWidget(
        m_ctx, Widgets::TallikPaymentStyle(), m_data, [weak](const PaymentData& d) {
            auto s = std::static_pointer_cast<FlowMenuSetPayment>(weak.lock());
            if (s) s->setPaymentData(d);
        }));
    layout->addSpacing(12);
    QWidget* caption = Widgets::KitLabel::make("Description (as seen at checkout):", Widgets::KitFont::bold(14),
                                               QColor::fromRgba(KitColors::darkText));
    caption->setObjectName("flow.payment.caption");
    layout->addWidget(caption);
    auto* field = new QPlainTextEdit;
    field->setObjectName("flow.payment.description");
    field->setFont(Widgets::KitFont::regular(15));
    field->setPlaceholderText("Enter something...");
    // Filled before textChanged is connected, so the initial text does not count as an edit.
    field->setPlainText(m_description);
    field->moveCursor(QTextCursor::End);
    // Room for three lines of text plus 16 pixels: a line spacing of 18 gives a height of 70.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 16);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [weak, field] {
        auto s = std::static_pointer_cast<FlowMenuSetPayment>(weak.lock());
        if (!s) return;
        const QString text = field->toPlainText();
        if (text.size() > kMaxDescription) {
            // setPlainText emits textChanged again, so this handler runs a second time inside the
            // call with the cut text, and that inner run stores it. The outer run therefore only
            // restores the cursor, which setPlainText moved to the start, and returns.
            field->setPlainText(text.left(kMaxDescription));
            field->moveCursor(QTextCursor::End);
            return;
        }
        s->setDescription(text);
    });
    layout->addWidget(field);
    return scrollContent(body, parent);
}

} // namespace Tallik::CallFlow
