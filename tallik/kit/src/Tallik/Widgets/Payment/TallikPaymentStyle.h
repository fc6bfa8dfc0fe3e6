#pragma once
// Tallik::Widgets::TallikPaymentStyle: the app's payment style: the kit's regular and semi-bold
// text in its dark and grey colours, the light selection blue and the light grey fill.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Payment/PaymentConfiguratorStyle.h"

namespace Tallik::Widgets {

struct TallikPaymentStyle : PaymentConfiguratorStyle {
    TallikPaymentStyle()
    {
        hintStyle = {16, QFont::Normal, KitColors::grey};
        labelStyle = {16, QFont::DemiBold, KitColors::darkText};
        secondaryStyle = {16, QFont::DemiBold, KitColors::grey};
        selectedStyle = {16, QFont::DemiBold, KitColors::white};
        amountStyle = {24, QFont::DemiBold, KitColors::darkText};
        amountHintStyle = {24, QFont::DemiBold, KitColors::grey};
        borderColor = KitColors::grey;
        selectedColor = KitColors::selectionBlue;
        backgroundColor = KitColors::lightGreyFill;
    }
};

} // namespace Tallik::Widgets
