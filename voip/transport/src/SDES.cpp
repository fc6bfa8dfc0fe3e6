/*
 * Makes, reads, matches and writes the SDP crypto attributes that carry SRTP keys. A local list
 * comes from generate or fromBase64Key, a remote one from parse; negotiate cuts the local list
 * down to one common suite, and write turns a list into "a=crypto:" lines. The order of a list
 * matters, because firstKey and firstSuite look only at its front. Errors come back as results,
 * and the Base64 helpers at the end serve both parse and write.
 */
#include "SDES.h"

#include "Exception.h"
#include "SDPParser.h"
#include "Utils/Base64.h"
#include "Utils/functions.h"

#include <sys/random.h>

#include <cstring>
#include <utility>

namespace qv {

namespace {

// 16 octets of AES key followed by 14 of salt.
constexpr size_t kSrtpKeyLength = 30;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

Utils::Result<std::string, MTE::Error> randomKey()
{
    std::string key(kSrtpKeyLength, '\0');
    size_t got = 0;
    // getrandom may return fewer octets than asked for, so the loop goes on from where it stopped.
    while (got < key.size()) {
        ssize_t n = getrandom(key.data() + got, key.size() - got, 0);
        if (n <= 0) return Utils::Failure(MTE::Error::NoRandomSource);
        got += static_cast<size_t>(n);
    }
    return key;
}


} // namespace

const char* SDES::suiteName(CryptoSuite suite)
{
    // parse and write both go through these names, so what one writes the other recognises.
    switch (suite) {
    case CS_AES_CM_128_HMAC_SHA1_80: return "AES_CM_128_HMAC_SHA1_80";
    case CS_AES_CM_128_HMAC_SHA1_32: return "AES_CM_128_HMAC_SHA1_32";
    case CS_SSL_CRT_SHA1: return "SSL_CRT_SHA1";
    case CS_SSL_CRT_CNAME: return "SSL_CRT_CNAME";
    default: return "";
    }
}

SDES::Result SDES::generate(bool enabled)
{
    CryptoList list;
    // Disabled is not an error: the caller gets an empty list.
    if (!enabled) return list;
    const std::pair<uint32_t, CryptoSuite> entries[] = {{2, CS_AES_CM_128_HMAC_SHA1_80}, {3, CS_AES_CM_128_HMAC_SHA1_32}};
    for (const auto& [tag, suite] : entries) {
        auto key = randomKey();
        if (!key) return Utils::Failure(key.error());
        list.emplace_back(tag, suite, std::move(key).value());
    }
    return list;
}

SDES::Result SDES::fromBase64Key(std::string_view keyText, CryptoSuite suite)
{
    // The buffer is sized from the text first and cut to the count really decoded afterwards. The
    // decoder's exception is turned into a failure result here.
    std::string key(Utils::decodedBase64Size(keyText.data(), keyText.size()), '\0');
    try {
        key.resize(Utils::decodeBase64(keyText.data(), keyText.size(), reinterpret_cast<uint8_t*>(key.data())));
    } catch (const Exception& e) {
        return Utils::Failure(MTE::Error::BadBase64, e.message);
    }
    CryptoList list;
    list.emplace_back(static_cast<uint32_t>(suite) + 1, suite, std::move(key));
    return list;
}

SDES::Result SDES::parse(const std::vector<std::string>& attributes)
{
    CryptoList list;
    for (const std::string& attribute : attributes) {
        std::string_view text(attribute);
        // Other attributes are passed over, but one bad crypto attribute fails the whole list.
        if (text.substr(0, 7) != "crypto:") continue;
        std::string_view rest = sdpTrim(text.substr(7));
        std::string_view fields[3];
        size_t count = 0;
        std::string_view scan = rest;
        while (!scan.empty() && count < 3) {
            // The third field takes all that is left, spaces included. "crypto:1
            // AES_CM_128_HMAC_SHA1_80 inline:abcd" splits into "1", the suite name and
            // "inline:abcd".
            if (count == 2) {
                fields[count++] = scan;
                break;
            }
            size_t space = scan.find(' ');
            fields[count++] = scan.substr(0, space);
            if (space == std::string_view::npos) {
                scan = {};
                break;
            }
            scan.remove_prefix(space);
            while (!scan.empty() && scan.front() == ' ') scan.remove_prefix(1);
        }
        if (count != 3)
            return Utils::Failure(MTE::Error::MalformedCrypto, "malformed crypto format [" + std::string(rest) + "]");
        if (fields[2].substr(0, 7) != "inline:")
            return Utils::Failure(MTE::Error::MalformedCryptoKey,
                                  "malformed crypto key format [" + std::string(fields[2]) + "]");
        std::string_view keyText = fields[2].substr(7);
        // Stays CS_NONE when no name matches; the comparison is exact, upper and lower case
        // included.
        CryptoSuite suite = CS_NONE;
        for (CryptoSuite s :
             {CS_AES_CM_128_HMAC_SHA1_80, CS_AES_CM_128_HMAC_SHA1_32, CS_SSL_CRT_SHA1, CS_SSL_CRT_CNAME})
            if (fields[1] == suiteName(s)) suite = s;
        if (suite == CS_NONE)
            return Utils::Failure(MTE::Error::UnsupportedSuite,
                                  "unsupported crypto suite [" + std::string(fields[1]) + "]");
        std::string key;
        // The suite decides how the key text is read: Base64 for the two AES suites, hex for
        // CS_SSL_CRT_SHA1 and the plain text for CS_SSL_CRT_CNAME.
        if (suite == CS_AES_CM_128_HMAC_SHA1_80 || suite == CS_AES_CM_128_HMAC_SHA1_32) {
            auto decoded = base64Decode(keyText);
            if (!decoded) return Utils::Failure(decoded.error());
            key = std::move(decoded).value();
        } else if (suite == CS_SSL_CRT_SHA1) {
            // Two hex digits make one octet, so 40 digits give room for 20.
            key.assign(keyText.size() / 2, '\0');
            uint32_t n =
                hex2bin(keyText.data(), static_cast<uint32_t>(keyText.size()), reinterpret_cast<uint8_t*>(key.data()));
            key.resize(n);
        } else {
            key.assign(keyText);
        }
        list.emplace_back(sdpUInt(fields[0]), suite, std::move(key));
    }
    return list;
}

Utils::Result<void, MTE::Error> SDES::negotiate(CryptoList& local, const CryptoList& remote)
{
    // The remote order decides: with local suites 80, 32 and remote 32, 80 the result is 32 alone.
    // Without a common suite, or with an empty list, local stays as it was.
    for (const CryptoParams& r : remote)
        for (const CryptoParams& l : local)
            if (l.suite == r.suite) {
                // Copied first because l refers into local, which assign overwrites.
                CryptoParams chosen = l;
                local.assign(1, chosen);
                return {};
            }
    return Utils::Failure(MTE::Error::NoCommonSuite);
}

std::string SDES::write(const CryptoList& list)
{
    std::string out;
    for (const CryptoParams& p : list) {
        std::string key = base64Encode(p.key);
        while (!key.empty() && key.back() == '=') key.pop_back();
        out += "a=crypto:" + std::to_string(p.tag) + " " + suiteName(p.suite) + " inline:" + key + "\n";
        wipeSecret(key);
    }
    return out;
}

std::string SDES::firstKey(const CryptoList& list)
{
    // Returns a copy of the key, which the caller has to wipe. An empty list gives an empty
    // string, which MediaEncryption::build refuses.
    return list.empty() ? std::string() : list.front().key;
}

CryptoSuite SDES::firstSuite(const CryptoList& list)
{
    return list.empty() ? CS_NONE : list.front().suite;
}

std::optional<std::string> SDES::findKey(const CryptoList& list, CryptoSuite suite)
{
    for (const CryptoParams& p : list)
        if (p.suite == suite) return p.key;
    return std::nullopt;
}

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        // acc gathers bits and gives them out six at a time; old bits shifted off the top have
        // been used already. "Hi" (0x48 0x69) gives S and G, with four bits left over.
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 0x3F];
        }
    }
    // The leftover bits are filled up with zeros on the right: for "Hi", 1001 becomes 100100 = 36,
    // the letter k, and the padding makes it "SGk=".
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 0x3F];
    while (out.size() % 4 != 0) out += '=';
    return out;
}

Utils::Result<std::string, MTE::Error> base64Decode(std::string_view text)
{
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // strchr would find a zero character at the alphabet's terminator and give the index 64,
        // so it is ruled out first. Spaces and line breaks are refused as well.
        const char* p = c ? std::strchr(kAlphabet, c) : nullptr;
        if (!p) return Utils::Failure(MTE::Error::BadBase64);
        acc = (acc << 6) | static_cast<uint32_t>(p - kAlphabet);
        bits += 6;
        // Bits that don't fill an octet at the end are dropped: "SGk" carries 18 bits and gives
        // two octets.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

} // namespace qv
