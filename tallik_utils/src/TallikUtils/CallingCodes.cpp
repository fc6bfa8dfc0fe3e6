/*
 * Copies the constant country rows into a list of entries once and answers lookups by scanning
 * that list from the start. Results are copies, so callers hold nothing that points into the
 * table.
 */
#include "TallikUtils/CallingCodes.h"

#include "TallikUtils/CountryData.h"

namespace TallikUtils {

// The object is created on the first call and never deleted, so it stays usable while other
// statics are destroyed at exit.
CallingCodes& CallingCodes::instance()
{
    static CallingCodes* codes = [] {
        auto* c = new CallingCodes;
        c->initialize();
        return c;
    }();
    return *codes;
}

void CallingCodes::initialize()
{
    m_entries.clear();
    m_entries.reserve(CountryData::callingCodeRows.size());
    for (const auto& row : CountryData::callingCodeRows) {
        std::optional<int64_t> id;
        // A row id of 0 is passed on as no id, which makes the entry generate its own.
        if (row.id != 0) id = row.id;
        m_entries.emplace_back(id, QString::fromLatin1(row.letters), row.callingCode);
    }
}

std::optional<CallingCodesEntry> CallingCodes::findEntryById(int64_t id) const
{
    for (const auto& e : m_entries) {
        if (e.id() == id) return e;
    }
    return std::nullopt;
}

std::vector<CallingCodesEntry> CallingCodes::findEntriesByCountryIsoCode(const QString& letters) const
{
    // Just the argument is upper-cased, so "us" finds "US" while the table's letters are compared
    // as stored.
    const QString upper = letters.toUpper();
    std::vector<CallingCodesEntry> found;
    for (const auto& e : m_entries) {
        if (e.countryIsoCode() == upper) found.push_back(e);
    }
    return found;
}

std::vector<CallingCodesEntry> CallingCodes::findEntriesByCallingCode(int64_t callingCode) const
{
    // Two passes put "US" first: rows CA 1, US 1 in table order come back as US, CA.
    static const QString us = QStringLiteral("US");
    std::vector<CallingCodesEntry> found;
    for (const auto& e : m_entries) {
        if (e.callingCode() == callingCode && e.countryIsoCode() == us) found.push_back(e);
    }
    for (const auto& e : m_entries) {
        if (e.callingCode() == callingCode && e.countryIsoCode() != us) found.push_back(e);
    }
    return found;
}

std::optional<CallingCodesEntry> CallingCodes::getPlatformDefaultEntry() const
{
    auto us = findEntriesByCountryIsoCode(QStringLiteral("US"));
    if (us.empty()) return std::nullopt;
    return us.front();
}

} // namespace TallikUtils
