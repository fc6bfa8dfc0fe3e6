#include "ZAZ/UI/Session/AClient.h"

#include "Exception.h"
#include "KVC4D/StorageSettings.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/Client.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Chats/AConfChatsList.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/APersonalInvite.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Chats/ASearchRequest.h"
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"
#include "ZAZ/UI/Attachments/AttachmentUploader.h"
#include "ZAZ/UI/Attachments/StorageOrigins.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/DefaultResolver.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/UI/Session/MainClientFTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/Outbox.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <algorithm>
#include <cstdio>

namespace ZAZ::UI {

namespace {

void releaseRef(RefObj* object)
{
    if (object) object->release();
}

} // namespace

// --- Nested timers

bool AClient::ReconnectTimer::onTimer()
{
    m_client->doConnect();
    return false;
}

bool AClient::FlushTimer::onTimer()
{
    m_client->onFlushTime();
    if (interval() < 40000) {
        LOG_DBG("ZAZ::UI restart flush time on 45 sec");
        setInterval(m_client->delays.flushPeriodMs);
    }
    return true;
}

bool AClient::OutboxRetryTimer::onTimer()
{
    Outbox* box = m_client->m_outbox.get();
    return box && !box->retry();
}

// --- Construction

AClient::AClient(ASIO::EventLoop& loop, uint32_t netFlags, const std::string& userAgent, LoopClock::Ptr clock)
    : m_userAgent(userAgent)
{
    LOG_DBG("ZAZ::UI::AClient[%p]::AClient()", static_cast<void*>(this));
    m_netClient = new NetClient(loop, this, netFlags, std::move(clock));
    m_reconnectTimer = makeRef<ReconnectTimer>(m_netClient, this);
    m_flushTimer = makeRef<FlushTimer>(m_netClient, this);
    m_outboxRetry = makeRef<OutboxRetryTimer>(m_netClient, this);
    m_serverStamp = static_cast<uint64_t>(m_netClient->clock().wallSeconds()) << 32;
    m_stampSteadyMs = static_cast<uint32_t>(m_netClient->clock().nowMs());
    // The record of transfers while the server has announced none: no address, no authorisation.
    m_defaultStorage.constant = KVC4D::StorageSettings::NoAuth;
}

AClient::~AClient()
{
    LOG_DBG("ZAZ::UI::AClient[%p]::~AClient()", static_cast<void*>(this));
    m_outbox.reset();
    StorageOrigins::drop(this);
    releaseRef(m_mainPersona);
    m_mainPersona = nullptr;
    m_personas.clear();
    releaseRef(m_confChats);
    releaseRef(m_nlCache);
    releaseRef(m_numbers);
    m_reconnectTimer = nullptr;
    m_flushTimer = nullptr;
    m_outboxRetry = nullptr;
    for (const auto& s : m_searches) s->markClosed();
    m_searches.clear();
    for (auto& [uuid, invite] : m_invites) invite->stopTimer();
    m_invites.clear();
    m_uploads.clear();
    m_downloads.clear();
    if (m_netClient) m_netClient->release();
}

// --- Default slots

void AClient::onInited() {}
ANLCache* AClient::createNLCache()
{
    return nullptr;
}
APhoneCallManager* AClient::createPhoneCallManager()
{
    return nullptr;
}
APhoneNumberManager* AClient::createPhoneNumberManager()
{
    return nullptr;
}
void AClient::onOwnUidAssigned(uint64_t) {}
void AClient::onSessionReady() {}
void AClient::onReady() {}
void AClient::onTokenRefreshRequested() {}
void AClient::onAuthTokenRevoked() {}
void AClient::onAuthTokenUpdated() {}

AttachmentDownloader* AClient::createDownloader(AMessage* message, int32_t kind)
{
    return new AttachmentDownloader(m_netClient, message, kind);
}

APersonalInvite* AClient::createPersonalInvite(const ZAZ::PersonalInviteInfo& record, bool extraTime)
{
    return new APersonalInvite(m_netClient, record, extraTime);
}

void AClient::onIOChanged(bool active)
{
    LOG_DBG("ZAZ::UI::AClient[%p]::onIOChanged(%s)", static_cast<void*>(this), active ? "ON" : "OFF");
}

void AClient::onPersonaAdded(APersona*) {}
void AClient::onPersonaRemoved(APersona*) {}
void AClient::onSubscriptionUpdated(uint64_t, uint64_t) {}
void AClient::onServiceEvent() {}
void AClient::onUploadProgress(AttachmentUploader*, uint32_t) {}

void AClient::onUploadFailed(AttachmentUploader* upload, uint32_t stage, int32_t code, const std::string& text)
{
    LOG_FLT("Upload fail %p %u, %i: %s", static_cast<void*>(upload), stage, code, text.c_str());
}

void AClient::onUploadFinished(AttachmentUploader* upload)
{
    LOG_INF("Uploader %p finished", static_cast<void*>(upload));
}

void AClient::onDownloadProgress(AttachmentDownloader*, uint32_t) {}

void AClient::onDownloadFailed(AttachmentDownloader* download, uint32_t stage, int32_t code, const std::string& text)
{
    LOG_FLT("Download fail %p %u, %i: %s", static_cast<void*>(download), stage, code, text.c_str());
}

void AClient::onDownloadFinished(AttachmentDownloader* download)
{
    LOG_INF("Downloader %p finished", static_cast<void*>(download));
}

void AClient::onPersonalInviteAdded(APersonalInvite*) {}
void AClient::onPersonalInviteRemoved(APersonalInvite*, uint32_t) {}
void AClient::onNumberLookupResult(const ZAZ::PhoneNumberLookupResponse&) {}

Resolver* AClient::createResolver(NetClient* netClient)
{
    return new DefaultResolver(netClient);
}

void AClient::findLinks(const std::string& text, std::vector<std::string>& links)
{
    if (text.size() > 4096) return;
    AMessage::TextScanner scanner{Utils::StrSlice(text), 0};
    AMessage::TextToken token;
    while (AMessage::nextTextToken(scanner, token)) {
        if (!token.isLink || token.text.len <= 0) continue;
        std::string link(token.text.ptr, static_cast<size_t>(token.text.len));
        if (link[0] == 'w' || link[0] == 'W') link.insert(0, "https://");
        if (std::find(links.begin(), links.end(), link) != links.end()) continue;
        links.push_back(std::move(link));
        if (links.size() >= 4) {
            links.clear();
            return;
        }
    }
}

void AClient::postToUISync(Callable fn)
{
    postToUI(std::move(fn));
}

// --- Start

void AClient::init(uint64_t ownUid)
{
    if (m_mainPersona) throwException("ZAZ::UI::Client already inited");
    if (ownUid != 0) {
        m_ownUid.store(ownUid, std::memory_order_release);
        m_netClient->setUserId(ownUid);
    }
    m_confChats = createConfChatsList(m_netClient);
    m_nlCache = createNLCache();
    m_numbers = createPhoneNumberManager();
    m_mainPersona = createPersona(ownUid);
    m_mainPersona->start();
    if (APhoneCallManager* manager = createPhoneCallManager()) {
        // The plug-in takes a reference of its own; the factory's goes to the network side.
        m_netClient->setPhoneCallPlugin(new PhoneCallPlugin(manager));
        m_netClient->setPhoneCallManager(manager);
    }
    onInited();
}

// --- Connecting

void AClient::connect(const ZAZ::ClientConnectInfo& settings, bool autoReconnect)
{
    m_autoReconnect = autoReconnect;
    m_settings = settings;
    m_reconnectTimer->stop();
    m_retryCount = 0;
    doConnect();
}

void AClient::doConnect()
{
    if (!m_netClient) return;
    if (m_tokenRefreshPending) {
        LOG_DBG("ZAZ::UI ignore connect when have pending token refresh");
        return;
    }
    trackIO(true);
    m_connecting = true;
    m_netClient->connect(m_settings);
}

void AClient::forceReconnect()
{
    m_retryCount = 0;
    m_reconnectTimer->stop();
    if (!m_connecting) doConnect();
}

void AClient::disconnect()
{
    m_autoReconnect = false;
    m_reconnectTimer->stop();
    m_flushTimer->stop();
    m_trackers.clear();
    if (m_netClient && m_netClient->session()) m_netClient->session()->disconnect();
    m_connecting = false;
}


void AClient::shutdown()
{
    // Waits for the outbox's last write; none of its outcomes is posted after this.
    m_outbox.reset();
    m_outboxFolder.clear();
    if (!m_netClient) return;
    disconnect();
    m_netClient->uiClose();
    for (auto& [id, upload] : m_uploads) {
        upload->cancel();
        upload = nullptr;
    }
    m_uploads.clear();
    for (auto& [key, download] : m_downloads) {
        download->cancel();
        download = nullptr;
    }
    m_downloads.clear();
    // The timers and personas keep references of the network client; it goes with the last one.
    m_netClient->release();
    m_netClient = nullptr;
}

void AClient::requestAccessTokenRefresh()
{
    LOG_DBG("ZAZ::UI requestAccessTokenRefresh ...");
    m_tokenRefreshPending = true;
    if (!m_netClient) return;
    NetClient::Ptr nc(m_netClient);
    nc->postToIO([nc] { nc->forceTokenRefresh(); });
}

void AClient::replaceAccessTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn)
{
    LOG_DBG("ZAZ::UI replaceAccessTokens ...");
    if (!m_netClient) return;
    NetClient::Ptr nc(m_netClient);
    nc->postToIO([nc, accessToken, refreshToken, expiresIn] {
        nc->io_replaceTokens(accessToken, refreshToken, expiresIn);
    });
}

