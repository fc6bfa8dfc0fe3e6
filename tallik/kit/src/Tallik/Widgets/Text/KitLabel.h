#pragma once
// Tallik::Widgets::KitLabel: the kit's plain-text label in one font and colour (texts are never
// read as markup).
#include "Tallik/Widgets/Text/TextLook.h"

#include <QColor>
#include <QFont>
#include <QLabel>

namespace Tallik::Widgets::KitLabel {

inline QLabel* make(const QString& text, const QFont& font, QColor color, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// One line in its line box: lineHeight times the font's pixel size high, the text placed in it as
// the font's ascent and descent share the extra height; horizontal places it across.
inline QLabel* line(const QString& text, const QFont& font, QColor color, double lineHeight,
                    Qt::Alignment horizontal = Qt::AlignLeft, QWidget* parent = nullptr)
{
    QLabel* label = make(text, font, color, parent);
    const int px = font.pixelSize();
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setContentsMargins(0, TextLook::leadingAbove(font, px, lineHeight), 0, 0);
    label->setFixedHeight(TextLook::lineBoxHeight(px, lineHeight));
    return label;
}

} // namespace Tallik::Widgets::KitLabel
