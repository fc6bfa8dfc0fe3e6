#pragma once
// Tallik::Chat::ChatsListState: what every row of one chats list shares: the chat drawn as
// selected and the persona whose contacts give the peers' verified marks (none while the list is
// detached). Owned by its list; a row built alone has a fresh one of its own.
#include <memory>

namespace TKD::Zaz {
class ZazChat;
class ZazPersona;
} // namespace TKD::Zaz

namespace Tallik::Chat {

struct ChatsListState {
    std::shared_ptr<TKD::Zaz::ZazChat> selectedChat;
    std::shared_ptr<TKD::Zaz::ZazPersona> persona;
};

} // namespace Tallik::Chat
