#pragma once
// TKE::REST::DeviceSessionsLoader: loads the account's device sessions (GET "/sessions") with the
// bearer token and 3 retries, and hands the outcome to its callback on the main UI queue; a
// failure also passes the sessions read so far. The running request keeps the loader alive until
// the outcome was delivered. Thread: load() and the callback on the main window's UI thread.
#include "TKE/REST/ListLoader.h"
#include "TKE/REST/DeviceSessions.h"

namespace TKE::REST {

class DeviceSessionsLoader : public ListLoader<DeviceSessions, DeviceSession, &DeviceSessions::sessions> {
public:
    using Ptr = RefObj::Ptr<DeviceSessionsLoader>;

    explicit DeviceSessionsLoader(Callback callback, UIQueue::Ptr queue = nullptr);
    ~DeviceSessionsLoader() override;

    void load();
};

} // namespace TKE::REST
