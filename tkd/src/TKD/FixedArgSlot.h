#pragma once
// TKD::FixedArgSlot: a bound export one of whose arguments is a constant of the binding: the
// method takes the other arguments in order and always passes V as argument I (from 0).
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

template <class F, std::size_t I>
struct Split;
template <class R, class... A, std::size_t I>
struct Split<R (*)(A...) noexcept, I> {
    static_assert(I < sizeof...(A), "the fixed argument is past the last one");
    using Args = std::tuple<A...>;
    using Before = typename Range<Args, 0, std::make_index_sequence<I>>::type;
    using After = typename Range<Args, I + 1, std::make_index_sequence<sizeof...(A) - I - 1>>::type;
    using Fixed = std::tuple_element_t<I, Args>;
};

} // namespace FixedArg

template <class F, std::size_t I, auto V, class Before = typename FixedArg::Split<F, I>::Before,
          class After = typename FixedArg::Split<F, I>::After>
class FixedArgSlot;

template <class F, std::size_t I, auto V, class... B, class... C>
class FixedArgSlot<F, I, V, FixedArg::Pack<B...>, FixedArg::Pack<C...>> : public Slot<F> {
public:
    using Slot<F>::Slot;

    auto operator()(B... before, C... after)
    {
        using Fixed = typename FixedArg::Split<F, I>::Fixed;
        return Slot<F>::operator()(before..., static_cast<Fixed>(V), after...);
    }
};

} // namespace TKD