// --- Session states

void AClient::setOwnUid(uint64_t uid)
{
    m_ownUid.store(uid, std::memory_order_release);
    if (m_mainPersona) m_mainPersona->setUid(uid);
    onOwnUidAssigned(uid);
}

void AClient::onTokenLoginEstablished()
{
    if (m_mainPersona) m_mainPersona->becomeReady();
}

void AClient::onEstablished()
{
    if (m_mainPersona) m_mainPersona->onClientConnected();
    for (auto& [uid, persona] : m_personas) persona->onClientConnected();
    m_retryCount = 0;
}

void AClient::onDisconnected()
{
    const bool wasReady = isReady();
    m_flushTimer->stop();
    m_sessionReady = false;
    m_ready.store(false, std::memory_order_release);
    m_connecting = false;
    ++m_readyId;
    if (m_autoReconnect) {
        const uint32_t delay = reconnectDelay(m_retryCount++, delays);
        LOG_DBG("Try reconnect in %u msec ...", delay);
        m_reconnectTimer->start(delay);
    }
    if (m_mainPersona) m_mainPersona->onClientDisconnected();
    for (auto& [uid, persona] : m_personas) persona->onClientDisconnected();
    if (m_confChats) m_confChats->onClientDisconnected();
    if (m_nlCache) m_nlCache->onDisconnected();
    if (m_numbers) m_numbers->setOffline();
    if (wasReady) {
        std::set<std::string> numbers;
        numbers.swap(m_requestedNumbers);
        for (const std::string& number : numbers) {
            ZAZ::PhoneNumberLookupResponse answer;
            answer.textOne = number;
            answer.textTwo = "FAILED:NETWORK_ERROR";
            onNumberLookupResult(answer);
        }
    }
}

