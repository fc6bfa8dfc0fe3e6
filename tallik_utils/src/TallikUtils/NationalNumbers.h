#pragma once

#include "TallikUtils/NationalNumbersEntry.h"

#include <optional>
#include <vector>

namespace TallikUtils {

// The national-number table. One instance, filled on first use; UI thread only.
class NationalNumbers {
public:
    static NationalNumbers& instance();

    void initialize();

    const std::vector<NationalNumbersEntry>& entries() const { return m_entries; }
    // The first row of the upper-cased letters; none for a country without bounds.
    std::optional<NationalNumbersEntry> findEntryByCountryIsoCode(const QString& letters) const;

private:
    NationalNumbers() = default;

    std::vector<NationalNumbersEntry> m_entries;
};

} // namespace TallikUtils
