/*
 * Keeps the page stack of the Groups tab as a single of the context, so the open page outlasts the
 * widgets showing it. The state listener calls into this object and is removed on destruction.
 */
#include "Tallik/Groups/GroupsViewController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Groups/GroupNotSelectedPage.h"

namespace Tallik::Groups {

GroupsViewController::GroupsViewController(TKD::UiContext& ctx)
    : RootViewController(ctx, std::make_shared<GroupNotSelectedPage>(ctx)), m_ctx(ctx)
{
    m_stateListener = TKD::Zaz::ZazState::of(ctx).createListener([] {}, [this] { popToHome(); });
}

GroupsViewController::~GroupsViewController()
{
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->removeListener(m_stateListener);
}

GroupsViewController& GroupsViewController::instance(TKD::UiContext& ctx)
{
    return ctx.single<GroupsViewController>();
}

std::optional<TKD::Zaz::ZazGroupInfo> GroupsViewController::selectedGroup() const
{
    // A top page that is not a GroupPage gives no group, which leaves the list without a
    // highlight.
    auto* page = dynamic_cast<const GroupPage*>(currentPage().get());
    return page ? page->group() : std::nullopt;
}

} // namespace Tallik::Groups
