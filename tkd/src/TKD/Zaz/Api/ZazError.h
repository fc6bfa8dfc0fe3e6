#pragma once
// TKD::Zaz::Api::ZazError: the error of a client API request or a native meeting operation, read
// from the native error object. Its description is always empty.
#include "TKD/TallikError.h"
#include "tkd_api.h"

namespace TKD {
class UiContext;
}

namespace TKD::Zaz::Api {

class ZazError : public TallikError {
public:
    ZazError() = default;
    ZazError(int type, int64_t code, QString message) : TallikError(type, code, QString(""), std::move(message)) {}

    // The null object gives type 0, code 0 and an empty message.
    static ZazError fromNative(UiContext& ctx, tkd_zaz_error* error);
    // Native error types 1..5 as 1, 0, 2, 3, 4; anything else 0.
    static int32_t mapType(uint32_t nativeType);

    // The client API's codes of a Service failure (not the web service's ServiceCode).
    enum ApiCode : int64_t {
        ApiObjectNotFound = 3,
        UpgradeRequired = 11,
        InsufficientBalance = 12,
    };

    bool isInsufficientBalance() const { return isService(InsufficientBalance); }
    bool isUpgradeRequired() const { return isService(UpgradeRequired); }
    // The client API's own code for a missing object (not the web requests' 1).
    bool isObjectNotFound() const override { return isService(ApiObjectNotFound); }
};

} // namespace TKD::Zaz::Api
