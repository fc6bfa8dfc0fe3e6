#pragma once
// qv::VoIPClient: one VoIP leg of the call code: starts and ends the call, asks for media changes,
// DTMF and conference text commands, and receives the call's events through its virtual
// operations (all on the engine thread). Requests leave as notices through a queue with a 100 ms
// batching window for media additions.
#include "MediaState.h"
#include "Notice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qv {

class AudioFacade;
class ScreenFacade;
class VideoFacade;

class VoIPClientImpl;
class VoIPSession;

class VoIPClient {
public:
    struct LineInfo {
        std::string sbcUrl, toNumber, userName, userEmail, userNumber, userToken;
        uint32_t chatMode = 3;
        uint32_t sessionId = 0;
        uint32_t sessionKey = 0;

        std::string toJSON() const;
        static LineInfo fromJSON(const std::string& json);
    };
    struct ChatMessage {
        std::string from, to, text, meta;
        std::string toJSON() const;
        static ChatMessage fromJSON(const std::string& json);
    };

    VoIPClient();
    virtual ~VoIPClient();
    VoIPClient(const VoIPClient&) = delete;
    VoIPClient& operator=(const VoIPClient&) = delete;

    virtual void onStartCallResult(int32_t code) = 0;
    virtual void onTerminateResult(int32_t code) = 0;
    // Hold and chat notices have no results in this signalling: nothing calls these two.
    virtual void onHoldResult(int32_t /*code*/, bool /*hold*/) {}
    virtual void onDTMFResult(int32_t /*code*/) {}
    virtual void onMessageResult(int32_t /*code*/) {}
    virtual void onChatResult(int32_t /*code*/) {}
    virtual void onCallStateChanged(int32_t state) = 0;
    virtual void onMediaStateChanged(int32_t type, int32_t state) = 0;
    virtual void onRTMessage(const std::string& /*text*/) {}
    virtual void onChatMessage(const ChatMessage& /*message*/) {}
    virtual void onOwnMediaChanged(int32_t /*type*/, bool /*available*/, bool /*published*/) {}

    int32_t startCall(const LineInfo& line, const std::string& tag);
    void terminateCall(int32_t callId);
    uint32_t getSessionId() const;
    uint32_t nextRequestId();
    int32_t callState() const;

    void addMedia(const MediaStateMap& media);
    void removeMedia(const MediaStateMap& media);
    void enableBroadcasting(int32_t type, bool enable, bool presenter, bool force);
    void sendDTMF(const std::string& digits);
    // One or more RT lines; each line's second field is its request id.
    void sendMessage(const std::string& text);

    // From the session, on the service loop.
    void onCallStateNotice(const NoticeAttrs& report, VoIPSession* from);
    void onMediaStateNotice(const NoticeAttrs& report);
    void onEndpointNotice(const NoticeAttrs& report);
    void onRTText(const std::string& text);

    const std::shared_ptr<VoIPSession>& session() const;
    // The session's facades, made with the client (FacadeFactory); null when no engine built one.
    AudioFacade* getAudioEngine() const;
    VideoFacade* getVideoEngine() const;
    ScreenFacade* getScreenSharingEngine() const;

private:
    std::unique_ptr<VoIPClientImpl> m_impl;
};

} // namespace qv
