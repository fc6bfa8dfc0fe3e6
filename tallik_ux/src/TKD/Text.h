#pragma once
// Texts across the C interface: views of native bytes out, native string objects in. A native
// string object is a std::string made by tkd_createStdString; its handle is its address.
#include "tkd_api.h"

#include <cstdint>
#include <string>

namespace TKD {

inline tkd_EString view(const std::string& text) noexcept
{
    return tkd_EString{text.data(), static_cast<int32_t>(text.size()), 0};
}

inline tkd_EString view(const char* bytes, size_t length) noexcept
{
    return tkd_EString{bytes, static_cast<int32_t>(length), 0};
}

// The object behind a native string handle; null stays null.
inline std::string* nativeString(tkd_string* handle) noexcept
{
    return reinterpret_cast<std::string*>(handle);
}

// A copy of the text of a native string object; null gives an empty text.
inline std::string textOf(tkd_string* handle)
{
    const std::string* s = nativeString(handle);
    return s ? *s : std::string();
}

// Exchanges field with the content of a native string object in constant time; null is ignored.
inline void swapField(std::string& field, tkd_string* handle) noexcept
{
    if (std::string* s = nativeString(handle)) field.swap(*s);
}

// Writes text into the caller's native string object and answers a view of it.
inline tkd_EString writeInto(tkd_string* handle, const std::string& text)
{
    std::string* s = nativeString(handle);
    if (!s) return tkd_EString{};
    *s = text;
    return view(*s);
}

} // namespace TKD
