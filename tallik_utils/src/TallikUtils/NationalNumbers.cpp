/*
 * Copies the rows of CountryData into memory once and finds a country's length bounds by a linear
 * scan.
 */
#include "TallikUtils/NationalNumbers.h"

#include "TallikUtils/CountryData.h"

namespace TallikUtils {

NationalNumbers& NationalNumbers::instance()
{
    // Never deleted, so the table stays usable while other statics are being destroyed.
    static NationalNumbers* numbers = [] {
        auto* n = new NationalNumbers;
        n->initialize();
        return n;
    }();
    return *numbers;
}

void NationalNumbers::initialize()
{
    // Clearing first makes a repeated call rebuild the table instead of doubling it.
    m_entries.clear();
    m_entries.reserve(CountryData::nationalNumberRows.size());
    for (const auto& row : CountryData::nationalNumberRows)
        m_entries.push_back({QString::fromLatin1(row.letters), row.minLength, row.maxLength});
}

std::optional<NationalNumbersEntry> NationalNumbers::findEntryByCountryIsoCode(const QString& letters) const
{
    const QString upper = letters.toUpper();
    for (const auto& e : m_entries) {
        if (e.countryIsoCode == upper) return e;
    }
    return std::nullopt;
}

} // namespace TallikUtils
