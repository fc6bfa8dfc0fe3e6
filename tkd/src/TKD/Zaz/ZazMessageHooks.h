#pragma once
// TKD::Zaz::ZazMessageHooks: what a message model asks of the session's other models, one per
// context (ctx.single<ZazMessageHooks>()): the client's native handle, the own user id in the
// selected chat, and a user's name in the selected persona's users list. The client model sets
// them; unset, they answer null, 0 and the empty text. Thread: its UI thread.
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazMessageHooks {
    explicit ZazMessageHooks(UiContext&) {}

    tkd_zaz_cli* client() const { return clientHandle ? clientHandle() : nullptr; }
    uint64_t selectedChatMyUid() const { return selectedChatMyUID ? selectedChatMyUID() : 0; }
    QString userName(uint64_t uid) const { return findUserName ? findUserName(uid) : QString(); }

    std::function<tkd_zaz_cli*()> clientHandle;
    std::function<uint64_t()> selectedChatMyUID;
    std::function<QString(uint64_t)> findUserName;
};

} // namespace TKD::Zaz
