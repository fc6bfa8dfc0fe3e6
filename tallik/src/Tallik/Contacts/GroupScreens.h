#pragma once
// Tallik::Contacts::GroupScreens: the page a group opens in, for the features below Groups that
// open one (the Contacts tab, the chat header). Declared here and defined by Groups, above them
// (Groups/GroupScreens.cpp), so they name no Groups screen.
#include "TKD/Zaz/ZazGroupInfo.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Contacts {

struct GroupScreens {
    static std::shared_ptr<Utils::ViewPage> groupPage(TKD::UiContext& ctx, const TKD::Zaz::ZazGroupInfo& group);
};

} // namespace Tallik::Contacts
