#pragma once
// Tallik::Privacy::TallikRateFieldStyle: the app's rate field: the kit's regular 16 text, its
// muted grey for the hint and the semi-bold suffix, a line-grey outline that turns to the text
// colour when focused.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Privacy/RateFieldStyle.h"

namespace Tallik::Privacy {

struct TallikRateFieldStyle : RateFieldStyle {
    TallikRateFieldStyle()
    {
        border = {8, Widgets::KitColors::lineGrey, 1};
        focusedBorder = {8, Widgets::KitColors::darkText, 1};
        inputStyle = {16, QFont::Normal, Widgets::KitColors::darkText};
        hintStyle = {16, QFont::Normal, Widgets::KitColors::grey};
        suffixStyle = {16, QFont::DemiBold, Widgets::KitColors::grey};
    }
};

} // namespace Tallik::Privacy
