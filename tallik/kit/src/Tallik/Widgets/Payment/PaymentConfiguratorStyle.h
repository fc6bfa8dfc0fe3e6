#pragma once
// Tallik::Widgets::PaymentConfiguratorStyle: the look of the payment configurator and its price
// chips: a size function applied to every length, a label function, six text styles and three
// colours. The base values are plain ones; TallikPaymentStyle has the app's.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace Tallik::Widgets {

struct PaymentConfiguratorStyle {
    enum class Brightness { Light, Dark };

    std::function<double(double)> scale = [](double v) { return v; };
    std::function<QString(const QString&)> localize = [](const QString& s) { return s; };
    TextLook hintStyle{16, QFont::Normal, KitColors::mutedGrey};
    TextLook labelStyle{16, QFont::DemiBold, KitColors::black};
    TextLook secondaryStyle{16, QFont::DemiBold, KitColors::mutedGrey};
    TextLook selectedStyle{16, QFont::DemiBold, KitColors::white};
    TextLook amountStyle{24, QFont::DemiBold, KitColors::black};
    TextLook amountHintStyle{24, QFont::DemiBold, KitColors::mutedGrey};
    QRgb borderColor = KitColors::mutedGrey;
    QRgb selectedColor = KitColors::brightBlue;
    QRgb backgroundColor = KitColors::withAlpha(KitColors::black, 0x1F); // black at 12 %
    Brightness brightness = Brightness::Light;

    // A length through the size function, in whole pixels.
    int px(double v) const { return qRound(scale(v)); }
};

} // namespace Tallik::Widgets
