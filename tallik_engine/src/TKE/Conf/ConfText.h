#pragma once
// TKE::Conf::ConfText: the conference text lines carried as RT text of a call: the six commands
// a leg writes and the reader of the server's NOTIFY events, which tests the fourteen prefixes in
// their fixed order and hands each event to a sink. Pure functions; engine thread.
#include "Utils/StrSlice.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace TKE::Conf {

namespace ConfText {

std::string drop(uint32_t request, uint32_t callId);
std::string mute(uint32_t request, bool mute, uint32_t callId);
std::string muteSelf(uint32_t request, bool mute, uint32_t ownSessionId);
std::string recording(uint32_t request, bool on);
std::string spcRecording(uint32_t request, bool on);
std::string setGlimVote(uint32_t request, uint32_t ownSessionId, uint32_t code);

// The events of one RT text, in the order of their lines.
class Events {
public:
    virtual ~Events() = default;
    // False: the leg lost its session; the rest of the text is not read.
    virtual bool reading() const = 0;
    virtual void onMute(Utils::StrSlice payload) = 0;
    virtual void onSetMedia(uint32_t callId, Utils::StrSlice mediaList) = 0;
    virtual void onJoin(Utils::StrSlice payload) = 0;
    virtual void onDrop(uint32_t callId) = 0;
    virtual void onBroadcastStart(uint32_t presenter) = 0;
    virtual void onConference(uint64_t conferenceId) = 0;
    virtual void onBroadcastReject(uint32_t sessionId) = 0;
    virtual void onSpcRecording(uint32_t sessionId, bool on) = 0;
    virtual void onRecording(bool on) = 0;
    virtual void onChatId(const ZAZ::ChatID& chatId) = 0;
    virtual void onConferenceOwner(uint64_t owner) = 0;
    virtual void onEndOfJoining() = 0;
    virtual void onTermination() = 0;
    virtual void onReaction(uint32_t callId, uint32_t code) = 0;
};

// Reads every line of text (runs of CR and LF separate lines) until a termination.
void read(Utils::StrSlice text, Events& events);

// A join's decimal word: every character taken as a digit, unchecked, wrapping modulo 2^64.
uint64_t joinDigits(Utils::StrSlice word);
// The leading run of hexadecimal digits of a word, wrapping modulo 2^64; 0 without one.
uint64_t leadingHex(Utils::StrSlice word);

} // namespace ConfText

} // namespace TKE::Conf
