#include "Tallik/Chat/ChatAvatar.h"

#include "Tallik/Widgets/Avatars/CallAvatar.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TallikUtils/TextUtils.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarPaint.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Avatars/GroupAvatar.h"
#include "Tallik/Widgets/Badges/StatusDot.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Avatars/UserStatus.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Tallik::Chat {

namespace {

using TKD::TkdAvatarInfo;
using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazUser;
using Widgets::Avatar2;
using Widgets::AvatarBorderType;

constexpr size_t kShownMembers = 4;

TkdAvatarInfo plusInfo(int count)
{
    return TkdAvatarInfo{QString(), QString(), true, 0, count};
}

std::shared_ptr<ZazUser> peerUser(ZazChat& chat)
{
    const auto users = chat.owner()->usersList();
    return users ? users->findUser(chat.peerUID()) : ZazUser::dummy(chat.context());
}

std::shared_ptr<TKD::Zaz::ZazContact> peerContact(ZazChat& chat)
{
    const auto contacts = chat.owner()->contactsList();
    if (!contacts) return TKD::Zaz::ZazContact::empty(chat.context());
    std::shared_ptr<TKD::Zaz::ZazContact> contact = contacts->needForUser(chat.peerUID());
    return contact ? contact : TKD::Zaz::ZazContact::empty(chat.context());
}

// The descriptions of the members to show; with more than 4 members the fourth is "+N".
std::vector<TkdAvatarInfo> memberInfos(ZazChat& chat, bool plusInPlace)
{
    std::vector<TkdAvatarInfo> out;
    const auto& shown = chat.displayUsers();
    for (size_t i = 0; i < shown.size() && i < kShownMembers; ++i) {
        const auto& u = shown[i];
        out.push_back(ChatAvatar::memberInfo(u.uid, u.name, u.user ? u.user->avatarUrl() : QString()));
    }
    const int members = int(chat.membersCount());
    if (plusInPlace && out.size() == kShownMembers && members > 4) out[3] = plusInfo(members - 3);
    return out;
}

} // namespace

ChatAvatar::Kind ChatAvatar::kindOf(const ZazChat& chat)
{
    if (chat.kind() == ZazChat::Type::Private) return chat.isSMS() ? Kind::contact : Kind::user;
    if (chat.hasGroup()) return Kind::group;
    return Kind::members;
}

TkdAvatarInfo ChatAvatar::memberInfo(uint64_t uid, const QString& name, const QString& url)
{
    // The index the user's avatar has everywhere (the user id over the seven default pictures; a
    // 64-bit id does not fit the description's index).
    return TkdAvatarInfo{url, TallikUtils::TextUtils::extractInitials(name), true, int(uid % 7), -1};
}

TkdAvatarInfo ChatAvatar::emptyInfo(const ZazChat& chat)
{
    return TkdAvatarInfo{QString(), QString(), true, int(chat.avatarIndexId()), -1};
}

std::vector<ChatAvatar::Tile> ChatAvatar::memberTiles(ZazChat& chat, double height, double width, bool fillBox)
{
    const std::vector<TkdAvatarInfo> infos = memberInfos(chat, true);
    std::vector<Tile> tiles;
    const size_t n = infos.size();
    if (n == 1) {
        // One member alone draws without the service-user ring.
        TkdAvatarInfo one = infos[0];
        one.isTallik = false;
        tiles.push_back({one, QRectF(0, 0, width, height)});
        return tiles;
    }
    if (n < 2) return tiles;
    const double th = (height - 1) / 2;
    const double tw = (width - 1) / 2;
    const double rowH = fillBox && n == 2 ? height : th;
    // As the grid widget places them: rows centred across, two tiles alone centred down.
    const double rowW = tw + 1 + tw;
    const double left = (width - rowW) / 2;
    const double top = n == 2 ? (height - rowH) / 2 : 0;
    tiles.push_back({infos[0], QRectF(left, top, tw, rowH)});
    tiles.push_back({infos[1], QRectF(left + tw + 1, top, tw, rowH)});
    if (n == 3) {
        const double w3 = fillBox ? width : tw;
        tiles.push_back({infos[2], QRectF((width - w3) / 2, top + rowH + 1, w3, th)});
    }
    if (n == 4) {
        tiles.push_back({infos[2], QRectF(left, top + rowH + 1, tw, th)});
        tiles.push_back({infos[3], QRectF(left + tw + 1, top + rowH + 1, tw, th)});
    }
    return tiles;
}

