#pragma once
// REST::UxAPIRequest<R>: a sign-in request of the engine (R, a TKE::REST::ClientAPIRequiest over
// its reply record) as the C interface makes it for the UI: it reads its reply as R does and reports
// to the UI delegate it is made with. The exports read the reply record after the outcome.
#include "TKE/REST/UIDelegate.h"

#include <utility>

namespace REST {

template <class R>
class UxAPIRequest final : public R {
public:
    explicit UxAPIRequest(TKE::REST::UIDelegate::Ptr delegate) : R(std::move(delegate)) {}
};

} // namespace REST
