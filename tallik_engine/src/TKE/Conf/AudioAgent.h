#pragma once
// TKE::Conf::AudioAgent: the agent through which a media leg's audio engine reports to the call:
// active speakers (sorted by level, loudest first), the microphone level and noise-suppression
// feedback become the session's active-speaker state, and a warning is raised while the user
// speaks into a microphone muted for more than 10 s. Engine thread (the reports and the 250 ms
// evaluation timer run on the VoIP service's loop), but the active speakers, which come on the
// thread that received them under the facade's delivery lock (the session's speakers lock): the
// target changes under that lock too. The state's values are written atomically.
#include "ASIO/Timer.h"
#include "TKE/Conf/ASState.h"
#include "VoE/AudioEngine.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TKE::Conf {

class AudioAgent : public qv::AudioEngine::Agent {
public:
    using Clock = std::function<uint64_t()>;
    static constexpr uint32_t kIgnoredSpeaker = 0x0FFFFFFF;

    // context: where the evaluation timer runs (none: only explicit evaluate calls); clock:
    // monotonic milliseconds (Utils::monotonicMs unless given).
    explicit AudioAgent(boost::asio::io_context* context, Clock clock = {});
    ~AudioAgent() override;

    // A new state replaces the old one; with a state the timer repeats evaluate every 250 ms, with
    // none it stops.
    void setTarget(ASState* target);
    ASState* target() const { return m_target.get(); }
    // Muted: the mute time is kept from the first call; unmuted: the muted-voice warning clears.
    void setMuted(bool muted);
    // Decides the muted-voice warning.
    void evaluate();

    void onActiveSpeakers(const std::map<uint32_t, uint32_t>& speakers) override;
    void onActiveSpeaker(uint32_t, uint32_t) override {}
    void onAudioLevels(int32_t input, int32_t output) override;
    void onVolumes(int32_t, int32_t) override {}
    void onPlayoutCheckLevel(const std::string&, int32_t, bool) override {}
    void onRecordingCheckLevel(const std::string&, int32_t) override {}
    void onNoiseSuppressionFeedback(bool voice, bool noise) override;

private:
    ASState::Ptr m_target;
    Clock m_clock;
    ASIO::Timer::Ptr m_timer;
    uint64_t m_voiceStart = 0;
    uint64_t m_voiceStop = 0;
    uint64_t m_muteStart = 0;
    // Kept between the active-speaker reports (some 25 a second with speech, under the delivery
    // lock), so that a report allocates nothing.
    std::vector<std::pair<uint32_t, uint32_t>> m_sorted;
    std::vector<uint64_t> m_records;
};

} // namespace TKE::Conf
