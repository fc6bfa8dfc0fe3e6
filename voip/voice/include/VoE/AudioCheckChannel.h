#pragma once
// qv::AudioCheckChannel: one device check at a time outside a call. A playout check plays
// "welcome.wav" once on the chosen speaker and reports its output level every 100 ms while it
// changes, then (0, finished) once when the sound has ended; a recording check records from the
// chosen microphone and reports its input level while it changes, until stopped. The timer runs on
// the given loop (the VoIP service's); a lock keeps the owner's calls and the timer apart, and the
// listener is called under it (so a stop returns once no report runs; the listener does not call
// back). Hold it by a shared reference before a check starts.
#include "Utils/Mutex.h"
#include "VoE/AudioEngine.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <string>

namespace qv {

namespace VoE {
class Player;
}

class AudioCheckChannel : public std::enable_shared_from_this<AudioCheckChannel> {
public:
    explicit AudioCheckChannel(boost::asio::io_context& loop);
    virtual ~AudioCheckChannel();

    void setListener(AudioEngine::Agent* listener) TK_EXCLUDES(m_lock);
    AudioEngine::Agent* listener() const TK_EXCLUDES(m_lock);
    void checkPlayout(const std::string& device) TK_EXCLUDES(m_lock);
    void checkRecording(const std::string& device) TK_EXCLUDES(m_lock);
    void stop() TK_EXCLUDES(m_lock);

private:
    void stopLocked() TK_REQUIRES(m_lock);
    void scheduleCheck() TK_REQUIRES(m_lock);
    void onCheckTimer() TK_EXCLUDES(m_lock);

    mutable Utils::Mutex m_lock;
    std::shared_ptr<VoE::Player> m_player TK_GUARDED_BY(m_lock);
    boost::asio::steady_timer m_timer TK_GUARDED_BY(m_lock);
    std::string m_playoutDevice TK_GUARDED_BY(m_lock), m_recordingDevice TK_GUARDED_BY(m_lock);
    AudioEngine::Agent* m_listener TK_GUARDED_BY(m_lock) = nullptr;
    int32_t m_lastPlayout TK_GUARDED_BY(m_lock) = 100, m_lastRecording TK_GUARDED_BY(m_lock) = 100;
    bool m_stopped TK_GUARDED_BY(m_lock) = false;
};

namespace VoE {
// A sound file played on a device by the voice engine (a name in the sounds folder unless the
// path is absolute); the player id, 0 on failure.
int32_t playFile(const std::string& device, const std::string& file, bool loop, float volume, bool absolute);
void stopPlayer(int32_t id);
} // namespace VoE

} // namespace qv
