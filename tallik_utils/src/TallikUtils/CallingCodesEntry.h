#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace TallikUtils {

// One row of the calling-code table: the digits after "+" for a country and the id by which
// screens pass the choice around.
class CallingCodesEntry {
public:
    // Without an id the row takes generateId(letters, callingCode).
    CallingCodesEntry(std::optional<int64_t> id, QString countryIsoCode, int64_t callingCode);

    // callingCode | the two letters' low bytes shifted left by 32, the first letter higher.
    static int64_t generateId(const QString& countryIsoCode, int64_t callingCode);

    int64_t id() const { return m_id; }
    const QString& countryIsoCode() const { return m_countryIsoCode; }
    int64_t callingCode() const { return m_callingCode; }
    bool generatedId() const { return m_id == generateId(m_countryIsoCode, m_callingCode); }
    QString getCallingCodePrefix() const;

    bool operator==(const CallingCodesEntry&) const = default;

private:
    int64_t m_id;
    QString m_countryIsoCode;
    int64_t m_callingCode;
};

} // namespace TallikUtils
