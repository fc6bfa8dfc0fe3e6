#pragma once
// Tallik::Groups::GroupsViewController: the Groups tab's page stack, one per window, home page
// GroupNotSelectedPage; selecting another persona returns it home.
#include "Tallik/Utils/RootViewController.h"
#include "TKD/Zaz/ZazGroupInfo.h"

#include <memory>
#include <optional>

namespace TKD::Zaz {
class ZazStateListener;
}

namespace Tallik::Groups {

class GroupsViewController : public Utils::RootViewController {
public:
    explicit GroupsViewController(TKD::UiContext& ctx);
    ~GroupsViewController() override;
    static GroupsViewController& instance(TKD::UiContext& ctx);

    // The group of the top page when it is a group page with a group.
    std::optional<TKD::Zaz::ZazGroupInfo> selectedGroup() const;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_stateListener;
};

} // namespace Tallik::Groups
