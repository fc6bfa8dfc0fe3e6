#pragma once
// Tallik::Groups::GroupsWidget: the Groups tab: the groups list at the left and the tab's page
// stack at the right in a splitter (the side pane 340 wide unless the configuration remembers a
// width), under the call bar. The list is made once; a page change redraws the page and moves the
// list's selection. A group just created opens once the users list has its record.
// Named "page.groups".
#include "Tallik/Groups/GroupInvitesListenerMixin.h"
#include "Tallik/Groups/GroupsList.h"
#include "Tallik/Widgets/Layout/SplitterState.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace TKD::Zaz {
struct ZazUsersListListener;
}
namespace Tallik::Utils {
class ViewControllerListener;
}

namespace Tallik::Groups {

class GroupsWidget : public QWidget, public GroupInvitesListenerMixin {
public:
    explicit GroupsWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~GroupsWidget() override;

    void onGroupCreated(const QString& groupId) override;
    void onGroupInfoChanged(uint64_t groupId);
    const std::set<uint64_t>& groupsToOpen() const { return m_toOpen; }
    QWidget* list() const { return m_list; }

private:
    struct TabState {
        explicit TabState(TKD::UiContext& ctx);
        Widgets::SplitterState splitter;
    };
    void rebuild();
    void buildList(std::optional<uint64_t> selected);

    TKD::UiContext& m_ctx;
    std::shared_ptr<Utils::ViewControllerListener> m_pagesListener;
    std::shared_ptr<TKD::Zaz::ZazUsersListListener> m_usersListener;
    std::set<uint64_t> m_toOpen;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    GroupsList* m_list = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Groups
