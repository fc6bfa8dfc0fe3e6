#pragma once
// DevService::Sbc::Sdp: what the session border controller reads of a client's offer and writes
// as its answer, from the text form the client writes (LF line ends, no v/o/s/t lines):
// per media line the name, port, transport, payload types and rtpmap lines, the "a=crypto:"
// lines and the direction. The answer keeps every offered media, puts the bridge's address and
// port in (the video line's own port where given), one crypto line of the first offered suite it
// supports (with that line's own key) and the conference session id as "i=connectionId:". A screen-share
// line ("qorvane") names the data network's server instead: its address (also as the internal
// one), port and certificate (SHA-1 fingerprint and common name as crypto lines); with no server
// it is refused (port 0).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Sbc::Sdp {

struct Crypto {
    uint32_t tag = 0;
    std::string suite; // "AES_CM_128_HMAC_SHA1_80" or "AES_CM_128_HMAC_SHA1_32"
    std::string key;   // base64 text
};

struct Media {
    std::string name; // "audio", "video", "qorvane"
    uint32_t port = 0;
    std::string transport;
    std::vector<uint32_t> payloads;
    std::vector<std::string> rtpmaps; // the text after "a=rtpmap:"
    std::vector<Crypto> crypto;
    std::string direction; // "sendrecv", ... or empty
};

struct Offer {
    std::string address;
    std::vector<Media> media;
};

// nullopt when the text has no media line or a malformed one.
std::optional<Offer> parse(const std::string& sdp);

struct AnswerSettings {
    std::string address = "127.0.0.1";
    uint32_t port = 0;
    uint32_t videoPort = 0; // the video line's own port; 0: port
    uint32_t connectionId = 0;
    bool hold = false; // "c=IN IP4 0.0.0.0": the media are held
    // Key text for a suite (base64 of 30 random bytes), the audio line's and the video line's
    // own: one key of two lines would protect two streams with one keystream. Empty: no crypto lines.
    std::string key80, key32;
    std::string videoKey80, videoKey32;
    // The data network's server of screen-share lines; port 0: none.
    struct Screen {
        std::string address;
        uint32_t port = 0;
        std::string fingerprint; // hex digits of the certificate's SHA-1
        std::string commonName;
    } screen;
};

// The offered crypto line the answer keeps (the first of a suite with a key), nullptr when none.
const Crypto* chosenCrypto(const Media& media, const AnswerSettings& settings);
// The answer's key text of a media line for a suite name (empty when it has none).
const std::string& answerKey(const Media& media, const AnswerSettings& settings, const std::string& suite);
// The codec an audio answer keeps: the first offered payload type.
uint32_t answeredAudioPayload(const Media& media);

// Whether an audio or video line with a port offers no crypto (plain RTP).
bool offersPlainMedia(const Offer& offer);

// Whether the offer presents a screen: a screen-share line with a port that sends.
bool presentsScreen(const Offer& offer);

// The answer; throws std::runtime_error "no common crypto suite" when a secure media offers no
// supported suite.
std::string answer(const Offer& offer, const AnswerSettings& settings);

// 30 random bytes (OpenSSL's generator) in base64 without padding: 40 characters.
std::string newKey();

} // namespace DevService::Sbc::Sdp
