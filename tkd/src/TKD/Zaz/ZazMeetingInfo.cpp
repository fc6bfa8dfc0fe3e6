/*
 * Reads a meeting's details leniently out of JSON metadata: a key that is absent, null or of
 * another type leaves zero, an empty string or false instead of raising an error.
 */
#include "TKD/Zaz/ZazMeetingInfo.h"

namespace TKD::Zaz {

namespace {

using Json = nlohmann::ordered_json;

// Folds an absent key and an explicit null into nullptr, so callers have one case to test.
const Json* member(const Json& o, const char* key)
{
    auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

uint64_t number(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v || !v->is_number()) return 0;
    if (v->is_number_unsigned()) return v->get<uint64_t>();
    if (v->is_number_integer()) return static_cast<uint64_t>(v->get<int64_t>());
    return static_cast<uint64_t>(v->get<double>());
}

QString text(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

} // namespace

ZazMeetingInfo ZazMeetingInfo::read(const Json& meta)
{
    ZazMeetingInfo info;
    if (!meta.is_object()) return info;
    info.meetingId = number(meta, "meetingId");
    info.meetingTitle = text(meta, "meetingTitle");
    info.meetingStartTime = number(meta, "meetingStartTime");
    // The owner is used only when from is absent or null. A from of another type, such as the
    // string "7", still wins and gives 0.
    info.from = member(meta, "from") ? number(meta, "from") : number(meta, "meetingOwner");
    info.status = text(meta, "status");
    const Json* provided = member(meta, "text_provided");
    info.textProvided = provided && provided->is_boolean() && provided->get<bool>();
    return info;
}

} // namespace TKD::Zaz
