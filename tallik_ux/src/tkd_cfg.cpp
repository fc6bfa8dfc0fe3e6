// Exports of the configuration: a bridge per window UI with its own copies of the sections.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxAppConfigBridge.h"
#include "TKD/UxApplication.h"

using TKD::guarded;
using TKD::UxAppConfigBridge;

namespace {

UxAppConfigBridge* bridgeOf(tkd_cfg* handle)
{
    if (!handle) throw std::invalid_argument("null configuration bridge");
    return TKD::objectOrNull<UxAppConfigBridge>(handle);
}

TKE::IdentitySection& identity(tkd_cfg* b)
{
    return bridgeOf(b)->currentIdentity();
}
TKD::UISection& ui(tkd_cfg* b)
{
    return bridgeOf(b)->currentUi();
}
TKE::NotificationsSection& notifications(tkd_cfg* b)
{
    return bridgeOf(b)->currentNotifications();
}
TKD::LobbySection& lobby(tkd_cfg* b)
{
    return bridgeOf(b)->currentLobby();
}

} // namespace

// One getter and one setter per value: a text, a flag or a number of a section's copy.
#define TKD_CFG_TEXT(section, Name, field)                                                                             \
    tkd_EString tkd_cfg_##section##_get##Name(tkd_cfg* b) noexcept                                                     \
    {                                                                                                                  \
        return guarded<tkd_EString>(__func__, [&] { return TKD::view(section(b).field); });                            \
    }                                                                                                                  \
    void tkd_cfg_##section##_set##Name(tkd_cfg* b, tkd_string* text) noexcept                                          \
    {                                                                                                                  \
        guarded<void>(__func__, [&] { section(b).field = TKD::textOf(text); });                                        \
    }
#define TKD_CFG_FLAG(section, Name, field)                                                                             \
    int32_t tkd_cfg_##section##_get##Name(tkd_cfg* b) noexcept                                                         \
    {                                                                                                                  \
        return guarded<int32_t>(__func__, [&] { return section(b).field ? 1 : 0; });                                   \
    }                                                                                                                  \
    void tkd_cfg_##section##_set##Name(tkd_cfg* b, int32_t flag) noexcept                                              \
    {                                                                                                                  \
        guarded<void>(__func__, [&] { section(b).field = flag != 0; });                                                \
    }
#define TKD_CFG_NUMBER(section, Name, field, Type)                                                                     \
    Type tkd_cfg_##section##_get##Name(tkd_cfg* b) noexcept                                                            \
    {                                                                                                                  \
        return guarded<Type>(__func__, [&] { return section(b).field; });                                              \
    }                                                                                                                  \
    void tkd_cfg_##section##_set##Name(tkd_cfg* b, Type value) noexcept                                                \
    {                                                                                                                  \
        guarded<void>(__func__, [&] { section(b).field = value; });                                                    \
    }
#define TKD_CFG_FLUSH(section)                                                                                         \
    void tkd_cfg_##section##_flush(tkd_cfg* b) noexcept                                                                \
    {                                                                                                                  \
        guarded<void>(__func__, [&] { bridgeOf(b)->flush(section(b)); });                                              \
    }

tkd_cfg* tkd_cfg_create(tkd_queue* queue, const tkd_cfg_Link* link) noexcept
{
    return TKD::handleOf<tkd_cfg>(guarded<void*>(__func__, [&]() -> void* {
        auto* bridge = new UxAppConfigBridge(link ? link->onLobbyChanged : nullptr);
        bridge->attach(TKE::UIQueue::Ptr(TKD::objectOrNull<TKE::UIQueue>(queue)));
        return bridge;
    }));
}

void tkd_cfg_destroy(tkd_cfg* b) noexcept
{
    guarded<void>(__func__, [&] {
        UxAppConfigBridge* bridge = bridgeOf(b);
        bridge->detach();
        bridge->release();
    });
}

TKD_CFG_TEXT(identity, SubscriptionId, subscription_id)
TKD_CFG_TEXT(identity, WSToken, ws_token)
TKD_CFG_TEXT(identity, DeviceId, device_id)
TKD_CFG_TEXT(identity, SelectedPersona, selected_persona)
TKD_CFG_TEXT(identity, SelectedNumber, selected_number)
TKD_CFG_TEXT(identity, AccessToken, access_token)
TKD_CFG_TEXT(identity, TokenType, token_type)
TKD_CFG_TEXT(identity, RefreshToken, refresh_token)
TKD_CFG_NUMBER(identity, ExpiresAt, expires_at, uint64_t)
TKD_CFG_FLAG(identity, IsWSToken, is_ws_token)
TKD_CFG_FLUSH(identity)

void tkd_cfg_identity_reset(tkd_cfg* b) noexcept
{
    guarded<void>(__func__, [&] {
        identity(b);
        bridgeOf(b)->resetIdentity();
    });
}

void tkd_cfg_identity_refresh(tkd_cfg* b) noexcept
{
    guarded<void>(__func__, [&] {
        UxAppConfigBridge* bridge = bridgeOf(b);
        bridge->identity.setLoaded(false);
        bridge->currentIdentity();
    });
}

TKD_CFG_FLAG(notifications, ChatNotifications, chat_notifications_enabled)
TKD_CFG_FLAG(notifications, RingOnIncomingCall, ring_on_incoming_call_enabled)
TKD_CFG_FLUSH(notifications)

TKD_CFG_FLAG(lobby, StartVideo, startVideo)
TKD_CFG_FLAG(lobby, MuteMic, muteMic)
TKD_CFG_FLUSH(lobby)

TKD_CFG_TEXT(ui, CallButton3, button3)
TKD_CFG_TEXT(ui, CallButton4, button4)
TKD_CFG_TEXT(ui, CallButton5, button5)
TKD_CFG_NUMBER(ui, InviteTab, inviteTab, uint32_t)
TKD_CFG_NUMBER(ui, SplitterHomeTab, homeTab, uint32_t)
TKD_CFG_NUMBER(ui, SplitterPhoneTab, phoneTab, uint32_t)
TKD_CFG_NUMBER(ui, SplitterContactsTab, contactsTab, uint32_t)
TKD_CFG_NUMBER(ui, SplitterChatTab, chatTab, uint32_t)
TKD_CFG_NUMBER(ui, SplitterGroupTab, groupTab, uint32_t)
TKD_CFG_NUMBER(ui, SplitterConfAttendee, confAttendee, uint32_t)
TKD_CFG_FLUSH(ui)

int32_t tkd_cfg_sw_config_getStartupEnabled(void) noexcept
{
    return guarded<int32_t>(__func__, [] {
        TKD::UxApplication* app = TKD::UxApplication::instance();
        return app && app->getRunOnStartUp() ? 1 : 0;
    });
}

void tkd_cfg_sw_config_setStartupEnabled(int32_t flag) noexcept
{
    guarded<void>(__func__, [&] {
        if (TKD::UxApplication* app = TKD::UxApplication::instance()) app->setRunOnStartUp(flag > 0);
    });
}
