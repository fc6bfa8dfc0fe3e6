#pragma once
// Tallik::Chat::ChatAvatar: the avatar of a chat everywhere in the program: the peer's contact
// (text-message chats), the peer user (private chats), the roster group (group-linked chats) or up
// to four member tiles with a "+N" tile (other group chats). The widget form follows its models;
// the painter form serves lists that paint their rows. avatarInfo gives the same descriptions to
// another window. Stateless.
#include "TKD/TkdAvatarInfo.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/AvatarBorderType.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazUser;
}

namespace Tallik::Chat {

struct ChatAvatarOptions {
    double borderRadius = 4;
    Widgets::AvatarBorderType borderType = Widgets::AvatarBorderType::dual;
    bool fillBox = false;
};

class ChatAvatar {
public:
    using Options = ChatAvatarOptions;
    // The decoded picture of an address, or null while there is none.
    using Pictures = std::function<const QImage*(const QString& url, QSizeF size)>;

    // What an avatar of a chat draws.
    enum class Kind { contact, user, group, members, empty };
    // One member tile of a group chat's grid: its description and its place in the box.
    struct Tile {
        TKD::TkdAvatarInfo info;
        QRectF rect;
    };

    // height before width, as everywhere in the avatars.
    static QWidget* build(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, double height,
                          double width, Options options = {}, QWidget* parent = nullptr);
    // Makes the window's chat calls pictured by their chat's avatar (the main window's client
    // knows the chats).
    static void installCallTile(TKD::UiContext& ctx);
    // The descriptions of the chat with that id text for another window; empty when none.
    static QList<TKD::TkdAvatarInfo> avatarInfo(TKD::UiContext& ctx, const QString& chatId);
    static QList<TKD::TkdAvatarInfo> avatarInfo(TKD::UiContext& ctx, TKD::Zaz::ZazChat& chat);

    static Kind kindOf(const TKD::Zaz::ZazChat& chat);
    // The member tiles of a group chat without group (none: the default picture): tiles of
    // (height - 1) / 2 by (width - 1) / 2, 1 px apart; fillBox stretches two tiles to the full
    // height and the third of three to the full width; a fourth tile is "+N" above 4 members.
    static std::vector<Tile> memberTiles(TKD::Zaz::ZazChat& chat, double height, double width, bool fillBox);
    // A member's tile description: picture, initials, service user, the user's default picture.
    static TKD::TkdAvatarInfo memberInfo(uint64_t uid, const QString& name, const QString& url);
    // The default picture of a chat without members to show.
    static TKD::TkdAvatarInfo emptyInfo(const TKD::Zaz::ZazChat& chat);

    // The painter form at topLeft, of the widget form's tile size (the status dot overhangs).
    static void paint(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const std::shared_ptr<TKD::Zaz::ZazChat>& chat,
                      double height, double width, Options options, const Pictures& pictures);
    // A user's tile at topLeft in style with its picture (may be null) and, when the user's presence is
    // known, the status dot overhanging its bottom-right corner.
    static void paintUser(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TKD::Zaz::ZazUser* user,
                          const TKD::TkdAvatarInfo& info, double height, double width, const Widgets::Avatar2::Style& style,
                          const QImage* picture);
};

} // namespace Tallik::Chat
