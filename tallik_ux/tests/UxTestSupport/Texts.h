#pragma once
// Texts across the exports in tests: a view read as a string, and a native string object made as
// tkd_createStdString makes it (the caller destroys it with tkd_destroyStdString).
#include "UxTestSupport/NativeText.h"
#include "tkd_api.h"

#include <string>

namespace UxTest {

inline tkd_string* nativeText(const std::string& text)
{
    tkd_stdString s = tkd_createStdString(static_cast<int32_t>(text.size()));
    text.copy(s.data, text.size());
    return s.handle;
}

} // namespace UxTest
