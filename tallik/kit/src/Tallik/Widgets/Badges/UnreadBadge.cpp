/*
 * Draws an unread count in a red pill whose width follows the text. The widget and the static
 * painter form share text, font and sizeOf, so a badge painted into another widget matches the
 * real one. The constructor and setAlerts fix the widget's size from the count, and paint derives
 * the same box from it again.
 */
#include "Tallik/Widgets/Badges/UnreadBadge.h"

#include "Tallik/Style/Fonts.h"
#include "Tallik/Widgets/Avatars/AvatarPaint.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

UnreadBadge::UnreadBadge(int alerts, QWidget* parent) : QWidget(parent), m_alerts(alerts)
{
    setObjectName("unreadBadge");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeOf(alerts));
    setAccessibleName(text(alerts));
}

void UnreadBadge::setAlerts(int alerts)
{
    if (alerts == m_alerts) return;
    m_alerts = alerts;
    setFixedSize(sizeOf(alerts));
    setAccessibleName(text(alerts));
    update();
}

QString UnreadBadge::text(int alerts)
{
    if (alerts == 0) return {};
    // 100 itself still shows as a number; the cap starts at 101.
    if (alerts > 100) return QStringLiteral("100+");
    return QString::number(alerts);
}

QFont UnreadBadge::font()
{
    return Style::Fonts::font(Style::Fonts::Face::Regular, kFontSize);
}

namespace {

// The count's baseline in a kLineHeight line centred in the pill, ascent and descent shrunk in proportion.
double baselineIn(const QFontMetricsF& fm)
{
    // The line is 12 * 0.9425 = 11.31 px high, so it starts (16 - 11.31) / 2 = 2.345 px down; an
    // ascent of 80% of the font's height then puts the baseline at about 11.39.
    const double line = UnreadBadge::kFontSize * UnreadBadge::kLineHeight;
    const double top = (UnreadBadge::kHeight - line) / 2;
    // A font without height would divide by zero, so the line's bottom serves as baseline.
    return fm.height() > 0 ? top + fm.ascent() * line / fm.height() : top + line;
}

} // namespace

double UnreadBadge::baseline()
{
    return baselineIn(QFontMetricsF(font()));
}

QSize UnreadBadge::sizeOf(int alerts)
{
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text(alerts));
    // Text up to 12 px wide keeps the 16 px circle; 20.3 px rounds up to 21 and gives 25.
    return {std::max(kHeight, int(std::ceil(textWidth)) + 2 * kPadding), kHeight};
}

void UnreadBadge::paint(QPainter& p, QPointF topLeft, int alerts)
{
    const QRectF box(topLeft, QSizeF(sizeOf(alerts)));
    AvatarPaint::fillRounded(p, box, kRadius, QColor::fromRgba(KitColors::red));
    const QString t = text(alerts);
    // For 0 the pill is already filled here and stays without a number.
    if (t.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont f = font();
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(Qt::white);
    const double width = fm.horizontalAdvance(t);
    p.drawText(QPointF(box.left() + (box.width() - width) / 2, box.top() + baselineIn(fm)), t);
    p.restore();
}

void UnreadBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QPointF(0, 0), m_alerts);
}

} // namespace Tallik::Widgets
