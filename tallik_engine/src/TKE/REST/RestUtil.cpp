#include "TKE/REST/RestUtil.h"

#include "Exception.h"
#include "JSON/Array.h"
#include "JSON/Parser.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"
#include "NCrypt/SHA256Hash.h"
#include "Protocols/HTTP/Header.h"
#include "TKE/AppConfig.h"
#include "TKE/IdentitySection.h"
#include "Utils/functions.h"

#include <array>

namespace TKE::REST {

const JSON::Entry* findPath(const JSON::Object& root, std::string_view path)
{
    const JSON::Object* obj = &root;
    while (true) {
        size_t colon = path.find(':');
        std::string_view name = path.substr(0, colon);
        if (colon == std::string_view::npos) return obj->findEntry(Utils::StrSlice(name));
        obj = obj->findObject(Utils::StrSlice(name));
        if (!obj) return nullptr;
        path.remove_prefix(colon + 1);
    }
}

const JSON::Array* findArrayPath(const JSON::Object& root, std::string_view path)
{
    const JSON::Entry* e = findPath(root, path);
    return e && e->kind() == JSON::Kind::Array ? static_cast<const JSON::Array*>(e) : nullptr;
}

namespace {

const JSON::Value* scalarAt(const JSON::Object& root, std::string_view path)
{
    const JSON::Entry* e = findPath(root, path);
    if (!e) return nullptr;
    JSON::Kind k = e->kind();
    if (k != JSON::Kind::String && k != JSON::Kind::Number && k != JSON::Kind::Boolean) return nullptr;
    return static_cast<const JSON::Value*>(e);
}

uint64_t leadingDigits(std::string_view t, bool& negative)
{
    negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    uint64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return v;
}

} // namespace

void readString(const JSON::Object& root, std::string_view path, std::string& out)
{
    if (const JSON::Value* v = scalarAt(root, path)) out = v->text().str();
}

void readInt(const JSON::Object& root, std::string_view path, int32_t& out)
{
    if (const JSON::Value* v = scalarAt(root, path)) {
        bool neg = false;
        uint64_t n = leadingDigits(v->text().view(), neg);
        out = static_cast<int32_t>(neg ? 0 - static_cast<uint32_t>(n) : static_cast<uint32_t>(n));
    }
}

void readUInt(const JSON::Object& root, std::string_view path, uint32_t& out)
{
    if (const JSON::Value* v = scalarAt(root, path)) {
        bool neg = false;
        std::string_view t = v->text().view();
        out = t.empty() || t[0] == '-' ? 0 : static_cast<uint32_t>(leadingDigits(t, neg));
    }
}

void readUInt64(const JSON::Object& root, std::string_view path, uint64_t& out)
{
    if (const JSON::Value* v = scalarAt(root, path)) {
        bool neg = false;
        std::string_view t = v->text().view();
        out = t.empty() || t[0] == '-' ? 0 : leadingDigits(t, neg);
    }
}

void parseBody(JSON::Object& root, Utils::StrSlice body)
{
    size_t i = 0;
    while (i < static_cast<size_t>(body.len) &&
           (body.ptr[i] == ' ' || body.ptr[i] == '\t' || body.ptr[i] == '\r' || body.ptr[i] == '\n'))
        ++i;
    if (i >= static_cast<size_t>(body.len) || body.ptr[i] != '{') throwException("Reply is not a JSON object");
    JSON::parseInto(&root, body);
}

void appendPathSegment(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
}

namespace {

bool isSecretKey(std::string_view key)
{
    static constexpr std::array<std::string_view, 10> keys{
        "access_token", "refresh_token", "ws_token", "signature", "auth_code",
        "code",         "client_secret", "token",    "password",  "g-recaptcha-response-data"};
    for (auto k : keys)
        if (k == key) return true;
    // Any other "..._token" (captcha, device and push tokens).
    return key.size() > 6 && key.substr(key.size() - 6) == "_token";
}

// End of the string token starting at the quote at i (index after the closing quote).
size_t stringEnd(std::string_view s, size_t i)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    return s.size();
}

size_t skipSpace(std::string_view s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    return i;
}

} // namespace

std::string maskSecrets(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '"') {
            out.push_back(s[i++]);
            continue;
        }
        size_t end = stringEnd(s, i);
        std::string_view token = s.substr(i, end - i);
        out.append(token);
        i = end;
        size_t j = skipSpace(s, i);
        if (j >= s.size() || s[j] != ':') continue;
        std::string_view key = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
        if (!isSecretKey(key)) continue;
        size_t v = skipSpace(s, j + 1);
        out.append(s.substr(i, v - i));
        j = v;
        if (j < s.size() && s[j] == '"') {
            out.append("\"***\"");
            i = stringEnd(s, j);
        } else if (j < s.size() && s[j] != '{' && s[j] != '[') {
            size_t k = j;
            while (k < s.size() && s[k] != ',' && s[k] != '}' && s[k] != ']' && s[k] != ' ' && s[k] != '\r' &&
                   s[k] != '\n' && s[k] != '\t')
                ++k;
            out.append("***");
            i = k;
        } else {
            i = j;
        }
    }
    return out;
}

std::string accessToken()
{
    IdentitySection identity;
    if (AppConfig* config = AppConfig::instance()) config->loadSection(identity);
    return identity.access_token;
}

bool appendBearerField(std::string& out, const std::string& token)
{
    return Protocols::HTTP::appendField(out, "Authorization", "Bearer " + token);
}

std::string sha256Hex(std::string_view bytes)
{
    NCrypt::SHA256Hash hash;
    hash.update(bytes.data(), bytes.size());
    uint8_t digest[NCrypt::SHA256Hash::DigestSize];
    if (!hash.final(digest)) throwException("SHA-256 failed");
    return Utils::bytesToHex(digest, sizeof digest);
}

uint32_t leadingZeros(std::string_view hex) noexcept
{
    uint32_t n = 0;
    while (n < hex.size() && hex[n] == '0') ++n;
    return n;
}

void JsonBody::key(std::string_view name)
{
    if (m_text.size() > 1) m_text.push_back(',');
    m_text.push_back('"');
    JSON::appendEscaped(m_text, Utils::StrSlice(name));
    m_text.append("\":");
}

JsonBody& JsonBody::str(std::string_view name, std::string_view value)
{
    key(name);
    m_text.push_back('"');
    JSON::appendEscaped(m_text, Utils::StrSlice(value));
    m_text.push_back('"');
    return *this;
}

JsonBody& JsonBody::raw(std::string_view name, std::string_view value)
{
    key(name);
    m_text.append(value);
    return *this;
}

JsonBody& JsonBody::num(std::string_view name, uint64_t value)
{
    key(name);
    m_text.append(std::to_string(value));
    return *this;
}

} // namespace TKE::REST
