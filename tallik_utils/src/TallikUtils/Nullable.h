#pragma once
// TallikUtils::Nullable<T>: a box that tells an absent result (no box) from a result that is none
// (a box whose value is none).
#include <optional>
#include <utility>

namespace TallikUtils {

template <typename T>
struct Nullable {
    std::optional<T> value;

    static Nullable wrap(std::optional<T> v) { return Nullable{std::move(v)}; }
};

} // namespace TallikUtils