uint32_t AClient::reconnectDelay(uint32_t retry, const Delays& delays) noexcept
{
    const uint64_t delay = static_cast<uint64_t>(retry) * delays.reconnectStepMs + delays.reconnectBaseMs;
    return static_cast<uint32_t>(std::min<uint64_t>(delay, delays.reconnectMaxMs));
}

void AClient::onClientError(const ZAZ::Error& error)
{
    if (error.reason == 2 && (error.detailCode & ZAZ::ProgressStatus::kServerCode)) {
        const uint32_t server = error.detailCode & ~ZAZ::ProgressStatus::kServerCode;
        if (server == 2 || server == 6 || server == 10) {
            if (!m_settings.refreshToken.empty()) {
                LOG_FLT("ZAZ::UI authenticate failed with error %i, request token refresh",
                        static_cast<int32_t>(server));
                requestAccessTokenRefresh();
            } else {
                LOG_FLT("ZAZ::UI authenticate failed with error %i, but refresh token not configured",
                        static_cast<int32_t>(server));
            }
        }
    }
    onError(error);
}

// --- Tokens

void AClient::onTokenRefreshStarted()
{
    m_tokenRefreshPending = true;
    onTokenRefreshRequested();
}

void AClient::onTokenUpdated(const std::string& accessToken, const std::string& refreshToken, uint32_t expiry)
{
    LOG_INF("ZAZ::UI client auth token updated");
    m_tokenRefreshPending = false;
    m_settings.accessToken = accessToken;
    m_settings.refreshToken = refreshToken;
    m_settings.expiresAt = expiry;
    onAuthTokenUpdated();
    if (m_autoReconnect) {
        m_retryCount = 0;
        m_reconnectTimer->stop();
        if (!m_connecting) doConnect();
    }
}

