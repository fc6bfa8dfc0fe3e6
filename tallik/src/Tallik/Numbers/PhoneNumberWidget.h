#pragma once
// Tallik::Numbers::PhoneNumberWidget: the row of one number: the country flag, the number
// (semibold, grey unless active), a second line of the owner ("Not assigned" for none; a loaded
// subscription by its name, else the user of that id) when asked and "#<name>", and a trailing
// element at the right.
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Numbers {

class PhoneNumberWidget {
public:
    static QWidget* build(TKD::UiContext& ctx, const TKD::Zaz::ZazPNMNumber& number, QWidget* trailing,
                          bool showAssignment);
    // The owner line: "Not assigned" for owner 0, else the owner's name.
    static QString assignment(TKD::UiContext& ctx, uint64_t owner);
};

} // namespace Tallik::Numbers
