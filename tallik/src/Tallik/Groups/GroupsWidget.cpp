/*
 * Joins the groups list on the left with the top page of the GroupsViewController stack on the
 * right. Taps in the list change the stack, the stack's listener calls rebuild, and rebuild moves
 * the list's highlight and refreshes or replaces the page. A group the user has just created is
 * remembered in m_toOpen and opened once its info is known, whichever of the service's answer and
 * the roster comes first.
 */
#include "Tallik/Groups/GroupsWidget.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Groups/GroupCreatePage.h"
#include "Tallik/Profile/ViewSwap.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Groups/GroupsList.h"
#include "Tallik/Groups/GroupsViewController.h"
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Groups {

using TKD::Zaz::ZazGroupInfo;

// Taken from the context by ctx.single, so the splitter's state outlives this widget and is there
// for the next one.
GroupsWidget::TabState::TabState(TKD::UiContext& ctx) : splitter(ctx, Widgets::SplitterState::Pages::group, 340) {}

GroupsWidget::GroupsWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("page.groups");
    GroupsViewController& pages = GroupsViewController::instance(ctx);
    QPointer<GroupsWidget> self(this);
    // The stack outlives this widget, so the callback checks a guarded pointer, and the destructor
    // removes the listener as well.
    m_pagesListener = pages.createListener([self] {
        if (self) self->rebuild();
    });
    GroupInviteController::of(ctx).addListener(this);
    m_usersListener =
        TKD::Zaz::ZazUsersList::createListener(ctx, nullptr, [this](uint64_t id) { onGroupInfoChanged(id); });
    m_left = new QWidget;
    auto* ll = new QVBoxLayout(m_left);
    ll->setContentsMargins(0, 0, 0, 0);
    m_right = new QWidget;
    auto* rl = new QVBoxLayout(m_right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new Widgets::HorizontalSplitter(m_left, m_right, ctx.single<TabState>().splitter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Calls::CallBarWidget(ctx, splitter, true));
    rebuild();
}

GroupsWidget::~GroupsWidget()
{
    TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
    if (auto* c = m_ctx.findSingle<GroupInviteController>()) c->delListener(this);
    if (auto* pages = m_ctx.findSingle<GroupsViewController>()) pages->delListener(m_pagesListener);
}

void GroupsWidget::rebuild()
{
    GroupsViewController& pages = GroupsViewController::instance(m_ctx);
    std::optional<uint64_t> selected;
    if (auto group = pages.selectedGroup()) selected = group->groupId;
    // The list keeps its state (and its one load of the user's requests) across page changes.
    if (m_list)
        m_list->setSelectedId(selected);
    else
        buildList(selected);
    // The same page at the same depth may bring what it shows up to date itself.
    if (m_right->layout()->count() > 0 && pages.refreshTop()) return;
    // The new page is made while the old one still shows, so a field being typed into keeps the
    // focus when its page redraws (the create page does as its name becomes valid).
    std::vector<QPointer<QWidget>> old;
    // Deleting a layout item does not delete its widget, so the old page stays on screen until
    // ViewSwap::replace. The guarded pointers cover a widget that goes away while the new page is
    // being made.
    while (QLayoutItem* item = m_right->layout()->takeAt(0)) {
        if (QWidget* w = item->widget()) old.emplace_back(w);
        delete item;
    }
    QWidget* page = pages.createWidgetWithTitle(m_right, Utils::ViewPageTitleType::small);
    m_right->layout()->addWidget(page);
    Profile::ViewSwap::replace(old, page);
}

void GroupsWidget::buildList(std::optional<uint64_t> selected)
{
    GroupsList::Options o;
    TKD::UiContext& ctx = m_ctx;
    o.onSelect = [&ctx](const ZazGroupInfo& g) {
        GroupsViewController::instance(ctx).setSecondPage(std::make_shared<GroupViewPage>(ctx, g), true);
    };
    o.onReviewRequests = [&ctx](const ZazGroupInfo& g) {
        auto& stack = GroupsViewController::instance(ctx);
        // The group's own page is placed first and the members page pushed on top, so going back
        // from the review leads to that group.
        stack.setSecondPage(std::make_shared<GroupViewPage>(ctx, g), true);
        stack.pushPage(std::make_shared<GroupMembersPage>(ctx, g));
    };
    o.onCreate = [&ctx] { GroupsViewController::instance(ctx).pushPage(std::make_shared<GroupCreatePage>(ctx)); };
    // Given at creation, so the first rows already carry the highlight and need no second rebuild.
    o.selectedId = selected;
    m_list = new GroupsList(ctx, o, m_left);
    m_left->layout()->addWidget(m_list);
}

// An id that is not a number, or is 0, is ignored: "42" is remembered as 42, "abc" is dropped. If
// the info is not there yet, the id waits in m_toOpen for the users listener to report it.
void GroupsWidget::onGroupCreated(const QString& groupId)
{
    bool ok = false;
    const uint64_t id = groupId.toULongLong(&ok);
    if (!ok || id == 0) return;
    m_toOpen.insert(id);
    // The roster may have brought the group before the service answered its creation.
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (persona && persona->usersList() && persona->usersList()->groupInfo(id).info.isNotEmpty()) {
        // After the create page has closed itself (GroupPage::onGroupCreated).
        m_ctx.scheduler().after(0, [this, alive = std::weak_ptr<bool>(m_alive), id] {
            if (alive.lock()) onGroupInfoChanged(id);
        });
    }
}

// Runs for every group the users list reports, so ids not in m_toOpen are turned away first and an
// ordinary change never switches the page. With no persona or still empty info the id stays in the
// set, and the next change tries again.
void GroupsWidget::onGroupInfoChanged(uint64_t groupId)
{
    if (!m_toOpen.count(groupId)) return;
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    auto persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->usersList()) return;
    const ZazGroupInfo info = persona->usersList()->groupInfo(groupId);
    if (!info.info.isNotEmpty()) return;
    // Erased before the page opens, so each created group is opened once and later changes of its
    // info leave the user where they are.
    m_toOpen.erase(groupId);
    GroupsViewController::instance(m_ctx).setSecondPage(std::make_shared<GroupViewPage>(m_ctx, info), true);
}

} // namespace Tallik::Groups
