#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace TallikUtils {

// Applies a function to a value in expression position: run(value, f) is f(value), of f's result type.
struct ObjectExtension {
    template <typename T, typename F>
    static decltype(auto) run(T&& value, F&& f)
    {
        return std::invoke(std::forward<F>(f), std::forward<T>(value));
    }

    // value when test(value) holds, else none.
    template <typename T, typename Test>
    static std::optional<std::decay_t<T>> takeIf(T&& value, Test&& test)
    {
        if (std::invoke(std::forward<Test>(test), std::as_const(value))) return std::forward<T>(value);
        return std::nullopt;
    }
};

} // namespace TallikUtils
