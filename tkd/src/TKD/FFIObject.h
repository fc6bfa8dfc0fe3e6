#pragma once
// TKD::FFIObject: what a model kept in an FFIInstances registry offers: getRefId() reads and
// setRefId(id) writes the reference id that its native twin keeps (its index in the registry, -1
// once removed), through the class's own bindings. Over the null handle getRefId() answers -1 and
// setRefId() does nothing. Thread: the model's UI thread.
#include <concepts>

namespace TKD {

template <class T>
concept FFIObject = requires(T& model, const T& readOnly, int id)
{
    {
        readOnly.getRefId()
        } -> std::convertible_to<int>;
    model.setRefId(id);
};

} // namespace TKD
