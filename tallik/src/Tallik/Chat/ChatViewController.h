#pragma once
// Tallik::Chat::ChatViewController: the chat tab's one page stack (instance, per window), whose
// home page is the chat screen. It follows the chat area's selection: every selection, made
// anywhere, first pops the stack back to the chat screen, then the screens rebuild.
#include "Tallik/Utils/RootViewController.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazStateListener;
}

namespace Tallik::Chat {

class ChatViewController : public Utils::RootViewController {
public:
    explicit ChatViewController(TKD::UiContext& ctx);
    ~ChatViewController() override;

    static ChatViewController& instance(TKD::UiContext& ctx);
    // Selects the chat, then pops to the chat screen.
    static void selectChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat);

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_selection;
};

} // namespace Tallik::Chat
