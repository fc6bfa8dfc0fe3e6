#pragma once
// Tallik::Assets: the recurring icons and pictures, each a new control of a fixed size and
// colour on every call (sizes: height before width). creditCard gives a card brand's logo by the
// brand's exact name, scaled to fit its box with its proportions kept, or an empty 52 x 44 box for
// any other name.
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik {

class Assets {
public:
    static constexpr QRgb darkGrey = Widgets::KitColors::darkGrey;
    static constexpr QRgb cardBlue = Widgets::KitColors::cardBlue;

    static QWidget* add(TKD::UiContext& ctx, QColor color, QWidget* parent = nullptr);
    static QWidget* alert(TKD::UiContext& ctx, QWidget* parent = nullptr);
    static QWidget* check(TKD::UiContext& ctx, int height, int width, QWidget* parent = nullptr);
    static QWidget* chevronDown(TKD::UiContext& ctx, int height, int width,
                                QColor color = QColor::fromRgba(Widgets::KitColors::darkText),
                                QWidget* parent = nullptr);
    static QWidget* chevronDownBold(TKD::UiContext& ctx, QWidget* parent = nullptr);
    static QWidget* chevronRight(TKD::UiContext& ctx, QWidget* parent = nullptr);
    // The kit's "delete" icon (a trash can).
    static QWidget* deleteIcon(TKD::UiContext& ctx, QWidget* parent = nullptr);
    static QWidget* dotsVertical(TKD::UiContext& ctx, int height, int width, QWidget* parent = nullptr);
    static QWidget* nobody(TKD::UiContext& ctx, QWidget* parent = nullptr);
    // The picture of an empty result.
    static QWidget* notFound(TKD::UiContext& ctx, QWidget* parent = nullptr);
    static QWidget* creditCard(TKD::UiContext& ctx, const QString& brand, QWidget* parent = nullptr);
};

} // namespace Tallik
