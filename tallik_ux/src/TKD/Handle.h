#pragma once
// TKD::handle: the object behind an export's handle argument, as the class T it was handed out as.
// A null handle throws, so that the export's guard logs it and answers the family's empty value.
#include <stdexcept>

namespace TKD {

template <class T>
T* handle(void* h)
{
    if (!h)
        throw std::invalid_argument("null handle");
    return static_cast<T*>(h);
}

} // namespace TKD
