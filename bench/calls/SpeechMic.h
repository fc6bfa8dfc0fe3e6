#pragma once
// Speech in the microphones of a call in place of their tones: the speech benchmarks' sentence
// (espeak-ng, sox) at 48 kHz, repeated to a span's length, kept in each sound server's sample cache
// and played there into the microphone's sink while the tone's generator is muted. The server
// renders it at the period the capture asks for, as it does the tone, and the encoders code speech
// rather than a steady tone (which an encoder left to pick its signal type codes as music).
#include "CallRunIntegration/CallRun.h"

#include <string>

namespace CallCost {

class SpeechMic {
public:
    // The sentence repeated to seconds (from the span's start, with a margin); not ready() when
    // espeak-ng or sox is missing.
    explicit SpeechMic(int seconds);
    ~SpeechMic();
    SpeechMic(const SpeechMic&) = delete;
    SpeechMic& operator=(const SpeechMic&) = delete;

    bool ready() const { return m_ready; }
    // Uploads the speech into sound's server; false when the server refused it.
    bool load(const CallRun::Sound& sound) const;
    // The tone muted and the speech played from its start into sound's microphone.
    void speak(const CallRun::Sound& sound) const;
    // The tone heard again (the speech plays out on its own).
    static void tone(const CallRun::Sound& sound) { sound.muteTone(false); }

private:
    std::string m_dir, m_wav;
    bool m_ready = false;
};

} // namespace CallCost
