/*
 * Fills the widget with one ready-made placeholder. Zero margins let it reach the edges, and the
 * layout's parent widget owns everything added here.
 */
#include "Tallik/Groups/GroupNotSelectedView.h"

#include "Tallik/Utils/NotSelectedWidget.h"

#include <QVBoxLayout>

namespace Tallik::Groups {

GroupNotSelectedView::GroupNotSelectedView(QWidget* parent) : QWidget(parent)
{
    setObjectName("groupNotSelected");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Utils::NotSelectedWidget::build("Group not selected", "Select group to see more info", this));
}

} // namespace Tallik::Groups
