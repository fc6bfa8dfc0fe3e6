#include "Tallik/Groups/GroupInvitePage.h"

#include "TKD/UiContext.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupTap.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"

#include <QVBoxLayout>

namespace Tallik::Groups {

using namespace Widgets;

void GroupInvitePage::setSelection(std::vector<QString> subscriptionIds)
{
    m_selection = std::move(subscriptionIds);
    update();
}

void GroupInvitePage::invite()
{
    if (isEmpty()) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    GroupInviteController::of(m_ctx)
        .inviteUsers(QString::number(m_group->groupId), m_selection)
        ->then([weak](const bool* ok, std::exception_ptr) {
            if (auto self = weak.lock(); self && ok && *ok) self->popPage();
        });
}

QWidget* GroupInvitePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName("groupInviteView");
    view->setMaximumWidth(450);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    auto* picker = KitLabel::make(m_selection.empty() ? "Pick contacts to invite"
                                                      : QString::number(m_selection.size()) + " selected",
                                  KitFont::regular(15), QColor::fromRgba(KitColors::grey));
    picker->setObjectName("groupInvitePicker");
    column->addWidget(picker);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    column->addWidget(GroupTap::primary("Invite", !isEmpty(), [this, weak] {
        if (weak.lock()) invite();
    }));
    column->addStretch();
    return view;
}

} // namespace Tallik::Groups
