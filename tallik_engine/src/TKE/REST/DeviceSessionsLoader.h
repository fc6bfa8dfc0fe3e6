#pragma once
// TKE::REST::DeviceSessionsLoader: loads the account's device sessions (GET "/sessions") with the
// bearer token and 3 retries, and hands the outcome to its callback on the main UI queue; a
// failure also passes the sessions read so far. The running request keeps the loader alive until
// the outcome was delivered. Thread: load() and the callback on the main window's UI thread.
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/UIDelegate.h"

#include <functional>
#include <vector>

namespace TKE::REST {

class DeviceSessionsLoader : public UIDelegateWithRequest {
public:
    using Ptr = RefObj::Ptr<DeviceSessionsLoader>;
    using Request = ClientAPIRequiest<DeviceSessions>;
    using Callback = std::function<void(const ErrorInfo* error, const std::vector<DeviceSession>* sessions)>;

    explicit DeviceSessionsLoader(Callback callback, UIQueue::Ptr queue = nullptr);
    ~DeviceSessionsLoader() override;

    void load();

    void onResult() override;
    void onError(const ErrorInfo& error) override;

private:
    Callback m_callback;
};

} // namespace TKE::REST
