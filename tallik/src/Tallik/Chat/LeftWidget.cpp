#include "Tallik/Chat/LeftWidget.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Chat/ChatsListHooks.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Utils/RootViewController.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Persona/PersonaHeader.h"

#include <QVBoxLayout>

namespace Tallik::Chat {

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazState;

LeftWidget::Statics::Statics(TKD::UiContext&) : searchController(std::make_shared<Widgets::TextController>()) {}

LeftWidget::Statics& LeftWidget::statics(TKD::UiContext& ctx)
{
    return ctx.single<Statics>();
}

LeftWidget::LeftWidget(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("chatsLeftPane");
    ZazState& state = ZazState::of(ctx);
    state.addListener(this);
    ChatsListHooks& hooks = ChatsListHooks::of(ctx);
    Utils::RootViewController* pages = hooks.chatPages ? hooks.chatPages() : nullptr;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kHeaderTop, 0, kBottom);
    column->setSpacing(0);
    column->addWidget(new Widgets::PersonaHeader(ctx, pages, this));
    column->addSpacing(kHeaderBottom);
    m_list = new ChatsListWidget(
        ctx, state.selectedPersona(),
        [&ctx](const std::shared_ptr<ZazChat>& chat) {
            ChatsListHooks& h = ChatsListHooks::of(ctx);
            if (Utils::RootViewController* stack = h.chatPages ? h.chatPages() : nullptr) stack->popToHome();
            ZazState::of(ctx).selectChat(chat);
        },
        statics(ctx).searchController, state.selectedChat(), true, this);
    column->addWidget(m_list, 1);
    update_();
}

LeftWidget::~LeftWidget()
{
    ZazState::of(m_ctx).delListener(this);
    if (m_shownChat && m_listening) m_shownChat->delListener(this);
}

void LeftWidget::update_()
{
    ZazState& state = ZazState::of(m_ctx);
    const std::shared_ptr<ZazChat>& selected = state.selectedChat();
    if (selected != m_shownChat) {
        if (m_shownChat && m_listening) m_shownChat->delListener(this);
        m_listening = false;
        m_shownChat = selected;
        _testWarningForChat(true);
    }
    m_list->setPersona(state.selectedPersona());
    m_list->setSelectedChat(selected);
}

void LeftWidget::onHistoryLoaded(ZazChat& chat)
{
    if (m_shownChat.get() == &chat) _testWarningForChat(false);
}

LeftWidget::WarningStep LeftWidget::warningStep(const ZazChat& chat, bool smsLimited, const QSet<QString>& shown)
{
    if (!chat.isSMS() || !smsLimited) return WarningStep::none;
    if (shown.contains(chat.chatID()) || chat.historySize() != 0) return WarningStep::none;
    return chat.isAllHistoryLoaded() ? WarningStep::show : WarningStep::wait;
}

void LeftWidget::_testWarningForChat(bool canListen)
{
    if (!m_shownChat) return;
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx);
    Statics& s = statics(m_ctx);
    switch (warningStep(*m_shownChat, session && session->isSMSLimited(), s.shownWarnings)) {
    case WarningStep::none: return;
    case WarningStep::show: {
        ChatsListHooks& hooks = ChatsListHooks::of(m_ctx);
        if (hooks.showAccountWarning) hooks.showAccountWarning(session->accountStatus());
        s.shownWarnings.insert(m_shownChat->chatID());
        return;
    }
    case WarningStep::wait:
        if (canListen && !m_listening) {
            m_shownChat->addListener(this);
            m_listening = true;
        }
        return;
    }
}

} // namespace Tallik::Chat
