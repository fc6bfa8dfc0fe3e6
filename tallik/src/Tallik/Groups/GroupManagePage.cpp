/*
 * Shows the management view of one group and keeps it in step with changes to the user, the group
 * and its phone numbers. Creating the widget subscribes to number changes and records which
 * numbers were drawn; later notifications are compared with that record. Changes go to the
 * existing view where there is one, otherwise the page itself is updated. The menu leads to the
 * other group pages, deletion and a test call.
 */
#include "Tallik/Groups/GroupManagePage.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupManageView.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"

namespace Tallik::Groups {

using namespace Widgets;

QWidget* GroupManagePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    takeFreshGroup();
    followNumbers(std::weak_ptr<ViewPage>(shared_from_this()));
    // The listener compares against this snapshot, so each newly built view needs a fresh one.
    m_drawnNumbers = numberIds();
    auto* view = new GroupManageView(m_ctx, pusher(), m_group, parent);
    m_view = view;
    return view;
}

void GroupManagePage::followNumbers(const std::weak_ptr<ViewPage>& weak)
{
    // createWidget can run again for the same page; the existing listener is then kept, not
    // doubled.
    if (m_numbersListener || !m_group) return;
    auto* manager = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    if (!manager) return;
    // The presets panel and the privacy caption depend on whether the group has numbers: a number
    // assigned or removed while the page is shown brings its view up to date in place, keeping
    // where it is scrolled (other changes leave it as drawn).
    TKD::UiContext& ctx = m_ctx;
    m_numbersListener = manager->createListener([this, &ctx, weak] {
        // Ids are compared in order: {5, 7} becoming {5} schedules a rebuild, while a change that
        // leaves the same ids is ignored.
        if (!weak.lock() || numberIds() == m_drawnNumbers) return;
        // The rebuild runs from the scheduler, not inside the manager's notification. The page may
        // be gone by then, so weak is locked again before any member is used, and the ids are read
        // afresh.
        ctx.scheduler().after(0, [this, weak] {
            auto page = weak.lock();
            if (!page) return;
            m_drawnNumbers = numberIds();
            if (m_view)
                m_view->rebuild();
            else
                page->update();
        });
    });
}

void GroupManagePage::onUserChanged(tkd_zaz_user* user)
{
    if (!isPersonasUser(user)) return;
    if (m_view)
        m_view->rebuild();
    else
        update();
}

void GroupManagePage::onGroupChanged()
{
    if (m_view)
        m_view->setGroup(m_group);
    else
        update();
}

std::vector<uint64_t> GroupManagePage::numberIds() const
{
    std::vector<uint64_t> ids;
    auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx);
    if (!m_group || !m) return ids;
    // A null group or manager gives an empty list, which compares equal to a group without
    // numbers.
    for (const auto& n : m->loadNumbersFor(subscriptionIdOf(*m_group))) ids.push_back(n.id);
    return ids;
}

void GroupManagePage::onPageDispose()
{
    // The listener is removed before the base class disposes of the page, because its callback
    // holds a raw this.
    if (auto* m = TKD::Zaz::ZazPhoneNumberManager::instance(m_ctx); m && m_numbersListener)
        m->removeListener(m_numbersListener);
    m_numbersListener.reset();
    GroupPage::onPageDispose();
}

bool GroupManagePage::hasPhoneNumbers() const
{
    return GroupManageView::hasPhoneNumbers(m_ctx, m_group);
}

std::vector<QString> GroupManagePage::menuItems() const
{
    std::vector<QString> items{"Edit profile", "View members", "Invite members", "Delete group"};
    // The fifth entry appears just for a group whose info lists no phone numbers; a null group
    // gets the four fixed ones.
    if (m_group && m_group->info.phoneNumbers.empty()) items.push_back("Test call to this group");
    return items;
}

void GroupManagePage::_testCall()
{
    if (!m_group || subscriptionIdOf(*m_group) == 0) return;
    auto* session = TKD::TkdUserSession::current(m_ctx);
    if (!session) return;
    const uint64_t sid = subscriptionIdOf(*m_group);
    // For subscription id 1234 the dialled text is "999002+1234".
    session->startOutCall2(sid, "999002+" + QString::number(sid), "999002", {});
}

QWidget* GroupManagePage::buildMenu()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    std::vector<CMItem> items;
    // The raw this is used only after weak locks, since the action may run once the page has gone.
    items.emplace_back("Edit profile", [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(GroupProfilePage::open(m_ctx, m_group));
    });
    items.emplace_back("View members", [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(std::make_shared<GroupMembersPage>(m_ctx, m_group));
    });
    items.emplace_back("Invite members", [this, weak] {
        if (weak.lock() && controller()) controller()->pushPage(std::make_shared<GroupInvitePage>(m_ctx, m_group));
    });
    items.emplace_back("Delete group", [this, weak] {
        if (weak.lock()) _deleteGroup();
    });
    // More than four labels means menuItems added the test call. A new fixed label there must
    // raise this 4 too, or the test call would show for every group.
    if (menuItems().size() > 4)
        items.emplace_back("Test call to this group", [this, weak] {
            if (weak.lock()) _testCall();
        });
    return new ContextMenu(m_ctx, std::move(items));
}

void GroupManagePage::_deleteGroup()
{
    confirmRemoveGroup();
}

} // namespace Tallik::Groups
