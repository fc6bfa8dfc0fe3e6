#pragma once
// The message of the native core's Exception that a step throws, for checks of refusal texts.
#include "Exception.h"

#include <functional>
#include <string>

namespace TestSupport {

inline std::string thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message;
    }
    return "(no exception)";
}

} // namespace TestSupport
