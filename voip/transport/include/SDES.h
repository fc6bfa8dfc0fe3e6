#pragma once
// qv::SDES: SDES keying of a secure media: local keys, the "a=crypto:" lines read and written,
// and the narrowing of the offered list to the suite the answer carries.
//   "a=crypto:<tag> <suite> inline:<key>" (nothing after the key)
#include "CryptoParams.h"
#include "MTE/Error.h"
#include "Utils/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SDES {
public:
    using Result = Utils::Result<CryptoList, MTE::Error>;

    // Empty when not enabled; else tag 2 suite 1 and tag 3 suite 2, 30 random bytes each;
    // NoRandomSource when the system has none.
    static Result generate(bool enabled);
    // One entry: tag suite + 1, the key decoded by Utils::decodeBase64 ('-' and '_' read as '+'
    // and '/'); BadBase64 for a text that ends in a single character.
    static Result fromBase64Key(std::string_view keyText, CryptoSuite suite);
    // The crypto lines of one media section's attribute texts (after "a=", trimmed).
    // MalformedCrypto, MalformedCryptoKey or UnsupportedSuite with the line's text as detail
    // ("malformed crypto format [..]", "malformed crypto key format [..]", "unsupported crypto
    // suite [..]"), or BadBase64.
    static Result parse(const std::vector<std::string>& attributes);
    // Local narrowed to the first local entry whose suite the remote list names (remote order
    // wins); NoCommonSuite leaves local as it was.
    [[nodiscard]] static Utils::Result<void, MTE::Error> negotiate(CryptoList& local, const CryptoList& remote);
    // "a=crypto:" lines, each ending in LF, keys in base64 without '='.
    static std::string write(const CryptoList& list);

    static std::string firstKey(const CryptoList& list);
    static CryptoSuite firstSuite(const CryptoList& list);
    static std::optional<std::string> findKey(const CryptoList& list, CryptoSuite suite);
    // The suite's name as written in SDP; empty for CS_NONE.
    static const char* suiteName(CryptoSuite suite);
};

// Standard alphabet; encoding pads with '='. Decoding drops trailing '=' and refuses a character
// outside the alphabet with BadBase64.
std::string base64Encode(std::string_view bytes);
Utils::Result<std::string, MTE::Error> base64Decode(std::string_view text);

} // namespace qv
