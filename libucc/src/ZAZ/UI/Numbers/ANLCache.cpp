/*
 * Answers a number at once from its entry and refreshes that entry through a lookup. A number
 * stays pending from the request until onResult removes it, which limits repeated lookups and lets
 * sendPending repeat them after a reconnect.
 */
#include "ZAZ/UI/Numbers/ANLCache.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Clock.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Numbers/UCCNLRequest.h"

namespace ZAZ::UI {

namespace {

// An entry's key is the number's digits: logged masked as the number is.
std::string maskedKey(uint64_t key)
{
    return Log::maskedNumber(std::to_string(key));
}

} // namespace

ANLCache::~ANLCache() = default;

NLCEntry* ANLCache::createEntry(Utils::StrSlice number)
{
    return new NLCEntry(std::string(number.view()));
}

uint64_t ANLCache::nowMs() const
{
    return m_client ? m_client->clock().nowMs() : Utils::monotonicMs();
}

NLCEntry* ANLCache::getEntry(Utils::StrSlice number)
{
    // Spelling does not matter: "+12 3" and "123" share key 123, and the entry keeps the first
    // spelling.
    const uint64_t key = keyOf(number);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        LOG_DBG("ZAZ::UI:: create NLCEntry for number [%s]", Log::maskedNumber(number.view()).c_str());
        it = m_entries.emplace(key, NLCEntry::Ptr::adopt(createEntry(number))).first;
    }
    NLCEntry* entry = it->second.get();
    // With an update at 1000 ms, the entry is fresh up to 600999 and stale from 601000. A stale
    // entry is still returned with its old values.
    if (entry->hasResult && nowMs() - entry->updateTime < kFreshMs) return entry;
    // The insertion succeeds only if the number is not yet pending, so repeated calls send nothing
    // more.
    if (m_pending.emplace(key, NLCEntry::Ptr(entry)).second && m_online) sendLookup(*entry);
    return entry;
}

void ANLCache::sendPending()
{
    m_online = true;
    // Sent entries stay in the map, so a lookup must not deliver its result from within this loop:
    // onResult would erase the element in use.
    for (auto& [key, entry] : m_pending) sendLookup(*entry);
}

void ANLCache::sendLookup(NLCEntry& entry)
{
    if (!m_client || !m_client->session()) return;
    (new UCCNLRequest(m_client, m_channel, entry.number))->send();
}

void ANLCache::onResult(uint64_t key, uint64_t userId, int32_t callPrice, int32_t messagePrice)
{
    // A result that was not pending is logged but still applied if the entry exists.
    if (m_pending.erase(key) == 0)
        LOG_PNC("ZAZ::UI pending NLCentry %s not found", maskedKey(key).c_str());
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        LOG_PNC("ZAZ::UI NLCentry %s not found for info", maskedKey(key).c_str());
        return;
    }
    NLCEntry* e = it->second.get();
    const bool changed = e->userId != userId || e->callPrice != callPrice || e->messagePrice != messagePrice;
    const bool seen = e->hasResult;
    e->userId = userId;
    e->callPrice = callPrice;
    e->messagePrice = messagePrice;
    e->updateTime = nowMs();
    e->hasResult = true;
    // The first result is reported even if it equals the initial values; later equal ones only
    // renew the time.
    if (seen && !changed) {
        LOG_EVT("ZAZ::UI NLEntry %s unchanged", maskedKey(key).c_str());
        return;
    }
    LOG_EVT("ZAZ::UI NLEntry %s updated", maskedKey(key).c_str());
    onEntryUpdated(e);
}

} // namespace ZAZ::UI
