#pragma once
// Tallik::Chat::NewChatChatRow: an existing chat on the new-chat page, drawn as a chats-list row
// (the chat's picture, name and member count) until the chats list's own row builder comes. A click
// makes the chat the selected chat; the page stays.
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class NewChatChatRow : public QWidget {
public:
    static constexpr int kHeight = 60;

    NewChatChatRow(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* parent = nullptr);

    const std::shared_ptr<TKD::Zaz::ZazChat>& chat() const { return m_chat; }
    void tap();

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
};

} // namespace Tallik::Chat
