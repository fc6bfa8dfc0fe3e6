#include "WS2SIP/Names.h"

namespace WS2SIP::Names {

const std::string chat = "chat";
const std::string event = "event";
const std::string fromName = "fromName";
const std::string fromNumber = "fromNumber";
const std::string fromSID = "fromSID";
const std::string gwDirectURL = "gwDirectURL";
const std::string gwURL = "gwURL";
const std::string key = "key";
const std::string mode = "mode";
const std::string mySBCURL = "mySBCURL";
const std::string paused = "paused";
const std::string reason = "reason";
const std::string rtp = "rtp";
const std::string rtpKey = "rtpKey";
const std::string sbcURL = "sbcURL";
const std::string sid = "sid";
const std::string slots = "slots";
const std::string status = "status";
const std::string streams = "streams";
const std::string stun = "stun";
const std::string to = "to";
const std::string toNumber = "toNumber";
const std::string toSID = "toSID";
const std::string ua = "ua";
const std::string url = "url";
const std::string userEmail = "userEmail";
const std::string userName = "userName";
const std::string userNumber = "userNumber";
const std::string userToken = "userToken";
const std::string version = "version";
const std::string vqr = "vqr";

const std::string on = "on";
const std::string off = "off";
const std::string rt = "rt";

const std::string asn = "asn";
const std::string chatmsg = "chatmsg";
const std::string dtmf = "dtmf";
const std::string qvpresent = "qvpresent";
const std::string hello = "hello";
const std::string invite = "invite";
const std::string message = "message";
const std::string meta = "meta";
const std::string redirect = "redirect";
const std::string replaced = "replaced";
const std::string response = "response";
const std::string stoped = "stoped";
const std::string text = "text";
const std::string video = "video";
const std::string videoCfg = "video-cfg";
const std::string videoCmd = "video-cmd";
const std::string webmt = "webmt";
const std::string welcome = "welcome";
const std::string reInvite = "reInvite";

} // namespace WS2SIP::Names
