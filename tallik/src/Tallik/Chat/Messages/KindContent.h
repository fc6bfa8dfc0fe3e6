#pragma once
// Tallik::Chat::Messages::KindContent: what the bubbles of the other kinds share: their own
// content with a 10 px gap and the message text under it, and the client's main persona whose
// users, contacts and meetings they name.
#include "Tallik/Chat/Elements/Element.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazPersona;
}

namespace Tallik::Chat::Messages {

class GroupMessage;

class KindContent {
public:
    // content, a 10 px gap, then the message text (with the edited mark when showEditedMark).
    static std::unique_ptr<Elements::Element> withText(const GroupMessage& item,
                                                       std::unique_ptr<Elements::Element> content, bool showEditedMark);
    // None before the client is there.
    static std::shared_ptr<TKD::Zaz::ZazPersona> mainPersona(TKD::UiContext& ctx);
    // The main persona's user id (0 without one).
    static uint64_t mainUid(TKD::UiContext& ctx);
};

} // namespace Tallik::Chat::Messages
