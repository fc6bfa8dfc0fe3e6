#include "Tallik/Groups/GroupInviteView.h"

#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Groups/GroupInvitePage.h"

#include <QHBoxLayout>

namespace Tallik::Groups {

GroupInviteView::GroupInviteView(TKD::UiContext& ctx, std::shared_ptr<GroupInvitePage> page, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("groupInviteView");
    Contacts::ContactsPickerWidget::Options o;
    o.model = page->selectionState().model;
    o.filterType = kFilterType;
    o.withModeSelector = false;
    // A telephone contact is chosen with the service user of its number, so the invitation reaches them.
    o.resolveNumbers = true;
    o.onModelChanged = [weak = std::weak_ptr<GroupInvitePage>(page)](const Contacts::ContactsPickerWidget::Model& m) {
        auto self = weak.lock();
        if (!self) return;
        self->selectionState().model = m;
        // Only the next button follows the selection: the picker stays, with its search and scroll.
        self->updateTitle();
    };
    m_picker = new Contacts::ContactsPickerWidget(ctx, std::move(o), this);
    m_picker->setObjectName("groupInvitePicker");
    setMaximumWidth(kMaxWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_picker);
}

} // namespace Tallik::Groups
