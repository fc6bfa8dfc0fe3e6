/*
 * Draws one group as a list tile, either from a group record or from an invite. valuesFor gathers
 * what the tile shows from the record, the users list and the invite controller into a plain
 * Values, and build turns that into child widgets, replacing earlier ones. The background, shadow,
 * divider and banner strip are painted by paintEvent, which depends on the m_banner flag and the
 * height that build sets. A tap on the tile goes to m_onTap, while the pills and the banner's
 * "Review" have actions of their own.
 */
#include "Tallik/Groups/GroupWidget.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "TallikUtils/TextUtils.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazState.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tallik::Groups {

using namespace Widgets;
using TKD::Zaz::ZazGroupInfo;

namespace {

// Fits the tile's inner height: 100 less the row's margins of 12 above and below leaves 76.
constexpr int kAvatar = 60;

// A pill of an icon and a text, white on a selected tile.
QWidget* pill(TKD::UiContext& ctx, const QString& icon, const QString& text, bool selected, std::function<void()> onTap)
{
    const QColor ink = selected ? QColor(Qt::white) : QColor::fromRgba(KitColors::accent);
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(10, 0, 12, 0);
    l->setSpacing(4);
    l->addWidget(new AssetIcon(ctx, icon, {16, 16}, ink));
    l->addWidget(KitLabel::make(text, KitFont::semibold(13), ink));
    auto* link =
        new OvalLink(std::nullopt, 26, selected ? QColor(255, 255, 255, 50) : QColor::fromRgba(KitColors::lightAccent),
                     row, std::move(onTap));
    // The name carries the text, as in "groupPill.Requested", so the pills of one tile can be told
    // apart.
    link->setObjectName("groupPill." + text);
    return link;
}

} // namespace

// The id is copied into the action, so the dialog does not depend on the tile that opened it.
void GroupWidget::confirmWithdraw(TKD::UiContext& ctx, const QString& inviteId)
{
    TallikConfirmDialog::Options o;
    o.yesText = "Withdraw";
    o.noText = "Cancel";
    TallikConfirmDialog::push(
        ctx, [&ctx, inviteId] { GroupInviteController::of(ctx).withdrawRequest(inviteId); },
        "Do you want to withdraw join request?", "Withdraw request", o);
}

// Only exactly 1 is singular: "1 member", but "0 members" and "2 members".
QString GroupWidget::membersText(uint32_t count)
{
    return QString::number(count) + (count == 1 ? " member" : " members");
}

// The group wins when both group and invite are given; with neither, the defaults come back. An
// invite sets no owner, chat or new requests, so its tile shows no badge, no "Group chat" and no
// banner.
GroupWidget::Values GroupWidget::valuesFor(TKD::UiContext& ctx, const std::optional<ZazGroupInfo>& group,
                                           const std::optional<Invite>& invite, bool withShadow)
{
    Values v;
    auto& invites = GroupInviteController::of(ctx);
    if (group) {
        v.name = group->info.displayName();
        v.avatarUrl = group->info.avatarUrl;
        v.description = group->info.bio;
        v.hasChat = group->hasChat();
        v.defaultIndex = int64_t(GroupPage::subscriptionIdOf(*group));
        auto* client = TKD::Zaz::ZazClient::single(ctx);
        auto persona = client ? client->selectedPersona() : nullptr;
        // Until there is a persona with a users list, the member count and ownership keep their
        // defaults.
        if (persona && persona->usersList()) {
            v.memberCount = persona->usersList()->groupMembersCount(group->groupId);
            v.owner = persona->usersList()->groupOwner(group->groupId) == GroupPage::myUid(ctx);
        }
        // The invite controller looks groups up by decimal text, not by number.
        const QString gid = QString::number(group->groupId);
        if (const Invite* own = invites.myPendingRequests().find(gid)) v.ownRequest = *own;
        // Shadowed tiles never show the banner, so the requests are not counted for them.
        if (!withShadow) v.newRequests = int(invites.getGroupRequests(gid).size());
    } else if (invite) {
        v.name = invite->group.name.trimmed();
        v.avatarUrl = invite->group.avatarUrl;
        v.description = invite->group.description;
        // The invite's count is signed. A value of -1 becomes 0, which hides the members line;
        // cast directly it would read 4294967295.
        v.memberCount = uint32_t(std::max<int64_t>(0, invite->group.groupMembersCount));
        if (const Invite* own = invites.myPendingRequests().find(invite->group.id)) v.ownRequest = *own;
    }
    return v;
}

