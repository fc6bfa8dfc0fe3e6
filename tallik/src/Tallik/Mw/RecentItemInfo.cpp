/*
 * Turns a call-history item into a JSON object and back. Reading is strict: each of the seven keys
 * must be present with its kind, so a partly filled item does not come out.
 */
#include "Tallik/Mw/RecentItemInfo.h"

namespace Tallik::Mw {

namespace {

using Json = nlohmann::ordered_json;

bool readInt(const Json& o, const char* key, int64_t& out)
{
    const auto it = o.find(key);
    // A fraction such as 1.0 or a number in quotes is refused, and out then keeps its value.
    if (it == o.end() || !it->is_number_integer()) return false;
    out = it->get<int64_t>();
    return true;
}

bool readText(const Json& o, const char* key, QString& out)
{
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

} // namespace

nlohmann::ordered_json RecentItemInfo::toJson() const
{
    Json j;
    j["uid"] = uid;
    j["name"] = name.toStdString();
    j["number"] = number.toStdString();
    j["time"] = time;
    j["duration"] = duration;
    j["cost"] = cost;
    j["type"] = type;
    return j;
}

std::optional<RecentItemInfo> RecentItemInfo::fromJSON(const nlohmann::ordered_json& o)
{
    if (!o.is_object()) return std::nullopt;
    RecentItemInfo r;
    // The first key that does not read ends the chain. Unknown extra keys are ignored, and type
    // may hold any integer.
    if (!readInt(o, "uid", r.uid) || !readText(o, "name", r.name) || !readText(o, "number", r.number) ||
        !readInt(o, "time", r.time) || !readInt(o, "duration", r.duration) || !readInt(o, "cost", r.cost) ||
        !readInt(o, "type", r.type))
        return std::nullopt;
    return r;
}

} // namespace Tallik::Mw
