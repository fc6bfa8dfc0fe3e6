#pragma once
// qv::SDES: SDES keying of a secure media: local keys, the "a=crypto:" lines read and written,
// and the narrowing of the offered list to the suite the answer carries.
//   "a=crypto:<tag> <suite> inline:<key>" (nothing after the key)
#include "CryptoParams.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SDES {
public:
    // Empty when not enabled; else tag 2 suite 1 and tag 3 suite 2, 30 random bytes each.
    static CryptoList generate(bool enabled);
    // One entry: tag suite + 1, the key decoded from base64.
    static CryptoList fromBase64Key(std::string_view keyText, CryptoSuite suite);
    // The crypto lines of one media section's attribute texts (after "a=", trimmed). Throws
    // Exception "malformed crypto format [..]" / "malformed crypto key format [..]",
    // VoIPException "unsupported crypto suite [..]", or a base64 error.
    static CryptoList parse(const std::vector<std::string>& attributes);
    // Local narrowed to the first local entry whose suite the remote list names (remote order
    // wins); throws VoIPException "Crypto suites negotiation failure" and leaves local as it was.
    static void negotiate(CryptoList& local, const CryptoList& remote);
    // "a=crypto:" lines, each ending in LF, keys in base64 without '='.
    static std::string write(const CryptoList& list);

    static std::string firstKey(const CryptoList& list);
    static CryptoSuite firstSuite(const CryptoList& list);
    static std::optional<std::string> findKey(const CryptoList& list, CryptoSuite suite);
    // The suite's name as written in SDP; empty for CS_NONE.
    static const char* suiteName(CryptoSuite suite);
};

// Standard alphabet; encoding pads with '='. Decoding drops trailing '=' and throws
// VoIPException "bad base64 text" on a character outside the alphabet.
std::string base64Encode(std::string_view bytes);
std::string base64Decode(std::string_view text);

} // namespace qv
