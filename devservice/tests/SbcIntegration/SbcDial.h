#pragma once
// Recording call clients through the SBC stand-in, and a hand on a client's signalling channel.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "DevService/Sbc/Server.h"
#include "SIPEngine.h"
#include "VoIPSession.h"
#include "WSChannel.h"

#include <future>
#include <memory>
#include <string>

namespace sbctest {

// A client that dials room with a fresh chat token of the web API's demo account, its audio
// offered with codec index codec.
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

// A call's media leg as the chat server's call lines dial it: the call's dial string and key,
// and the leg's own number.
inline std::unique_ptr<voiptest::RecordingClient> dialLeg(const std::string& sbcUrl, const std::string& dialString,
                                                          const std::string& key, const std::string& number)
{
    auto c = std::make_unique<voiptest::RecordingClient>();
    c->addMedia({{1, qv::MediaState{1, 0, 9}}});
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = sbcUrl;
    li.toNumber = dialString;
    li.userName = number;
    li.userEmail = number; // the leg's own number
    li.userToken = key;
    c->startCall(li, "test");
    return c;
}

// Runs fn with the client's signalling channel on the SIP engine's thread and waits for it.
template <class F>
void onChannel(voiptest::RecordingClient& c, F&& fn)
{
    std::promise<void> done;
    auto session = c.session();
    qv::SIPEngine::instance()->post([&] {
        if (auto ch = std::dynamic_pointer_cast<qv::WSChannel>(qv::SIPEngine::instance()->channelOf(session.get())))
            fn(*ch);
        done.set_value();
    });
    done.get_future().wait();
}

} // namespace sbctest
