#include "Tallik/Chat/ChatViewController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Chat/ChatHomePage.h"

namespace Tallik::Chat {

ChatViewController::ChatViewController(TKD::UiContext& ctx)
    : RootViewController(ctx, std::make_shared<ChatHomePage>(ctx)), m_ctx(ctx)
{
    m_selection = TKD::Zaz::ZazState::of(ctx).createListener([this] { popToHome(); }, nullptr);
}

ChatViewController::~ChatViewController()
{
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->removeListener(m_selection);
}

ChatViewController& ChatViewController::instance(TKD::UiContext& ctx)
{
    return ctx.single<ChatViewController>();
}

void ChatViewController::selectChat(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat)
{
    TKD::Zaz::ZazState::of(ctx).selectChat(chat);
    instance(ctx).popToHome();
}

} // namespace Tallik::Chat
