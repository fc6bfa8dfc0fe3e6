/*
 * Ties a page to two sources of events: the users list, which reports changed users and fresh
 * group records, and GroupInviteController, which reports groups created, left or removed. A fresh
 * record is taken over at once, while the invite events wait for the scheduler and are checked
 * again there, since the page may be gone or covered by then. detach() ends both registrations, on
 * dispose or at the latest in the destructor.
 */
#include "Tallik/Groups/GroupPage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

namespace Tallik::Groups {

using TKD::Zaz::ZazUsersList;

// Both listener lambdas hold a bare this, so the page must not go away before detach() has removed
// them.
GroupPage::GroupPage(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group)
    : PageWithMenu(false), m_ctx(ctx), m_group(std::move(group))
{
    GroupInviteController::of(ctx).addListener(this);
    m_usersListener = ZazUsersList::createListener(
        ctx, [this](tkd_zaz_user* user) { onUserChanged(user); },
        [this](uint64_t groupId) {
            if (!m_group || m_group->groupId != groupId) return;
            auto* client = TKD::Zaz::ZazClient::single(m_ctx);
            auto persona = client ? client->selectedPersona() : nullptr;
            // Without a persona or a users list the old record stays, yet onGroupChanged() still
            // runs.
            if (persona && persona->usersList()) m_group = shaped(persona->usersList()->groupInfo(groupId));
            onGroupChanged();
        });
}

std::optional<TKD::Zaz::ZazGroupInfo> GroupPage::freshRecord(TKD::UiContext& ctx,
                                                             std::optional<TKD::Zaz::ZazGroupInfo> group)
{
    if (!group) return group;
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->usersList()) return group;
    TKD::Zaz::ZazGroupInfo fresh = persona->usersList()->groupInfo(group->groupId);
    // A record without contact info would wipe the name and subscription id the page already has,
    // so the caller's own is kept.
    if (fresh.info.isNotEmpty()) return fresh;
    return group;
}

void GroupPage::takeFreshGroup()
{
    m_group = freshRecord(m_ctx, std::move(m_group));
}

bool GroupPage::isPersonasUser(tkd_zaz_user* user) const
{
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    return persona && persona->userImpl() == user;
}

void GroupPage::onUserChanged(tkd_zaz_user* user)
{
    if (isPersonasUser(user)) update();
}

GroupPage::~GroupPage()
{
    detach();
}

void GroupPage::detach()
{
    // Runs from onPageDispose() and again from the destructor; the flag turns the second run into
    // nothing.
    if (m_detached) return;
    m_detached = true;
    ZazUsersList::removeListener(m_ctx, m_usersListener);
    if (auto* c = m_ctx.findSingle<GroupInviteController>()) c->delListener(this);
}

uint64_t GroupPage::myUid(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (!persona) return 0;
    // The persona's user model carries no id of its own (it reads 0): the persona's id is the user's.
    auto user = persona->user();
    return user && user->userId() != 0 ? user->userId() : persona->uid();
}

uint64_t GroupPage::subscriptionIdOf(const TKD::Zaz::ZazGroupInfo& group)
{
    return group.info.userId;
}

void GroupPage::confirmRemoveGroup()
{
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    // The callback takes the id as text and the context, not the page, so confirming works even if
    // the page has closed meanwhile.
    const QString sid = QString::number(subscriptionIdOf(*m_group));
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikConfirmDialog::push(
        ctx, [&ctx, sid] { GroupInviteController::of(ctx).removeGroup(sid); },
        "Are you sure you want to delete this group?", "Delete Group");
}

bool GroupPage::isTop() const
{
    return controller() && controller()->currentPage().get() == this;
}

void GroupPage::onGroupCreated(const QString&)
{
    // Popping waits until the listener call has returned. The weak pointer gives null if the page
    // went away in between.
    m_ctx.scheduler().after(0, [weak = weak_from_this()] {
        auto self = std::static_pointer_cast<GroupPage>(weak.lock());
        if (self && self->isTop()) self->popPage();
    });
}

void GroupPage::onGroupLeft(const QString& groupId)
{
    m_ctx.scheduler().after(0, [weak = weak_from_this(), groupId] {
        auto self = std::static_pointer_cast<GroupPage>(weak.lock());
        if (self && self->isTop() && self->m_group && QString::number(self->m_group->groupId) == groupId)
            self->controller()->popToHome();
    });
}

void GroupPage::onGroupRemoved(const QString& subscriptionId)
{
    m_ctx.scheduler().after(0, [weak = weak_from_this(), subscriptionId] {
        auto self = std::static_pointer_cast<GroupPage>(weak.lock());
        // Matches the subscription id, whereas onGroupLeft() matches groupId: the two events name
        // the same group by different numbers.
        if (self && self->isTop() && self->m_group &&
            QString::number(subscriptionIdOf(*self->m_group)) == subscriptionId)
            self->controller()->popToHome();
    });
}

void GroupPage::onPageDispose()
{
    detach();
    PageWithMenu::onPageDispose();
}

} // namespace Tallik::Groups
