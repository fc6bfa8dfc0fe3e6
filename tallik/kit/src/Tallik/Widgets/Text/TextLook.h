#pragma once
// Tallik::Widgets::TextLook: one text style of a control (pixel size, weight, colour), applied to a
// widget's font and palette or used by painting code.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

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
    // A line lineHeight times the pixel size high, and the part of its extra height over the
    // font's own that lies above the text (shared as the font's ascent and descent are).
    int lineBoxHeight(double lineHeight) const { return lineBoxHeight(pixelSize, lineHeight); }
    int leadingAbove(double lineHeight) const { return leadingAbove(font(), pixelSize, lineHeight); }
    static int lineBoxHeight(int pixelSize, double lineHeight) { return int(std::lround(pixelSize * lineHeight)); }
    static int leadingAbove(const QFont& font, int pixelSize, double lineHeight)
    {
        const QFontMetricsF fm(font);
        const double extra = std::max(0.0, lineBoxHeight(pixelSize, lineHeight) - fm.height());
        return int(std::lround(extra * fm.ascent() / fm.height()));
    }
    bool operator==(const TextLook&) const = default;
};

} // namespace Tallik::Widgets
