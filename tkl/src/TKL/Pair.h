#pragma once
// TKL::Pair<A, B>: two values that travel together, set when made.
#include <utility>

namespace TKL {

template <class A, class B>
class Pair {
public:
    Pair(A first, B second) : m_first(std::move(first)), m_second(std::move(second)) {}
    const A& first() const { return m_first; }
    const B& second() const { return m_second; }

private:
    A m_first;
    B m_second;
};

} // namespace TKL
