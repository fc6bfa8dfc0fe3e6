/*
 * Lets the privacy code make a group page and reach its cards while it knows just the ViewPage
 * base.
 */
#include "Tallik/Privacy/GroupPreviewScreens.h"

#include "Tallik/Groups/GroupViewPage.h"

namespace Tallik::Privacy {

std::shared_ptr<Utils::ViewPage> GroupPreviewScreens::page(
    TKD::UiContext& ctx, TKD::Zaz::ZazGroupInfo group, const AclPreviewLimits& limits,
    std::function<TKD::Zaz::ZazGroupInfo(TKD::Zaz::ZazGroupInfo)> previewRecord)
{
    return std::make_shared<Groups::GroupViewPage>(ctx, std::move(group), limits, std::move(previewRecord));
}

const std::shared_ptr<ProfileCards::UserGeneratedContentController>& GroupPreviewScreens::cards(
    const Utils::ViewPage& page)
{
    // The cast is unchecked: page must be a GroupViewPage, such as the one page() makes.
    return static_cast<const Groups::GroupViewPage&>(page).cards();
}

} // namespace Tallik::Privacy
