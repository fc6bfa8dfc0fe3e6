#pragma once
// TKL::Utils::Schedule: the quiet-hours schedule of an access-control configuration. A plain value:
// copies are deep and equality compares the values, weekdays included.
#include "TallikRest/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace TKL::Utils {

struct Schedule {
    bool enabled = false;
    int64_t startTime = 0;
    int64_t endTime = 0;
    QString timezone;
    QStringList weekdays;

    // Null gives empty(); otherwise every key is required with its type (throws JsonTypeError).
    static Schedule fromJson(const TallikRest::Json* json);
    static Schedule empty() { return {}; }
    // {"enabled", "start_time", "end_time", "timezone", "weekdays"}.
    TallikRest::Json toJson() const;
    Schedule clone() const { return *this; }
    bool equals(const Schedule& other) const { return *this == other; }
    bool operator==(const Schedule&) const = default;
};

} // namespace TKL::Utils
