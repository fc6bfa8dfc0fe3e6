/*
 * Gives the contacts code a group's page without preview limits, typed as a plain ViewPage.
 */
#include "Tallik/Contacts/GroupScreens.h"

#include "Tallik/Groups/GroupViewPage.h"

namespace Tallik::Contacts {

std::shared_ptr<Utils::ViewPage> GroupScreens::groupPage(TKD::UiContext& ctx, const TKD::Zaz::ZazGroupInfo& group)
{
    return std::make_shared<Groups::GroupViewPage>(ctx, group);
}

} // namespace Tallik::Contacts
