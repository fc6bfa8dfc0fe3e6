#pragma once
// TKE::DiagJson: the JSON steps the diagnostics requests share: members written only when set,
// unquoted numbers, and the reply body of a finished loader parsed into an object.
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
// The loader's response body as received.
Utils::StrSlice bodyOf(const ASIO::BaseHTTPLoader& loader);
// Parses body into root; throws Exception for malformed or incomplete JSON.
void parse(Utils::StrSlice body, JSON::Object& root);

} // namespace TKE::DiagJson
