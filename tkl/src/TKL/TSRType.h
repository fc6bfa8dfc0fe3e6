/*
 * Names the HTTP methods and gives each its wire text and its log text.
 */
#pragma once
// TKL::TSRType: the HTTP method of a request.
#include <QString>

namespace TKL {

enum class TSRType { get, post, put, patch, delete_ };

inline QByteArray methodOf(TSRType t)
{
    switch (t) {
    case TSRType::get: return "GET";
    case TSRType::post: return "POST";
    case TSRType::put: return "PUT";
    case TSRType::patch: return "PATCH";
    case TSRType::delete_: return "DELETE";
    }
    return "GET";
}

// "TSRType.get" …
inline QString toString(TSRType t)
{
    // Indexed by the enumerator's value, so the order must match TSRType when a method is added.
    static const char* names[] = {"get", "post", "put", "patch", "delete"};
    return QString("TSRType.") + names[static_cast<int>(t)];
}

} // namespace TKL
