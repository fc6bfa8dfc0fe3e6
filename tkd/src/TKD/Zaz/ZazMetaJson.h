#pragma once
// TKD::Zaz::ZazMetaJson: the key readers every message-metadata holder uses. A required key must be
// present with its type; an optional key that is absent or null takes its default; any key present
// with another type throws ZazMetaError, which the metadata readers' guards log. Numbers are JSON
// integers, kept exact to 64 bits (ordered_json). Plain functions over values; any thread.
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace TKD::Zaz {

using Json = nlohmann::ordered_json;

class ZazMetaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ZazMetaJson {

// The value under key, or null when the key is absent or null.
inline const Json* find(const Json& o, const char* key)
{
    if (!o.is_object()) throw ZazMetaError("object expected");
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}

[[noreturn]] inline void fail(const char* key, const char* what)
{
    throw ZazMetaError(std::string("key \"") + key + "\": " + what);
}

inline const Json& required(const Json& o, const char* key)
{
    if (!o.is_object()) throw ZazMetaError("object expected");
    const auto it = o.find(key);
    if (it == o.end()) fail(key, "missing");
    return *it;
}

inline QString toText(const Json& v, const char* key)
{
    if (!v.is_string()) fail(key, "text expected");
    return QString::fromStdString(v.get_ref<const std::string&>());
}
inline int64_t toInt(const Json& v, const char* key)
{
    if (!v.is_number_integer()) fail(key, "integer expected");
    return v.get<int64_t>();
}
inline uint64_t toUInt(const Json& v, const char* key)
{
    if (!v.is_number_integer()) fail(key, "integer expected");
    return v.get<uint64_t>();
}
inline bool toBool(const Json& v, const char* key)
{
    if (!v.is_boolean()) fail(key, "truth value expected");
    return v.get<bool>();
}

inline QString reqText(const Json& o, const char* key)
{
    return toText(required(o, key), key);
}
inline int64_t reqInt(const Json& o, const char* key)
{
    return toInt(required(o, key), key);
}
inline uint64_t reqUInt(const Json& o, const char* key)
{
    return toUInt(required(o, key), key);
}
inline bool reqBool(const Json& o, const char* key)
{
    return toBool(required(o, key), key);
}
inline const Json& reqObject(const Json& o, const char* key)
{
    const Json& v = required(o, key);
    if (!v.is_object()) fail(key, "object expected");
    return v;
}
inline const Json& reqArray(const Json& o, const char* key)
{
    const Json& v = required(o, key);
    if (!v.is_array()) fail(key, "array expected");
    return v;
}

inline QString optText(const Json& o, const char* key, const QString& def = QString())
{
    const Json* v = find(o, key);
    return v ? toText(*v, key) : def;
}
inline std::optional<QString> maybeText(const Json& o, const char* key)
{
    const Json* v = find(o, key);
    if (!v) return std::nullopt;
    return toText(*v, key);
}
inline int64_t optInt(const Json& o, const char* key, int64_t def = 0)
{
    const Json* v = find(o, key);
    return v ? toInt(*v, key) : def;
}
inline uint64_t optUInt(const Json& o, const char* key, uint64_t def = 0)
{
    const Json* v = find(o, key);
    return v ? toUInt(*v, key) : def;
}
inline bool optBool(const Json& o, const char* key, bool def = false)
{
    const Json* v = find(o, key);
    return v ? toBool(*v, key) : def;
}
inline const Json* optObject(const Json& o, const char* key)
{
    const Json* v = find(o, key);
    if (v && !v->is_object()) fail(key, "object expected");
    return v;
}
inline const Json* optArray(const Json& o, const char* key)
{
    const Json* v = find(o, key);
    if (v && !v->is_array()) fail(key, "array expected");
    return v;
}

// Type-tested keys: read and checked, not stored.
inline void testText(const Json& o, const char* key)
{
    (void)optText(o, key);
}
inline void testInt(const Json& o, const char* key)
{
    (void)optInt(o, key);
}

// The texts of an array whose every element must be a text (key names it in the error).
inline QStringList texts(const Json& arr, const char* key)
{
    QStringList out;
    for (const Json& e : arr) out.append(toText(e, key));
    return out;
}

} // namespace ZazMetaJson

} // namespace TKD::Zaz
