#pragma once
// qv::redactSignalling: the one form in which signalling text (WS2SIP frames, SDP, RT lines, P2P
// info, upgrade paths, line information) reaches a log line or a console listing. Secrets are
// replaced by "<redacted>": the value of a userToken attribute or "UserToken" JSON member, of the
// key and rtpKey attributes, the text after "inline:" (SDES keys), the value after "sec:" (P2P
// keys) and the value of a "key=" query item. The result is one line (Log::outsideText).
//   LOG_EVT("Sent %s", qv::redactSignalling(frame).c_str());
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

constexpr size_t kSignalLogMax = 2000;

// Secrets out; then cut to maxBytes and escaped to one line.
std::string redactSignalling(std::string_view text, size_t maxBytes = kSignalLogMax);
// Secrets out, nothing else changed (multi-line text stays as it is).
std::string redactSecrets(std::string_view text);
// RT text by the first word of each line (the message names) and its size, as one line:
// "NOTIFY-JOIN,NOTIFY-ENDOFJOINING <84 bytes>". The rest of a line (members' names, numbers,
// keys) stays out of the log.
std::string rtLineNames(std::string_view text);
// A peer info text ("id:..,key:..,strm:..,sec:..") with the value of its sec item left out and its
// key masked, as one line: "id:9,key:********,strm:3,sec:".
std::string peerInfoForLog(std::string_view text);

} // namespace qv
