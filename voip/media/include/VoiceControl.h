#pragma once
// qv::VoiceControl: what the media dispatcher asks of a call's voice channel (a MediaEngine of
// type 1 that also implements this). The voice engine's channel implements it; tests inject a
// fake one through MediaEngineFactory.
#include <boost/asio/ip/udp.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class VoiceControl {
public:
    struct Settings {
        boost::asio::ip::udp::endpoint remote;
        uint32_t sessionId = 0;
        int32_t codec = -1;
        bool serverMute = false;
        // The audio facade's watches for nobody joining and everybody leaving (ticks; 0 never).
        bool aloneCheck = false;
        uint32_t aloneTimeout = 0;
        bool leftAloneCheck = false;
        uint32_t leftAloneTimeout = 0;
        // Device guids; empty takes the voice engine's current device.
        std::string playoutDevice;
        std::string recordingDevice;
        bool playoutEnabled = true;
        bool recordingEnabled = true;
    };

    virtual ~VoiceControl() = default;
    virtual void setup(const Settings& settings) = 0;
    // Events 0..9 digits, 10 '*', 11 '#'; lastDigit marks the final digit of a digit string.
    virtual void sendDTMF(int32_t event, bool lastDigit) = 0;
    virtual void setServerMute(bool on) = 0;
    virtual void onSessionsChanged() = 0;
    // Where the channel's one alone report goes (false: nobody joined, true: everybody left).
    virtual void setAloneReport(std::function<void(bool leftAlone)> /*report*/) {}
    // The line-mute (or line-unmute) sound of the own MUTE-SELF.
    virtual void playLineMuteSound(bool /*mute*/) {}
    // Input and output levels 0..9.
    virtual int32_t inputLevel() const { return 0; }
    virtual int32_t outputLevel() const { return 0; }
    // The noise-suppression state: voice in the low byte, noise in the high byte.
    virtual uint16_t noiseState() { return 0; }
    // Both levels and, when asked, the noise state (else 0), read together.
    struct Readings {
        int32_t input = 0;
        int32_t output = 0;
        uint16_t noise = 0;
    };
    virtual Readings readings(bool noise)
    {
        return {inputLevel(), outputLevel(), noise ? noiseState() : uint16_t(0)};
    }
    // The voice engine's microphone and speaker volumes (0..255); false when there are none.
    virtual bool volumes(uint32_t& /*microphone*/, uint32_t& /*speaker*/) { return false; }
};

} // namespace qv
