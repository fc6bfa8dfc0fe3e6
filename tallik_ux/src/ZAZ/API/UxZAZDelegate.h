#pragma once
// ZAZ::API::UxZAZDelegate: the receiver of a client API request's end for the UI: the end runs as
// a task of the calling window's UI queue and goes to the callbacks of the UI's link. A failure
// reaches the UI as a counted error object that lives for the call unless the UI takes a
// reference. Owned by its request.
#include "TKD/RefOps.h"
#include "TKE/UIQueue.h"
#include "ZAZ/UI/Session/APIRequest.h"
#include "tkd_api.h"

namespace ZAZ::API {

class UxZAZDelegate : public UI::APIRequest::UIDelegate {
public:
    struct Callbacks {
        tkd_zaz_api_CompletedFn onCompleted;
        tkd_zaz_api_FailedFn onFailed;
    };
    using Link = TKD::Link<Callbacks>;
    static_assert(sizeof(Link) == sizeof(tkd_zaz_api_Link));

    explicit UxZAZDelegate(TKE::UIQueue::Ptr queue) : m_queue(std::move(queue)) {}

    void onCompleted(UI::APIRequest* request) override;
    void onFailed(UI::APIRequest* request, const UI::APIRequest::Result& result) override;
    void post(std::function<void()> job) override;

    Link link;

private:
    TKE::UIQueue::Ptr m_queue;
};

} // namespace ZAZ::API
