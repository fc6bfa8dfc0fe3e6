#pragma once
// Tallik::Contacts::ContactsTabHooks: what the Contacts tab gets from the shell: the window's call
// bar around its content (unset: the content alone). One per window in ctx.single.
#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Contacts {

struct ContactsTabHooks {
    explicit ContactsTabHooks(TKD::UiContext&) {}

    std::function<QWidget*(QWidget* content)> wrapInCallBar;
};

} // namespace Tallik::Contacts
