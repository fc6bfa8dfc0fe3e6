/*
 * Builds one calling-code row and derives an id from its letters and code when none is given.
 */
#include "TallikUtils/CallingCodesEntry.h"

#include <utility>

namespace TallikUtils {

// m_id is declared first and so initialized first: generateId() reads the letters before they are
// moved into m_countryIsoCode. Reordering the members would break this.
CallingCodesEntry::CallingCodesEntry(std::optional<int64_t> id, QString countryIsoCode, int64_t callingCode)
    : m_id(id ? *id : generateId(countryIsoCode, callingCode)),
      m_countryIsoCode(std::move(countryIsoCode)),
      m_callingCode(callingCode)
{}

int64_t CallingCodesEntry::generateId(const QString& countryIsoCode, int64_t callingCode)
{
    uint64_t letters = 0;
    // "US" gives 0x5553, so with code 1 the id is 0x555300000001.
    for (QChar c : countryIsoCode) letters = (letters << 8) | (c.unicode() & 0xFF);
    return static_cast<int64_t>((letters << 32) | static_cast<uint64_t>(callingCode));
}

QString CallingCodesEntry::getCallingCodePrefix() const
{
    return QStringLiteral("+") + QString::number(m_callingCode);
}

} // namespace TallikUtils
