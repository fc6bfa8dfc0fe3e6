#pragma once
// ZAZ::UI::APIRequest: a service API request sent over the chat session, queued by a resolver until
// it is ready. Carries its own atomic count (the queue takes one); the replies are filled in by the
// service-API stage.
#include "ZAZ/UI/ZAZRequest.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace ZAZ::UI {

class APIRequest : public ZAZRequest {
public:
    static constexpr int32_t kCancelled = 2;

    using ZAZRequest::ZAZRequest;

    void addRef() noexcept { m_refs.fetch_add(1); }
    // Drops one reference; the last one deletes the request.
    void release() override
    {
        if (m_refs.fetch_sub(1) <= 1) delete this;
    }
    // Completes a queued request as cancelled (code 2, empty text).
    virtual void cancel() { onCompleted(kCancelled, std::string()); }
    // The request's end: code 0 on success. Empty in the base.
    virtual void onCompleted(int32_t /*code*/, const std::string& /*text*/) {}

private:
    std::atomic<int32_t> m_refs{1};
};

} // namespace ZAZ::UI