QWidget* ChatAvatar::build(TKD::UiContext& ctx, const std::shared_ptr<ZazChat>& chat, double height, double width,
                           Options options, QWidget* parent)
{
    Avatar2::Style style;
    style.border = options.borderType;
    style.borderRadius = options.borderRadius;
    if (!chat) return Avatar2::buildDefaultWidget(ctx, TkdAvatarInfo{}, height, width, style, parent);
    ZazChat& c = *chat;
    switch (kindOf(c)) {
    case Kind::contact: {
        // A text-message peer's corner radius is always 4.
        Widgets::ModelAvatarOptions o{4, options.borderType, true};
        return new Widgets::ContactAvatar(ctx, c.owner()->contactsList(), peerContact(c), width, height, o, parent);
    }
    case Kind::user: {
        Widgets::ModelAvatarOptions o{options.borderRadius, options.borderType, true};
        return new Widgets::UserAvatar(ctx, peerUser(c), width, height, o, parent);
    }
    case Kind::group:
        return new Widgets::GroupAvatar(ctx, c.owner()->usersList(), c.groupId(), width, height, options.borderType,
                                        parent);
    case Kind::members:
    case Kind::empty: break;
    }
    const std::vector<Tile> tiles = memberTiles(c, height, width, options.fillBox);
    if (tiles.empty()) {
        style.icon = Avatar2::kUsersIcon;
        return Avatar2::buildDefaultWidget(ctx, emptyInfo(c), height, width, style, parent);
    }
    if (tiles.size() == 1) return Avatar2::buildWidget(ctx, tiles[0].info, height, width, style, nullptr, parent);
    std::vector<QWidget*> children;
    Avatar2::Style tileStyle;
    tileStyle.borderRadius = 0;
    for (const Tile& t : tiles) {
        QWidget* w = t.info.plus > 0 ? Avatar2::buildPlusWidget(ctx, t.info.plus, t.rect.height(), t.rect.width())
                                     : Avatar2::buildWidget(ctx, t.info, t.rect.height(), t.rect.width(), tileStyle);
        children.push_back(w);
    }
    return Avatar2::buildGridWidget(std::move(children), options.borderRadius, options.borderType, height, width,
                                    parent);
}

void ChatAvatar::installCallTile(TKD::UiContext& ctx)
{
    Widgets::CallAvatar::chatTile(ctx) = [&ctx](const QString& chatId, double height, double width, double radius,
                                                Widgets::AvatarBorderType border) -> QWidget* {
        const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(ctx).client();
        const std::shared_ptr<ZazChat> chat = client ? client->findUserChat(chatId) : nullptr;
        if (!chat) return nullptr;
        return build(ctx, chat, height, width, {.borderRadius = radius, .borderType = border});
    };
}

void ChatAvatar::paintUser(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const ZazUser* user,
                           const TkdAvatarInfo& info, double height, double width, const Avatar2::Style& style,
                           const QImage* picture)
{
    Avatar2::paint(ctx, p, topLeft, info, height, width, style, picture);
    if (!user || !(user->flags() & ZazUser::kPresenceKnown)) return;
    const Avatar2::Frame frame = Avatar2::frameOf(style, info.isTallik, height, width, false);
    const double d = Widgets::UserStatus::kDiameter;
    const QPointF corner = topLeft + QPointF(frame.outer.width(), frame.outer.height()) +
                           QPointF(Avatar2::kStatusOverhang, Avatar2::kStatusOverhang);
    Widgets::StatusDot::paint(p, QRectF(corner - QPointF(d, d), QSizeF(d, d)),
                              Widgets::UserStatus::statusColor(ctx, *user));
}

