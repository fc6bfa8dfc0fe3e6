#include "Tallik/Chat/ChatListItem.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Chat/ChatsListHooks.h"
#include "Tallik/Chat/ChatsListState.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tallik::Chat {

namespace {

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazMessage;
using Widgets::TextLook;

const QString kMuted = QStringLiteral("assets/img/muted.svg");
const QString kPin = QStringLiteral("assets/img/pin.svg");
const QString kVerify = QStringLiteral("assets/img/verify.svg");
constexpr int kVerifySize = 14;
constexpr double kLineGap = 4;

TextLook nameLook()
{
    return TextLook{16, QFont::DemiBold, ChatListItem::kText};
}
TextLook timeLook()
{
    return TextLook{12, QFont::Normal, ChatListItem::kGrey};
}
}

TextLook ChatListItem::secondLook(const Look& look)
{
    // Somebody typing: the writing dots' accent line.
    if (look.line == Line::typing) return TextLook{14, QFont::Normal, Widgets::KitColors::accent};
    if (look.unread > 0) return TextLook{14, QFont::DemiBold, ChatListItem::kText};
    return TextLook{14, QFont::Normal, ChatListItem::kGrey};
}

namespace {

bool peerVerified(ZazChat& chat, const ChatsListState& state)
{
    if (chat.kind() != ZazChat::Type::Private || chat.isSMS() || !state.persona || !state.persona->contactsList())
        return false;
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = state.persona->contactsList()->needForUser(chat.peerUID());
    if (!contact) return false;
    contact->loadShortInfo();
    return (contact->flags() & TKD::Zaz::ZazContact::kVerified) != 0;
}

Widgets::Avatar2::Style avatarStyle()
{
    Widgets::Avatar2::Style s;
    s.border = Widgets::AvatarBorderType::dual;
    return s;
}

} // namespace

ChatListItem::Look ChatListItem::lookOf(TKD::UiContext&, ZazChat& chat, const ChatsListState& state)
{
    Look look;
    const std::shared_ptr<ZazMessage> last = chat.lastMessage(false);
    look.unread = chat.unreadCount();
    look.selected = state.selectedChat && state.selectedChat.get() == &chat;
    const bool draft = chat.editorState() && chat.editorState()->isNotEmpty() && !look.selected;
    if (chat.isUserTyping()) {
        look.line = Line::typing;
        look.secondLine = chat.typingText(true);
    } else if (draft) {
        look.line = Line::draft;
        look.secondLine = QStringLiteral("<draft>");
    } else {
        const QString text = last ? last->displayText() : QString();
        look.line = text.isEmpty() ? Line::empty : Line::message;
        look.secondLine = text.isEmpty() ? QStringLiteral("No messages") : text;
    }
    look.name = chat.displayName();
    look.verified = peerVerified(chat, state);
    look.muted = chat.isMuted();
    look.pinned = chat.isPinned();
    look.hasLast = last && last->handle();
    if (look.hasLast) {
        look.pending = last->time == ZazMessage::kPendingTime;
        if (!look.pending) look.time = TallikUtils::DateTimeUtils::formatDateOrTimeMS(int64_t(last->time) * 1000);
    }
    return look;
}

std::vector<Widgets::CMItem> ChatListItem::menuItems(TKD::UiContext& ctx, const std::shared_ptr<ZazChat>& chat,
                                                     bool isMember)
{
    std::vector<Widgets::CMItem> items;
    if (!chat) return items;
    std::weak_ptr<ZazChat> weak = chat;
    const bool pinned = chat->isPinned();
    items.emplace_back(pinned ? "Unpin" : "Pin", [weak, pinned] {
        if (auto c = weak.lock()) c->pin(!pinned);
    });
    if (isMember) {
        const bool muted = chat->isMuted();
        items.emplace_back(muted ? "Unmute" : "Mute", [weak, muted] {
            if (auto c = weak.lock()) c->mute(!muted);
        });
        if (chat->kind() != ZazChat::Type::Private && !chat->hasGroup())
            items.emplace_back("Leave", [&ctx, weak] {
                ChatsListHooks& hooks = ChatsListHooks::of(ctx);
                if (auto c = weak.lock(); c && hooks.leaveChat) hooks.leaveChat(c);
            });
    }
    items.emplace_back("Delete", [&ctx, weak] {
        ChatsListHooks& hooks = ChatsListHooks::of(ctx);
        if (auto c = weak.lock(); c && hooks.deleteChat) hooks.deleteChat(c);
    });
    return items;
}

bool ChatListItem::followsUsers(const ZazChat& chat)
{
    return chat.kind() == ZazChat::Type::Private || chat.hasGroup();
}

bool ChatListItem::redrawsForUser(const ZazChat& chat, uint64_t userId)
{
    return followsUsers(chat) && chat.peerUID() == userId;
}

