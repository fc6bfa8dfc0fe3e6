#pragma once
// WS2SIP::FrameParserListener: what the signalling engine implements to receive WS2SIP messages.
// Records passed in belong to the parser and are valid only during the call.
// Thread: the loop of the session's connection.
#include "WS2SIP/Records.h"

#include <cstdint>
#include <string>

namespace WS2SIP {

class Session;

class FrameParserListener {
public:
    virtual ~FrameParserListener() = default;
    virtual void onRedirect(const std::string& url);
    virtual void onHello(const Hello& hello, Session& session) = 0;
    virtual void onWelcome(const Welcome& welcome) = 0;
    virtual void onInvite(const std::string& sdp) = 0;
    virtual void onResponse(int32_t status, const std::string& body) = 0;
    virtual void onMessage(const std::string& text) = 0;
    virtual void onChatMsg(const ChatMsg& msg) = 0;
    virtual void onStoped(const std::string& reason) = 0;
    virtual void onReplaced() = 0;
    virtual void onDtmf(const std::string& event) = 0;
    virtual void onAsn(bool on) = 0;
    virtual void onSharePresent(bool /*paused*/) {}
    virtual void onVqr(const std::string& /*text*/) {}
    virtual void onVideoCfg(uint32_t version, const std::string& streams, const std::string& slots);
    virtual void onVideoCmd(uint32_t version, const std::string& slots);
};

} // namespace WS2SIP
