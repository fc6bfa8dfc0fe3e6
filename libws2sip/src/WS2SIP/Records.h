#pragma once
// WS2SIP::Hello, WS2SIP::Welcome, WS2SIP::ChatMsg: the plain records exchanged between the
// signalling engine and the WS2SIP writer and parser. Records handed to a listener belong to
// the parser and are valid only during the call.
#include "Utils/WireEnum.h"

#include <cstdint>
#include <string>

namespace WS2SIP {

// Highest version of the old hello form; a hello above it is written and read in the new form.
inline constexpr uint32_t kOldHelloVersion = 0x10007;
// Peers below this version receive "reInvite" instead of "response".
inline constexpr uint32_t kResponseVersion = 0x10001;
// Version assumed when a hello or welcome carries none.
inline constexpr uint32_t kDefaultVersion = 65536;

// A hello's chat attribute: "on", "off", another value or none when read, not written.
enum class ChatMode : uint32_t { NotSent = 0, On = 1, Off = 2, Other = 3 };

TK_WIRE_ENUM(ChatMode)

struct Hello {
    uint32_t version = 0;
    std::string to;         // "toNumber" (new form) or "to" (old form)
    std::string name;       // "userName" or "fromName"
    std::string address;    // "userEmail" (new form) or "fromNumber" (old form)
    std::string userNumber; // new form only; empty selects the old form when writing
    std::string userToken;  // empty = not sent
    std::string ua;
    bool rtp = true;
    uint32_t chat = toWire(ChatMode::NotSent);
};

struct Welcome {
    uint32_t version = kDefaultVersion;
    uint32_t sid = 0;
    uint32_t key = 0;
    uint32_t rtpKey = 0;
    std::string sbcUrl;
    std::string gwUrl;
    std::string vqr;
    std::string stun;
};

struct ChatMsg {
    std::string fromSID;
    std::string fromName;
    std::string toSID;
    std::string text;
    std::string meta;
};

} // namespace WS2SIP
