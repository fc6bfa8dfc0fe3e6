#pragma once
// TKD::Zaz::Api::ZazAPIMeetingAcceptInvite: accepts the invitation to a meeting.
#include "TKD/Zaz/Api/ZazAPIRequest.h"

namespace TKD::Zaz::Api {

class ZazAPIMeetingAcceptInvite : public ZazAPIRequest {
public:
    static std::shared_ptr<ZazAPIMeetingAcceptInvite> create(UiContext& ctx, uint64_t meetingId)
    {
        return make<ZazAPIMeetingAcceptInvite>(ctx, meetingId);
    }

private:
    friend class ZazAPIRequest;
    ZazAPIMeetingAcceptInvite(UiContext& ctx, uint64_t meetingId);
};

} // namespace TKD::Zaz::Api
