// Decodes arbitrary text as base64 into a buffer sized exactly as the decoder asks; whatever
// decodes must encode back to the same bytes.
#include "FuzzLog.h"
#include "Exception.h"
#include "NCrypt/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<uint8_t> out((size + 3) / 4 * 3);
    size_t n;
    try {
        n = NCrypt::base64Decode(text, size, out.data());
    } catch (const Exception&) {
        return 0;
    }
    if (n > out.size()) abort();

    std::vector<char> again((n + 2) / 3 * 4);
    size_t m = NCrypt::base64Encode(out.data(), n, again.data(), false);
    std::vector<uint8_t> back((m + 3) / 4 * 3);
    if (NCrypt::base64Decode(again.data(), m, back.data()) != n) abort();
    if (n && std::memcmp(back.data(), out.data(), n) != 0) abort();
    return 0;
}
