#pragma once
// ZAZ::UI::AMeetingsManager: the meetings of a persona. This base records only what the client
// core tells it; the meeting requests are filled in by the meetings stage. Not counted: the
// persona destroys it. Thread: the persona's UI thread.
#include <cstdint>

namespace ZAZ::UI {

class BasePersona;

class AMeetingsManager {
public:
    explicit AMeetingsManager(BasePersona* persona) : m_persona(persona) {}
    AMeetingsManager(const AMeetingsManager&) = delete;
    AMeetingsManager& operator=(const AMeetingsManager&) = delete;
    virtual ~AMeetingsManager() = default;

    // Missed events are processed: the meetings sync may start.
    virtual void sync() {}
    // The persona is ready: collected updates are handed over.
    virtual void drainActiveInfo() {}
    virtual void onDisconnected() {}
    virtual void onMeetingChanged(uint64_t /*meetingId*/, uint64_t /*version*/) {}
    virtual void onAttendeesChanged(uint64_t /*meetingId*/, uint64_t /*version*/) {}

    BasePersona* persona() const noexcept { return m_persona; }

protected:
    BasePersona* m_persona;
};

} // namespace ZAZ::UI
