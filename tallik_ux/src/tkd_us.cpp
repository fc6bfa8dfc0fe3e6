// Exports of the user session, its subscription and device-session lists, and the self-update.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/SessionRecords.h"
#include "TKD/Text.h"
#include "TKD/UxUserSession.h"
#include "TKE/UpdateService.h"
#include "ZAZ/UxClient.h"

#include <stdexcept>

using TKD::guarded;
using TKD::UxDeviceSessionList;
using TKD::UxSubscriptionList;
using TKD::UxUserSession;

namespace {

UxUserSession& sessionOf(tkd_us* handle)
{
    if (!handle) throw std::invalid_argument("null user session");
    return *TKD::objectOrNull<UxUserSession>(handle);
}

UxSubscriptionList& subscriptionsOf(tkd_sl* handle)
{
    if (!handle) throw std::invalid_argument("null subscription list");
    return *TKD::objectOrNull<UxSubscriptionList>(handle);
}

UxDeviceSessionList& deviceSessionsOf(tkd_dsl* handle)
{
    if (!handle) throw std::invalid_argument("null device-session list");
    return *TKD::objectOrNull<UxDeviceSessionList>(handle);
}

// The entry at index, or null for an index outside the list.
const TKE::UI::SubscriptionList::Entry* entryAt(const UxSubscriptionList& list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list.at(static_cast<size_t>(index));
}

// The item at index of a subscription's list, or null (logged) for an index outside either list.
template <class T>
const T* itemAt(const UxSubscriptionList& list, int32_t index, int32_t item,
                std::vector<T> TKE::REST::SubscriptionInfo::*field, const char* what)
{
    const TKE::UI::SubscriptionList::Entry* entry = entryAt(list, index);
    const std::vector<T>* items = entry ? &(entry->info.*field) : nullptr;
    if (!items || item < 0 || static_cast<size_t>(item) >= items->size()) {
        LOG_PNC("TKD:: no %s %i of subscription %i", what, item, index);
        return nullptr;
    }
    return &(*items)[static_cast<size_t>(item)];
}

TKE::UpdateService* updates()
{
    return TKE::UpdateService::instance();
}

} // namespace

// ---- user session ----

tkd_us* tkd_us_create(const tkd_us_UxLink* link) noexcept
{
    return TKD::handleOf<tkd_us>(guarded<void*>(__func__, [&]() -> void* {
        auto* session = new UxUserSession(link ? *link : tkd_us_UxLink{});
        try {
            session->init();
        } catch (...) {
            session->release();
            throw;
        }
        return session;
    }));
}

void tkd_us_start(tkd_us* session, tkd_string* subscriptionId, tkd_string* wsToken, tkd_string* talkURL) noexcept
{
    guarded<void>(__func__, [&] {
        sessionOf(session).start(TKD::textOf(subscriptionId), TKD::textOf(wsToken), TKD::textOf(talkURL));
    });
}

void tkd_us_replaceTokens(tkd_us* session, tkd_string* accessToken, tkd_string* refreshToken,
                          uint32_t expiresIn) noexcept
{
    guarded<void>(__func__, [&] {
        sessionOf(session).replaceTokens(TKD::textOf(accessToken), TKD::textOf(refreshToken), expiresIn);
    });
}

void tkd_us_stop(tkd_us* session) noexcept
{
    guarded<void>(__func__, [&] {
        UxUserSession& s = sessionOf(session);
        s.close();
        s.destroy();
        s.release();
    });
}

void tkd_us_setOnlineStatus(tkd_us* session, int32_t status) noexcept
{
    guarded<void>(__func__, [&] { sessionOf(session).setOnlineStatus(status); });
}

int32_t tkd_us_manualOnlineStatus(tkd_us* session) noexcept
{
    return guarded<int32_t>(__func__, [&] { return sessionOf(session).manualOnlineCode(); });
}

tkd_zaz_cli* tkd_us_ucClient(tkd_us* session) noexcept
{
    // The session's client is always its ZAZ::UxClient, the type the client exports take.
    return TKD::handleOf<tkd_zaz_cli>(guarded<void*>(__func__, [&]() -> void* {
        return static_cast<ZAZ::UxClient*>(sessionOf(session).client());
    }));
}

tkd_sl* tkd_us_subscriptions(tkd_us* session) noexcept
{
    return TKD::handleOf<tkd_sl>(guarded<void*>(__func__,
                                                [&]() -> void* { return sessionOf(session).uxSubscriptions(); }));
}

tkd_dsl* tkd_us_deviceSessions(tkd_us* session) noexcept
{
    return TKD::handleOf<tkd_dsl>(guarded<void*>(__func__,
                                                 [&]() -> void* { return sessionOf(session).uxDeviceSessions(); }));
}

int32_t tkd_isHavePersonas(void) noexcept
{
    return ZAZ::UxClient::hasPersonas() ? 1 : 0;
}

// ---- subscription list ----

void tkd_sl_setLink(tkd_sl* list, const tkd_sl_Link* link) noexcept
{
    guarded<void>(__func__, [&] { subscriptionsOf(list).setLink(link ? *link : tkd_sl_Link{}); });
}

uint64_t tkd_sl_uid(tkd_sl* list) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return subscriptionsOf(list).mainId(); });
}

int32_t tkd_sl_listSize(tkd_sl* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(subscriptionsOf(list).size()); });
}

