#pragma once
// REST::UxDelegate: carries the end of a web request of the UI to the link's callbacks, on the
// UI queue given at creation. A request's results are readable once it completed, what a refusal
// carries once it failed; the link is cleared when the UI destroys the request, so nothing
// reaches the UI afterwards.
// Thread: the UI thread of its queue.
#include "TKD/RefOps.h"
#include "TKE/REST/UIDelegate.h"
#include "tkd_api.h"

#include <cstdint>
#include <string>

namespace REST {

class UxDelegate : public TKE::REST::UIDelegate {
public:
    using Ptr = RefObj::Ptr<UxDelegate>;

    struct Callbacks {
        tkd_rest_CompletedFn onCompleted = nullptr;
        tkd_rest_FailedFn onFailed = nullptr;
    };

    explicit UxDelegate(TKE::UIQueue::Ptr queue);
    ~UxDelegate() override;

    void onCompleted(TKE::REST::Request* request) override;
    void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) override;

    void setLink(const tkd_rest_Link& link) noexcept { m_link.assign(&link); }
    void resetLink() noexcept { m_link = TKD::Link<Callbacks>{}; }
    void setRefId(int32_t refId) noexcept { m_link.setRefId(refId); }
    int32_t refId() const noexcept { return m_link.refId(); }
    // Whether the request completed (its results are then readable).
    bool completed() const noexcept { return m_completed; }
    // Whether the request ended, completed or failed (the network side wrote all it will).
    bool ended() const noexcept { return m_ended; }

private:
    TKD::Link<Callbacks> m_link;
    bool m_completed = false;
    bool m_ended = false;
};

static_assert(sizeof(TKD::Link<UxDelegate::Callbacks>) == sizeof(tkd_rest_Link), "the link is the UI's record");

} // namespace REST
