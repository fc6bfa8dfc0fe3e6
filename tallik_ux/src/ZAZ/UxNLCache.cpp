/*
 * Flattens an updated number-lookup entry into the plain C record and hands it to one receiver:
 * the reporter if one was given, otherwise the UxClient reached through the net client.
 */
#include "ZAZ/UxNLCache.h"

#include "TKD/Text.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UxClient.h"

namespace ZAZ {

tkd_zaz_NLCEntry UxNLCache::record(const UI::NLCEntry& entry) noexcept
{
    tkd_zaz_NLCEntry out{};
    out.result = entry.userId;
    out.callPrice = entry.callPrice;
    out.messagePrice = entry.messagePrice;
    out.number = TKD::view(entry.number);
    out.answered = entry.hasResult ? 1 : 0;
    return out;
}

void UxNLCache::onEntryUpdated(UI::NLCEntry* entry)
{
    if (!entry) return;
    const tkd_zaz_NLCEntry r = record(*entry);
    // The cast gives null both for a missing client and for one of another type; the update is
    // then dropped without a log line.
    if (m_reporter)
        m_reporter(r);
    else if (auto* client = dynamic_cast<UxClient*>(m_client ? m_client->client() : nullptr))
        client->notifyNLEntryUpdate(&r);
}

} // namespace ZAZ
