#pragma once
// Tallik::Chat::Messages::JoinLeaveMessage: the notice of a join, a leave or a shared history:
// the actor's name, the action and, when another user is concerned, that user's name.
#include "Tallik/Chat/Messages/UIMessage.h"

#include "TKD/Zaz/ZazMsgType.h"

#include <array>

namespace Tallik::Chat::Messages {

class JoinLeaveMessage : public UIMessage {
public:
    using UIMessage::UIMessage;
    std::unique_ptr<Elements::Element> createWidget() override;
    // The action text for the message's kind.
    static QString actionText(TKD::Zaz::ZazMsgType type, bool sameUser);
    // The notice's three parts (actor, action, other user; the last empty for one user).
    std::array<QString, 3> parts() const;
};

} // namespace Tallik::Chat::Messages
