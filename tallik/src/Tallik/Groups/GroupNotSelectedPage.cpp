#include "Tallik/Groups/GroupNotSelectedPage.h"

#include "Tallik/Utils/NotSelectedWidget.h"

namespace Tallik::Groups {

QWidget* GroupNotSelectedPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    QWidget* w = Utils::NotSelectedWidget::build("Group not selected", "Select group to see more info", parent);
    w->setObjectName("groupNotSelected");
    return w;
}

} // namespace Tallik::Groups
