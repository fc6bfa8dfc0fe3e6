#pragma once
// TKD::objectOf: the native object behind a handle the UI passed; a null handle throws, so the
// export's guard logs it and answers the family's empty value.
#include <stdexcept>
#include <string>

namespace TKD {

template <class T>
T& objectOf(void* handle, const char* what)
{
    if (!handle)
        throw std::invalid_argument(std::string("null ") + what);
    return *static_cast<T*>(handle);
}

} // namespace TKD
