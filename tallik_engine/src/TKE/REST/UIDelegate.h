#pragma once
// TKE::REST::UIDelegate: receives the outcome of a client request on its UI queue.
// TKE::REST::UIDelegateWithRequest: a delegate on the main UI queue that holds the request in
// flight and hands its outcome to onResult / onError once, releasing the request after.
// Thread: the outcome operations on the delegate's UI queue.
#include "RefObj.h"
#include "TKE/REST/ReplyStatus.h"
#include "TKE/UIQueue.h"

#include <cstdint>
#include <string>

namespace TKE::REST {

class Request;

class UIDelegate : public RefObj {
public:
    using Ptr = RefObj::Ptr<UIDelegate>;
    explicit UIDelegate(UIQueue::Ptr queue);
    ~UIDelegate() override;

    virtual void onCompleted(Request* request) = 0;
    virtual void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) = 0;

    const UIQueue::Ptr& queue() const noexcept { return m_queue; }

private:
    UIQueue::Ptr m_queue;
};

class UIDelegateWithRequest : public UIDelegate {
public:
    // queue null: the application's main UI queue (or the framework's, see Environment).
    explicit UIDelegateWithRequest(UIQueue::Ptr queue = nullptr);
    ~UIDelegateWithRequest() override;

    void onCompleted(Request* request) override;
    void onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message) override;
    virtual void onResult() = 0;
    virtual void onError(const ErrorInfo& error) = 0;

    RefObj::Ptr<Request> request;
};

} // namespace TKE::REST
