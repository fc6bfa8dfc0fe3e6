#pragma once
// Texts of the exports in tests: a native string object holding a text, and a view's bytes.
#include "TKD/Handle.h"
#include "tkd_api.h"

#include <algorithm>
#include <string>

namespace UxTest {

// A native string object made by the exports, destroyed with the helper.
struct Native {
    explicit Native(const std::string& t) : s(tkd_createStdString(static_cast<int32_t>(t.size())))
    {
        std::copy(t.begin(), t.end(), s.data);
    }
    ~Native() { tkd_destroyStdString(s.handle); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    tkd_string* handle() const { return s.handle; }
    std::string value() const { return *TKD::objectOrNull<std::string>(s.handle); }
    tkd_stdString s;
};

inline std::string str(tkd_EString v)
{
    return v.ptr ? std::string(v.ptr, static_cast<size_t>(v.len)) : std::string();
}

// A native string object holding text, freed at the end of the scope.
struct NativeText {
    explicit NativeText(const std::string& value = std::string()) : s(tkd_createStdString(0))
    {
        char* p = tkd_stdStringSetSize(s.handle, static_cast<int32_t>(value.size()));
        value.copy(p, value.size());
    }
    ~NativeText() { tkd_destroyStdString(s.handle); }
    NativeText(const NativeText&) = delete;
    NativeText& operator=(const NativeText&) = delete;
    std::string value() const { return str(tkd_stdStringVal(s.handle)); }
    tkd_string* handle() const { return s.handle; }
    tkd_stdString s;
};

} // namespace UxTest
