#pragma once
// Tallik::Chat::ChatScreenHooks: the window's seams of the chat tab towards screens that other
// areas build: the history and the editor in the chat screen's frame, the chats list in the left
// pane, the chat's avatar, the chat pages and the window's call bar around the tab (unset: the tab
// alone; the home page sets it). The pages start as the chat tab's own; the frame's
// children and the left pane start empty until the chat screen's wiring sets them. The history and editor makers get the
// widget they made before (null at first) and may return it, following the new chat.
#include "Tallik/Utils/ViewPage.h"

#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

struct ChatScreenHooks {
    using ChatPtr = std::shared_ptr<TKD::Zaz::ZazChat>;
    using PagePtr = std::shared_ptr<Utils::ViewPage>;
    using FrameChild = std::function<QWidget*(const ChatPtr& chat, QWidget* parent, QWidget* existing)>;

    explicit ChatScreenHooks(TKD::UiContext& ctx);
    static ChatScreenHooks& of(TKD::UiContext& ctx);

    FrameChild history;
    FrameChild editor;
    std::function<QWidget*(QWidget* parent)> leftPane;
    std::function<QWidget*(const ChatPtr& chat, int width, int height, QWidget* parent)> chatAvatar;
    std::function<PagePtr(const ChatPtr& baseChat)> newChatPage;
    std::function<PagePtr(const ChatPtr& chat)> addMemberPage;
    std::function<PagePtr(const ChatPtr& chat)> groupChatInfoPage;
    std::function<void(const ChatPtr& chat)> editChatProfile;
    std::function<QWidget*(QWidget* content)> wrapInCallBar;
};

} // namespace Tallik::Chat
