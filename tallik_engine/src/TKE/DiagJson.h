#pragma once
// TKE::DiagJson: the steps the diagnostics requests share: members written only when set,
// unquoted numbers, whether a load ended with a 2xx head, and its reply body parsed into an object.
#include "ASIO/BaseHTTPLoader.h"
#include "JSON/Object.h"
#include "JSON/Writer.h"

#include <cstdint>
#include <string>

namespace TKE::DiagJson {

// A string member, left out when value is empty.
void addIfSet(JSON::ObjectBuilder& object, const char* name, const std::string& value);
// An unsigned number member without quotes.
void addNumber(JSON::ObjectBuilder& object, const char* name, uint64_t value);
// The load has ended with a response head whose status is 200 to 299 (a body cut short after such
// a head counts too: the loader reports that failure first).
bool endedWith2xx(const ASIO::BaseHTTPLoader& loader);
// The loader's response body as received.
Utils::StrSlice bodyOf(const ASIO::BaseHTTPLoader& loader);
// Parses body into root; throws Exception for malformed or incomplete JSON.
void parse(Utils::StrSlice body, JSON::Object& root);

} // namespace TKE::DiagJson
