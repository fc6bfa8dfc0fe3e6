#pragma once
// The native object behind an export's handle argument, as the class T it was handed out as. A
// null handle throws, so that the export's guard logs it and answers the family's empty value.
#include <stdexcept>
#include <string>

namespace TKD {

// what names the handle in the guard's log line.
template <class T>
T& objectOf(void* handle, const char* what)
{
    if (!handle)
        throw std::invalid_argument(std::string("null ") + what);
    return *static_cast<T*>(handle);
}

template <class T>
T* handle(void* h)
{
    return &objectOf<T>(h, "handle");
}

} // namespace TKD