GroupWidget::GroupWidget(TKD::UiContext& ctx, std::optional<ZazGroupInfo> group, OnTap onTap, Options options,
                         QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_group(std::move(group)), m_onTap(std::move(onTap)), m_options(std::move(options))
{
    setObjectName("groupTile");
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the tile when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover);
    if (m_options.width) setFixedWidth(*m_options.width);
    // As high as the tile and its banner: a list with room to spare does not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Uses m_group and m_options, because the parameters were moved from in the initializer list.
    build(valuesFor(ctx, m_group, m_options.invite, m_options.withShadow));
}

// Builds the whole content from values and can run again on the same tile, since it first clears
// what an earlier run left.
void GroupWidget::build(const Values& values)
{
    m_values = values;
    // A widget holds one layout at a time, so the old one must be deleted before the new
    // QVBoxLayout(this) can be installed. Its contents are cleared first, as deleting a layout
    // does not delete the widgets in it.
    if (QLayout* old = layout()) {
        clearLayout(old);
        delete old;
    }
    const bool sel = m_options.isSelected;
    const QColor text = sel ? QColor(Qt::white) : QColor::fromRgba(KitColors::darkText);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* tile = new QWidget;
    tile->setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    TKD::TkdAvatarInfo avatar;
    avatar.url = values.avatarUrl;
    avatar.initials = TallikUtils::TextUtils::extractInitials(values.name);
    avatar.isTallik = true;
    avatar.defaultIndex = values.defaultIndex;
    Avatar2Style style;
    style.borderRadius = 8;
    style.icon = Avatar2::kUsersIcon;
    row->addWidget(Avatar2::buildWidget(m_ctx, avatar, kAvatar, kAvatar, style), 0, Qt::AlignTop);

    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* name = KitLabel::make(values.name, KitFont::semibold(15), text);
    name->setObjectName("groupTileName");
    nameRow->addWidget(name);
    if (values.owner) {
        auto* badge = KitLabel::make("OWNER", KitFont::bold(10), sel ? QColor(Qt::white) : QColor(Qt::white));
        badge->setObjectName("groupOwnerBadge");
        badge->setContentsMargins(6, 1, 6, 1);
        // A label paints no background by default; with this set it fills itself with the
        // palette's Window colour chosen below.
        badge->setAutoFillBackground(true);
        QPalette pal = badge->palette();
        pal.setColor(QPalette::Window, sel ? QColor(255, 255, 255, 70) : QColor::fromRgba(KitColors::green));
        badge->setPalette(pal);
        nameRow->addWidget(badge);
    }
    nameRow->addStretch();
    col->addLayout(nameRow);
    // A count of 0 also stands for one that is not known, so the line is left out rather than
    // reading "0 members".
    if (values.memberCount > 0) {
        auto* count = KitLabel::make(membersText(values.memberCount), KitFont::regular(13),
                                     sel ? QColor(Qt::white) : QColor::fromRgba(KitColors::accent));
        count->setObjectName("groupTileMembers");
        col->addWidget(count);
    }
    if (!values.description.isEmpty()) {
        auto* d =
            new FadeText(values.description, TextLook{13, QFont::Normal, sel ? KitColors::white : KitColors::grey});
        d->setObjectName("groupTileDescription");
        d->setFixedHeight(18);
        col->addWidget(d);
    }
    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    // A pending request of the user's own takes the place of the chat pill, so the two are not
    // shown together.
    if (values.hasChat && !values.ownRequest && m_group) {
        // The action gets a copy of the group and no this, so it stays valid when the tile is
        // rebuilt or deleted.
        const ZazGroupInfo g = *m_group;
        TKD::UiContext& ctx = m_ctx;
        pills->addWidget(pill(ctx, "assets/img/chat.svg", "Group chat", sel, [&ctx, g] {
            // The app goes to the chat page even when the chat is not found in the list; then the
            // selection is left as it was.
            App::MWState::setPage(ctx, App::MWPage::chat);
            auto* client = TKD::Zaz::ZazClient::single(ctx);
            auto persona = client ? client->selectedPersona() : nullptr;
            if (persona && persona->chatsList())
                if (auto chat = persona->chatsList()->chatWithId(g.chatId))
                    TKD::Zaz::ZazState::of(ctx).selectChat(chat);
        }));
    }
    if (values.ownRequest) {
        const QString inviteId = values.ownRequest->id;
        TKD::UiContext& ctx = m_ctx;
        pills->addWidget(pill(ctx, "assets/img/clock.svg", "Requested", sel,
                              [&ctx, inviteId] { confirmWithdraw(ctx, inviteId); }));
    }
    // The row has no parent until addLayout takes it over. An empty one is therefore deleted by
    // hand, and it adds no spacing to the column.
    if (pills->count() > 0) {
        pills->addStretch();
        col->addLayout(pills);
    } else {
        delete pills;
    }
    // Takes up the spare height, so a tile without a description or pills keeps its text at the
    // top.
    col->addStretch();
    row->addLayout(col, 1);
    outer->addWidget(tile);

    // Kept in a member because paintEvent needs it to choose between the banner strip and the
    // divider.
    m_banner = values.newRequests > 0 && !m_options.withShadow;
    if (m_banner) {
        auto* banner = new QWidget;
        banner->setObjectName("groupRequestsBanner");
        banner->setFixedHeight(kBannerHeight);
        auto* b = new QHBoxLayout(banner);
        b->setContentsMargins(16, 0, 16, 0);
        b->addWidget(KitLabel::make("New join requests (" + QString::number(values.newRequests) + ")",
                                    KitFont::semibold(13), QColor::fromRgba(KitColors::darkText)));
        b->addStretch();
        auto* reviewRow = new QWidget;
        auto* r = new QHBoxLayout(reviewRow);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(2);
        r->addWidget(KitLabel::make("Review", KitFont::semibold(13), QColor::fromRgba(KitColors::accent)));
        r->addWidget(new AssetIcon(m_ctx, "assets/img/arrow-right.svg", {14, 14}, QColor::fromRgba(KitColors::accent)));
        // The tap reads m_options and m_group when it happens. Capturing this is fine here, as the
        // box is a descendant of the tile and goes with it.
        auto* review = new Widgets::TapBox(reviewRow, [this] {
            if (m_options.onRequestsClick && m_group) m_options.onRequestsClick(*m_group);
        });
        review->setObjectName("groupReview");
        b->addWidget(review);
        outer->addWidget(banner);
    }
    // 100 high (and the banner): a list with less room than its tiles scrolls rather than squeezing them.
    setFixedHeight(kHeight + (m_banner ? kBannerHeight : 0));
    // The painted part depends on m_banner too, so a repaint is asked for even if the height did
    // not change.
    update();
}

