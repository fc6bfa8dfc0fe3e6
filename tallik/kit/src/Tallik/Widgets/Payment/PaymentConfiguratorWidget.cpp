/*
 * Lets the user choose between a fixed amount and a variable price with minimum, maximum and
 * recommended values. Tabs, chips and the amount field change the state through setType(),
 * choose() or the field's callback; each then reports current() to the owner and redraws both
 * pages from the members. Scrolling to the chosen chips is put off through the scheduler, so it
 * works on rows that redraw() has already filled. Both timers capture this and are cancelled in
 * the destructor.
 */
#include "Tallik/Widgets/Payment/PaymentConfiguratorWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Payment/PaymentTypeTab.h"
#include "Tallik/Widgets/Payment/PaymentWidgetUtil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Widgets {

using TKL::Payment::PaymentData;

namespace {

QLabel* label(const QString& text, const TextLook& look, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps a localized string that contains markup from being rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    look.apply(l);
    return l;
}

QString rgba(QRgb c)
{
    // Alpha is written on the 0 to 255 scale, so 0x1F comes out as 31.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

} // namespace

// Missing limits fall back to kLowest and kHighest, and a missing recommendation is computed from
// the resolved limits, so m_varMin and m_varMax must be declared before m_varRec.
PaymentConfiguratorWidget::PaymentConfiguratorWidget(TKD::UiContext& ctx, PaymentConfiguratorStyle style,
                                                     const PaymentData& data, OnChanged onChanged, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_style(std::move(style)),
      m_onChanged(std::move(onChanged)),
      m_type(data.type),
      m_varMin(data.varMin.value_or(kLowest)),
      m_varMax(data.varMax.value_or(kHighest)),
      m_varRec(data.varRec.value_or(recommended(m_varMin, m_varMax))),
      m_minScroll(ctx),
      m_maxScroll(ctx),
      m_recScroll(ctx)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(0, m_style.px(16), 0, m_style.px(16));
    tabs->setSpacing(0);
    m_fixedTab = new PaymentTypeTab(
        m_style.localize("Fixed"), m_style, [this] { setType(PaymentData::kFixed); }, this);
    m_variableTab = new PaymentTypeTab(
        m_style.localize("Variable"), m_style, [this] { setType(PaymentData::kVariable); }, this);
    tabs->addWidget(m_fixedTab, 1);
    tabs->addWidget(m_variableTab, 1);
    layout->addLayout(tabs);

    m_fixedPage = new QWidget(this);
    m_variablePage = new QWidget(this);
    // Both pages are built whatever the type, because redraw() and current() use the amount field
    // and all three rows without checking for null.
    buildFixed(m_fixedPage);
    buildVariable(m_variablePage);
    layout->addWidget(m_fixedPage);
    layout->addWidget(m_variablePage);
    layout->addStretch(1);

    // The field starts as if the amount's digits were typed, "$0.00" without one.
    const auto start =
        m_formatter.edit({}, TKL::Payment::TextEditingValue::atEnd(QString::number(data.fixedAmount.value_or(0))));
    m_amount->setAmountText(start.value.text, start.cents);

    redraw();
    scrollToSelections(true);
    // The owner gets the starting values without any edit. Zero means that no timer is pending, so
    // the id is cleared before the report.
    m_reportTimer = m_ctx.scheduler().after(0, [this] {
        m_reportTimer = 0;
        report();
    });
}

PaymentConfiguratorWidget::~PaymentConfiguratorWidget()
{
    if (m_reportTimer) m_ctx.scheduler().cancel(m_reportTimer);
    if (m_scrollTimer) m_ctx.scheduler().cancel(m_scrollTimer);
}

int64_t PaymentConfiguratorWidget::recommended(int64_t varMin, int64_t varMax)
{
    // round(((max - min) / 5) / 2 / 100) with the division truncating and halves away from zero.
    const int64_t fifth = (varMax - varMin) / 5;
    // Adding 100 before dividing by 200 rounds to the nearest step. Limits 1000 and 5000 give a
    // fifth of 800 and 4 steps above the minimum. Integer division truncates towards zero, so a
    // negative fifth is mirrored: -300 gives -2.
    const int64_t steps = fifth >= 0 ? (fifth + 100) / 200 : -((-fifth + 100) / 200);
    return varMin + steps * PriceChipRow::kStep;
}

double PaymentConfiguratorWidget::selectionOffset(int64_t selected, int64_t first,
                                                  const PaymentConfiguratorStyle& style)
{
    const int64_t index = (selected - first) / PriceChipRow::kStep;
    // Leaves two chip widths before the selected chip. Index 3 scrolls by one width; index 0 gives
    // minus two widths, a negative offset that scrollToSelections() either clamps or passes on.
    return double(index - 2) * style.scale(PriceChip::kWidth);
}

PaymentData PaymentConfiguratorWidget::current() const
{
    // The values of both modes are included whatever the type, so switching tabs loses nothing.
    return PaymentData{m_type, m_amount->cents(), m_varMin, m_varMax, m_varRec};
}

PriceChipRow* PaymentConfiguratorWidget::row(Row r) const
{
    return r == Row::Minimum ? m_minRow : r == Row::Maximum ? m_maxRow : m_recRow;
}

RowScrollController& PaymentConfiguratorWidget::controller(Row r)
{
    return r == Row::Minimum ? m_minScroll : r == Row::Maximum ? m_maxScroll : m_recScroll;
}

void PaymentConfiguratorWidget::buildFixed(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The callback ignores its argument because report() reads the cents back from the field
    // through current().
    m_amount = new AmountLineEdit(
        m_formatter,
        [this](std::optional<int64_t>) {
            redraw();
            report();
        },
        page);
    m_amount->setAlignment(Qt::AlignCenter);
    // "Next" is the field's action: Enter moves on to the next control.
    QObject::connect(m_amount, &QLineEdit::returnPressed, m_amount, [this] { focusNextControl(m_amount); });
    m_amount->setPlaceholderText(QStringLiteral("$0.00"));
    m_style.amountStyle.apply(m_amount);
    QPalette pal = m_amount->palette();
    // The placeholder colour goes through the palette, apart from the style sheet below, which
    // sets only background and border.
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(m_style.amountHintStyle.color));
    m_amount->setPalette(pal);
    m_amount->setFixedHeight(m_style.px(56));
    m_amount->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-bottom: %2px solid %3; "
                                           "border-radius: %4px; }")
                                .arg(rgba(m_style.backgroundColor))
                                .arg(m_style.px(1))
                                .arg(rgba(m_style.borderColor))
                                .arg(m_style.px(8)));
    layout->addWidget(m_amount);
    layout->addSpacing(m_style.px(10));

    auto* limits = new QHBoxLayout;
    limits->setContentsMargins(0, 0, 0, 0);
    limits->setSpacing(0);
    limits->addWidget(label(m_style.localize("Minimum") + ' ', m_style.hintStyle, page));
    limits->addWidget(label(m_formatter.format(1), m_style.secondaryStyle, page));
    limits->addStretch(1);
    limits->addWidget(label(m_style.localize("Maximum") + ' ', m_style.hintStyle, page));
    limits->addWidget(label(m_formatter.format(100), m_style.secondaryStyle, page));
    layout->addLayout(limits);
}

