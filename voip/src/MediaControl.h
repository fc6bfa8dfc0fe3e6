#pragma once
// qv::MediaControl: what the signalling side asks of a session's media dispatcher. The media
// half's dispatcher implements it; the registry creates one per session through the installed
// factory (none installed: sessions have no dispatcher).
#include "SessionController.h"
#include "MediaSet.h"
#include "SessionDispatcher.h"

#include <functional>
#include <memory>
#include <string>

namespace qv {

class MediaControl : public SessionDispatcher {
public:
    virtual void setupVoice(const MediaEndpoint& remote, int32_t codec) = 0;
    virtual void setupNoVoice(const MediaEndpoint& remote) = 0;
    virtual void setupVideo(const MediaEndpoint& remote) = 0;
    virtual void sendDTMF(const std::string& digits) = 0;
    virtual void setServerMute(bool mute) = 0;
    virtual void onCallState(int32_t state) = 0;
    virtual void onSessionsChanged(const SessionController::SessionInfo& info, bool associationChange) = 0;
    virtual void stop() = 0;

    using Factory = std::function<std::shared_ptr<MediaControl>(const std::shared_ptr<VoIPSession>&)>;
};

} // namespace qv