void AClient::onTokenRevoked()
{
    LOG_FLT("ZAZ::UI client auth token revoked");
    disconnect();
    // A later connect with fresh tokens must not wait for a refresh that will never come.
    m_tokenRefreshPending = false;
    onAuthTokenRevoked();
}

void AClient::trackIO(bool started)
{
    if (started) {
        if (++m_ioCount == 1) onIOChanged(true);
    } else if (m_ioCount > 0) {
        if (--m_ioCount == 0) onIOChanged(false);
    }
}

// --- Personas

APersona* AClient::findPersona(uint64_t uid) const
{
    if (uid == 0 || (m_mainPersona && uid == m_mainPersona->uid())) return m_mainPersona;
    auto it = m_personas.find(uid);
    if (it != m_personas.end()) return it->second.get();
    LOG_WRN("ZAZ::UI persona %llu not found", static_cast<unsigned long long>(uid));
    return nullptr;
}

APersona* AClient::startPersona(uint64_t uid)
{
    APersona* persona = createPersona(uid);
    persona->start();
    m_personas[uid] = RefObj::Ptr<APersona>::adopt(persona);
    onPersonaAdded(persona);
    return persona;
}

APersona* AClient::needPersona(uint64_t uid)
{
    if (uid == 0 || (m_mainPersona && uid == m_mainPersona->uid())) return m_mainPersona;
    auto it = m_personas.find(uid);
    if (it != m_personas.end()) return it->second.get();
    return startPersona(uid);
}

bool AClient::isKnownPersona(uint64_t uid) const
{
    return (m_mainPersona && uid == m_mainPersona->uid()) || m_personas.count(uid) != 0;
}

std::vector<uint64_t> AClient::personaIds() const
{
    std::vector<uint64_t> ids;
    if (m_mainPersona) ids.push_back(m_mainPersona->uid());
    for (const auto& [uid, persona] : m_personas) ids.push_back(uid);
    return ids;
}

BaseChatsList* AClient::chatsListFor(const ZAZ::UserChatID& chat) const
{
    if ((chat.chatId.first >> 60) == 3) return m_confChats;
    APersona* persona = findPersona(chat.user);
    if (!persona) {
        LOG_PNC("ZAZ::UI persona %llu not found", static_cast<unsigned long long>(chat.user));
        return nullptr;
    }
    return persona->chatsList();
}

