#include "Tallik/Groups/GroupMembersPage.h"

#include "TKD/UiContext.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupMembersView.h"
#include "Tallik/Groups/GroupWidget.h"

namespace Tallik::Groups {

GroupMembersPage::GroupMembersPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group)
    : GroupPage(ctx, std::move(group))
{}

GroupMembersPage::Headers GroupMembersPage::headers(size_t requests, size_t invitations, size_t members, bool isOwner)
{
    Headers h;
    if (requests) h.requests = "Join requests";
    if (invitations) h.invitations = "Invited by you";
    if (members) h.members = GroupWidget::membersText(uint32_t(members));
    if (isOwner) h.linkAt = requests ? 0 : invitations ? 1 : members ? 2 : -1;
    return h;
}

QString GroupMembersPage::indexLetter(const QString& sortKey, const QString& previousKey)
{
    if (sortKey.isEmpty()) return {};
    const QString letter = sortKey.left(1);
    return !previousKey.isEmpty() && previousKey.left(1) == letter ? QString() : letter;
}

void GroupMembersPage::onGroupPendingInvitesLoaded(const QString& groupId)
{
    if (m_group && QString::number(m_group->groupId) == groupId) refresh();
}

void GroupMembersPage::onUserChanged(tkd_zaz_user*)
{
    refresh();
}

void GroupMembersPage::onGroupChanged()
{
    if (m_view)
        m_view->setGroup(m_group);
    else
        redrawSoon();
}

void GroupMembersPage::refresh()
{
    // A shown view brings its sections up to date itself; without one the next drawing does.
    if (m_view)
        m_view->refresh();
    else
        redrawSoon();
}

void GroupMembersPage::redrawSoon()
{
    if (m_redrawPending) return;
    m_redrawPending = true;
    m_ctx.scheduler().after(0, [weak = weak_from_this()] {
        auto self = std::static_pointer_cast<GroupMembersPage>(weak.lock());
        if (!self) return;
        self->m_redrawPending = false;
        self->update();
    });
}

QWidget* GroupMembersPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    takeFreshGroup();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* view = new GroupMembersView(
        m_ctx, pusher(), m_group, m_search,
        [weak](const QString& text) {
            // Kept for the page's next drawing; the view follows the text itself.
            if (auto self = std::static_pointer_cast<GroupMembersPage>(weak.lock())) self->m_search = text;
        },
        parent);
    m_view = view;
    // Each view asks for the group's pending list (a page shown again after the one over it too);
    // the reload brings the shown view up to date in place, so it asks no more.
    if (m_group) {
        const QString gid = QString::number(m_group->groupId);
        m_ctx.scheduler().after(0, [this, weak, gid] {
            if (weak.lock()) GroupInviteController::of(m_ctx).loadPendingInvites(gid);
        });
    }
    return view;
}

} // namespace Tallik::Groups
