#include "ZAZ/UI/Chats/FavoritesMgr.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <algorithm>

namespace ZAZ::UI {

namespace {

void putWord(std::string& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t getWord(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

} // namespace

FavoritesMgr::FavoritesMgr(NetClient* client) : m_client(client) {}

FavoritesMgr::~FavoritesMgr()
{
    if (m_retryWait) m_retryWait->cancel();
}

std::string FavoritesMgr::encode(const std::vector<ZAZ::ChatID>& chats)
{
    std::string out;
    out.reserve(chats.size() * kEntrySize);
    for (const ZAZ::ChatID& c : chats) {
        putWord(out, c.first);
        putWord(out, c.second);
    }
    return out;
}

std::vector<ZAZ::ChatID> FavoritesMgr::decode(const uint8_t* bytes, uint32_t count)
{
    std::vector<ZAZ::ChatID> out;
    if (!bytes) return out;
    if (count % kEntrySize != 0)
        LOG_WRN("ZAZ::FavoritesMgr favorites record of %u bytes, trailing %u ignored", count, count % kEntrySize);
    out.reserve(count / kEntrySize);
    for (uint32_t pos = 0; pos + kEntrySize <= count; pos += kEntrySize)
        out.emplace_back(getWord(bytes + pos), getWord(bytes + pos + 8));
    return out;
}

void FavoritesMgr::setFavorite(NetClient* client, const ZAZ::ChatID& chat, bool flag)
{
    if (!client) return;
    NetClient::Ptr self(client);
    client->postToIO([self, chat, flag] {
        FavoritesMgr* mgr = self->favorites();
        if (!self->isAlive() || !mgr) return;
        if (flag)
            mgr->doAddChat(chat);
        else
            mgr->doDelChat(chat);
    });
}

void FavoritesMgr::doAddChat(const ZAZ::ChatID& chat)
{
    if (!m_favorites.contains(chat)) {
        m_deleted.erase(chat);
        m_favorites.insert(chat);
        m_added.insert(chat);
    } else {
        LOG_WRN("ZAZ::UI::FavoritesMgr::doAddChat chat " ZAZ_CHATID_FMT " already in favorites list",
                ZAZ_CHATID_ARGS(chat));
    }
    flush();
    markChat(chat, true);
}

void FavoritesMgr::doDelChat(const ZAZ::ChatID& chat)
{
    if (m_favorites.contains(chat)) {
        m_added.erase(chat);
        m_favorites.erase(chat);
        m_deleted.insert(chat);
    } else {
        LOG_WRN("ZAZ::UI::FavoritesMgr::doDelChat chat " ZAZ_CHATID_FMT " not in favorites list",
                ZAZ_CHATID_ARGS(chat));
    }
    flush();
    markChat(chat, false);
}

void FavoritesMgr::flush()
{
    if (!isConnected()) {
        LOG_EVT("ZAZ::UI::FavoritesMgr::flush client not connected");
        return;
    }
    if (m_pendingCookie != 0) {
        LOG_EVT("ZAZ::UI::FavoritesMgr::flush have pending request, wait for response ...");
        return;
    }
    if (m_waitList || m_waitDelay) {
        LOG_EVT("ZAZ::UI::FavoritesMgr::flush save refused before, wait for list or retry (%u ms)", m_retryMs);
        return;
    }
    if (m_added.empty() && m_deleted.empty()) {
        LOG_EVT("ZAZ::UI::FavoritesMgr::flush nothing too flush");
        return;
    }
    LOG_EVT("ZAZ::UI::FavoritesMgr::flush new favorites list (add: %i, del: %i) ...", static_cast<int>(m_added.size()),
            static_cast<int>(m_deleted.size()));
    m_sent.assign(m_favorites.begin(), m_favorites.end());
    m_sentVersion = m_version;
    m_pendingCookie = sendList(m_version, m_sent);
}

void FavoritesMgr::onUserDataProgress(uint32_t cookie, ZAZ::ProgressStatus& result)
{
    if (cookie == 0 || cookie != m_pendingCookie) {
        LOG_PNC("ZAZ::FavoritesMgr receive progress cid %u, expected %u", cookie, m_pendingCookie);
        return;
    }
    m_pendingCookie = 0;
    if (result.code == ZAZ::ProgressStatus::Ok) {
        m_failures = 0;
        m_retryMs = 0;
        onUserData(result.timeStamp, m_sent, static_cast<uint32_t>(m_sent.size() * kEntrySize));
    } else {
        if (result.code == ZAZ::ProgressStatus::Failed)
            LOG_PNC("ZAZ::FavoritesMgr VersionEpired handler not implemented");
        else
            LOG_FLT("ZAZ::FavoritesMgr fail save user data: 0x%08X, %s", result.errorCode, result.text.c_str());
        onSaveFailed();
    }
    flush();
}

void FavoritesMgr::onSaveFailed()
{
    if (m_version != m_sentVersion && m_failures == 0) {
        // A newer list was merged while the save was in flight: save on top of it at once.
        ++m_failures;
        return;
    }
    ++m_failures;
    m_retryMs = m_retryMs == 0 ? m_retryFirstMs : std::min(m_retryMaxMs, m_retryMs * 2);
    // The list is merged again before the next save; without a list the delay ends the wait.
    m_waitList = true;
    m_waitDelay = true;
    if (m_retryWait) m_retryWait->cancel();
    if (LoopClock* c = clock()) m_retryWait = c->wait(m_retryMs, [this] { onRetryDue(); });
}

void FavoritesMgr::onRetryDue()
{
    m_retryWait.reset();
    m_waitList = false;
    m_waitDelay = false;
    flush();
}

void FavoritesMgr::onUserData(uint64_t version, const std::vector<ZAZ::ChatID>& chats, uint32_t)
{
    std::set<ZAZ::ChatID> old;
    old.swap(m_favorites);
    old.insert(m_deleted.begin(), m_deleted.end());
    for (const ZAZ::ChatID& c : chats) {
        if (old.erase(c) == 0) markChat(c, true);
        m_added.erase(c);
        m_favorites.insert(c);
    }
    for (const ZAZ::ChatID& c : old) {
        if (m_added.contains(c)) continue;
        if (m_deleted.erase(c) == 0) markChat(c, false);
    }
    LOG_EVT("ZAZ::FavoritesMgr version updated from %llu to %llu", static_cast<unsigned long long>(m_version),
            static_cast<unsigned long long>(version));
    m_version = version;
    m_favorites.insert(m_added.begin(), m_added.end());
    for (const ZAZ::ChatID& c : m_deleted) m_favorites.erase(c);

    if (m_waitList) {
        // The list waited for after a refused save: the first refusal saves at once, later ones
        // wait for their delay.
        m_waitList = false;
        if (m_failures <= 1) {
            if (m_retryWait) m_retryWait->cancel();
            m_retryWait.reset();
            m_waitDelay = false;
        }
        flush();
    }
}

void FavoritesMgr::resync()
{
    flush();
    for (const ZAZ::ChatID& c : std::vector<ZAZ::ChatID>(m_favorites.begin(), m_favorites.end())) markChat(c, true);
}

void FavoritesMgr::reset()
{
    m_pendingCookie = 0;
    m_waitList = false;
    m_waitDelay = false;
    m_failures = 0;
    m_retryMs = 0;
    if (m_retryWait) m_retryWait->cancel();
    m_retryWait.reset();
}

bool FavoritesMgr::isConnected() const
{
    return m_client && m_client->isConnected();
}

uint32_t FavoritesMgr::sendList(uint64_t version, const std::vector<ZAZ::ChatID>& chats)
{
    ZAZ::Client* session = m_client ? m_client->session() : nullptr;
    if (!session) return 0;
    const std::string bytes = encode(chats);
    return session->sendUserData(kUserDataKey, version,
                                 bytes.empty() ? nullptr : reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<uint32_t>(bytes.size()));
}

void FavoritesMgr::markChat(const ZAZ::ChatID& chat, bool flag)
{
    Resolver* resolver = m_client ? m_client->mainResolver() : nullptr;
    if (!resolver) return;
    if (AChatInfo* info = resolver->needChatInfo(ZAZ::UserChatID(chat, m_client->ownUid()), 0, false))
        info->setFavorite(flag, *resolver);
}

LoopClock* FavoritesMgr::clock() const
{
    return m_client ? &m_client->clock() : nullptr;
}

} // namespace ZAZ::UI
