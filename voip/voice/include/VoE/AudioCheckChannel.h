#pragma once
// qv::AudioCheckChannel: one device check at a time outside a call. A playout check plays
// "welcome.wav" once on the chosen speaker and reports its output level every 100 ms while it
// changes, then (0, finished) once when the sound has ended; a recording check records from the
// chosen microphone and reports its input level while it changes, until stopped. The timer runs on
// the given loop (the VoIP service's); a lock keeps the owner's calls and the timer apart. Hold it
// by a shared reference before a check starts.
#include "VoE/AudioEngine.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace qv {

namespace VoE {
class Player;
}

class AudioCheckChannel : public std::enable_shared_from_this<AudioCheckChannel> {
public:
    explicit AudioCheckChannel(boost::asio::io_context& loop);
    virtual ~AudioCheckChannel();

    void setListener(AudioEngine::Agent* listener);
    void checkPlayout(const std::string& device);
    void checkRecording(const std::string& device);
    void stop();

private:
    void stopLocked();
    void scheduleCheck();
    void onCheckTimer();

    std::recursive_mutex m_lock;
    std::shared_ptr<VoE::Player> m_player;
    boost::asio::steady_timer m_timer;
    std::string m_playoutDevice, m_recordingDevice;
    AudioEngine::Agent* m_listener = nullptr;
    int32_t m_lastPlayout = 100, m_lastRecording = 100;
    bool m_stopped = false;
};

namespace VoE {
// A sound file played on a device by the voice engine (a name in the sounds folder unless the
// path is absolute); the player id, 0 on failure.
int32_t playFile(const std::string& device, const std::string& file, bool loop, float volume, bool absolute);
void stopPlayer(int32_t id);
} // namespace VoE

} // namespace qv
