#pragma once
// Test helper of the media tests: one end's audio on the fake device module with a manual clock
// (tone or WAV microphone, speaker ring), audio processing with a given config and a mixer, bound
// by an audio state. Tests drive it with adm->runCapture() / adm->runPlayout().

#include "Media/Audio/AudioState.h"
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"

namespace MediaTest {

struct FakeAudioPipeline {
    explicit FakeAudioPipeline(Media::Audio::Devices::FakeAudioDeviceModule::Options options = {},
                               const Media::Audio::Processing::AudioProcessing::Config& config = {})
    {
        options.clock = Media::Audio::Devices::FakeAudioDeviceModule::Clock::Manual;
        adm = makeRef<Media::Audio::Devices::FakeAudioDeviceModule>(options);
        adm->init();
        auto processing = Media::Audio::Processing::AudioProcessingBuilder().create();
        processing->applyConfig(config);
        state = makeRef<Media::Audio::AudioState>(Media::Audio::AudioState::Config{
            makeRef<Media::Audio::Mixer::AudioMixer>(), processing, adm});
    }

    RefObj::Ptr<Media::Audio::Devices::FakeAudioDeviceModule> adm;
    RefObj::Ptr<Media::Audio::AudioState> state;
};

} // namespace MediaTest
