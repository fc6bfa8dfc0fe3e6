/*
 * Turns a client's offer text into an Offer and writes the answer from it and the settings.
 * parse() reads line by line, attaching attributes to the latest media line and skipping lines it
 * does not know. answer() then walks the media in the offered order, sending screen-share lines
 * and the others through separate writers and adding the direction itself. Both the choice of a
 * crypto line and the key written for it go through answerKey(), so they agree on which suites are
 * supported.
 */
#include "DevService/Sbc/Sdp.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sstream>
#include <stdexcept>

namespace DevService::Sbc::Sdp {

namespace {

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool digitsOnly(const std::string& s)
{
    // Nine digits at most, so that std::stoul cannot overflow and the value fits 32 bits.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// An SRTP master key and salt of the AES suites: 30 bytes, 40 base64 characters.
bool srtpKeyText(const std::string& text)
{
    if (text.size() != 40) return false;
    unsigned char out[30];
    // The decoder gives 3 bytes for every 4 characters, so 40 make 30, and it returns a negative
    // value for text that is not base64.
    return EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(text.data()), 40) == 30;
}

} // namespace

std::optional<Offer> parse(const std::string& sdp)
{
    Offer offer;
    std::istringstream in(sdp);
    std::string line;
    // Points into offer.media, whose growth may move the elements; it is therefore set anew after
    // each push_back. Null means that no media line has come yet.
    Media* cur = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("c=IN IP4 ", 0) == 0) {
            // Only an address before the first media line is kept; one inside a media section is
            // passed over.
            if (!cur) offer.address = line.substr(9);
        } else if (line.rfind("m=", 0) == 0) {
            const auto w = words(line.substr(2));
            // "m=audio 5000 RTP/SAVP 0 101" gives five words: the name, the port, the transport
            // and the payload types 0 and 101. Name, port and transport are required, payload
            // types are not.
            if (w.size() < 3 || !digitsOnly(w[1])) return std::nullopt;
            Media m;
            m.name = w[0];
            m.port = static_cast<uint32_t>(std::stoul(w[1]));
            if (m.port > 65535) return std::nullopt;
            m.transport = w[2];
            for (size_t i = 3; i < w.size(); ++i) {
                if (!digitsOnly(w[i])) return std::nullopt;
                m.payloads.push_back(static_cast<uint32_t>(std::stoul(w[i])));
            }
            offer.media.push_back(std::move(m));
            cur = &offer.media.back();
        } else if (cur && line.rfind("a=rtpmap:", 0) == 0) {
            cur->rtpmaps.push_back(line.substr(9));
        } else if (cur && line.rfind("a=crypto:", 0) == 0) {
            const auto w = words(line.substr(9));
            if (w.size() != 3 || !digitsOnly(w[0]) || w[2].rfind("inline:", 0) != 0) return std::nullopt;
            // Key text is checked only for the two suites that can be answered. A line of another
            // suite is kept as it stands, and chosenCrypto() passes over it later.
            if ((w[1] == "AES_CM_128_HMAC_SHA1_80" || w[1] == "AES_CM_128_HMAC_SHA1_32") && !srtpKeyText(w[2].substr(7)))
                return std::nullopt;
            cur->crypto.push_back({static_cast<uint32_t>(std::stoul(w[0])), w[1], w[2].substr(7)});
        } else if (cur &&
                   (line == "a=sendrecv" || line == "a=sendonly" || line == "a=recvonly" || line == "a=inactive")) {
            // Keeps the text without "a="; a later direction line in the same media section
            // replaces it.
            cur->direction = line.substr(2);
        }
    }
    if (offer.media.empty()) return std::nullopt;
    return offer;
}

// Returns a reference into the settings, or to a static empty string, so the settings must outlive
// its use.
const std::string& answerKey(const Media& m, const AnswerSettings& s, const std::string& suite)
{
    static const std::string none;
    const bool video = m.name == "video";
    if (suite == "AES_CM_128_HMAC_SHA1_80") return video ? s.videoKey80 : s.key80;
    if (suite == "AES_CM_128_HMAC_SHA1_32") return video ? s.videoKey32 : s.key32;
    return none;
}

const Crypto* chosenCrypto(const Media& m, const AnswerSettings& s)
{
    // The client's order decides: if it offers the _32 suite before the _80 one and both have
    // keys, _32 is chosen. The pointer returned is into m.crypto and is valid only as long as that
    // is.
    for (const Crypto& c : m.crypto)
        if (!answerKey(m, s, c.suite).empty()) return &c;
    return nullptr;
}

uint32_t answeredAudioPayload(const Media& m)
{
    return m.payloads.empty() ? 0 : m.payloads[0];
}

bool offersPlainMedia(const Offer& offer)
{
    for (const Media& m : offer.media)
        if ((m.name == "audio" || m.name == "video") && m.port != 0 && m.crypto.empty()) return true;
    return false;
}

bool presentsScreen(const Offer& offer)
{
    for (const Media& m : offer.media)
        if (m.name == "qorvane" && m.port != 0)
            return m.direction.empty() || m.direction == "sendrecv" || m.direction == "sendonly";
    return false;
}