void PaymentConfiguratorWidget::buildVariable(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The row pointer is passed by reference so that the member itself is set, for row() and
    // redraw() to use later.
    const auto addRow = [&](const char* name, Row r, PriceChipRow*& out) {
        if (r != Row::Minimum) layout->addSpacing(m_style.px(20));
        layout->addWidget(label(m_style.localize(name), m_style.labelStyle, page));
        layout->addSpacing(m_style.px(8));
        // The first three arguments are placeholders until the constructor's redraw() supplies the
        // real chips. The click handler outlives this call, so it captures r by value.
        out = PaymentWidgetUtil::spinnerSelector(
            0, -1, 0, [this, r](int64_t cents) { choose(r, cents); }, controller(r), m_style, page);
        layout->addWidget(out);
    };
    addRow("Minimum", Row::Minimum, m_minRow);
    addRow("Maximum", Row::Maximum, m_maxRow);
    addRow("Recommended", Row::Recommended, m_recRow);
}

void PaymentConfiguratorWidget::setType(int type)
{
    // Must be worked out before m_type is overwritten; choosing the fixed tab again then leaves
    // the focus alone.
    const bool appears = type == PaymentData::kFixed && m_type != PaymentData::kFixed;
    m_type = type;
    report();
    redraw();
    if (type != PaymentData::kFixed) scrollToSelections(true);
    // The amount field takes the focus whenever it comes into view.
    if (appears && isVisible()) m_amount->setFocus(Qt::OtherFocusReason);
}