AChat* AClient::findChat(const ZAZ::UserChatID& chat) const
{
    BaseChatsList* list = chatsListFor(chat);
    return list ? list->findChat(chat) : nullptr;
}

AChat* AClient::needChat(const ZAZ::UserChatID& chat)
{
    APersona* persona = needPersona(chat.user);
    AChatsList* list = persona ? persona->chatsList() : nullptr;
    return list ? list->needChat(chat, false) : nullptr;
}

// --- Transfers

AttachmentDownloader* AClient::download(AMessage* message, int32_t kind)
{
    if (!message) return nullptr;
    auto it = m_downloads.find({message->id(), kind});
    if (it != m_downloads.end()) return it->second.get();
    AttachmentDownloader* d = createDownloader(message, kind);
    if (d) m_downloads[{message->id(), kind}] = RefObj::Ptr<AttachmentDownloader>::adopt(d);
    return d;
}

AttachmentDownloader* AClient::downloaderFor(AMessage* message, int32_t kind) const
{
    if (!message) return nullptr;
    auto it = m_downloads.find({message->id(), kind});
    return it == m_downloads.end() ? nullptr : it->second.get();
}

bool AClient::removeDownloader(uint64_t messageId, int32_t kind)
{
    auto it = m_downloads.find({messageId, kind});
    if (it == m_downloads.end()) return false;
    m_downloads.erase(it);
    return true;
}

AttachmentUploader* AClient::uploaderFor(uint64_t messageId) const
{
    auto it = m_uploads.find(messageId);
    return it == m_uploads.end() ? nullptr : it->second.get();
}

void AClient::addUploader(AttachmentUploader* upload)
{
    if (!upload) return;
    m_uploads[upload->id()] = RefObj::Ptr<AttachmentUploader>(upload);
}

void AClient::renameUploader(uint64_t newId, uint64_t oldId)
{
    auto it = m_uploads.find(oldId);
    if (it == m_uploads.end()) {
        LOG_PNC("ZAZ::UI::AClient uploader %llu not found", static_cast<unsigned long long>(oldId));
        return;
    }
    RefObj::Ptr<AttachmentUploader> upload = std::move(it->second);
    m_uploads.erase(it);
    m_uploads[newId] = std::move(upload);
}

void AClient::onUploaderFinished(AttachmentUploader* upload)
{
    for (auto it = m_uploads.begin(); it != m_uploads.end(); ++it) {
        if (it->second == upload) {
            onUploadFinished(upload);
            m_uploads.erase(it);
            return;
        }
    }
    LOG_PNC("ZAZ::UI::AClient uploader %llu not found", static_cast<unsigned long long>(upload ? upload->id() : 0));
}

void AClient::addSearchRequest(ASearchRequest* request)
{
    if (!request) return;
    // The newest search is at the head.
    m_searches.emplace(m_searches.begin(), request);
}

void AClient::delSearchRequest(ASearchRequest* request)
{
    auto it = std::find(m_searches.begin(), m_searches.end(), request);
    if (it == m_searches.end()) return;
    m_searches.erase(it);
}

// --- Presence, time, self info

void AClient::setOnlineStatus(uint32_t code, const std::string& text)
{
    if (m_netClient && m_netClient->session()) m_netClient->session()->setStatus(code, text);
    if (m_mainPersona && m_mainPersona->usersList()) {
        auto status = makeRef<ZAZ::ContactStatus>(code, text);
        m_mainPersona->usersList()->setMyStatus(status.get());
    }
}

uint32_t AClient::serverTimeNow() const
{
    const uint32_t nowMs = m_netClient ? static_cast<uint32_t>(m_netClient->clock().nowMs()) : m_stampSteadyMs;
    return static_cast<uint32_t>(m_serverStamp >> 32) + (nowMs - m_stampSteadyMs) / 1000;
}

void AClient::setServerTime(uint64_t stamp, uint64_t steadyMs)
{
    m_serverStamp = stamp;
    m_stampSteadyMs = static_cast<uint32_t>(steadyMs);
}

