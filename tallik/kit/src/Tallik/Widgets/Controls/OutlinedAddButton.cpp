/*
 * Draws its border, icon and text directly, without child widgets or a layout. sizeHint and
 * paintEvent therefore add up the same parts, two sides, icon, gap and text, and must be changed
 * together. The tap is decided on release alone and passes the button itself to the callback.
 */
#include "Tallik/Widgets/Controls/OutlinedAddButton.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

namespace {
constexpr int kSide = 12; // free on either side of the row
}

OutlinedAddButton::OutlinedAddButton(TKD::UiContext& ctx, QString text, int height, std::function<void(QWidget*)> onTap,
                                     QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_text(std::move(text)), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize OutlinedAddButton::sizeHint() const
{
    const QFontMetrics fm(KitFont::semibold(15));
    // A text 60 wide asks for 24 + 16 + 8 + 60 = 108.
    return {2 * kSide + kIcon + kGap + fm.horizontalAdvance(m_text), height()};
}

void OutlinedAddButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(KitColors::lineGrey), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    const QColor accent = QColor::fromRgba(KitColors::accent);
    const TextLook look{15, QFont::DemiBold, KitColors::accent};
    const QFontMetricsF fm(look.font());
    // Below a width of 48 nothing is left for the text; the clamp keeps the room from going
    // negative.
    const double room = std::max(0, width() - 2 * kSide - kIcon - kGap);
    // Rounded up so that a fraction of a pixel does not count as overflow, then capped at the
    // room.
    const double textWidth = std::min(room, std::ceil(fm.horizontalAdvance(m_text)));
    // Floored to a whole pixel: at width 200 with a text of 71, (200 - 95) / 2 = 52.5 becomes 52.
    const double left = std::floor((width() - (kIcon + kGap + textWidth)) / 2);
    TintedIcon::paint(m_ctx, p, QRectF(left, (height() - kIcon) / 2.0, kIcon, kIcon), "assets/img/add.svg", accent);
    FadeText::paint(p, QRectF(left + kIcon + kGap, (height() - fm.height()) / 2, textWidth, fm.height()), m_text, look);
}

void OutlinedAddButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) m_onTap(this);
}

} // namespace Tallik::Widgets
