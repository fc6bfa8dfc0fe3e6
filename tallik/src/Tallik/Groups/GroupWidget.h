#pragma once
// Tallik::Groups::GroupWidget: one 100 px tile of a group, or of the user's own join request when
// there is no group: the square avatar, the name with the "OWNER" badge, the member count in the
// link colour, the description fading at its end, and the "Group chat" or "Requested" pill; a
// banner "New join requests (N)" with "Review" under it when the group has new requests. The card
// form (withShadow) has rounded corners, a shadow and no banner.
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TallikRest/Group/GroupInvite.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Groups {

class GroupWidget : public QWidget {
public:
    static constexpr int kHeight = 100;
    static constexpr int kBannerHeight = 36;
    using Invite = TallikRest::Group::GroupInvite;
    using OnTap = std::function<void(const std::optional<TKD::Zaz::ZazGroupInfo>&, const std::optional<Invite>&)>;

    struct Options {
        std::optional<Invite> invite;
        bool isSelected = false;
        bool lastItem = true;
        std::function<void(const TKD::Zaz::ZazGroupInfo&)> onRequestsClick;
        std::optional<int> width;
        bool withShadow = false;
    };
    // What the tile shows, read from the group or else the invite.
    struct Values {
        QString name;
        QString avatarUrl;
        QString description;
        uint32_t memberCount = 0;
        bool owner = false;
        bool hasChat = false;
        std::optional<Invite> ownRequest;
        int newRequests = 0;
        int64_t defaultIndex = 0; // the whole subscription id: the painter reduces it
        bool operator==(const Values&) const = default;
    };

    GroupWidget(TKD::UiContext& ctx, std::optional<TKD::Zaz::ZazGroupInfo> group, OnTap onTap, Options options,
                QWidget* parent = nullptr);
    // Values from the models (users list, persona, GroupInviteController).
    static Values valuesFor(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group,
                            const std::optional<Invite>& invite, bool withShadow);
    // " member" for exactly 1, else " members", after the count.
    static QString membersText(uint32_t count);
    // Asks "Do you want to withdraw join request?" and withdraws the request on "Withdraw".
    static void confirmWithdraw(TKD::UiContext& ctx, const QString& inviteId);

    // Builds the tile from given values (valuesFor's by default).
    void build(const Values& values);
    const Values& values() const { return m_values; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    TKD::UiContext& m_ctx;
    std::optional<TKD::Zaz::ZazGroupInfo> m_group;
    OnTap m_onTap;
    Options m_options;
    Values m_values;
    bool m_hovered = false;
    bool m_banner = false;
};

} // namespace Tallik::Groups
