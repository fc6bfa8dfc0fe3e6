#pragma once
// TKD::guarded: the body of every export. Runs body and answers its result; whatever it throws is
// logged at FLT with the export's name and answered with the family's empty value (R{}: a null
// handle, 0 or an empty view).
#include "Log/Log.h"

#include <exception>
#include <type_traits>

namespace TKD {

template <class R, class F>
R guarded(const char* exportName, F&& body) noexcept
{
    try {
        if constexpr (std::is_void_v<R>)
            body();
        else
            return body();
    } catch (const std::exception& e) {
        LOG_FLT("%s failed: %s", exportName, e.what());
    } catch (...) {
        LOG_FLT("%s failed: unknown exception", exportName);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

} // namespace TKD
