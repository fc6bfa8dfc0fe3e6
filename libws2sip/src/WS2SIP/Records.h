#pragma once
// WS2SIP::Hello, WS2SIP::Welcome, WS2SIP::ChatMsg: the plain records exchanged between the
// signalling engine and the WS2SIP writer and parser. Records handed to a listener belong to
// the parser and are valid only during the call.
#include <cstdint>
#include <string>

namespace WS2SIP {

// Highest version of the old hello form; a hello above it is written and read in the new form.
inline constexpr uint32_t kOldHelloVersion = 0x10007;
// Peers below this version receive "reInvite" instead of "response".
inline constexpr uint32_t kResponseVersion = 0x10001;
// Version assumed when a hello or welcome carries none.
inline constexpr uint32_t kDefaultVersion = 65536;

struct Hello {
    uint32_t version = 0;
    std::string to;         // "toNumber" (new form) or "to" (old form)
    std::string name;       // "userName" or "fromName"
    std::string address;    // "userEmail" (new form) or "fromNumber" (old form)
    std::string userNumber; // new form only; empty selects the old form when writing
    std::string userToken;  // empty = not sent
    std::string ua;
    bool rtp = true;
    uint32_t chat = 0; // 1 "on", 2 "off", 3 other/absent when read, 0 not sent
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
