#pragma once
// TKE::Conf::LegPort: what a conference leg asks of its VoIP call client (start and end the call,
// media, broadcasting, DTMF, RT text, the audio devices and voice processing, the video facade),
// and LegPortEvents, what the client reports back. VoIPLegPort is the real one over qv::VoIPClient; tests give a
// recording double. Engine thread; any call may throw the VoIP layer's exceptions.
#include "VoE/AudioEngine.h"
#include "ViE/VideoEngine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {
class ScreenSharingEngine;
}

namespace TKE::Conf {

struct LegLine {
    std::string sbcUrl, toNumber, userName, userEmail, userToken;
    uint32_t chatMode = 1;
};

class LegPortEvents {
public:
    virtual ~LegPortEvents() = default;
    virtual void onCallState(int32_t code) = 0;
    virtual void onMediaStateChanged(int32_t media, int32_t state) = 0;
    virtual void onRTMessage(const std::string& text) = 0;
};

class LegPort {
public:
    enum Media : int32_t { Audio = 1, ScreenShare = 2, Video = 4 };

    virtual ~LegPort() = default;
    virtual void setEvents(LegPortEvents* events) = 0;
    // Sets the audio engine's agent (none: detached) and switches its speaker, level and
    // noise-suppression reports on (off with none).
    virtual void attachAudioAgent(qv::AudioEngine::Agent* agent) { (void)agent; }
    virtual int32_t startCall(const LegLine& line) = 0;
    virtual void terminateCall() = 0;
    virtual uint32_t sessionId() const = 0;
    virtual uint32_t nextRequestId() = 0;
    virtual void sendMessage(const std::string& line) = 0;
    // Adds (true) or removes the audio media {type 1, state 0, id -1}.
    virtual void setAudio(bool add) = 0;
    virtual void enableBroadcasting(int32_t media, bool enable, bool presenter, bool force) = 0;
    virtual void sendDTMF(const std::string& digits) = 0;
    virtual uint32_t videoDeviceCount() = 0;
    // The session's video facade, where the leg sets its video agent, camera, capture callback,
    // tiles and layout; none while no video engine runs.
    virtual qv::VideoEngine* videoEngine() { return nullptr; }
    // The cameras and what one can capture, as the video engine lists them.
    virtual std::vector<qv::ViE::Device> videoDevices()
    {
        qv::VideoEngine* engine = videoEngine();
        return engine ? engine->devices() : std::vector<qv::ViE::Device>{};
    }
    virtual std::vector<qv::ViE::DevCapability> videoCapabilities(const qv::ViE::Device& device)
    {
        qv::VideoEngine* engine = videoEngine();
        return engine ? engine->capabilities(device) : std::vector<qv::ViE::DevCapability>{};
    }
    virtual void setRecordingDevice(const std::string& id, bool systemDefault) = 0;
    virtual void setPlayoutDevice(const std::string& id, bool systemDefault) = 0;
    virtual void setVoiceProcessing(bool autoLevel, bool noiseReduction) = 0;
    // The call's screen-sharing engine (none: the client made none), which the leg's screen-sharing
    // agent is installed on.
    virtual qv::ScreenSharingEngine* screenSharingEngine() { return nullptr; }
};

} // namespace TKE::Conf
