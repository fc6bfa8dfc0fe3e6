#pragma once
// Media::Audio::Devices::AudioDeviceModuleFactory: makes the device module of this process.
// TK_FAKE_AUDIO=1 selects the fake module (TK_FAKE_AUDIO_WAV=<file> loops a WAV file into its
// microphone, TK_FAKE_AUDIO_TONE=<Hz> sets its tone, 1000 by default); otherwise PulseAudio when a
// server answers (that module comes initialised; init() again does nothing), else ALSA.
#include "Media/Audio/Devices/AudioDeviceModule.h"

namespace Media::Audio::Devices {

class AudioDeviceModuleFactory {
public:
    static RefObj::Ptr<AudioDeviceModule> create();
};

} // namespace Media::Audio::Devices
