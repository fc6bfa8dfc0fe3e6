/*
 * Puts an amount editor into a widget of fixed height, with the unit label laid over its right
 * end. Edits arrive as cents and leave through the callback as dollars, while the style supplies
 * scaled sizes, colours and outlines. The label is outside the layout, so each resize places it
 * again.
 */
#include "Tallik/Privacy/RateField.h"

#include "TKL/Ivr/GoogleMaps.h"
#include "TKL/Utils/Money.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::Privacy {

namespace {

// Each arg call fills the lowest number left, so right becomes %6 and padding %7. That matches the
// style sheet order of top, right, bottom, left.
QString outline(const char* selector, const RateFieldStyle::Outline& o, QRgb fill, int padding, int right)
{
    return QStringLiteral("%1 { background: %2; border: %3px solid %4; border-radius: %5px; padding: 0 %6px 0 %7px; }")
        .arg(selector)
        .arg(QColor::fromRgba(fill).name(QColor::HexArgb))
        .arg(o.width)
        .arg(QColor::fromRgba(o.color).name(QColor::HexArgb))
        .arg(o.radius)
        .arg(right)
        .arg(padding);
}

} // namespace

// Members are initialised in the order the header declares them, so m_formatter has to stay
// declared before m_edit, which receives it here.
RateField::RateField(double value, OnChanged onChanged, RateFieldStyle style, QWidget* parent)
    : QWidget(parent),
      m_style(std::move(style)),
      m_onChanged(std::move(onChanged)),
      m_edit(new Widgets::AmountLineEdit(
          m_formatter,
          [this](std::optional<int64_t> cents) {
              if (m_onChanged) m_onChanged(cents ? TKL::Utils::Money::dollarsOf(*cents) : 0.0);
          },
          this)),
      m_suffix(new QLabel(QStringLiteral("$/min"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFixedHeight(m_style.px(kHeight));
    m_edit->setFixedHeight(m_style.px(kHeight));
    m_style.inputStyle.apply(m_edit);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(m_style.hintStyle.color));
    m_edit->setPalette(pal);
    m_edit->setPlaceholderText(QStringLiteral("0.00"));
    m_suffix->setTextFormat(Qt::PlainText);
    m_style.suffixStyle.apply(m_suffix);
    // Clicks on the unit go through to the editor beneath it.
    m_suffix->setAttribute(Qt::WA_TransparentForMouseEvents);

    const int padding = m_style.px(kPadding);
    // Keeps typed text from running under the unit. Unscaled, a label 40 wide gives 40 + 16 + 6 =
    // 62. The size hint depends on the font, so the suffix style is applied first.
    const int right = m_suffix->sizeHint().width() + m_style.px(kSuffixGap) + padding / 2;
    m_edit->setStyleSheet(outline("QLineEdit", m_style.border, m_style.fillColor, padding, right) +
                          outline("QLineEdit:focus", m_style.focusedBorder, m_style.fillColor, padding, right));

    // The rate's shortest decimal text ("0.0" for 0); it may hold parts of a cent, so the field has
    // whole cents only from the first edit on.
    m_edit->setAmountText(TKL::Ivr::GoogleMaps::decimal(value), std::nullopt);
}

void RateField::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeSuffix();
}

void RateField::placeSuffix()
{
    const QSize s = m_suffix->sizeHint();
    // In a field 200 by 48 with unscaled sizes, a label of 40 by 20 lands at x = 200 - 16 - 40 =
    // 144 and y = 14.
    m_suffix->setGeometry(width() - m_style.px(kSuffixGap) - s.width(), (height() - s.height()) / 2, s.width(),
                          s.height());
    m_suffix->raise();
}

} // namespace Tallik::Privacy