// Selection takes precedence over hover. A shadowed tile returns early and so gets neither strip
// nor divider.
void GroupWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = rect();
    QColor fill = Qt::white;
    if (m_options.isSelected)
        fill = QColor::fromRgba(KitColors::accent);
    else if (m_hovered)
        fill = QColor::fromRgba(KitColors::lightGreyFill);
    if (m_options.withShadow) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::cardShadow));
        // The fill painted afterwards covers all but the lower edge. On a tile 300 by 100 the
        // shadow spans y 2 to 100 and the fill y 0 to 98, which leaves 2 pixels of shadow below.
        p.drawRoundedRect(r.adjusted(1, 2, -1, 0), 8, 8);
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0, 0, -1, -2), 8, 8);
        return;
    }
    p.fillRect(r, fill);
    if (m_banner) {
        // The strip starts where the 100 high tile part ends and covers the rest of the widget.
        p.fillRect(QRectF(0, kHeight, width(), height() - kHeight), QColor::fromRgba(KitColors::lightAccent));
    } else if (!m_options.lastItem) {
        p.setPen(QPen(QColor::fromRgba(KitColors::paleDivider), 1));
        // Half a pixel up puts the line in the middle of the last pixel row: at height 100 it runs
        // at 99.5 and fills the row from 99 to 100. It starts at 16, in line with the row's left
        // margin.
        p.drawLine(QPointF(16, height() - 0.5), QPointF(width(), height() - 0.5));
    }
}

void GroupWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // Letting go outside the tile cancels the tap, as does any button but the left one.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap(m_group, m_options.invite);
}

void GroupWidget::enterEvent(QEnterEvent*)
{
    // The flag picks the fill in paintEvent, where it has no effect on a selected tile.
    m_hovered = true;
    update();
}

void GroupWidget::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace Tallik::Groups
