/*
 * Reads, writes and converts quiet-hours schedules. Reading is strict about keys and types but
 * does not check day names or the order of the times; names that are no weekday drop out when
 * converted to ISO numbers.
 */
#include "TKL/Utils/Schedule.h"

namespace TKL::Utils {

using TallikRest::Json;
using TallikRest::JsonTypeError;
namespace JsonRead = TallikRest::JsonRead;

namespace {

// Turns an absent optional into an error that names the key.
template <class T>
T required(const std::optional<T>& v, const char* key)
{
    if (!v) throw JsonTypeError(std::string("\"") + key + "\" is missing");
    return *v;
}

} // namespace

Schedule Schedule::fromJson(const Json* json)
{
    if (!json || json->is_null()) return empty();
    const Json& o = *json;
    Schedule s;
    s.enabled = required(JsonRead::boolean(o, "enabled"), "enabled");
    const Json* start = JsonRead::member(o, "start_time");
    const Json* end = JsonRead::member(o, "end_time");
    // Presence is checked apart from the value, because the integer read below yields a plain
    // number that could not show a missing key.
    if (!start || start->is_null()) throw JsonTypeError("\"start_time\" is missing");
    if (!end || end->is_null()) throw JsonTypeError("\"end_time\" is missing");
    s.startTime = JsonRead::integer(o, "start_time");
    s.endTime = JsonRead::integer(o, "end_time");
    s.timezone = required(JsonRead::text(o, "timezone"), "timezone");
    const Json* days = JsonRead::member(o, "weekdays");
    if (!days || !days->is_array()) throw JsonTypeError("\"weekdays\" is not an array");
    QStringList names;
    // A day that is no text (null included) keeps its printed form.
    for (const Json& d : *days) names << (d.is_string() ? JsonRead::plain(d) : QString::fromStdString(d.dump()));
    // This puts a new list object in place, so two schedules read from the same JSON do not
    // compare equal.
    s.weekdays = std::move(names);
    return s;
}

Json Schedule::toJson() const
{
    Json days = Json::array();
    for (const QString& d : weekdays) days.push_back(d.toStdString());
    return Json{{"enabled", enabled},
                {"start_time", startTime},
                {"end_time", endTime},
                {"timezone", timezone.toStdString()},
                {"weekdays", std::move(days)}};
}

QList<int> Schedule::weekdaysInDateTimeFormat() const
{
    static const QStringList iso{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    QList<int> out;
    // The match is exact and duplicates stay: "Sunday" is at index 6 and gives 7, while "monday"
    // gives nothing.
    for (const QString& d : weekdays)
        if (const auto i = iso.indexOf(d); i >= 0) out << int(i + 1);
    return out;
}

} // namespace TKL::Utils
