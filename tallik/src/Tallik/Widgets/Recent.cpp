/*
 * Turns a signed cost into a dollar text and wraps it in a pill whose colours follow the same
 * sign.
 */
#include "Tallik/Widgets/Recent.h"

#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/RoundBox.h"

#include <QLabel>

namespace Tallik::Widgets {

QString Recent::costText(int64_t cost)
{
    // |cost| / 1000 rounded, halves up, in integers (no overflow for any magnitude).
    const uint64_t magnitude = cost < 0 ? uint64_t(0) - uint64_t(cost) : uint64_t(cost);
    // 12499 gives 12 cents and 12500 gives 13.
    const uint64_t cents = magnitude / 1000 + (magnitude % 1000 >= 500 ? 1 : 0);
    // The sign is that of the unrounded cost, so -400 reads "+ $0" and zero reads "- $0".
    QString out = cost >= 0 ? QStringLiteral("- $") : QStringLiteral("+ $");
    out += QString::number(cents / 100);
    const uint64_t rest = cents % 100;
    // Whole dollars show no decimals and a single digit gets a leading zero: 200 cents read "2",
    // 205 read "2.05".
    if (rest != 0) out += (rest < 10 ? QStringLiteral(".0") : QStringLiteral(".")) + QString::number(rest);
    return out;
}

QWidget* Recent::buldCost(int64_t cost)
{
    // Zero takes the charge colours, in step with the "- $" that costText gives it.
    const bool credit = cost < 0;
    QLabel* text = KitLabel::make(costText(cost), KitFont::semibold(10),
                                  QColor::fromRgba(credit ? KitColors::green : KitColors::selectionBlue));
    text->setObjectName("costText");
    text->setAlignment(Qt::AlignCenter);
    text->setFixedHeight(20);
    auto* pill = new RoundBox(text, QMargins(8, 0, 8, 0), 10,
                              QColor::fromRgba(credit ? KitColors::greenFill : KitColors::lightAccent), std::nullopt);
    pill->setObjectName("costPill");
    pill->setFixedHeight(20);
    return pill;
}

} // namespace Tallik::Widgets
