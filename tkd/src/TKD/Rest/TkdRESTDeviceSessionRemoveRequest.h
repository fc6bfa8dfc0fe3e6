#pragma once
// TKD::Rest::TkdRESTDeviceSessionRemoveRequest: ends the account's session on one device; the
// native request updates the device-session list when it succeeds.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTDeviceSessionRemoveRequest : public TkdRESTRequest {
public:
    static std::shared_ptr<TkdRESTDeviceSessionRemoveRequest> create(UiContext& ctx, uint32_t sessionId)
    {
        return make<TkdRESTDeviceSessionRemoveRequest>(ctx, sessionId);
    }

    // Calls done with the error, or with nothing on success.
    void start(Done done);

protected:
    void registered() override;

private:
    friend class TkdRESTRequest;
    TkdRESTDeviceSessionRemoveRequest(UiContext& ctx, uint32_t sessionId);
};

} // namespace TKD::Rest