void AClient::onMyViPChanged(uint64_t vip, bool ott)
{
    if (vip == m_vip) {
        LOG_DBG("ZAZ::UI My ViP unchanged %llu", static_cast<unsigned long long>(vip));
        return;
    }
    LOG_INF("ZAZ::UI My ViP changed to %llu ott: %s", static_cast<unsigned long long>(vip), ott ? "yes" : "no");
    m_vip = vip;
    m_ott = ott;
    if (m_mainPersona && m_mainPersona->chatsList()) m_mainPersona->chatsList()->onMyViPChanged();
}

void AClient::setAnnouncedStorage(const ZAZ::StorageConfig& config)
{
    m_announcedStorage = config;
    StorageOrigins::set(this, storageSettings().first);
}

const ZAZ::StorageConfig& AClient::storageSettings() const noexcept
{
    return m_announcedStorage.first.empty() ? m_defaultStorage : m_announcedStorage;
}

// --- Personal invites

APersonalInvite* AClient::findPersonalInvite(const std::string& uuid) const
{
    auto it = m_invites.find(uuid);
    return it == m_invites.end() ? nullptr : it->second.get();
}

void AClient::onPersonalInvite(const ZAZ::PersonalInviteInfo& record)
{
    const std::string& uuid = record.textOne;
    const uint32_t status = record.numberTwo;
    if (uuid.empty()) {
        LOG_PNC("ZAZ::UI ignore personal invite with empty UUID");
        return;
    }
    if (APersonalInvite* invite = findPersonalInvite(uuid)) {
        if (status < 2) {
            LOG_WRN("ZAZ::UI ignore personal invite [%s] with status %u (found)", uuid.c_str(), status);
            return;
        }
        invite->stopTimer();
        RefObj::Ptr<APersonalInvite> keep(invite);
        if (removePersonalInvite(invite))
            onPersonalInviteRemoved(invite, status);
        else
            LOG_PNC("ZAZ::UI fail remove personal invite [%s]", uuid.c_str());
        return;
    }
    if (status != 1) {
        LOG_WRN("ZAZ::UI ignore personal invite [%s] with status %u (not found)", uuid.c_str(), status);
        return;
    }
    APersonalInvite* invite = createPersonalInvite(record, false);
    m_invites[uuid] = RefObj::Ptr<APersonalInvite>::adopt(invite);
    invite->prev = m_inviteTail;
    invite->next = nullptr;
    if (m_inviteTail)
        m_inviteTail->next = invite;
    else
        m_inviteHead = invite;
    m_inviteTail = invite;
    onPersonalInviteAdded(invite);
}

bool AClient::removePersonalInvite(APersonalInvite* invite)
{
    if (!invite) return false;
    auto it = m_invites.find(invite->uuid());
    if (it == m_invites.end() || it->second != invite) return false;
    // The entry's reference goes once the invite is unlinked.
    const RefObj::Ptr<APersonalInvite> held = std::move(it->second);
    m_invites.erase(it);
    if (invite->prev)
        invite->prev->next = invite->next;
    else
        m_inviteHead = invite->next;
    if (invite->next)
        invite->next->prev = invite->prev;
    else
        m_inviteTail = invite->prev;
    invite->prev = invite->next = nullptr;
    return true;
}

void AClient::onPersonalInviteTimer(APersonalInvite* invite)
{
    RefObj::Ptr<APersonalInvite> keep(invite);
    if (removePersonalInvite(invite)) {
        onPersonalInviteRemoved(invite, 6);
    } else {
        LOG_PNC("ZAZ::UI::AClient::onPersonalInviteTimer(%p) personal invite [%s] not found",
                static_cast<void*>(invite), invite ? invite->uuid().c_str() : "");
    }
}

