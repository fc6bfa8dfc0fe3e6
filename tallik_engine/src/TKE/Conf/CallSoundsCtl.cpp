/*
 * Maps a snapshot of the session to at most one looped tone plus one-shot sounds. Each update
 * picks the tone again from scratch, and play drops a request for the tone already running, so
 * repeated updates do not restart it. One-shot players are not remembered, so stop ends just the
 * looped one. The talk flags carry over between updates and keep the start and end sounds from
 * repeating.
 */
#include "TKE/Conf/CallSoundsCtl.h"

#include "Log/Log.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/SessionFlags.h"
#include "Utils/Clock.h"

#include <cstring>

namespace TKE::Conf {

namespace {
constexpr uint64_t kTalkResetMs = 1500;
using ull = unsigned long long;

bool voipStarted()
{
    CallEnv& env = CallEnv::get();
    return env.voipStarted && env.voipStarted() && env.sounds;
}
} // namespace

CallSoundsCtl::~CallSoundsCtl()
{
    stop();
}

void CallSoundsCtl::stop()
{
    if (m_current.empty()) return;
    LOG_EVT("TKE:: stop play sound [%.*s]", static_cast<int>(m_current.size()), m_current.data());
    if (SoundPort* sounds = CallEnv::get().sounds) sounds->stopPlayer(m_playerId);
    m_current.clear();
    m_playerId = 0;
}

void CallSoundsCtl::play(const char* name)
{
    if (m_current == name) return;
    stop();
    m_current = name;
    // An empty name has done its work once stop has run; no player is started for it.
    if (m_current.empty()) return;
    SoundPort* sounds = CallEnv::get().sounds;
    if (!sounds) return;
    m_playerId = sounds->playFile(m_current + ".wav", true, 1.0f);
    LOG_EVT("TKE:: start play sound [%.*s] with player id %u", static_cast<int>(m_current.size()), m_current.data(),
            m_playerId);
}

void CallSoundsCtl::playOnce(const std::string& file)
{
    if (SoundPort* sounds = CallEnv::get().sounds) sounds->playFile(file, false, 1.0f);
}

void CallSoundsCtl::update(const SoundsView& s)
{
    if (!voipStarted()) return;
    const bool active = (s.sessionFlags & SessionFlags::active) != 0;
    if (!s.alive) {
        stop();
        // The end sound needs a talk that had started, so a call that was never answered ends
        // silently.
        if (active && m_talkStarted && !m_endTalkPlayed) {
            playOnce("end_talk.wav");
            m_endTalkPlayed = true;
        }
        return;
    }
    if (!(s.sessionFlags & SessionFlags::meetingCall)) {
        if (s.phoneCallFlags & PhoneFlags::ringing) {
            CallEnv& env = CallEnv::get();
            if (!env.ringOnIncoming || env.ringOnIncoming()) play("ringing");
        } else if (active && s.status == SessionStatus::noPhoneCall) {
            play("connection");
        } else if (active && s.status == SessionStatus::settingUp) {
            play("ringback");
        } else if (!m_talkStarted && active && s.status == SessionStatus::legJoined && s.attendees >= 2) {
            stop();
            playOnce("start_talk.wav");
            m_talkStarted = true;
        } else {
            stop();
        }
        return;
    }
    // A meeting can start talking repeatedly: falling to one attendee clears the flag and notes
    // the time. If that happens at 10000 ms and a second attendee is back at 11200, the 1200 ms
    // elapsed are under 1500, so the sound is skipped but the flag is set again. A reset time of 0
    // means no such fall yet.
    if (!m_talkStarted && s.status == SessionStatus::legJoined && s.attendees >= 2) {
        stop();
        const uint64_t elapsed = Utils::monotonicMs() - m_talkResetTime;
        if (m_talkResetTime == 0 || elapsed >= kTalkResetMs)
            playOnce("start_talk.wav");
        else
            LOG_DBG("TKE:: ignore start talk play sound, start talk was reset %llu msec ago", ull(elapsed));
        m_talkStarted = true;
    } else if (m_talkStarted && s.status == SessionStatus::legJoined && s.attendees == 1) {
        m_talkResetTime = Utils::monotonicMs();
        m_talkStarted = false;
    } else {
        stop();
    }
}

void CallSoundsCtl::playKeySound(const std::string& digits)
{
    if (!voipStarted() || digits.empty()) return;
    const char key = digits.back();
    // strchr also matches the terminating zero, hence the separate test for it.
    if (!std::strchr("0123456789#*", key) || key == 0) return;
    std::string name = key == '#' ? "pound" : key == '*' ? "star" : std::string(1, key);
    playOnce("dialpad/" + name + ".wav");
}

} // namespace TKE::Conf