tkd_SubscriptionInfo tkd_sl_at(tkd_sl* list, int32_t index) noexcept
{
    return guarded<tkd_SubscriptionInfo>(__func__, [&] {
        const auto* entry = entryAt(subscriptionsOf(list), index);
        // Index 0 is always the account's main subscription.
        return entry ? TKD::subscriptionRecord(entry->info, entry->ready, index == 0) : tkd_SubscriptionInfo{};
    });
}

tkd_PhoneNumberInfo tkd_sl_atNumber(tkd_sl* list, int32_t index, int32_t numberIndex) noexcept
{
    return guarded<tkd_PhoneNumberInfo>(__func__, [&] {
        const auto* number =
            itemAt(subscriptionsOf(list), index, numberIndex, &TKE::REST::SubscriptionInfo::softphoneNumbers, "number");
        return number ? TKD::numberRecord(*number) : tkd_PhoneNumberInfo{};
    });
}

tkd_SocialIdInfo tkd_sl_atSocialId(tkd_sl* list, int32_t index, int32_t idIndex) noexcept
{
    return guarded<tkd_SocialIdInfo>(__func__, [&] {
        const auto* id =
            itemAt(subscriptionsOf(list), index, idIndex, &TKE::REST::SubscriptionInfo::messengers, "messenger id");
        return id ? TKD::socialIdRecord(*id) : tkd_SocialIdInfo{};
    });
}

tkd_EString tkd_sl_configuration(tkd_sl* list, int32_t index) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto* entry = entryAt(subscriptionsOf(list), index);
        if (!entry) {
            LOG_PNC("TKD:: no subscription %i for its configuration", index);
            return tkd_EString{};
        }
        return TKD::view(entry->info.configuration);
    });
}

int32_t tkd_sl_findPos(tkd_sl* list, uint64_t subscriptionId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return subscriptionsOf(list).findPos(subscriptionId); });
}

int32_t tkd_sl_findPosByMeetingUrl(tkd_sl* list, tkd_string* url) noexcept
{
    return guarded<int32_t>(__func__, [&] { return subscriptionsOf(list).findPosByMeetingUrl(TKD::textOf(url)); });
}

void tkd_sl_refreshSubscription(tkd_sl* list, uint64_t subscriptionId) noexcept
{
    guarded<void>(__func__, [&] { subscriptionsOf(list).updateSubscription(subscriptionId, 0); });
}

// ---- device-session list ----

void tkd_dsl_setLink(tkd_dsl* list, const tkd_dsl_Link* link) noexcept
{
    guarded<void>(__func__, [&] { deviceSessionsOf(list).setLink(link ? *link : tkd_dsl_Link{}); });
}

void tkd_dsl_load(tkd_dsl* list) noexcept
{
    guarded<void>(__func__, [&] { deviceSessionsOf(list).load(); });
}

int32_t tkd_dsl_listSize(tkd_dsl* list) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(deviceSessionsOf(list).sessions.size()); });
}

tkd_DeviceSession tkd_dsl_at(tkd_dsl* list, int32_t index) noexcept
{
    return guarded<tkd_DeviceSession>(__func__, [&] {
        const auto& sessions = deviceSessionsOf(list).sessions;
        if (index < 0 || static_cast<size_t>(index) >= sessions.size()) return tkd_DeviceSession{};
        return TKD::deviceSessionRecord(sessions[static_cast<size_t>(index)]);
    });
}

int32_t tkd_dsl_findPos(tkd_dsl* list, uint32_t sessionId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return deviceSessionsOf(list).findPos(sessionId); });
}

int32_t tkd_dsl_findDevicePos(tkd_dsl* list, tkd_string* deviceId) noexcept
{
    return guarded<int32_t>(__func__, [&] { return deviceSessionsOf(list).findDevicePos(TKD::textOf(deviceId)); });
}

// ---- self-update ----

void tkd_us_getNewVersion(tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] {
        std::string* out = TKD::nativeString(str);
        if (!out) throw std::invalid_argument("null string");
        if (TKE::UpdateService* u = updates())
            u->getNewVersion(*out);
        else
            out->clear();
    });
}

int32_t tkd_us_isHavePendingRequest(void) noexcept
{
    TKE::UpdateService* u = updates();
    return u && u->isHavePendingRequest() ? 1 : 0;
}

int32_t tkd_us_isUpdating(void) noexcept
{
    TKE::UpdateService* u = updates();
    return u && u->isUpdating() ? 1 : 0;
}

int32_t tkd_us_isUpdatingStable(void) noexcept
{
    TKE::UpdateService* u = updates();
    return u && u->isUpdatingStable() ? 1 : 0;
}

int32_t tkd_us_progress(void) noexcept
{
    TKE::UpdateService* u = updates();
    return u ? u->progress() : -1;
}

void tkd_us_refresh(void) noexcept
{
    guarded<void>(__func__, [&] {
        if (TKE::UpdateService* u = updates()) u->refresh();
    });
}

void tkd_us_startUpdate(void) noexcept
{
    guarded<void>(__func__, [&] {
        if (TKE::UpdateService* u = updates()) u->startUpdate();
    });
}

void tkd_us_startUpdateStable(void) noexcept
{
    guarded<void>(__func__, [&] {
        if (TKE::UpdateService* u = updates()) u->startUpdateStable();
    });
}
