#pragma once
// TKL::Utils::Pair: a pair of two values (a template's name and description, a place's id and text).
#include <utility>

namespace TKL::Utils {

template <class A, class B>
struct Pair {
    A first;
    B second;
    bool operator==(const Pair&) const = default;
};

} // namespace TKL::Utils
