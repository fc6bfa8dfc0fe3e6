#pragma once
// Tallik::Chat::ChatListItem: one chat's row of a chats list, as a painter over what the row
// shows (ChatListItem::Look): the avatar (44 x 44, 16 px around), the name with the verified
// mark, the muted icon and the time or a wait indicator; below it who types, "<draft>", the last
// message or "No messages", the unread badge and the pin. Its context menu's entries. Stateless.
#include "Tallik/Chat/ChatAvatar.h"
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
struct tkd_zaz_user;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

struct ChatsListState;

class ChatListItem {
public:
    static constexpr int kAvatar = 44;
    static constexpr int kPadding = 16;
    static constexpr int kIcon = 16;
    static constexpr int kIconGap = 4;
    static constexpr int kVerifiedGap = 2;
    static constexpr int kWait = 16;
    static constexpr QRgb kHover = Widgets::KitColors::withAlpha(Widgets::KitColors::lightAccent, 0x88);
    static constexpr QRgb kSelected = Widgets::KitColors::lightAccent;
    static constexpr QRgb kText = Widgets::KitColors::darkText;
    static constexpr QRgb kGrey = Widgets::KitColors::grey;
    // New-message flags that redraw a row: counts as unread, newest of the chat.
    static constexpr uint32_t kRedrawFlags = 1 | 4;
    // A private or group-linked chat's row follows the users list, and redraws for its peer.
    static bool followsUsers(const TKD::Zaz::ZazChat& chat);
    static bool redrawsForUser(const TKD::Zaz::ZazChat& chat, uint64_t userId);

    enum class Line { typing, draft, message, empty };
    struct Look {
        QString name;
        bool verified = false;
        bool muted = false;
        bool pinned = false;
        bool hasLast = false; // the last message has a native object
        bool pending = false; // ... not yet confirmed: a wait indicator instead of the time
        QString time;
        Line line = Line::empty;
        QString secondLine;
        int unread = 0;
        bool selected = false;
    };

    // Where a row's parts go inside its rectangle (empty rectangles for parts not shown).
    struct Layout {
        QPointF avatarAt;
        QRectF name, verified, muted, time, second, badge, pin;
    };
    static Layout layoutOf(const QRectF& rect, const Look& look);
    // The second line's type: 14 px regular accent while somebody types, else semibold dark with
    // unread messages and regular grey without.
    static Widgets::TextLook secondLook(const Look& look);

    // The row draws moving parts: the typing dots or a wait indicator.
    static bool animates(const Look& look) { return look.line == Line::typing || (look.hasLast && look.pending); }
    // What the row of chat shows in a list sharing state.
    static Look lookOf(TKD::UiContext& ctx, TKD::Zaz::ZazChat& chat, const ChatsListState& state);
    // The context menu: Pin/Unpin; Mute/Unmute and Leave for a member (Leave only in a group
    // chat without group); Delete.
    static std::vector<Widgets::CMItem> menuItems(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                                                  bool isMember);
    static int height();
    // The row into rect; dots follow a typing text; ms drives the wait indicator.
    static void paint(TKD::UiContext& ctx, QPainter& p, const QRectF& rect,
                      const std::shared_ptr<TKD::Zaz::ZazChat>& chat, const Look& look, bool hovered,
                      const ChatAvatar::Pictures& pictures, const QString& dots, uint64_t ms);
};

} // namespace Tallik::Chat
