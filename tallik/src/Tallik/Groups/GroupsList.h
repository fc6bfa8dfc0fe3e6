#pragma once
// Tallik::Groups::GroupsList: the left pane of the Groups tab: the persona header, the search
// field (its text kept for the run), and the sections "Your requests", "Groups owned by you",
// "Groups you’re in" and "Suggestions" (each shown only with entries), with the round add button
// in the corner. Recomputes on search, persona, user and suggestion changes, bringing the rows up
// to date in place on the next turn of the event loop.
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazGroupInfo.h"
#include "Tallik/Groups/GroupInvitesListenerMixin.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Widgets/Layout/KeptRows.h"
#include "TallikRest/Group/GroupInvite.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD::Zaz {
class ZazContactsFilter;
struct ZazContactsListListener;
struct ZazUsersListListener;
} // namespace TKD::Zaz

class QVBoxLayout;

namespace Tallik::Groups {

class GroupsList : public QWidget, public GroupInvitesListenerMixin, public TKD::TkdUserSessionListenerMixIn {
public:
    using Invite = TallikRest::Group::GroupInvite;
    struct Options {
        std::function<void(const TKD::Zaz::ZazGroupInfo&)> onSelect;
        std::function<void(const TKD::Zaz::ZazGroupInfo&)> onReviewRequests;
        std::function<void()> onCreate;
        std::optional<uint64_t> selectedId;
    };
    struct Sections {
        std::vector<Invite> requests;
        std::vector<TKD::Zaz::ZazGroupInfo> owned;
        std::vector<TKD::Zaz::ZazGroupInfo> member;
        std::vector<TKD::Zaz::ZazGroupInfo> suggestions;
    };

    GroupsList(TKD::UiContext& ctx, Options options, QWidget* parent = nullptr);
    ~GroupsList() override;

    // Splits groups by owner (owner(id) == myUid) keeping their order, skipping id 0 and, for a
    // non-empty text, names that do not hold it (ignoring case).
    static void splitGroups(const std::vector<TKD::Zaz::ZazGroupInfo>& groups,
                            const std::function<uint64_t(uint64_t)>& owner, uint64_t myUid, const QString& text,
                            Sections& into);

    void _filterGroups(const QString& text);
    void _findGroups(const QString& text);
    // Shows sections at once (the models' on the next rebuild).
    void showSections(const Sections& sections);
    const Sections& sections() const { return m_sections; }
    // The highlighted group follows the tab's open group page (rows redrawn on the next turn).
    void setSelectedId(std::optional<uint64_t> id);
    static QString& searchText(TKD::UiContext& ctx);

    void onMyPendingRequestsLoaded() override { _findGroups(searchText(m_ctx)); }
    void onPersonaChanged(const TKD::PersonaPtr&, const TKD::PersonaPtr&) override { _findGroups(searchText(m_ctx)); }

private:
    void scheduleRebuild();
    void rebuildList();
    QWidget* sectionHeader(const QString& text);
    // One row of the list as it shows: a section's header (title only) or a tile of a group or a
    // request, with what the tile shows, whether it is selected and whether it ends its section.
    struct RowKey {
        QString title;
        std::optional<TKD::Zaz::ZazGroupInfo> group;
        std::optional<Invite> invite;
        GroupWidget::Values values;
        bool selected = false;
        bool last = false;
        bool operator==(const RowKey&) const = default;
    };

    TKD::UiContext& m_ctx;
    Options m_options;
    Sections m_sections;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_filter;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_filterListener;
    std::shared_ptr<TKD::Zaz::ZazUsersListListener> m_usersListener;
    QVBoxLayout* m_listLayout = nullptr;
    // A row stays while it shows the same, so a hover or press on it outlasts the models' events.
    Widgets::KeptRows<RowKey> m_rows;
    QWidget* m_addButton = nullptr;
    bool m_rebuildPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Groups
