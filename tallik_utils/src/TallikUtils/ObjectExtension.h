#pragma once

#include <functional>
#include <utility>

namespace TallikUtils {

// Applies a function to a value in expression position: run(value, f) is f(value), of f's result type.
struct ObjectExtension {
    template <typename T, typename F>
    static decltype(auto) run(T&& value, F&& f)
    {
        return std::invoke(std::forward<F>(f), std::forward<T>(value));
    }
};

} // namespace TallikUtils