void PaymentConfiguratorWidget::choose(Row r, int64_t cents)
{
    // A recommendation changes nothing else, so the limits stay as they are.
    if (r == Row::Recommended) {
        m_varRec = cents;
        report();
        scrollToSelections(false);
        redraw();
        return;
    }
    (r == Row::Minimum ? m_varMin : m_varMax) = cents;
    // A new limit replaces the recommendation, even one the user picked, since the old value could
    // lie outside the new range.
    m_varRec = recommended(m_varMin, m_varMax);
    report();
    // Asking before redraw() is fine here because the scroll itself is only scheduled.
    scrollToSelections(false);
    redraw();
}

void PaymentConfiguratorWidget::report()
{
    if (m_onChanged) m_onChanged(current());
}

void PaymentConfiguratorWidget::redraw()
{
    // Any type other than kFixed shows the variable page.
    const bool fixed = m_type == PaymentData::kFixed;
    m_fixedTab->setChosen(fixed);
    m_variableTab->setChosen(!fixed);
    m_fixedPage->setVisible(fixed);
    m_variablePage->setVisible(!fixed);
    // Each row takes the selection, then its upper and lower bound. The minimum row ends at the
    // current maximum, the maximum row starts at the current minimum and the recommendation lies
    // between them, so a pick in one row cannot cross another.
    m_minRow->setChips(m_varMin, std::min(m_varMax, kHighest), kLowest);
    m_maxRow->setChips(m_varMax, kHighest, m_varMin);
    m_recRow->setChips(m_varRec, m_varMax, m_varMin);
}

void PaymentConfiguratorWidget::scrollToSelections(bool overscroll)
{
    // A newer request replaces the pending one, including its overscroll choice.
    if (m_scrollTimer) m_ctx.scheduler().cancel(m_scrollTimer);
    m_scrollTimer = m_ctx.scheduler().after(0, [this, overscroll] {
        m_scrollTimer = 0;
        // The type may have changed since the request, and the rows are hidden in fixed mode.
        if (m_type == PaymentData::kFixed) return;
        const auto scroll = [&](Row r, int64_t selected, int64_t first) {
            RowScrollController& c = controller(r);
            double offset = selectionOffset(selected, first, m_style);
            // After a chip pick the offset stays within the row: minus two widths becomes 0. On
            // first display and on a tab switch the raw offset is passed on instead.
            if (!overscroll) offset = std::clamp(offset, 0.0, double(c.maxScrollExtent()));
            c.animateTo(offset, kScrollMs);
        };
        scroll(Row::Minimum, m_varMin, kLowest);
        // The first value must match the lower bound given to setChips() in redraw(), or the index
        // would count from the wrong chip.
        scroll(Row::Maximum, m_varMax, m_varMin);
        scroll(Row::Recommended, m_varRec, m_varMin);
    });
}

void PaymentConfiguratorWidget::focusNextControl(QWidget* from)
{
    // Qt's focus chain is circular, so coming back to the starting widget means that no other
    // control qualifies and the focus stays put.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PaymentConfiguratorWidget::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show sets the focus; hiding and showing the widget again does not take it
    // from another control.
    if (m_focused) return;
    m_focused = true;
    if (m_type == PaymentData::kFixed) m_amount->setFocus();
}

} // namespace Tallik::Widgets
