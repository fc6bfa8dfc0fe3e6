#pragma once
// TKD::FFIObject: a UI class whose native twin calls back through an instance list. getRefId
// reads the twin's reference id (-1 when the object has no twin) and setRefId writes it (nothing
// without a twin); the list calls them when it moves objects.
#include <concepts>
#include <cstdint>

namespace TKD {

template <class T>
concept FFIObject = requires(T& object, int32_t id) {
    { object.getRefId() } -> std::convertible_to<int32_t>;
    object.setRefId(id);
};

} // namespace TKD
