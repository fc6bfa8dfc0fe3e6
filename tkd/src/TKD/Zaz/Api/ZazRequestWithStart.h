#pragma once
// TKD::Zaz::Api::ZazRequestWithStart: the base of the wallet and card requests.
#include "TKD/Zaz/Api/ZazAPIRequest.h"

namespace TKD::Zaz::Api {

class ZazRequestWithStart : public ZazAPIRequest {
protected:
    using ZazAPIRequest::ZazAPIRequest;
};

} // namespace TKD::Zaz::Api
