#pragma once
// Small helpers of the web-API requests: JSON paths with ':' between names, path segments,
// masking of secret reply members for the log, SHA-256 as hex, the bearer header line and JSON
// body building.
#include "JSON/Object.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace JSON {
class Array;
class Entry;
}

namespace TKE::REST {

// The entry at a path like "subscription:id" below root, or null.
const JSON::Entry* findPath(const JSON::Object& root, std::string_view path);
const JSON::Array* findArrayPath(const JSON::Object& root, std::string_view path);
// Scalar readers at a path: absent (or not a scalar) leaves out unchanged.
void readString(const JSON::Object& root, std::string_view path, std::string& out);
void readInt(const JSON::Object& root, std::string_view path, int32_t& out);
void readUInt(const JSON::Object& root, std::string_view path, uint32_t& out);
void readUInt64(const JSON::Object& root, std::string_view path, uint64_t& out);
// Parses a reply body into root; throws Exception when it is not a JSON object.
void parseBody(JSON::Object& root, Utils::StrSlice body);

// Appends text as one path segment: every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
void appendPathSegment(std::string& out, std::string_view text);

// The text with the values of the members access_token, refresh_token, ws_token, signature,
// auth_code, code and client_secret (at any depth) replaced by "***".
std::string maskSecrets(std::string_view json);

// The access token of the application's configuration (empty without one).
std::string accessToken();
// Appends "Authorization: Bearer <token>\r\n". False, with out unchanged, when the token can't
// stand in a header (a control character such as CR, LF or a zero byte).
[[nodiscard]] bool appendBearerField(std::string& out, const std::string& token);

// SHA-256 of the bytes as 64 lower-case hex digits; throws when the digest fails.
std::string sha256Hex(std::string_view bytes);
// Leading '0' characters of a text.
uint32_t leadingZeros(std::string_view hex) noexcept;

// A JSON object text built member by member in the order of the calls.
class JsonBody {
public:
    JsonBody& str(std::string_view name, std::string_view value);
    JsonBody& raw(std::string_view name, std::string_view value);
    JsonBody& num(std::string_view name, uint64_t value);
    // The text with the closing brace.
    std::string text() const { return m_text + "}"; }

private:
    void key(std::string_view name);
    std::string m_text = "{";
};

} // namespace TKE::REST