void AClient::onNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse& record)
{
    auto it = m_requestedNumbers.find(record.textOne);
    if (it == m_requestedNumbers.end()) {
        LOG_PNC("ZAZ::UI:: requested phone number [%s] not found for receiving response",
                Log::maskedNumber(record.textOne).c_str());
        return;
    }
    m_requestedNumbers.erase(it);
    onNumberLookupResult(record);
}

// --- Readiness

void AClient::processSessionReady()
{
    m_sessionReady = true;
    for (auto& [uid, persona] : m_personas) {
        if (persona->hasChannel()) {
            if (AUser* me = persona->user()) me->setWatched(true);
        } else if (!persona->isRemoved()) {
            LOG_INF("ZAZ::UI persona %llu mark as removed", static_cast<unsigned long long>(uid));
            persona->markRemoved();
            onPersonaRemoved(persona.get());
        }
    }
    if (m_mainPersona) m_mainPersona->onChannelReady(0, m_settings.token);
    onSessionReady();
}

void AClient::onSubChannel(int32_t channel, uint64_t uid, const std::string& token)
{
    auto it = m_personas.find(uid);
    if (channel != 0) {
        APersona* persona = nullptr;
        if (it == m_personas.end()) {
            if (uid == ownUid()) {
                LOG_PNC("ZAZ::UI receive sub channel ready for main persone %llu",
                        static_cast<unsigned long long>(uid));
                return;
            }
            persona = startPersona(uid);
        } else {
            persona = it->second.get();
        }
        persona->onChannelReady(channel, token);
        if (AUser* me = persona->user()) me->setWatched(m_sessionReady);
        return;
    }
    if (it == m_personas.end()) {
        LOG_PNC("ZAZ::UI persona %llu not found for remove", static_cast<unsigned long long>(uid));
        return;
    }
    APersona* persona = it->second.get();
    persona->onClientDisconnected();
    if (persona->isRemoved()) {
        LOG_PNC("ZAZ::UI persona %llu already removed", static_cast<unsigned long long>(uid));
        return;
    }
    LOG_INF("ZAZ::UI persona %llu mark as removed", static_cast<unsigned long long>(uid));
    persona->markRemoved();
    onPersonaRemoved(persona);
}

void AClient::checkAllReady(APersona*)
{
    if (!m_mainPersona || !m_mainPersona->isReady()) {
        LOG_DBG("ZAZ::UI main persona still not ready");
        return;
    }
    uint32_t ready = 1;
    for (auto& [uid, persona] : m_personas) {
        if (persona->isReady()) {
            ++ready;
        } else if (persona->hasChannel()) {
            LOG_DBG("ZAZ::UI persona %llu still not ready", static_cast<unsigned long long>(uid));
            return;
        }
    }
    const uint32_t id = ++m_readyId;
    LOG_INF("ZAZ::UI all personas (%u of %u) ready, set client ready too (id: %u)", ready,
            static_cast<uint32_t>(m_personas.size() + 1), id);
    NetClient::Ptr nc(m_netClient);
    nc->postToIO([nc, id] {
        if (!nc->isAlive()) return;
        LOG_DBG("ZAZ::UI processing ready %u", id);
        if (Resolver* main = nc->mainResolver())
            main->addTask(new MainClientFTask([id](NetClient& net) {
                AClient* client = net.client();
                if (!client) return;
                if (id == client->m_readyId)
                    client->becomeReady();
                else
                    LOG_WRN("ZAZ::UI ignore pending ready %u, have %u", id, client->m_readyId);
            }));
    });
}

void AClient::becomeReady()
{
    if (isReady()) LOG_PNC("ZAZ::UI client %p already ready", static_cast<void*>(this));
    m_ready.store(true, std::memory_order_release);
    LOG_INF("ZAZ:: client become ready");
    if (m_confChats) m_confChats->requestRecent();
    for (const auto& search : std::vector<RefObj::Ptr<ASearchRequest>>(m_searches)) search->restart();
    if (ownUid() == 0) sendSessionAttributes();
    if (m_netClient && m_netClient->session())
        for (const std::string& number : m_requestedNumbers) m_netClient->session()->lookupPhoneNumber(number);
    if (m_nlCache) m_nlCache->sendPending();
    if (m_numbers) m_numbers->setOnline();
    m_flushTimer->start(delays.flushFirstMs);
    sendOutbox();
    onReady();
}