namespace {

// The screen-share line: the data network's server and its certificate, or refused.
std::string screenLine(const Media& m, const AnswerSettings& s)
{
    // A refused line is still written, because offer and answer lines are paired by their
    // position.
    if (m.port == 0 || s.screen.port == 0) return "m=" + m.name + " 0 " + m.transport + "\n";
    const std::string port = std::to_string(s.screen.port);
    std::string out = "m=" + m.name + " " + port + " " + m.transport;
    for (uint32_t p : m.payloads) out += " " + std::to_string(p);
    out += "\n";
    // Held media keep the session's 0.0.0.0.
    if (!s.hold) out += "c=IN IP4 " + s.screen.address + "\n";
    for (const std::string& map : m.rtpmaps) out += "a=rtpmap:" + map + "\n";
    if (!s.screen.fingerprint.empty()) out += "a=crypto:1 SSL_CRT_SHA1 inline:" + s.screen.fingerprint + "\n";
    if (!s.screen.commonName.empty()) out += "a=crypto:2 SSL_CRT_CNAME inline:" + s.screen.commonName + "\n";
    // Written on hold too, when the c= line above is left out, so the server's address is still
    // told.
    out += "a=intaddr:" + s.screen.address + ":" + port + "\n";
    return out;
}

// An audio or video line towards the bridge.
std::string mediaLine(const Media& m, const AnswerSettings& s)
{
    const uint32_t port = m.name == "video" && s.videoPort ? s.videoPort : s.port;
    // A line offered with port 0 is answered with port 0, whatever the settings say.
    std::string out = "m=" + m.name + " " + std::to_string(m.port == 0 ? 0 : port) + " " + m.transport;
    // Audio: the first offered codec and telephone events; other media as offered.
    std::vector<uint32_t> pts;
    if (m.name == "audio" && !m.payloads.empty()) {
        pts.push_back(answeredAudioPayload(m));
        // Telephone events are known by the number 101 alone, not by their rtpmap. An offer of 0 8
        // 101 is answered with 0 101; if 101 comes first it is already in the list.
        for (uint32_t p : m.payloads)
            if (p == 101 && m.payloads[0] != 101) pts.push_back(101);
    } else {
        pts = m.payloads;
    }
    for (uint32_t p : pts) out += " " + std::to_string(p);
    out += "\n";
    for (const std::string& map : m.rtpmaps) {
        // "0 PCMU/8000" gives "0". Maps of payload types left out of the answer are dropped with
        // them.
        const std::string pt = map.substr(0, map.find(' '));
        for (uint32_t p : pts)
            if (pt == std::to_string(p)) out += "a=rtpmap:" + map + "\n";
    }
    if (!m.crypto.empty()) {
        const Crypto* chosen = chosenCrypto(m, s);
        // Ends the whole answer, not just this line. A media line that offered no crypto does not
        // come here and is answered without a crypto line.
        if (!chosen) throw std::runtime_error("no common crypto suite");
        // The offered tag is repeated so that the client can tell which of its lines was taken;
        // the key is this side's own.
        out += "a=crypto:" + std::to_string(chosen->tag) + " " + chosen->suite +
               " inline:" + answerKey(m, s, chosen->suite) + "\n";
    }
    return out;
}

} // namespace

std::string answer(const Offer& offer, const AnswerSettings& s)
{
    std::string out = "c=IN IP4 " + (s.hold ? std::string("0.0.0.0") : s.address) + "\n";
    out += "i=connectionId:" + std::to_string(s.connectionId) + "\n";
    for (const Media& m : offer.media) {
        if (m.name == "qorvane") {
            out += screenLine(m, s);
            // A refused screen-share line gets no direction.
            if (m.port == 0 || s.screen.port == 0) continue;
        } else {
            out += mediaLine(m, s);
        }
        // The answer's direction mirrors the offer's.
        std::string dir = m.direction;
        // What one side only sends the other only receives; sendrecv and inactive read the same
        // from both sides and stay.
        if (dir == "sendonly")
            dir = "recvonly";
        else if (dir == "recvonly")
            dir = "sendonly";
        if (!dir.empty()) out += "a=" + dir + "\n";
    }
    return out;
}

std::string newKey()
{
    unsigned char raw[30];
    if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("no random bytes");
    unsigned char text[48] = {};
    // 30 bytes divide evenly by 3, so the text is 40 characters without padding. The encoder also
    // writes a closing zero byte, which the 48-byte buffer has room for.
    const int n = EVP_EncodeBlock(text, raw, sizeof raw);
    std::string key(reinterpret_cast<char*>(text), static_cast<size_t>(n));
    while (!key.empty() && key.back() == '=') key.pop_back();
    // OPENSSL_cleanse is used because a compiler may remove a plain memset of a buffer that is not
    // read again.
    OPENSSL_cleanse(raw, sizeof raw);
    return key;
}

} // namespace DevService::Sbc::Sdp
