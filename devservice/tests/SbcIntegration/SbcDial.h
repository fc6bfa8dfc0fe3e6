#pragma once
// A recording call client that dials room through the SBC stand-in with a fresh chat token of the
// web API's demo account, its audio offered with codec index codec.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/Sbc/Server.h"

#include <memory>
#include <string>

namespace sbctest {

inline std::unique_ptr<voiptest::RecordingClient> dial(DevService::WebApi::Module& webApi,
                                                       const DevService::Sbc::Server& sbc, const std::string& room,
                                                       const std::string& name, int32_t codec)
{
    const auto tokens = webApi.issueTokens(webApi.demoSubscriptionId(), name);
    auto c = std::make_unique<voiptest::RecordingClient>();
    c->addMedia({{1, qv::MediaState{1, 0, codec}}});
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = sbc.url();
    li.toNumber = room;
    li.userName = name;
    li.userNumber = std::to_string(tokens.subscriptionId);
    li.userToken = tokens.wsToken;
    c->startCall(li, name);
    return c;
}

} // namespace sbctest
