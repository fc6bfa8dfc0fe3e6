#pragma once
// TKE::REST::WidgetsLoader: loads the account's widgets (personas and call flows, GET
// "/tallik/subscription/widgets") with the bearer token and 3 retries, and hands the outcome to
// its callback on the main UI queue; a failure also passes the widgets read so far. The running
// request keeps the loader alive until the outcome was delivered. Thread: load() and the callback
// on the main window's UI thread.
#include "TKE/REST/ListLoader.h"
#include "TKE/REST/SubscriptionReplies.h"

namespace TKE::REST {

class WidgetsLoader : public ListLoader<Widgets, SubscriptionInfo, &Widgets::widgets> {
public:
    using Ptr = RefObj::Ptr<WidgetsLoader>;

    explicit WidgetsLoader(Callback callback, UIQueue::Ptr queue = nullptr);
    ~WidgetsLoader() override;

    void load();
};

} // namespace TKE::REST
