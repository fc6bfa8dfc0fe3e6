/*
 * Provides the pieces of a simulated call, between which the bench moves packets and time by hand.
 * Each End wires a fake device, processing and audio state into a Call, on which it creates and
 * starts streams. Captured audio leaves through a RecordingTransport's list; the bench passes
 * those packets to the other End's deliver and then runs its playout. The SimClock is advanced
 * separately from the device modules.
 */
#pragma once
// One side sending G.722 to another in one process on simulated time, both ends on the fake device
// module with a manual clock: the sender's microphone through its processing into the send stream,
// packets through a transport the bench controls, the receive stream through the receiver's mixer
// into its speaker. Used by the media benchmarks.

#include "Media/Audio/AudioState.h"
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "Media/Streams/Call.h"
#include "../../media/tests/SimClock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MediaBench {

using MediaTest::SimClock;

// Keeps what a stream sends, stamped with the simulated time it was sent.
class RecordingTransport final : public Media::Streams::Transport {
public:
    struct Packet {
        int64_t sentMs;
        std::vector<uint8_t> bytes;
    };
    explicit RecordingTransport(const SimClock& clock) : m_clock(clock) {}
    bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions&) override
    {
        // Copies the bytes, so the packet outlives the caller's buffer. The list grows until the
        // bench clears it.
        rtp.push_back({m_clock.now, {packet, packet + length}});
        return true;
    }
    // Reports are dropped but called sent, so no RTCP reaches the other end through this
    // transport.
    bool SendRtcp(const uint8_t*, size_t) override { return true; }

    std::vector<Packet> rtp;

private:
    const SimClock& m_clock;
};

// One end's devices, processing and audio state.
struct End {
    End(SimClock& clock, Media::Audio::Devices::FakeAudioDeviceModule::Options options, bool callProcessing)
        : clock(clock)
    {
        // Overrides whatever the caller chose: audio moves only when the bench runs capture or
        // playout.
        options.clock = Media::Audio::Devices::FakeAudioDeviceModule::Clock::Manual;
        adm = makeRef<Media::Audio::Devices::FakeAudioDeviceModule>(options);
        adm->init();
        auto processing = Media::Audio::Processing::AudioProcessingBuilder().create();
        Media::Audio::Processing::AudioProcessing::Config config;
        config.highPassFilter.enabled = true;
        // callProcessing switches echo control and noise suppression together; the high-pass
        // filter stays on either way.
        config.echoCanceller.enabled = callProcessing;
        processing->applyConfig(config);
        if (callProcessing) {
            processing->noiseSuppression()->setLevel(Media::Audio::Processing::NoiseSuppression::kHigh);
            processing->noiseSuppression()->enable(true);
        }
        state = makeRef<Media::Audio::AudioState>(Media::Audio::AudioState::Config{
            makeRef<Media::Audio::Mixer::AudioMixer>(), processing, adm});
        call = Media::Streams::Call::Create({{}, &clock, state});
    }

    Media::Streams::AudioSendStream* send(uint32_t ssrc, Media::Streams::Transport* transport, int payloadType,
                                          const Media::Codecs::SdpAudioFormat& format)
    {
        Media::Streams::AudioSendStream::Config config;
        config.rtp.ssrc = ssrc;
        config.send_transport = transport;
        config.send_codec_spec = Media::Streams::AudioSendStream::Config::SendCodecSpec{payloadType, format};
        auto* stream = call->CreateAudioSendStream(config);
        stream->Start();
        return stream;
    }
    Media::Streams::AudioSendStream* sendG722(uint32_t ssrc, Media::Streams::Transport* transport)
    {
        // Payload type 9 is the static RTP number for G.722. Its RTP clock is 8000 Hz although the
        // audio is sampled at 16 kHz, so 20 ms (320 samples) advance the timestamp by 160.
        return send(ssrc, transport, 9, {"G722", 8000, 1, {}});
    }

    // Only the one payload type given here is mapped to a decoder, so it must match the one the
    // sender uses.
    Media::Streams::AudioReceiveStream* receive(uint32_t remoteSsrc, uint32_t localSsrc,
                                                Media::Streams::Transport* rtcp, int payloadType,
                                                const Media::Codecs::SdpAudioFormat& format)
    {
        Media::Streams::AudioReceiveStream::Config config;
        config.rtp.remote_ssrc = remoteSsrc;
        config.rtp.local_ssrc = localSsrc;
        config.rtcp_send_transport = rtcp;
        config.decoder_map = {{payloadType, format}};
        auto* stream = call->CreateAudioReceiveStream(config);
        stream->Start();
        return stream;
    }
    Media::Streams::AudioReceiveStream* receiveG722(uint32_t remoteSsrc, uint32_t localSsrc,
                                                    Media::Streams::Transport* rtcp)
    {
        return receive(remoteSsrc, localSsrc, rtcp, 9, {"G722", 8000, 1, {}});
    }

    void deliver(const std::vector<uint8_t>& bytes)
    {
        // The arrival time is the current simulated time, turned from milliseconds into
        // microseconds: now = 250 gives 250000.
        call->Receiver()->DeliverPacket(Media::Streams::MediaType::AUDIO, bytes.data(), bytes.size(), clock.now * 1000);
    }

    SimClock& clock;
    RefObj::Ptr<Media::Audio::Devices::FakeAudioDeviceModule> adm;
    RefObj::Ptr<Media::Audio::AudioState> state;
    // Declared last and so destroyed first, while the state and device module it was built on are
    // still held.
    std::unique_ptr<Media::Streams::Call> call;
};

} // namespace MediaBench
