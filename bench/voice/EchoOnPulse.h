#pragma once
// Echo removed on a real sound server: a private PulseAudio server's null sink plays a speech-like
// far end, its monitor is the microphone (the room: the far end at a third, as the device's
// buffering delays it), and the capture goes through the echo control. withDelays hands the
// canceller the delays the device module reports with each block; without, 0 as the fake devices do.
// nearTone: the call runs' case, a 1 kHz tone talking at the microphone while the far end stops and
// starts every second (the echo removed then counts the tone as echo left, so only resets are read).
#include <cstddef>

namespace VoiceBench {

struct EchoRun {
    size_t resets = 0;   // speexdsp's own resets of a diverged filter ("got slapped")
    double erleDb = 0;   // echo removed over the run after its first five seconds
    double delayMs = 0;  // the median delay the device reported
    bool ok = false;
};

EchoRun echoOnPulse(bool withDelays, int seconds, bool nearTone = false);

} // namespace VoiceBench
