#include "Media/Audio/Devices/AudioDeviceModuleFactory.h"

#include "Media/Audio/TraceLog.h"
#include "Media/Audio/Devices/AlsaAudioDeviceModule.h"
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"

#include <cstdlib>
#include <cstring>

namespace Media::Audio::Devices {

RefObj::Ptr<AudioDeviceModule> AudioDeviceModuleFactory::create()
{
    const char* fake = std::getenv("TK_FAKE_AUDIO");
    if (fake && std::strcmp(fake, "1") == 0) {
        FakeAudioDeviceModule::Options options;
        if (const char* wav = std::getenv("TK_FAKE_AUDIO_WAV")) options.wavPath = wav;
        if (const char* tone = std::getenv("TK_FAKE_AUDIO_TONE")) {
            char* end = nullptr;
            const double hz = std::strtod(tone, &end);
            if (end != tone && hz > 0 && hz < FakeAudioDeviceModule::kRate / 2) options.toneHz = hz;
        }
        TraceLog::print(TraceSeverity::Info, "Audio devices: fake (%s)",
                        options.wavPath.empty() ? "tone" : options.wavPath.c_str());
        return makeRef<FakeAudioDeviceModule>(std::move(options));
    }
    auto pulse = makeRef<PulseAudioDeviceModule>();
    if (pulse->init() == 0) {
        TraceLog::print(TraceSeverity::Info, "Audio devices: PulseAudio");
        return pulse;
    }
    TraceLog::print(TraceSeverity::Warning, "Audio devices: no PulseAudio server, ALSA");
    return makeRef<AlsaAudioDeviceModule>();
}

} // namespace Media::Audio::Devices
