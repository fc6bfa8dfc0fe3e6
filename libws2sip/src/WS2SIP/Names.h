#pragma once
// The WS2SIP vocabulary: attribute names, attribute values and element names, set up once at
// start and never changed.
#include <string>

namespace WS2SIP::Names {

// Attribute names.
extern const std::string chat, event, fromName, fromNumber, fromSID, gwDirectURL, gwURL, key, mode, mySBCURL, paused,
    reason, rtp, rtpKey, sbcURL, sid, slots, status, streams, stun, to, toNumber, toSID, ua, url, userEmail, userName,
    userNumber, userToken, version, vqr;
// Attribute values.
extern const std::string on, off, rt;
// Element names ("vqr" is both an attribute and an element).
extern const std::string asn, chatmsg, dtmf, qvpresent, hello, invite, message, meta, redirect, replaced, response,
    stoped, text, video, videoCfg, videoCmd, webmt, welcome;
// The answer element for peers of versions below 0x10001.
extern const std::string reInvite;

} // namespace WS2SIP::Names
