#pragma once
// qv::FacadeFactory: builds a session's audio, video and screen-sharing facades when its client
// is made. The engines install theirs; without one (or for a facade it does not build) the
// client has none, and the signalling skips the calls it would make of it (prompts count as on).
#include <functional>
#include <memory>

namespace qv {

class AudioFacade;
class ScreenFacade;
class VideoFacade;
class VoIPSession;
struct SBCInfo;

class FacadeFactory {
public:
    virtual ~FacadeFactory() = default;
    virtual std::shared_ptr<AudioFacade> createAudio(const std::shared_ptr<VoIPSession>& /*session*/) { return {}; }
    virtual std::shared_ptr<VideoFacade> createVideo(const std::shared_ptr<VoIPSession>& /*session*/) { return {}; }
    virtual std::shared_ptr<ScreenFacade> createScreen(const std::shared_ptr<VoIPSession>& /*session*/) { return {}; }

    static void install(std::shared_ptr<FacadeFactory> factory);
    static std::shared_ptr<FacadeFactory> current();

    // A session's SBC record, for the facades below the call layer, which tells how to find it
    // (setSessionSbc); empty without a session or a lookup.
    using SessionSbc = std::function<std::shared_ptr<SBCInfo>(const VoIPSession&)>;
    static void setSessionSbc(SessionSbc lookup);
    static std::shared_ptr<SBCInfo> sbcOf(const std::shared_ptr<VoIPSession>& session);
};

} // namespace qv
