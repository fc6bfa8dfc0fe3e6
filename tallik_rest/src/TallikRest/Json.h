#pragma once
// TallikRest::Json: the JSON of the web API (keys kept in their order, integers exact to 64 bits)
// and strict typed reads: a value of the wrong type is an error, never converted.
#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace TallikRest {

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonRead {

// The member key of object, or null when absent; object must be an object.
const Json* member(const Json& object, const char* key);

// Integers only (12.0 is not an integer); absent or null gives fallback.
int64_t integer(const Json& object, const char* key, int64_t fallback = 0);
// Texts only; absent or null gives nothing.
std::optional<QString> text(const Json& object, const char* key);
std::optional<bool> boolean(const Json& object, const char* key);
// Any number (12.5 stays 12.5); absent or null gives nothing.
std::optional<double> number(const Json& object, const char* key);

// The text of a value as a log or query shows it: texts bare, null empty, the rest as JSON.
QString plain(const Json& value);

} // namespace JsonRead

} // namespace TallikRest
