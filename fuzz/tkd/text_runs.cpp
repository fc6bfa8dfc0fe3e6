// Feeds arbitrary run arrays and texts to the walk that cuts a message text into its runs: the
// first byte is the run count (bit 7 set: the count handed over is negative as a signed number),
// then that many 16-byte runs, then the text. The walk may read only the runs and bytes it was
// given, never yields more runs than asked, keeps each run's kind and value, and stops at the
// first run that does not fit.
#include "FuzzLog.h"
#include "TKD/Zaz/ZazTextEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size == 0) return 0;
    const bool negative = data[0] & 0x80;
    size_t n = data[0] & 0x7F;
    n = std::min(n, (size - 1) / sizeof(tkd_zaz_TextPiece));
    std::vector<tkd_zaz_TextPiece> runs(n);
    if (n) std::memcpy(runs.data(), data + 1, n * sizeof(tkd_zaz_TextPiece));
    const size_t textStart = 1 + n * sizeof(tkd_zaz_TextPiece);
    // The text in its own allocation, so that a read past it is caught.
    const size_t textLen = size - textStart;
    std::unique_ptr<char[]> text(new char[textLen ? textLen : 1]);
    if (textLen) std::memcpy(text.get(), data + textStart, textLen);
    const tkd_EString view{text.get(), int32_t(textLen), 0};

    const uint32_t count = negative ? uint32_t(n) | 0x80000000u : uint32_t(n);
    const auto out = TKD::Zaz::ZazTextEntry::walk(view, n ? runs.data() : nullptr, count);
    // Expected: every run up to and including the first that does not fit.
    size_t expected = 0;
    uint64_t left = negative ? 0 : textLen;
    for (size_t i = 0; !negative && i < n; ++i) {
        ++expected;
        if (runs[i].length > left) break;
        left -= runs[i].length;
    }
    if (out.size() != expected) std::abort();
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].type != runs[i].kind || out[i].value != runs[i].value) std::abort();
        if (runs[i].length == 0 && !out[i].text.isEmpty()) std::abort();
    }
    return 0;
}
