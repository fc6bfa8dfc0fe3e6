#pragma once
// Tallik::Privacy::GroupPreviewScreens: the group's page the group preview shows for each
// category. Declared here and defined by Groups, above Privacy (Groups/GroupPreviewScreens.cpp),
// so Privacy names no Groups screen.
#include "TKD/Zaz/ZazGroupInfo.h"
#include "Tallik/Privacy/AclPreviewLimits.h"

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewPage;
}
namespace Tallik::ProfileCards {
class UserGeneratedContentController;
}

namespace Tallik::Privacy {

struct GroupPreviewScreens {
    // The group's page in the access-control preview under limits; previewRecord shapes each fresh
    // record of the group the page takes later as group was shaped.
    static std::shared_ptr<Utils::ViewPage> page(
        TKD::UiContext& ctx, TKD::Zaz::ZazGroupInfo group, const AclPreviewLimits& limits,
        std::function<TKD::Zaz::ZazGroupInfo(TKD::Zaz::ZazGroupInfo)> previewRecord);
    // The content cards of a page made by page() (null when it shows none).
    static const std::shared_ptr<ProfileCards::UserGeneratedContentController>& cards(const Utils::ViewPage& page);
};

} // namespace Tallik::Privacy
