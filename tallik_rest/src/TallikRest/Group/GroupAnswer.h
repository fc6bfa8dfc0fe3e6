#pragma once
// TallikRest::Group::requiredObject: a member that a group answer or record must hold as an object.
#include "TallikRest/Json.h"

#include <string>

namespace TallikRest::Group {

// Throws JsonTypeError when key is absent or not an object.
inline const Json& requiredObject(const Json& map, const char* key)
{
    const Json* v = JsonRead::member(map, key);
    if (!v || !v->is_object()) throw JsonTypeError(std::string("\"") + key + "\" is not an object");
    return *v;
}

} // namespace TallikRest::Group
