#pragma once
// TKE::Conf::SessionFlags: the bits of a call session's flag word as its bridges and the UI read
// them, the phone-call flag bits the session looks at, and the session's status.
#include <cstdint>

namespace TKE::Conf {

namespace SessionFlags {
constexpr uint32_t viewerRequested = 0x1;
constexpr uint32_t hasViewer = 0x2;
constexpr uint32_t audioOn = 0x4;
constexpr uint32_t selfMuted = 0x8;
constexpr uint32_t cameraOn = 0x10;
constexpr uint32_t sharingScreen = 0x20;
constexpr uint32_t remoteVideo = 0x40;
constexpr uint32_t remotePresenter = 0x80;
constexpr uint32_t started = 0x100;
constexpr uint32_t onHold = 0x200;
constexpr uint32_t active = 0x400;
constexpr uint32_t meetingCall = 0x800;
constexpr uint32_t recording = 0x1000;
constexpr uint32_t serverRecording = 0x2000;
constexpr uint32_t waitingAck = 0x4000;
constexpr uint32_t hungUp = 0x8000;
constexpr uint32_t meHost = 0x10000;
} // namespace SessionFlags

namespace PhoneFlags {
constexpr uint32_t ringing = 0x2;
constexpr uint32_t group = 0x20;
constexpr uint32_t media = 0x40;
constexpr uint32_t connected = 0x80;
constexpr uint32_t meeting = 0x100;
} // namespace PhoneFlags

// The session's status, derived from its phone call and media leg.
namespace SessionStatus {
constexpr uint32_t noPhoneCall = 1;
constexpr uint32_t settingUp = 2;    // the phone call in state 2
constexpr uint32_t otherOrEnded = 3; // the phone call in state 3 without a media leg, or in another state
constexpr uint32_t legJoining = 4;   // the media leg not yet joined
constexpr uint32_t legJoined = 5;
} // namespace SessionStatus

// The five state words in the order the session keeps them.
struct SessionState {
    uint32_t status = SessionStatus::noPhoneCall;
    uint32_t voipSessionId = 0;
    uint32_t unreadCount = 0;
    uint32_t phoneCallFlags = 0;
    uint32_t sessionFlags = 0;

    bool operator==(const SessionState&) const = default;
};

} // namespace TKE::Conf
