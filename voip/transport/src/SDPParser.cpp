/*
 * Parses SDP line by line into a global section and a list of media. m_current points at the
 * section that receives the lines: the global one at first, then the one chosen by each "m=" line.
 * Media that are declined or can't be read get a skip section, which swallows their lines. Global
 * lines have to come before the first "m=", both to reach the global section and because new media
 * copy its connection address.
 */
#include "SDPParser.h"

#include "Log/Log.h"

#include <algorithm>
#include <strings.h>

namespace qv {

namespace {

// Ignores every line until the next "m=" line.
class SDPSkipSection : public SDPParser::Section {
public:
    // Made with new and held only through m_current, so it deletes itself when the parser moves
    // on.
    void release() override { delete this; }
    void onLine(std::string_view) override {}
};

bool skipPrefix(std::string_view& s, std::string_view prefix)
{
    // Cuts the prefix off only when it matches, so callers can try one prefix after another on the
    // same view.
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool equalsNoCase(std::string_view a, const char* b)
{
    size_t n = std::char_traits<char>::length(b);
    // The view need not end in a zero, so the lengths are compared before strncasecmp reads n
    // characters.
    return a.size() == n && strncasecmp(a.data(), b, n) == 0;
}

std::vector<std::string_view> splitSpaces(std::string_view s)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    // Runs of spaces separate like one, and no empty field is produced.
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

} // namespace

std::string_view sdpTrim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The leading digits; a number past 2^32 - 1 reads as 2^32 - 1 (a port never wraps into range).
uint32_t sdpUInt(std::string_view text)
{
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Clamped at each digit, v is at most 2^32 - 1 before the next step, so v * 10 + 9 can't
        // overflow 64 bits. "5004/2" reads as 5004, and text without a leading digit as 0.
        v = std::min<uint64_t>(v * 10 + static_cast<uint64_t>(c - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(v);
}

SDPParser::SDPParser() : m_current(&m_global) {}

SDPParser::~SDPParser()
{
    setCurrent(nullptr);
}

void SDPParser::setCurrent(Section* section)
{
    // The old section is released before the switch, and must not be used after that: a skip
    // section is gone by then.
    if (m_current) m_current->release();
    m_current = section;
}

void SDPParser::onLine(Utils::StrSlice slice)
{
    std::string_view line = slice.view();
    if (skipPrefix(line, "m=")) {
        startMedia(line);
        return;
    }
    if (m_current) m_current->onLine(line);
}

void SDPParser::startMedia(std::string_view rest)
{
    std::vector<std::string_view> fields = splitSpaces(rest);
    // A name and a port are the least a media line needs. The section is still replaced, or the
    // lines that follow would land in the previous one.
    if (fields.size() < 2) {
        LOG_FLT("SDPParser - bad media line [%.*s]", static_cast<int>(rest.size()), rest.data());
        setCurrent(new SDPSkipSection);
        return;
    }
    uint32_t port = sdpUInt(fields[1]);
    for (auto& existing : m_media) {
        if (existing->name != fields[0]) continue;
        LOG_WRN("Media [%s] already found in this SDP", existing->name.c_str());
        // A repeated name with port 0 leaves the earlier entry as it was. With another port the
        // entry is read anew, but keeps its connection address until a "c=" line changes it.
        if (port == 0) {
            setCurrent(new SDPSkipSection);
            return;
        }
        existing->port = port;
        existing->readMediaLine(fields);
        setCurrent(existing.get());
        return;
    }
    auto media = std::make_unique<Media>();
    media->name = std::string(fields[0]);
    // The default from the global section; a "c=" line within the media replaces it.
    media->connectionAddress = m_global.connectionAddress;
    media->port = port;
    // The vector holds pointers, so the Media stays in place when the vector grows and m_current
    // remains valid.
    Media* raw = media.get();
    m_media.push_back(std::move(media));
    // Port 0 means the stream is declined. The entry stays in the list with its name and port, but
    // the rest of its description is not read.
    if (port == 0) {
        setCurrent(new SDPSkipSection);
        return;
    }
    raw->readMediaLine(fields);
    setCurrent(raw);
}

void SDPParser::GlobalSection::onLine(std::string_view line)
{
    if (skipPrefix(line, "c=IN IP4 "))
        connectionAddress = std::string(sdpTrim(line));
    else if (skipPrefix(line, "i=connectionId:"))
        connectionId = sdpUInt(sdpTrim(line));
}

void SDPParser::Media::readMediaLine(const std::vector<std::string_view>& fields)
{
    std::string_view k = fields[0];
    if (equalsNoCase(k, "audio"))
        kind = Audio;
    else if (equalsNoCase(k, "video"))
        kind = Video;
    else if (equalsNoCase(k, "qorvane"))
        kind = ScreenSharing;
    else {
        LOG_PNC("Unknown media type [%.*s]", static_cast<int>(k.size()), k.data());
        kind = UnknownKind;
    }
    if (fields.size() >= 3) {
        std::string_view t = fields[2];
        if (equalsNoCase(t, "RTP/AVP"))
            transport = RTP_AVP;
        else if (equalsNoCase(t, "RTP/SAVP"))
            transport = RTP_SAVP;
        else {
            LOG_PNC("Unknown media transport [%.*s]", static_cast<int>(t.size()), t.data());
            transport = UnknownTransport;
        }
    }
    // Cleared because a repeated media line reads into the same object. For "audio 5004 RTP/SAVP 0
    // 8" the payload types start at the fourth field and are 0 and 8.
    payloads.clear();
    for (size_t i = 3; i < fields.size(); ++i) payloads.push_back(Payload{sdpUInt(fields[i]), {}, {}});
    attributes.clear();
}

void SDPParser::Media::onLine(std::string_view line)
{
    if (skipPrefix(line, "c=IN IP4 ")) {
        connectionAddress = std::string(sdpTrim(line));
        return;
    }
    if (!skipPrefix(line, "a=")) return;
    std::string_view attr = sdpTrim(line);
    // Each attribute is kept without its "a=", the form SDES::parse looks for, even when it is
    // also interpreted below.
    attributes.emplace_back(attr);
    std::string_view rest = attr;
    if (skipPrefix(rest, "rtpmap:")) {
        rest = sdpTrim(rest);
        size_t space = rest.find(' ');
        if (space == std::string_view::npos || space == 0 || space + 1 >= rest.size()) {
            LOG_PNC("Bad RTP Map value [%.*s]", static_cast<int>(rest.size()), rest.data());
            return;
        }
        uint32_t type = sdpUInt(rest.substr(0, space));
        std::string_view encoding = rest.substr(space + 1);
        // Only payload types listed on the media line can get an encoding. "rtpmap:96 VP8/90000"
        // sets encodingText to "VP8/90000" and encodingName to "VP8"; without a slash the name is
        // left empty.
        for (Payload& p : payloads) {
            if (p.type != type) continue;
            p.encodingText = std::string(encoding);
            size_t slash = encoding.find('/');
            p.encodingName = (slash == std::string_view::npos || slash == 0) ? std::string()
                                                                             : std::string(encoding.substr(0, slash));
            return;
        }
        LOG_WRN("RTP MAP entry not found for [%.*s]", static_cast<int>(rest.size()), rest.data());
        return;
    }
    // Two bits: 1 for receiving and 2 for sending, so sendrecv is 3 and inactive 0.
    if (equalsNoCase(attr, "sendonly"))
        direction = 2;
    else if (equalsNoCase(attr, "recvonly"))
        direction = 1;
    else if (equalsNoCase(attr, "sendrecv"))
        direction = 3;
    else if (equalsNoCase(attr, "inactive"))
        direction = 0;
    else if (skipPrefix(rest, "intaddr:")) {
        size_t colon = rest.find(':');
        std::string_view addr = rest.substr(0, colon);
        std::string_view port = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // Both parts are needed; otherwise the address and port keep their earlier values.
        if (addr.empty() || port.empty()) {
            LOG_PNC("Can't get internal address from SDP line [%.*s]", static_cast<int>(rest.size()), rest.data());
            return;
        }
        internalAddress = std::string(addr);
        internalPort = sdpUInt(port);
    }
}

} // namespace qv
