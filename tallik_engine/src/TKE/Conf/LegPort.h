#pragma once
// TKE::Conf::LegPort: what a conference leg asks of its VoIP call client (start and end the call,
// media, broadcasting, DTMF, RT text, the audio devices and voice processing), and LegPortEvents,
// what the client reports back. VoIPLegPort is the real one over qv::VoIPClient; tests give a
// recording double. Engine thread; any call may throw the VoIP layer's exceptions.
#include "VoE/AudioEngine.h"

#include <cstdint>
#include <string>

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
    virtual void setRecordingDevice(const std::string& id, bool systemDefault) = 0;
    virtual void setPlayoutDevice(const std::string& id, bool systemDefault) = 0;
    virtual void setVoiceProcessing(bool autoLevel, bool noiseReduction) = 0;
};

} // namespace TKE::Conf
