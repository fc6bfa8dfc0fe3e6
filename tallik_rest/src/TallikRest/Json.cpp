/*
 * Looks up members of a JSON object and hands them out as typed values. The typed reads share one
 * path: member finds the value or throws on a non-object, absent and null count as missing, and a
 * value of another type ends in wrongType. plain stands apart: it takes a value of whatever type
 * and renders it as text.
 */
#include "TallikRest/Json.h"

namespace TallikRest::JsonRead {

namespace {

[[noreturn]] void wrongType(const char* key, const char* want, const Json& got)
{
    // Names the key and the type found but not the value, as in "id" is string, expected an
    // integer.
    throw JsonTypeError(std::string("\"") + key + "\" is " + got.type_name() + ", expected " + want);
}

} // namespace

const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) throw JsonTypeError(std::string("not an object: ") + object.type_name());
    auto it = object.find(key);
    // The pointer refers into object, so it holds only while object lives and is not changed.
    return it == object.end() ? nullptr : &*it;
}

int64_t integer(const Json& object, const char* key, int64_t fallback)
{
    const Json* v = member(object, key);
    if (!v || v->is_null()) return fallback;
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        const uint64_t u = v->get<uint64_t>();
        if (u > uint64_t(INT64_MAX)) wrongType(key, "a 64-bit integer", *v);
        return int64_t(u);
    }
    wrongType(key, "an integer", *v);
}

std::optional<QString> text(const Json& object, const char* key)
{
    const Json* v = member(object, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) wrongType(key, "a text", *v);
    return QString::fromStdString(v->get<std::string>());
}

std::optional<bool> boolean(const Json& object, const char* key)
{
    const Json* v = member(object, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_boolean()) wrongType(key, "a truth value", *v);
    return v->get<bool>();
}

std::optional<double> number(const Json& object, const char* key)
{
    const Json* v = member(object, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_number()) wrongType(key, "a number", *v);
    // Integers pass too and become doubles: 3 gives 3.0, and beyond 2^53 low digits can be lost.
    return v->get<double>();
}

QString plain(const Json& value)
{
    if (value.is_null()) return {};
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace TallikRest::JsonRead
