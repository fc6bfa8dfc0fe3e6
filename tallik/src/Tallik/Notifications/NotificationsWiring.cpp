/*
 * Connects the window's persona state, the chats list and the group invite controller. install
 * does its work once: it sets the bell hook and a state listener and registers this object with
 * the current persona's chats list. The state listener repeats that registration through
 * watchChats before it tells the controller.
 */
#include "Tallik/Notifications/NotificationsWiring.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Meetings/MeetingsWiring.h"
#include "Tallik/Notifications/NotificationBell.h"
#include "Tallik/Widgets/Persona/PersonaHooks.h"

namespace Tallik::Notifications {

NotificationsWiring::~NotificationsWiring()
{
    // The list is shared and may outlive this object, so the raw pointer registered there has to
    // be taken out here.
    if (m_chats) m_chats->delListener(this);
    if (auto* state = m_ctx.findSingle<TKD::Zaz::ZazState>()) state->removeListener(m_stateListener);
}

void NotificationsWiring::install(TKD::UiContext& ctx)
{
    auto& self = ctx.single<NotificationsWiring>();
    // A second pass would replace m_stateListener, and the destructor could then remove just the
    // newer listener.
    if (self.m_installed) return;
    self.m_installed = true;
    Meetings::MeetingsWiring::install(ctx);
    CloudFiles::DropBoxIntegration::install(ctx);
    // A bell hook that is set already stays as it is.
    auto& hooks = Widgets::PersonaHooks::of(ctx);
    if (!hooks.bell)
        hooks.bell = [&ctx](const std::shared_ptr<TKD::Zaz::ZazChat>& assistant, QWidget* anchor, double gap,
                            Utils::RootViewController* stack) -> QWidget* {
            auto* bell = new NotificationBell(ctx, assistant, anchor, gap);
            bell->setPageStack(stack);
            return bell;
        };
    self.m_stateListener =
        TKD::Zaz::ZazState::of(ctx).createListener([] {},
                                                   [&ctx] {
                                                       auto& w = ctx.single<NotificationsWiring>();
                                                       w.watchChats();
                                                       Groups::GroupInviteController::of(ctx).personaChanged();
                                                   });
    // Covers a persona that is selected already, without waiting for the listener.
    self.watchChats();
}

void NotificationsWiring::watchChats()
{
    // Leave the old list first, or messages of the former persona would keep arriving. Without a
    // persona m_chats stays null.
    if (m_chats) m_chats->delListener(this);
    m_chats.reset();
    auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    if (persona) m_chats = persona->chatsList();
    if (m_chats) m_chats->addListener(this);
}

void NotificationsWiring::onNewAssistantMessage(tkd_zaz_msg* message)
{
    Groups::GroupInviteController::of(m_ctx).newAssistantMessage(message);
}

} // namespace Tallik::Notifications
