/*
 * Builds the text requests of a conference and turns its notification text into calls on Events.
 * The reading side splits the text into lines, matches each against a table of prefixes and hands
 * the parsed rest to one callback. Lines are handled in order, and reading ends early when Events
 * declines further input or a termination arrives. The two number helpers at the end stand apart
 * from this path.
 */
#include "TKE/Conf/ConfText.h"

#include "Utils/Format.h"

#include <cstring>

namespace TKE::Conf::ConfText {

std::string drop(uint32_t request, uint32_t callId)
{
    return Utils::format("DROP %u %u", request, callId);
}

// Muting another call sends "Relaxed", whereas muteSelf sends "Strict"; both use "False" to
// unmute. For example, request 7 muting call 42 gives "MUTE 7 Relaxed 42".
std::string mute(uint32_t request, bool mute, uint32_t callId)
{
    return Utils::format("MUTE %u %s %u", request, mute ? "Relaxed" : "False", callId);
}

std::string muteSelf(uint32_t request, bool mute, uint32_t ownSessionId)
{
    return Utils::format("MUTE-SELF %u %s %u novoice", request, mute ? "Strict" : "False", ownSessionId);
}

std::string recording(uint32_t request, bool on)
{
    return Utils::format("RECORDING %u %s", request, on ? "True" : "False");
}

std::string spcRecording(uint32_t request, bool on)
{
    return Utils::format("SPC-RECORDING %u %s", request, on ? "True" : "False");
}

std::string setGlimVote(uint32_t request, uint32_t ownSessionId, uint32_t code)
{
    return Utils::format("SET-GLIMVOTE %u %u %u", request, ownSessionId, code);
}

namespace {

// The values index kPrefixes, so both lists must keep the same order and change together.
enum Prefix {
    Mute,
    SetMedia,
    Join,
    Drop,
    BroadcastStart,
    Conference,
    BroadcastReject,
    SpcRecording,
    Recording,
    ChatId,
    ConferenceOwner,
    EndOfJoining,
    Termination,
    GlimVote,
    PrefixCount
};

// In match order.
constexpr const char* kPrefixes[PrefixCount] = {
    "NOTIFY-MUTE ",
    "NOTIFY-SET_MEDIA ",
    "NOTIFY-JOIN ",
    "NOTIFY-DROP ",
    "NOTIFY-BROADCAST-START ",
    "NOTIFY-CONFERENCE ",
    "NOTIFY-BROADCAST-REJECT ",
    "NOTIFY-SPC-RECORDING ",
    "NOTIFY-RECORDING ",
    "NOTIFY-CHAT-ID ",
    "NOTIFY-CONFERENCE-OWNER ",
    "NOTIFY-ENDOFJOINING",
    "NOTIFY-TERMINATION ",
    "NOTIFY-GLIMVOTE ",
};

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Applies one line; false after a termination.
bool apply(Utils::StrSlice line, Events& events)
{
    int prefix = 0;
    for (; prefix < PrefixCount; ++prefix)
        if (line.skipPrefix(kPrefixes[prefix])) break;
    // A line with an unknown prefix is skipped without stopping the lines after it.
    if (prefix == PrefixCount) return true;
    Utils::StrSlice payload = line;
    payload.trimLeft();
    switch (prefix) {
    case Mute: events.onMute(payload); break;
    case SetMedia: {
        const uint32_t callId = payload.readUInt();
        payload.trimLeft();
        // The media word ends at the next space, or at the end of the line: "12 abc def" reports
        // call 12 with "abc".
        const int32_t space = payload.findChar(' ');
        events.onSetMedia(callId, space < 0 ? payload : payload.sub(0, space));
        break;
    }
    case Join: events.onJoin(payload); break;
    case Drop: events.onDrop(payload.toUInt()); break;
    case BroadcastStart: events.onBroadcastStart(payload.toUInt()); break;
    case Conference: events.onConference(payload.toUInt64()); break;
    case BroadcastReject: events.onBroadcastReject(payload.toUInt()); break;
    case SpcRecording: {
        const uint32_t sessionId = payload.readUInt();
        payload.skipPrefix(" ");
        // All that remains after the id must equal "True"; trailing text would turn the result to
        // false.
        events.onSpcRecording(sessionId, payload == Utils::StrSlice("True"));
        break;
    }
    case Recording: {
        // Here the flag counts only when a space follows it: "True 5" reports on, a bare "True"
        // reports off.
        const int32_t space = payload.findChar(' ');
        events.onRecording(space >= 0 && payload.sub(0, space) == Utils::StrSlice("True"));
        break;
    }
    case ChatId: events.onChatId(ZAZ::ChatID::fromString(payload)); break;
    case ConferenceOwner: events.onConferenceOwner(payload.toUInt64()); break;
    case EndOfJoining: events.onEndOfJoining(); break;
    case Termination: events.onTermination(); return false;
    // The call id and the reaction code are joined by a colon, so "15:3" reports code 3 for call
    // 15.
    case GlimVote: {
        const uint32_t callId = payload.readUInt();
        payload.skipPrefix(":");
        events.onReaction(callId, payload.toUInt());
        break;
    }
    default: break;
    }
    return true;
}

} // namespace

void read(Utils::StrSlice text, Events& events)
{
    const char* p = text.begin();
    const char* end = text.end();
    while (p < end) {
        // Asked again before each line, since the callback of the previous one may have ended the
        // reading.
        if (!events.reading()) return;
        while (p < end && isLineBreak(*p)) ++p;
        const char* start = p;
        while (p < end && !isLineBreak(*p)) ++p;
        // Empty only when the text ends in line breaks; blank lines and CR LF pairs were already
        // skipped as one run.
        if (p == start) continue;
        if (!apply(Utils::StrSlice(start, static_cast<int32_t>(p - start)), events)) return;
    }
}

// Expects digits only and checks nothing: "407" gives 407, but "1-2" gives 72, as '-' counts as
// -3. An empty word gives 0, and values past 64 bits wrap around.
uint64_t joinDigits(Utils::StrSlice word)
{
    uint64_t v = 0;
    for (char c : word) v = v * 10 + (static_cast<uint64_t>(static_cast<unsigned char>(c)) - '0');
    return v;
}

// Stops at the first character that is not a hex digit, so "1fz" gives 31 and "0x1f" gives 0.
// Beyond 16 digits the earliest ones are shifted out.
uint64_t leadingHex(Utils::StrSlice word)
{
    uint64_t v = 0;
    for (char c : word) {
        uint64_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint64_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint64_t>(c - 'A' + 10);
        else
            break;
        v = (v << 4) | d;
    }
    return v;
}

} // namespace TKE::Conf::ConfText
