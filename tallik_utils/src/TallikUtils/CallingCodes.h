#pragma once

#include "TallikUtils/CallingCodesEntry.h"

#include <optional>
#include <vector>

namespace TallikUtils {

// The calling-code table, searched linearly in table order (the first-match rules rely on it).
// One instance, filled on first use; UI thread only.
class CallingCodes {
public:
    static CallingCodes& instance();

    // Clears the list and appends the table's rows in order.
    void initialize();

    std::vector<CallingCodesEntry> entries() const { return m_entries; }
    std::optional<CallingCodesEntry> findEntryById(int64_t id) const;
    // Rows of the upper-cased letters, in table order.
    std::vector<CallingCodesEntry> findEntriesByCountryIsoCode(const QString& letters) const;
    // The "US" rows with that code first, then the others, each group in table order.
    std::vector<CallingCodesEntry> findEntriesByCallingCode(int64_t callingCode) const;
    // The first "US" row; no locale is consulted.
    std::optional<CallingCodesEntry> getPlatformDefaultEntry() const;

private:
    CallingCodes() = default;

    std::vector<CallingCodesEntry> m_entries;
};

} // namespace TallikUtils
