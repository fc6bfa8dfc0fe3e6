#pragma once
// Tallik::Widgets::TextLook: one text style of a control (pixel size, weight, colour), applied to a
// widget's font and palette or used by painting code.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace Tallik::Widgets {

struct TextLook {
    int pixelSize = 16;
    QFont::Weight weight = QFont::Normal;
    QRgb color = KitColors::black;

    QFont font() const { return KitFont::of(weight, pixelSize); }
    // Font and text colours of w (window text, text and button text).
    void apply(QWidget* w) const
    {
        w->setFont(font());
        QPalette pal = w->palette();
        const QColor c = QColor::fromRgba(color);
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::ButtonText, c);
        w->setPalette(pal);
    }
    bool operator==(const TextLook&) const = default;
};

} // namespace Tallik::Widgets
