/*
 * Gives each call a new placeholder view, owned by parent; the controller goes unused.
 */
#include "Tallik/Groups/GroupNotSelectedPage.h"

#include "Tallik/Groups/GroupNotSelectedView.h"

namespace Tallik::Groups {

QWidget* GroupNotSelectedPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    return new GroupNotSelectedView(parent);
}

} // namespace Tallik::Groups
