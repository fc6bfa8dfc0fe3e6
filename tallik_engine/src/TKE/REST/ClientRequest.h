#pragma once
// TKE::REST::ClientRequest: a web-API request that reports its outcome to a UI delegate on the
// delegate's UI queue: success through reportSuccess, failure through onFailed. The delegate is
// released on its UI queue after every outcome posted before.
#include "TKE/REST/Request.h"
#include "TKE/REST/UIDelegate.h"

namespace TKE::REST {

class ClientRequest : public Request {
public:
    ClientRequest(const char* name, UIDelegate::Ptr delegate);
    ~ClientRequest() override;

    // Posts abort to the request's loop: no outcome is delivered afterwards.
    void cancel();

    void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) override;
    virtual void reportSuccess();

    UIDelegate::Ptr delegate;
};

} // namespace TKE::REST
