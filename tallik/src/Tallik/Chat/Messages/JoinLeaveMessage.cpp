#include "Tallik/Chat/Messages/JoinLeaveMessage.h"

#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgUsers.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using TKD::Zaz::ZazMsgType;
namespace KitFont = Widgets::KitFont;

QString JoinLeaveMessage::actionText(ZazMsgType type, bool same)
{
    switch (type) {
    case ZazMsgType::join: return same ? QStringLiteral(" joined the chat") : QStringLiteral(" added ");
    case ZazMsgType::leave: return same ? QStringLiteral(" has left the chat") : QStringLiteral(" has removed ");
    default: return QStringLiteral(" shared chat history with ");
    }
}

std::array<QString, 3> JoinLeaveMessage::parts() const
{
    // The other user's id travels in the quoted-ts field of a notice.
    const uint64_t actor = message->fromUid, target = message->otherUid;
    const auto chat = context ? context->chat : nullptr;
    const auto nameOf = [&](uint64_t uid) { return MsgUsers::name(ui(), chat, uid); };
    const bool same = actor == target;
    return {nameOf(actor), actionText(message->type, same), same ? QString() : nameOf(target)};
}

std::unique_ptr<Elements::Element> JoinLeaveMessage::createWidget()
{
    const auto p = parts();
    const QColor grey(MsgColors::grey);
    History::ChatText text;
    text.spans.push_back(MsgText::span(p[0], KitFont::semibold(16), grey));
    text.spans.push_back(MsgText::span(p[1], KitFont::regular(16), grey));
    if (!p[2].isEmpty()) text.spans.push_back(MsgText::span(p[2], KitFont::semibold(16), grey));
    text.textAlign = Qt::AlignHCenter;
    text.softWrap = false;
    text.overflow = History::ChatTextOverflow::ellipsis;
    auto row = MsgText::build(*this, History::SelectionKey::kMainText, std::move(text));
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({16, 8, 16, 8}).fillWidth(Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::Chat::Messages
