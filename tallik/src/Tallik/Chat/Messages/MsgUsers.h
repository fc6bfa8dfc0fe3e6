#pragma once
// Tallik::Chat::Messages::MsgUsers: the users the items name: a user of the chat's users list
// (none when the list does not know it), and a name: that user's, else the session's name for
// the id, else empty.
#include <QString>

#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazUser;
}

namespace Tallik::Chat::Messages {

class MsgUsers {
public:
    static std::shared_ptr<TKD::Zaz::ZazUser> find(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, uint64_t uid);
    static QString name(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat, uint64_t uid);
};

} // namespace Tallik::Chat::Messages
