/*
 * Makes the fixed-height rounded boxes that serve as top-up buttons. One style value decides the
 * fill, the ink, the opacity and whether the link takes taps, so setStyle changes a box without
 * replacing its child widgets. The fill is painted in paintEvent, while the texts are child labels
 * that carry the same opacity in their colour. The free functions pick the Auto button's style and
 * space boxes along a row.
 */
#include "Tallik/Wallet/TopUpButtons.h"

#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Wallet::TopUpButtons {

namespace KitColors = Widgets::KitColors;

namespace {

constexpr int kHeight = 44;
constexpr qreal kRadius = 8;

} // namespace

Box::Box(Style style, const QString& text, int width, const std::optional<QString>& text2, std::function<void()> onTap)
    : m_style(style)
{
    setFixedSize(width, kHeight);
    // Disabled, the box is the normal one at half opacity: the fill is painted so and the texts
    // carry it in their colour. Not a graphics effect: a dialog's frame has its shadow effect
    // already, and an effect inside another draws what lies behind the dialog.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(0);
    v->addStretch(1);
    auto* first = Widgets::KitLabel::make(text, Widgets::KitFont::semibold(16), ink());
    first->setAlignment(Qt::AlignCenter);
    // The labels let mouse events through, so a press on the text lands on the box.
    first->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->addWidget(first);
    m_texts.push_back(first);
    if (text2) {
        auto* second = Widgets::KitLabel::make(*text2, Widgets::KitFont::regular(12), ink());
        second->setAlignment(Qt::AlignCenter);
        second->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(second);
        m_texts.push_back(second);
    }
    v->addStretch(1);
    // Disabled, the tap is withheld.
    Widgets::Link::Options tap;
    tap.onTap = std::move(onTap);
    tap.disabled = style == disabled;
    // The link is attached whatever the style, so setStyle can later enable a box that was made
    // disabled.
    m_link = Widgets::Link::attach(this, std::move(tap));
}

QColor Box::ink() const
{
    QColor ink = QColor::fromRgba(m_style == highlighted ? 0xFFFFFFFF : KitColors::darkText);
    ink.setAlphaF(opacity());
    return ink;
}

void Box::setStyle(Style style)
{
    if (style == m_style) return;
    // Set before the loop because ink() reads it. Each label keeps the colour in its own palette,
    // so repainting the box alone would leave the old text colour.
    m_style = style;
    for (QLabel* text : m_texts) {
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, ink());
        text->setPalette(pal);
    }
    m_link->setDisabled(style == disabled);
    update();
}

QColor Box::fill() const
{
    return QColor::fromRgba(m_style == highlighted ? KitColors::accent : KitColors::lightGreyFill);
}

double Box::opacity() const
{
    return m_style == disabled ? 0.5 : 1.0;
}

void Box::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(opacity());
    p.setBrush(fill());
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

QWidget* button(std::function<void()> onTap, Box::Style style, const QString& text, int width,
                const std::optional<QString>& text2)
{
    return new Box(style, text, width, text2, std::move(onTap));
}

QWidget* autoButton(int dollars, bool enabled, bool hasCard, std::function<void()> onTap)
{
    // Without a card, enabled and dollars are ignored and the tap is dropped.
    if (!hasCard) return button({}, Box::disabled, "Auto", 82);
    if (enabled) return button(std::move(onTap), Box::highlighted, "Auto", 82, "$" + QString::number(dollars));
    return button(std::move(onTap), Box::normal, "Auto", 82);
}

void addSpread(QHBoxLayout* row, QWidget* button)
{
    // The stretch goes before each box but the first: three boxes give box, gap, box, gap, box.
    // count() includes whatever the row already holds.
    if (row->count() > 0) row->addStretch(1);
    row->addWidget(button);
}

} // namespace Tallik::Wallet::TopUpButtons
