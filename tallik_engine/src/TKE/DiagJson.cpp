/*
 * Small helpers without state of their own: two add members to an object being built, the others
 * judge a finished load and read its reply.
 */
#include "TKE/DiagJson.h"

#include "JSON/Parser.h"

namespace TKE::DiagJson {

void addIfSet(JSON::ObjectBuilder& object, const char* name, const std::string& value)
{
    if (!value.empty()) object.add(name, value);
}

void addNumber(JSON::ObjectBuilder& object, const char* name, uint64_t value)
{
    object.rawKey(name);
    object.target->append(std::to_string(value));
}

bool endedWith2xx(const ASIO::BaseHTTPLoader& loader)
{
    // The head is tested for null before its status is read, so a load that ended without a head
    // counts as not successful.
    const auto* head = loader.getResponseHeader();
    return loader.isFinished() && head && head->status >= 200 && head->status <= 299;
}

Utils::StrSlice bodyOf(const ASIO::BaseHTTPLoader& loader)
{
    const Utils::Buffer& body = loader.getReadBuffer();
    // The slice points into the loader's buffer, so it is valid only while that buffer lives
    // unchanged.
    return Utils::StrSlice(reinterpret_cast<const char*>(body.data()), static_cast<int32_t>(body.size()));
}

void parse(Utils::StrSlice body, JSON::Object& root)
{
    JSON::parseInto(&root, body);
}

} // namespace TKE::DiagJson
