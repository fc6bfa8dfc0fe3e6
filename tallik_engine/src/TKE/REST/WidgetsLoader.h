#pragma once
// TKE::REST::WidgetsLoader: loads the account's widgets (personas and call flows, GET
// "/tallik/subscription/widgets") with the bearer token and 3 retries, and hands the outcome to
// its callback on the main UI queue; a failure also passes the widgets read so far. The running
// request keeps the loader alive until the outcome was delivered. Thread: load() and the callback
// on the main window's UI thread.
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/SubscriptionReplies.h"
#include "TKE/REST/UIDelegate.h"

#include <functional>
#include <vector>

namespace TKE::REST {

class WidgetsLoader : public UIDelegateWithRequest {
public:
    using Ptr = RefObj::Ptr<WidgetsLoader>;
    using Request = ClientAPIRequiest<Widgets>;
    // The error or null, and the list (valid during the call).
    using Callback = std::function<void(const ErrorInfo* error, const std::vector<SubscriptionInfo>* widgets)>;

    explicit WidgetsLoader(Callback callback, UIQueue::Ptr queue = nullptr);
    ~WidgetsLoader() override;

    void load();

    void onResult() override;
    void onError(const ErrorInfo& error) override;

private:
    Callback m_callback;
};

} // namespace TKE::REST