// --- Outbox

void AClient::setOutboxFolder(const std::string& folder)
{
    m_outboxFolder = folder;
    m_outbox.reset();
}

Outbox* AClient::outbox()
{
    const uint64_t uid = ownUid();
    if (m_outboxFolder.empty() || uid == 0) return nullptr;
    std::string path = m_outboxFolder + "/outbox-" + std::to_string(uid);
    if (!m_outbox || m_outbox->path() != path) {
        m_outbox = std::make_unique<Outbox>(std::move(path), [this](Callable fn) { postToUI(std::move(fn)); });
        m_outbox->setStoredChanged([this](const ZAZ::UserChatID& id, uint64_t serial) {
            if (AChat* chat = findChat(id)) chat->pendingStoreChanged(serial);
            if (m_outboxRetry && !m_outboxRetry->isActive() && !m_outbox->isStored(serial))
                m_outboxRetry->start(delays.outboxRetryMs);
        });
        m_outbox->load();
    }
    return m_outbox.get();
}

void AClient::sendOutbox()
{
    if (m_outboxSent) return;
    Outbox* box = outbox();
    if (!box) return;
    m_outboxSent = true;
    // Entries of a former run: those of this run are bound to their messages already.
    std::vector<Outbox::Entry> stored;
    for (const Outbox::Entry& e : box->entries())
        if (e.serial == 0) stored.push_back(e);
    for (const Outbox::Entry& e : stored) {
        AChat* chat = findChat(e.chat);
        if (!chat) chat = needChat(e.chat);
        AMessage* message = chat ? chat->sendStored(e) : nullptr;
        if (!message) {
            LOG_WRN("ZAZ::UI outbox message for chat " ZAZ_CHAT_FMT " kept: the chat is not known",
                    ZAZ_CHAT_ARGS(e.chat));
            continue;
        }
        box->bind(e.id, message->serial);
    }
}

void AClient::sendSessionAttributes()
{
    char text[128];
    snprintf(text, sizeof text, "%llu %llu %u %s", static_cast<unsigned long long>(m_attrOne),
             static_cast<unsigned long long>(m_attrTwo), m_attrThree, m_attrText.c_str());
    if (m_netClient && m_netClient->session()) m_netClient->session()->sendSessionAttr(text);
}

void AClient::onFlushTime()
{
    LOG_EVT("ZAZ::UI request server flush time");
    ZAZ::Client* session = m_netClient ? m_netClient->session() : nullptr;
    if (!session) return;
    const uint32_t cookie = session->requestFlushTime();
    m_trackers.add(new F1RequestTracker(cookie, [this](ZAZ::ProgressStatus& result) {
        if (result.code != ZAZ::ProgressStatus::Ok) {
            LOG_PNC("ZAZ::UI fail get flush time, error 0x%08X: %s", result.errorCode, result.text.c_str());
            return;
        }
        LOG_EVT("ZAZ::UI receive flush time as %u.%u", static_cast<uint32_t>(result.timeStamp >> 32),
                static_cast<uint32_t>(result.timeStamp));
        if (m_mainPersona) m_mainPersona->setFlushTime(result.timeStamp);
        for (auto& [uid, persona] : m_personas) persona->setFlushTime(result.timeStamp);
    }));
}

void AClient::dump(std::string& out) const
{
    out += "Connection url: [" + m_settings.url + "], login: [" + m_settings.login + "], passowrd: [***]\r\n";
    if (m_mainPersona) m_mainPersona->dump(out);
    for (const auto& [uid, persona] : m_personas) persona->dump(out);
}

} // namespace ZAZ::UI
