#pragma once
// Required members of the outside services' answers: a missing member or one of another type
// throws TallikRest::JsonTypeError (the requests' parse error).
#include "TallikRest/Json.h"

namespace TKL::Dropbox::JsonRequire {

inline const TallikRest::Json& member(const TallikRest::Json& object, const char* key)
{
    if (!object.is_object()) throw TallikRest::JsonTypeError("not an object");
    const TallikRest::Json* v = TallikRest::JsonRead::member(object, key);
    if (!v) throw TallikRest::JsonTypeError(std::string("\"") + key + "\" is missing");
    return *v;
}

inline QString text(const TallikRest::Json& object, const char* key)
{
    const TallikRest::Json& v = member(object, key);
    if (!v.is_string()) throw TallikRest::JsonTypeError(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(v.get<std::string>());
}

inline const TallikRest::Json& object(const TallikRest::Json& object, const char* key)
{
    const TallikRest::Json& v = member(object, key);
    if (!v.is_object()) throw TallikRest::JsonTypeError(std::string("\"") + key + "\" is not an object");
    return v;
}

inline const TallikRest::Json& list(const TallikRest::Json& object, const char* key)
{
    const TallikRest::Json& v = member(object, key);
    if (!v.is_array()) throw TallikRest::JsonTypeError(std::string("\"") + key + "\" is not a list");
    return v;
}

inline int64_t integer(const TallikRest::Json& object, const char* key)
{
    const TallikRest::Json& v = member(object, key);
    if (!v.is_number_integer()) throw TallikRest::JsonTypeError(std::string("\"") + key + "\" is not an integer");
    return v.get<int64_t>();
}

inline bool boolean(const TallikRest::Json& object, const char* key)
{
    const TallikRest::Json& v = member(object, key);
    if (!v.is_boolean()) throw TallikRest::JsonTypeError(std::string("\"") + key + "\" is not a boolean");
    return v.get<bool>();
}

} // namespace TKL::Dropbox::JsonRequire
