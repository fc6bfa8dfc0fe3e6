/*
 * The display name is read for the base before info is moved into m_info.
 */
#include "Tallik/Chat/StandIns/GroupViewPage.h"

namespace Tallik::Chat::StandIns {

GroupViewPage::GroupViewPage(TKD::Zaz::ZazGroupInfo info)
    : StandInPage("groupView", info.info.displayName()), m_info(std::move(info))
{}

} // namespace Tallik::Chat::StandIns
