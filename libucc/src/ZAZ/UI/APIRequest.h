#pragma once
// ZAZ::UI::APIRequest: a service API request sent over the chat session, queued by a resolver until
// it is ready. Counted as every request (the queue takes a reference); the replies are filled in by
// the service-API stage.
#include "ZAZ/UI/ZAZRequest.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class APIRequest : public ZAZRequest {
public:
    static constexpr int32_t kCancelled = 2;

    using ZAZRequest::ZAZRequest;

    // Completes a queued request as cancelled (code 2, empty text).
    virtual void cancel() { onCompleted(kCancelled, std::string()); }
    // The request's end: code 0 on success. Empty in the base.
    virtual void onCompleted(int32_t /*code*/, const std::string& /*text*/) {}
};

} // namespace ZAZ::UI
