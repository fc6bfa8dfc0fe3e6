#pragma once
// TKE::Conf::CallSoundsCtl: the tones of one call session (ring, connection, ring-back, start and
// end of talk, DTMF keys), chosen anew from the session's state after every change. Looped sounds
// keep their player until another sound replaces them. Member of the session; engine thread.
#include <cstdint>
#include <string>

namespace TKE::Conf {

// What the controller reads of its session.
struct SoundsView {
    bool alive = false;
    uint32_t status = 1;
    uint32_t phoneCallFlags = 0;
    uint32_t sessionFlags = 0;
    size_t attendees = 0;
};

class CallSoundsCtl {
public:
    CallSoundsCtl() = default;
    ~CallSoundsCtl();
    CallSoundsCtl(const CallSoundsCtl&) = delete;
    CallSoundsCtl& operator=(const CallSoundsCtl&) = delete;

    void update(const SoundsView& session);
    void playKeySound(const std::string& digits);
    // Looped: "ringing", "connection", "ringback"; an empty name stops.
    void play(const char* name);
    void stop();

    const std::string& current() const noexcept { return m_current; }

private:
    void playOnce(const std::string& file);

    std::string m_current;
    uint32_t m_playerId = 0;
    bool m_talkStarted = false;
    bool m_endTalkPlayed = false;
    uint64_t m_talkResetTime = 0;
};

} // namespace TKE::Conf