QList<TkdAvatarInfo> ChatAvatar::avatarInfo(TKD::UiContext& ctx, const QString& chatId)
{
    const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(ctx).client();
    const std::shared_ptr<ZazChat> chat = client ? client->findUserChat(chatId) : nullptr;
    return chat ? avatarInfo(ctx, *chat) : QList<TkdAvatarInfo>{};
}

QList<TkdAvatarInfo> ChatAvatar::avatarInfo(TKD::UiContext&, ZazChat& chat)
{
    if (chat.kind() == ZazChat::Type::Private) {
        if (chat.isSMS()) return {TkdAvatarInfo{QString(), QString(), false, 0, -1}};
        TkdAvatarInfo info = Widgets::UserAvatar::avatarInfo(*peerUser(chat));
        info.plus = -1;
        return {info};
    }
    QList<TkdAvatarInfo> out;
    for (const TkdAvatarInfo& i : memberInfos(chat, true)) out.push_back(i);
    return out;
}

void ChatAvatar::paint(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const std::shared_ptr<ZazChat>& chat,
                       double height, double width, Options options, const Pictures& pictures)
{
    Avatar2::Style style;
    style.border = options.borderType;
    style.borderRadius = options.borderRadius;
    auto picture = [&](const TkdAvatarInfo& info, QSizeF size) -> const QImage* {
        return pictures && !info.url.isEmpty() ? pictures(info.url, size) : nullptr;
    };
    auto paintOne = [&](const TkdAvatarInfo& info, const Avatar2::Style& s, QPointF at, double h, double w) {
        Avatar2::paint(ctx, p, at, info, h, w, s, picture(info, QSizeF(w, h)));
    };
    if (!chat) {
        paintOne(TkdAvatarInfo{}, style, topLeft, height, width);
        return;
    }
    ZazChat& c = *chat;
    const Kind kind = kindOf(c);
    if (kind == Kind::contact || kind == Kind::user) {
        std::shared_ptr<ZazUser> user;
        TkdAvatarInfo info;
        if (kind == Kind::contact) {
            style.borderRadius = 4;
            info = Widgets::ContactAvatar::avatarInfo(*peerContact(c));
        } else {
            user = peerUser(c);
            info = Widgets::UserAvatar::avatarInfo(*user);
        }
        paintUser(ctx, p, topLeft, user.get(), info, height, width, style, picture(info, QSizeF(width, height)));
        return;
    }
    if (kind == Kind::group) {
        const auto users = c.owner()->usersList();
        const TKD::Zaz::ZazGroupInfo group = users ? users->groupInfo(c.groupId()) : TKD::Zaz::ZazGroupInfo{};
        Avatar2::Style s = style;
        s.icon = Avatar2::kUsersIcon;
        paintOne(group.avatarInfo(), s, topLeft, height, width);
        return;
    }
    const std::vector<Tile> tiles = memberTiles(c, height, width, options.fillBox);
    if (tiles.empty()) {
        Avatar2::Style s = style;
        s.icon = Avatar2::kUsersIcon;
        Avatar2::paintDefault(ctx, p, topLeft, emptyInfo(c), height, width, s);
        return;
    }
    if (tiles.size() == 1) {
        paintOne(tiles[0].info, style, topLeft, height, width);
        return;
    }
    const double inset = options.borderType == AvatarBorderType::dual ? 1.5 : 0.0;
    const QRectF box(topLeft + QPointF(inset, inset), QSizeF(width, height));
    Avatar2::Style tileStyle;
    tileStyle.borderRadius = 0;
    Widgets::AvatarPaint::clipped(p, box.adjusted(-1, -1, 1, 1),
                                  {Widgets::AvatarPaint::rounded(box, options.borderRadius)}, [&](QPainter& q) {
                                      for (const Tile& t : tiles) {
                                          const QRectF r = t.rect.translated(box.topLeft());
                                          if (t.info.plus > 0)
                                              Avatar2::paintPlus(q, r.topLeft(), t.info.plus, r.height(), r.width());
                                          else
                                              Avatar2::paint(ctx, q, r.topLeft(), t.info, r.height(), r.width(),
                                                             tileStyle, picture(t.info, r.size()));
                                      }
                                  });
}

} // namespace Tallik::Chat
