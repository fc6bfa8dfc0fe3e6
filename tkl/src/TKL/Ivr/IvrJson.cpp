/*
 * Wraps the basic JSON reads in one rule for the call-flow types: object and array return a null
 * pointer for an absent or null member and throw for a wrong type, and the required forms make
 * absence an error too.
 */
#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr::IvrJson {

using TallikRest::JsonTypeError;

QString text(const Json& o, const char* key, const QString& fallback)
{
    return TallikRest::JsonRead::text(o, key).value_or(fallback);
}

// The pointer refers into o and is valid only while o lives unchanged.
const Json* object(const Json& o, const char* key)
{
    const Json* v = TallikRest::JsonRead::member(o, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object())
        throw JsonTypeError(std::string("\"") + key + "\" is " + v->type_name() + ", expected an object");
    return v;
}

const Json* array(const Json& o, const char* key)
{
    const Json* v = TallikRest::JsonRead::member(o, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_array())
        throw JsonTypeError(std::string("\"") + key + "\" is " + v->type_name() + ", expected an array");
    return v;
}

const Json& requiredObject(const Json& o, const char* key)
{
    // An explicit null counts as missing here, since object() gives no pointer for it.
    const Json* v = object(o, key);
    if (!v) throw JsonTypeError(std::string("\"") + key + "\" is missing");
    return *v;
}

QString requiredText(const Json& o, const char* key)
{
    auto v = TallikRest::JsonRead::text(o, key);
    if (!v) throw JsonTypeError(std::string("\"") + key + "\" is missing");
    return *v;
}

int64_t decimal(const QString& text, int64_t fallback)
{
    // ok tells a real 0 from a failed parse: "42" gives 42, while "", "4x" and a value beyond 64
    // bits give the fallback.
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    return ok ? int64_t(v) : fallback;
}

} // namespace TKL::Ivr::IvrJson
