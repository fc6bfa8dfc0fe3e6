#pragma once
// Tallik::Groups::GroupMembersView: the body of "Group members", at most 500 wide: the search
// field over the sections "Join requests" (approve and decline), "Invited by you" (cancel) and the
// members; the owner gets "+ Invite members" in the first section's header and "Remove from Group"
// on a member's secondary click (not on the persona's own row). It holds the group's members
// filter for its life. A search, a reload of the group's pending list and a change of a user bring
// the sections up to date on the next turn of the event loop: only when what they show (the rows,
// their names, letters and badges, the headers) changed, and then in place: a row that shows the
// same stays, so a press on it under way lands; the search field and the list's scroll position
// stay. Named "groupMembersView".
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TallikRest/Group/GroupInvite.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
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

    // Narrows the members filter (mode 1), the join requests and the invitations to text, then
    // draws the sections anew after the current turn of the event loop.
    void _filterMembers(const QString& text);
    // _filterMembers with the view's current search text.
    void refresh();
    // A fresh record of the view's group (the same group id): the owner is found again and the
    // sections follow, the search field and the list staying.
    void setGroup(std::optional<TKD::Zaz::ZazGroupInfo> group);
    // Asks, then removes the member userId (decimal) from the group.
    void _removeMember(const QString& userId);

    const std::optional<TKD::Zaz::ZazGroupInfo>& group() const { return m_group; }
    bool isOwner() const { return m_isOwner; }
    const std::vector<Invite>& requests() const { return m_requests; }
    const std::vector<Invite>& invitations() const { return m_invitations; }
    const QString& search() const { return m_search; }
    // How often the sections were brought up to date since the view was made.
    int redraws() const { return m_redraws; }

private:
    void findOwner();
    void filter(const QString& text);
    void redrawSoon();
    void redrawSections();
    // Brings the section rows in column up to date: a row that shows the same is kept.
    void buildSections(QVBoxLayout* column);
    // The loaded members of the filter, in filter order.
    std::vector<std::shared_ptr<TKD::Zaz::ZazContact>> loadedMembers() const;
    // What the sections show of these members and of the invites: equal keys, equal sections.
    QString shownKey(const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>& members) const;
    // The name an invite row shows for its member.
    QString inviteName(const Invite& invite) const;
    QWidget* headerRow(const QString& text, bool withLink);
    QWidget* inviteRow(const Invite& invite, bool withApprove);
    QWidget* memberRow(const std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>& members, size_t i);

    TKD::UiContext& m_ctx;
    Push m_push;
    std::optional<TKD::Zaz::ZazGroupInfo> m_group;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_members;
    bool m_isOwner = false;
    std::vector<Invite> m_requests;
    std::vector<Invite> m_invitations;
    QString m_search;
    QPointer<QScrollArea> m_scroll;
    QPointer<QVBoxLayout> m_sections;
    bool m_redrawPending = false;
    QString m_shownKey;
    // The section rows, by what each shows.
    Widgets::KeptRows<QString> m_rows;
    int m_redraws = 0;
};

} // namespace Tallik::Groups
