/*
 * Paints a rounded box behind one padded content widget and gives it a drop shadow effect when the
 * shadow has some blur. The decoration constructor delegates to the plain one with the widest
 * shadow, then lets a narrow shadow set the outline colour. paintEvent() strokes that outline only
 * when one of the two has set it.
 */
#include "Tallik/Widgets/Layout/RoundBox.h"

#include "Tallik/Widgets/Layout/BoxDecoration.h"
#include "Tallik/Widgets/Theme/Style.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Widgets {

RoundBox::RoundBox(QWidget* content, QMargins padding, qreal radius, QColor fill, std::optional<Shadow> shadow,
                   QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(fill)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
    if (shadow && shadow->blur > 0) {
        auto* effect = new QGraphicsDropShadowEffect(this);
        effect->setColor(QColor::fromRgba(shadow->color));
        effect->setBlurRadius(shadow->blur);
        effect->setOffset(shadow->offset);
        setGraphicsEffect(effect);
        m_outline = QColor::fromRgba(shadow->color);
    }
}

namespace {

// The widest of the decoration's shadows, the one that falls around the box.
std::optional<RoundBox::Shadow> widest(const BoxDecoration& d)
{
    std::optional<RoundBox::Shadow> out;
    // With blurs 1 and 26 this picks 26; the 1 is left for the outline. Of two equally wide
    // shadows the first wins, and none wider than 1 gives no effect.
    for (const RoundBox::Shadow& s : d.shadows)
        if (s.blur > 1 && (!out || s.blur > out->blur)) out = s;
    return out;
}

} // namespace

RoundBox::RoundBox(QWidget* content, QMargins padding, const BoxDecoration& decoration, QWidget* parent)
    : RoundBox(content, padding, decoration.radius, decoration.fill, widest(decoration), parent)
{
    // Runs after the delegated constructor, so a narrow shadow's colour replaces the outline
    // colour taken from the wide one; of several, the last counts.
    for (const Shadow& s : decoration.shadows)
        if (s.blur <= 1) m_outline = QColor::fromRgba(s.color);
}

RoundBox::Shadow RoundBox::popupShadow()
{
    // Depends on the order of the decoration's list, which must not be empty.
    return Style::popupBoxDecoration1().shadows.back();
}

void RoundBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    p.fillPath(path, m_fill);
    if (m_outline.isValid()) p.strokePath(path, QPen(m_outline, 1));
}

} // namespace Tallik::Widgets
