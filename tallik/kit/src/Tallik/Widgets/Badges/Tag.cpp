/*
 * Builds the pill as one styled label: build derives margins, fill and corners from its arguments
 * and the font, and the three presets hand it fixed colours and a caption.
 */
#include "Tallik/Widgets/Badges/Tag.h"

#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>

namespace Tallik::Widgets {

QWidget* Tag::build(QColor background, QColor text, const QString& label)
{
    auto* l = Widgets::KitLabel::make(label, Widgets::KitFont::semibold(10), text);
    l->setObjectName("tag." + label);
    l->setContentsMargins(6, kPadding, 6, kPadding);
    // A pill: the background with corners of half the tag's height.
    l->setAttribute(Qt::WA_StyledBackground);
    // The radius follows the font's real line height: a 13 px line gives (13 + 4) / 2 = 8 px.
    l->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1, %2, %3, %4); border-radius: %5px; }")
                         .arg(background.red())
                         .arg(background.green())
                         .arg(background.blue())
                         .arg(background.alpha())
                         .arg(pillRadius(l->fontMetrics().height())));
    // Fixed both ways, so a layout cannot stretch the label and the radius stays half of its
    // height.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

QWidget* Tag::accepted()
{
    return build(QColor::fromRgba(0xFFEDF9F3), QColor::fromRgba(0xFF38A727), "ACCEPTED");
}

QWidget* Tag::declined()
{
    return build(QColor::fromRgba(0xFFFDEFEF), QColor::fromRgba(0xFFC40000), "DECLINED");
}

QWidget* Tag::canceled()
{
    return build(QColor::fromRgba(0xFFFDEFEF), QColor::fromRgba(0xFFC40000), "CANCELED");
}

} // namespace Tallik::Widgets
