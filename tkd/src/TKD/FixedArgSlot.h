#pragma once
// TKD::FixedArgSlot: a bound export some of whose arguments are a constant of the binding: the
// method takes the other arguments in order and always passes V as the N arguments from I (from 0).
#include "TKD/Slot.h"

#include <cstddef>
#include <tuple>
#include <utility>

namespace TKD {

namespace FixedArg {

template <class... T>
struct Pack {};

// The types of Tuple at Offset + K for each K of the sequence.
template <class Tuple, std::size_t Offset, class Seq>
struct Range;
template <class Tuple, std::size_t Offset, std::size_t... K>
struct Range<Tuple, Offset, std::index_sequence<K...>> {
    using type = Pack<std::tuple_element_t<Offset + K, Tuple>...>;
};

template <class F, std::size_t I, std::size_t N>
struct Split;
template <class R, class... A, std::size_t I, std::size_t N>
struct Split<R (*)(A...) noexcept, I, N> {
    static_assert(N >= 1 && I + N <= sizeof...(A), "a fixed argument is past the last one");
    using Args = std::tuple<A...>;
    using Before = typename Range<Args, 0, std::make_index_sequence<I>>::type;
    using After = typename Range<Args, I + N, std::make_index_sequence<sizeof...(A) - I - N>>::type;
    template <std::size_t K>
    using Fixed = std::tuple_element_t<I + K, Args>;
};

} // namespace FixedArg

template <class F, std::size_t I, auto V, std::size_t N = 1,
          class Before = typename FixedArg::Split<F, I, N>::Before,
          class After = typename FixedArg::Split<F, I, N>::After,
          class Seq = std::make_index_sequence<N>>
class FixedArgSlot;

template <class F, std::size_t I, auto V, std::size_t N, class... B, class... C, std::size_t... K>
class FixedArgSlot<F, I, V, N, FixedArg::Pack<B...>, FixedArg::Pack<C...>, std::index_sequence<K...>>
    : public Slot<F> {
public:
    using Slot<F>::Slot;

    auto operator()(B... before, C... after)
    {
        using S = FixedArg::Split<F, I, N>;
        return Slot<F>::operator()(before..., static_cast<typename S::template Fixed<K>>(V)..., after...);
    }
};

} // namespace TKD
