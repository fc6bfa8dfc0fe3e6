#pragma once
// ZAZ::UxNLCache: the client's number-lookup cache as the UI sees it: each updated entry goes, as a
// record valid during the call, to the number-lookup callback of the client adapter's link (or to
// the reporter given at construction). Counted; the client's UI thread.
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "tkd_api.h"

#include <functional>

namespace ZAZ {

class UxNLCache : public UI::ANLCache {
public:
    using Reporter = std::function<void(const tkd_zaz_NLCEntry&)>;

    explicit UxNLCache(UI::NetClient* client) : ANLCache(client) {}
    UxNLCache(UI::NetClient* client, Reporter reporter) : ANLCache(client), m_reporter(std::move(reporter)) {}

    // The entry as the UI reads it: a view of its number, valid while the entry is unchanged.
    static tkd_zaz_NLCEntry record(const UI::NLCEntry& entry) noexcept;

protected:
    void onEntryUpdated(UI::NLCEntry* entry) override;

private:
    Reporter m_reporter;
};

} // namespace ZAZ
