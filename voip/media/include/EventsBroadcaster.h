#pragma once
// EventsBroadcaster: tells an outside listener process about engine events through its Unix
// socket "$XDG_RUNTIME_DIR/roduzoz.events": one connection per event, one record written, closed.
// The record: format 1, the event id's low byte, the payload length (16 bits, little-endian),
// the payload. The broadcaster never creates the socket; it writes only to a socket of this user
// with no access for group or others (0600), so no other user's listener gets the events. No
// listener: the event is dropped without a word. Any thread; blocks until written; never throws.
#include <cstdint>
#include <string>

class EventsBroadcaster {
public:
    static void broadcast(uint32_t eventId, const void* payload, uint16_t length);
    // Event 1: the camera capture of a send stream started (payload 1) or stopped (payload 0).
    static void broadcastCaptureState(bool started);
    // The socket path, empty when XDG_RUNTIME_DIR is not set.
    static std::string socketPath();
};
