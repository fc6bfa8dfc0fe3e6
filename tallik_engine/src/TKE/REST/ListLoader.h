#pragma once
// TKE::REST::ListLoader: the shared body of the loaders that fetch one list with the bearer token
// and 3 retries and hand the outcome to a callback on the main UI queue; a failure also passes the
// items read so far. The running request keeps the loader alive until the outcome was delivered.
// Reply is the request's reply type, List the member of Reply that holds the items.
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/UIDelegate.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TKE::REST {

template <class Reply, class Item, std::vector<Item> Reply::*List>
class ListLoader : public UIDelegateWithRequest {
public:
    using Request = ClientAPIRequiest<Reply>;
    // The error or null, and the list (valid during the call).
    using Callback = std::function<void(const ErrorInfo* error, const std::vector<Item>* items)>;

    explicit ListLoader(Callback callback, UIQueue::Ptr queue = nullptr)
        : UIDelegateWithRequest(std::move(queue)), m_callback(std::move(callback))
    {}

    void onResult() override { deliver(nullptr); }
    void onError(const ErrorInfo& error) override { deliver(&error); }

protected:
    // Sends the bearer GET of path as the request called name; the caller checks that none runs.
    void startRequest(const char* name, const char* path)
    {
        auto r = makeRef<Request>(name, UIDelegate::Ptr(this));
        r->flags |= REST::Request::Bearer;
        r->retriesLeft = 3;
        request = r;
        r->send(path, std::string());
    }

private:
    void deliver(const ErrorInfo* error)
    {
        auto* r = static_cast<Request*>(request.get());
        if (m_callback) m_callback(error, &(r->reply.*List));
    }

    Callback m_callback;
};

} // namespace TKE::REST