int ChatListItem::height()
{
    const auto frame = Widgets::Avatar2::frameOf(avatarStyle(), true, kAvatar, kAvatar, false);
    return int(std::ceil(frame.outer.height())) + 2 * kPadding;
}

ChatListItem::Layout ChatListItem::layoutOf(const QRectF& rect, const Look& look)
{
    Layout l;
    const auto frame = Widgets::Avatar2::frameOf(avatarStyle(), true, kAvatar, kAvatar, false);
    l.avatarAt = QPointF(rect.left() + kPadding, rect.top() + (rect.height() - frame.outer.height()) / 2);
    const double left = l.avatarAt.x() + frame.outer.width() + kPadding;
    const double right = rect.right() - kPadding;

    // First line, laid out from the right: time or wait, muted icon; the name takes the rest.
    const QFontMetricsF nfm(nameLook().font());
    const QFontMetricsF sfm(secondLook(look).font());
    const double firstH = std::max<double>(nfm.height(), kIcon);
    const double secondH = std::max<double>(sfm.height(), Widgets::UnreadBadge::kHeight);
    const double top = rect.top() + (rect.height() - firstH - kLineGap - secondH) / 2;
    double x = right;
    if (look.hasLast) {
        const double w = look.pending ? kWait : QFontMetricsF(timeLook().font()).horizontalAdvance(look.time);
        x -= w;
        l.time = look.pending ? QRectF(x, top + (firstH - kWait) / 2, kWait, kWait) : QRectF(x, top, w + 1, firstH);
        x -= kIconGap;
    }
    if (look.muted) {
        x -= kIcon;
        l.muted = QRectF(x, top + (firstH - kIcon) / 2, kIcon, kIcon);
        x -= kIconGap;
    }
    const double markW = look.verified ? kVerifiedGap + kVerifySize : 0;
    const double nameBox = std::max(0.0, std::min(nfm.horizontalAdvance(look.name), x - left - markW));
    l.name = QRectF(left, top, nameBox, firstH);
    if (look.verified)
        l.verified = QRectF(left + nameBox + kVerifiedGap, top + (firstH - kVerifySize) / 2, kVerifySize, kVerifySize);

    // Second line, laid out from the right: pin, unread badge; the text takes the rest.
    const double secondTop = top + firstH + kLineGap;
    x = right;
    if (look.pinned) {
        x -= kIcon;
        l.pin = QRectF(x, secondTop + (secondH - kIcon) / 2, kIcon, kIcon);
        x -= kIconGap;
    }
    if (look.unread > 0) {
        const QSize badge = Widgets::UnreadBadge::sizeOf(look.unread);
        x -= badge.width();
        l.badge = QRectF(QPointF(x, secondTop + (secondH - badge.height()) / 2), QSizeF(badge));
        x -= kIconGap;
    }
    l.second = QRectF(left, secondTop, std::max(0.0, x - left), secondH);
    return l;
}

void ChatListItem::paint(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const std::shared_ptr<ZazChat>& chat,
                         const Look& look, bool hovered, const ChatAvatar::Pictures& pictures, const QString& dots,
                         uint64_t ms)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (look.selected)
        p.fillRect(rect, QColor::fromRgba(kSelected));
    else if (hovered)
        p.fillRect(rect, QColor::fromRgba(kHover));

    const Layout l = layoutOf(rect, look);
    ChatAvatar::paint(ctx, p, l.avatarAt, chat, kAvatar, kAvatar, ChatAvatar::Options{}, pictures);
    Style::AssetStore& assets = Style::AssetStore::of(ctx);
    if (look.hasLast && look.pending) {
        Widgets::WaitIndicator::paint(p, l.time, 2, QColor::fromRgba(Widgets::KitColors::accent), ms);
    } else if (look.hasLast) {
        const TextLook tl = timeLook();
        p.setFont(tl.font());
        p.setPen(QColor::fromRgba(tl.color));
        p.drawText(l.time, Qt::AlignVCenter | Qt::AlignLeft, look.time);
    }
    if (look.muted) assets.paint(p, l.muted, kMuted);
    Widgets::FadeText::paint(p, l.name, look.name, nameLook());
    if (look.verified) assets.paint(p, l.verified, kVerify);
    if (look.pinned) assets.paint(p, l.pin, kPin);
    if (look.unread > 0) Widgets::UnreadBadge::paint(p, l.badge.topLeft(), look.unread);

    const TextLook sl = secondLook(look);
    QString text = look.line == Line::typing ? look.secondLine + dots : look.secondLine;
    text.replace('\n', ' ');
    p.setFont(sl.font());
    p.setPen(QColor::fromRgba(sl.color));
    p.drawText(l.second, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(sl.font()).elidedText(text, Qt::ElideRight, l.second.width()));
    p.restore();
}

} // namespace Tallik::Chat
