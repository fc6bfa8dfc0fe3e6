#pragma once
// Lets a callback closure take a text view (tkd_EString) by value, as the web requests' failure
// callback does. Include before making such a closure.
#include "TKD/Callables.h"
#include "tkd_api.h"

#include <ffi.h>

#include <cstddef>

namespace TKD::Detail {

// The view's C layout: pointer, int32 length, uint32 padding. Size and alignment are preset, so
// libffi only reads these objects.
inline ffi_type* eStringElements[] = {&ffi_type_pointer, &ffi_type_sint32, &ffi_type_uint32, nullptr};
inline ffi_type eStringType{sizeof(tkd_EString), alignof(tkd_EString), FFI_TYPE_STRUCT, eStringElements};

template <>
inline ffi_type* ffiType<tkd_EString>()
{
    return &eStringType;
}

} // namespace TKD::Detail
