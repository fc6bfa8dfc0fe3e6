#include "TKD/Zaz/Api/ZazError.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz::Api {

int32_t ZazError::mapType(uint32_t nativeType)
{
    switch (nativeType) {
    case 1: return Network;
    case 3: return Application;
    case 4: return HttpStatus;
    case 5: return Service;
    default: return Unknown;
    }
}

ZazError ZazError::fromNative(UiContext& ctx, tkd_zaz_error* error)
{
    // Read in this order: the arguments of one call would be evaluated in any.
    const int32_t type = mapType(ctx.zaz.error_type(error));
    const int32_t code = ctx.zaz.error_code(error);
    return ZazError(type, code, Tkd::str(ctx.zaz.error_message(error)));
}

} // namespace TKD::Zaz::Api
