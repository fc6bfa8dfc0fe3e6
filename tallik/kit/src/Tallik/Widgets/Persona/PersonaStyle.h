#pragma once
// Tallik::Widgets::PersonaStyle: the text looks and small pictures shared by the persona header,
// its popup and the persona selector.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets::PersonaStyle {

inline TextLook title()
{
    return {20, QFont::Bold, KitColors::darkText};
}
inline TextLook body()
{
    return {16, QFont::Normal, KitColors::darkText};
}
inline TextLook secondary()
{
    return {14, QFont::Normal, KitColors::grey};
}
// Line heights of the styles, as multiples of their font sizes.
inline constexpr double kTitleLineHeight = 1.6;
inline constexpr double kBodyLineHeight = 1.256875;
inline constexpr double kSecondaryLineHeight = 1.4285714285714286;

// The flag of a country (ISO code), size x size, in its own colours.
QWidget* flag(TKD::UiContext& ctx, const QString& iso, int size);
// A picture of the assets at size x size, tinted (none: its own colours).
QWidget* icon(TKD::UiContext& ctx, const QString& asset, int size, std::optional<QColor> color);
// A widget with margins around child (left, top, right, bottom).
QWidget* padded(QWidget* child, int left, int top, int right, int bottom);
// One line of text in look, lineHeight times its font size high; the extra height is shared
// above and below the text as the font's ascent and descent are.
QWidget* line(QWidget* text, const TextLook& look, double lineHeight);

// Takes a control's old content out of it at once and deletes it later (a tap inside it may be
// what replaces it); null is ignored.
void discard(QWidget* content);

} // namespace Tallik::Widgets::PersonaStyle
