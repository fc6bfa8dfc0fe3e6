#pragma once
// Tallik::Numbers::PhoneNumberWidget: the row of one number: the country flag, the number
// (semibold, grey unless active, scaled down to fit), a second line of the owner ("Not assigned" for none; a loaded
// subscription by its name, else the user of that id) when asked and, 5 px on, "#<name>" in a smaller font, and a trailing
// element at the right.
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Numbers {

class PhoneNumberWidget {
public:
    static constexpr int kNumberPx = 15;
    static constexpr int kOwnerPx = 13;
    static constexpr int kNamePx = 11;
    static constexpr int kNameGap = 5;

    static QWidget* build(TKD::UiContext& ctx, const TKD::Zaz::ZazPNMNumber& number, QWidget* trailing,
                          bool showAssignment);
    // The owner line: "Not assigned" for owner 0, else the owner's name.
    static QString assignment(TKD::UiContext& ctx, uint64_t owner);
};

} // namespace Tallik::Numbers
