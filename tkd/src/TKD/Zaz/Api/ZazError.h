#pragma once
// TKD::Zaz::Api::ZazError: the error of a client API request or a native meeting operation, read
// from the native error object.
#include "TKD/TallikError.h"

namespace TKD {
class UiContext;
}

namespace TKD::Zaz::Api {

class ZazError : public TallikError {
public:
    ZazError() = default;
    ZazError(int32_t type, int32_t code, QString message) : TallikError(type, code, QString(), std::move(message)) {}

    // The null object gives type 0, code 0 and an empty message.
    static ZazError fromNative(UiContext& ctx, void* error);
    // Native error types 1..5 as 1, 0, 2, 3, 4; anything else 0.
    static int32_t mapType(uint32_t nativeType);

    bool isInsufficientBalance() const { return isServiceError(12); }
    bool isObjectNotFound() const override { return isServiceError(3); }
};

} // namespace TKD::Zaz::Api
