#pragma once
// Tallik::Groups::GroupMembersView: the body of "Group members", at most 500 wide: the search
// field over the sections "Join requests" (approve and decline), "Invited by you" (cancel) and the
// members; the owner gets "+ Invite members" in the first section's header and "Remove from Group"
// on a member's secondary click (not on the persona's own row). It holds the group's members
// filter for its life; its page draws it anew after each search, pending-list reload and user
// change. Named "groupMembersView".
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TallikRest/Group/GroupInvite.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazContactsFilter;
} // namespace TKD::Zaz
namespace Tallik::Utils {
class ViewPage;
}
class QVBoxLayout;

namespace Tallik::Groups {

class GroupMembersView : public QWidget {
public:
    using Invite = TallikRest::Group::GroupInvite;
    using Push = std::function<void(std::shared_ptr<Utils::ViewPage>)>;

    // push: opens a page on the stack of the page that shows the view; search: the search text,
    // onSearch: told each new text (special characters removed).
    GroupMembersView(TKD::UiContext& ctx, Push push, std::optional<TKD::Zaz::ZazGroupInfo> group,
                     const QString& search, std::function<void(const QString&)> onSearch, QWidget* parent = nullptr);
    ~GroupMembersView() override;

    // Narrows the members filter (mode 1), the join requests and the invitations to text.
    void _filterMembers(const QString& text);
    // Asks, then removes the member userId (decimal) from the group.
    void _removeMember(const QString& userId);

    const std::optional<TKD::Zaz::ZazGroupInfo>& group() const { return m_group; }
    bool isOwner() const { return m_isOwner; }
    const std::vector<Invite>& requests() const { return m_requests; }
    const std::vector<Invite>& invitations() const { return m_invitations; }

private:
    void buildSections(QVBoxLayout* column);
    QWidget* inviteRow(const Invite& invite, bool withApprove);
    QWidget* memberRow(const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>& members, size_t i);

    TKD::UiContext& m_ctx;
    Push m_push;
    std::optional<TKD::Zaz::ZazGroupInfo> m_group;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_members;
    bool m_isOwner = false;
    std::vector<Invite> m_requests;
    std::vector<Invite> m_invitations;
};

} // namespace Tallik::Groups
