#pragma once
// TKD::TkdCallSession: what the user session's call tracking needs of one call session of its
// call-session list: identity, flags and the few operations it drives. TkdCallSessionImpl
// implements it over a native session. Thread: its UI thread.
#include "tkd_api.h"

#include <QString>

namespace TKD {

class TkdCallSession {
public:
    virtual ~TkdCallSession() = default;

    virtual QString sessionId() const = 0;
    virtual tkd_csb* handle() const = 0;
    virtual bool isSessionReady() const = 0;
    // Connected or being connected on this device.
    virtual bool isActive() const = 0;
    virtual bool isConference() const = 0;
    virtual bool isRinging() const = 0;
    // The state flags (active 0x80, conference 0x20, ringing 0x02, host-lobby call 0x04).
    virtual uint32_t phoneCallFlags() const = 0;
    virtual bool isNoMainWindow() const = 0;
    virtual bool isViewer() const = 0;
    // Set when the user put the call on hold.
    virtual bool isHoldByUser() const = 0;
    virtual bool isInParitipantLobby() const = 0;
    // The peer's number value (a chat id for chat calls).
    virtual QString peerNumberValue() const = 0;

    virtual void turnActiveFlag(bool on) = 0;
    // Holds or resumes; holding leaves the hold-by-user flag as it is, resuming clears it.
    virtual void turnHold(bool hold) = 0;
    virtual void accept() = 0;
    virtual void requestViewer() = 0;
};

} // namespace TKD
