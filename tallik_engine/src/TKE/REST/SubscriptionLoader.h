#pragma once
// TKE::REST::SubscriptionLoader: loads one subscription record (GET "/subscription" for id 0, the
// signed-in account's own; "/tallik/subscription/widgets/<id>" for a persona or flow) with the
// bearer token and 3 retries, and hands the outcome to its callback on the main UI queue. The
// running request keeps the loader alive until the outcome was delivered. Thread: load() and the
// callback on the main window's UI thread.
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/SubscriptionReplies.h"
#include "TKE/REST/UIDelegate.h"

#include <cstdint>
#include <functional>

namespace TKE::REST {

class SubscriptionLoader : public UIDelegateWithRequest {
public:
    using Ptr = RefObj::Ptr<SubscriptionLoader>;
    using Request = ClientAPIRequiest<Subscription>;
    // The error or null, and the record (valid during the call) or null.
    using Callback = std::function<void(const ErrorInfo* error, const SubscriptionInfo* info)>;

    explicit SubscriptionLoader(Callback callback, UIQueue::Ptr queue = nullptr);
    ~SubscriptionLoader() override;

    // The reply's record starts with the category given (a reply without a widget keeps it).
    void load(uint64_t subscriptionId, int32_t category);

    void onResult() override;
    void onError(const ErrorInfo& error) override;

    // Path of the load of subscriptionId.
    static std::string pathFor(uint64_t subscriptionId);

private:
    Callback m_callback;
};

} // namespace TKE::REST
