#pragma once
// Tallik::Groups::GroupView: the body of a group's page: the avatar (radius 16), the name (bold,
// up to 3 lines), the description, for members the members link, and the row of "Group chat" and
// the join button ("Join group", "Request to join" for join policy 1, hidden for policy 3 without
// an own request, "Requested" with one), for members the row of member tiles, the social media
// links and the content cards.
#include "TKD/Zaz/ZazGroupInfo.h"
#include "Tallik/Privacy/AclPreviewLimits.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsFilter;
}
namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Groups {

class GroupView : public QWidget {
public:
    static constexpr uint32_t kPolicyRequest = 1;
    static constexpr uint32_t kPolicyInviteOnly = 3;
    // The join button's text; empty when it is hidden.
    static QString joinText(bool isMember, uint32_t policy, bool ownRequest);

    // push: opens a page on the stack that shows the view (a page's pusher()); cards: the group's
    // content cards, or none; aclPreview: the limits of the access-control preview, which alone
    // decide "Group chat" and the join button; membersKey: the members row's sideways offset
    // survives the view under this key (empty: the row starts at its start).
    using Push = std::function<void(std::shared_ptr<Utils::ViewPage>)>;
    GroupView(TKD::UiContext& ctx, Push push, std::optional<TKD::Zaz::ZazGroupInfo> group,
              QWidget* parent = nullptr, std::function<QWidget*()> cards = nullptr,
              std::optional<Privacy::AclPreviewLimits> aclPreview = std::nullopt, QString membersKey = {});
    ~GroupView() override;

    static constexpr int kTitleLines = 3;
    // What a view of group shows of it and of the user's state, with members in its members
    // filter: equal values, equal views.
    struct Shown {
        TKD::Zaz::ZazContactInfo info;
        QString chatId;
        bool member = false;
        uint32_t members = 0;
        bool requested = false;
        bool operator==(const Shown&) const = default;
    };
    static Shown shownFor(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group, uint32_t members);
    const Shown& shown() const { return m_shown; }
    uint32_t membersCount() const;
    // The content cards made anew in their place (they arrived or changed); the rest stays.
    void refreshCards();
    // The card's avatar part: the group's picture or initials, corner radius 16 (none: empty).
    static QWidget* buildAvatar(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group,
                                double width, double height);

private:
    // Takes the group's members filter and whether the user is a member; destroy() lets the filter go.
    void init();
    void destroy();
    // The card's information column: name, bio, members, actions, social links, the cards.
    void buildInfo(QVBoxLayout* column, const std::optional<Privacy::AclPreviewLimits>& aclPreview);
    // For members with members in the filter: the members link and the row of member tiles.
    void buildMembers(QVBoxLayout* column);
    // The row of "Group chat" and the join button.
    QHBoxLayout* buildActions(const std::optional<Privacy::AclPreviewLimits>& aclPreview);
    void onJoin();
    QWidget* membersRow();

    TKD::UiContext& m_ctx;
    Push m_push;
    std::optional<TKD::Zaz::ZazGroupInfo> m_group;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_members;
    bool m_isMember = false;
    QString m_membersKey;
    std::function<QWidget*()> m_cards;
    QPointer<QWidget> m_cardsSlot;
    Shown m_shown;
};

} // namespace Tallik::Groups
