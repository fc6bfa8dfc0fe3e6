#pragma once
// Handles across the C interface and the native objects behind them. A handle of family H (an
// opaque type of tkd_api.h) is the address of the object it was handed out as, exactly as that
// class: each family converts in its own small helper, through these two functions only.
#include <stdexcept>
#include <string>

namespace TKD {

// The handle of family H for object (the object's address); null stays null.
template <class H>
H* handleOf(void* object) noexcept
{
    return static_cast<H*>(object);
}

// The object of class T behind handle. A null handle throws, so that the export's guard logs it
// and answers the family's empty value; what names the handle in the guard's log line.
template <class T, class H>
T& objectOf(H* handle, const char* what)
{
    if (!handle) throw std::invalid_argument(std::string("null ") + what);
    return *static_cast<T*>(static_cast<void*>(handle));
}

// The object of class T behind handle, or null.
template <class T, class H>
T* objectOrNull(H* handle) noexcept
{
    return static_cast<T*>(static_cast<void*>(handle));
}

template <class T, class H>
T* handle(H* h)
{
    return &objectOf<T>(h, "handle");
}

} // namespace TKD
