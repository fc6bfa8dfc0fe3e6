#pragma once
// Tallik::Contacts::ContactsPickerModeSelector: the link over a contacts picker's list that names the
// filter's mode ("All ", "Address book ", "Tallik users ", "Favorites ") with a chevron; a click
// opens the menu of the four modes and passes the chosen one on.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Contacts {

class ContactsPickerModeSelector {
public:
    // The label of a filter mode; "All " for any mode but 1 to 4.
    static QString label(uint32_t mode);
    static QWidget* build(TKD::UiContext& ctx, uint32_t mode, std::function<void(uint32_t)> onChanged,
                          QWidget* parent = nullptr);
};

} // namespace Tallik::Contacts
