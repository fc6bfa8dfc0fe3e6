#pragma once
// Tallik::Chat::StandIns::GroupViewPage: stands in for the page of one group (team) until the group
// screens come: the group's name on a page named "page.groupView".
#include "TKD/Zaz/ZazGroupInfo.h"
#include "Tallik/Chat/StandIns/StandInPage.h"

namespace Tallik::Chat::StandIns {

class GroupViewPage : public StandInPage {
public:
    explicit GroupViewPage(TKD::Zaz::ZazGroupInfo info);
    const TKD::Zaz::ZazGroupInfo& info() const { return m_info; }

private:
    TKD::Zaz::ZazGroupInfo m_info;
};

} // namespace Tallik::Chat::StandIns
