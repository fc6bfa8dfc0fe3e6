#pragma once
// TKD::Zaz::Api::ZazAPIMeetingRejectInvite: rejects the invitation to a meeting.
#include "TKD/Zaz/Api/ZazAPIRequest.h"

namespace TKD::Zaz::Api {

class ZazAPIMeetingRejectInvite : public ZazAPIRequest {
public:
    static std::shared_ptr<ZazAPIMeetingRejectInvite> create(UiContext& ctx, uint64_t meetingId)
    {
        return make<ZazAPIMeetingRejectInvite>(ctx, meetingId);
    }

private:
    friend class ZazAPIRequest;
    ZazAPIMeetingRejectInvite(UiContext& ctx, uint64_t meetingId);
};

} // namespace TKD::Zaz::Api
