#include "ZAZ/UxNLCache.h"

#include "TKD/Text.h"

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
    if (!entry || !m_reporter)
        return;
    const tkd_zaz_NLCEntry r = record(*entry);
    m_reporter(r);
}

} // namespace ZAZ
