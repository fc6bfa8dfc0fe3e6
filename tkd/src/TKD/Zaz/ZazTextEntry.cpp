/*
 * Cuts a UTF-8 text into typed runs by walking a byte position and the count of bytes left.
 */
#include "TKD/Zaz/ZazTextEntry.h"

namespace TKD::Zaz {

std::vector<ZazTextEntry> ZazTextEntry::walk(const tkd_EString& text, const tkd_zaz_TextPiece* runs, uint32_t count)
{
    std::vector<ZazTextEntry> out;
    count = checkedCount(count);
    if (!runs) return out;
    const char* pos = text.ptr;
    int64_t left = (text.ptr && text.len > 0) ? text.len : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const tkd_zaz_TextPiece& r = runs[i];
        const bool fits = int64_t(r.length) <= left;
        // Lengths are bytes: with 5 left, runs of 3 and 4 yield 3 and 2 bytes, then the walk ends.
        const int64_t n = fits ? int64_t(r.length) : left;
        out.push_back({n > 0 ? QString::fromUtf8(pos, qsizetype(n)) : QString(), r.kind, r.value});
        if (!fits) break;
        pos += n;
        left -= n;
    }
    return out;
}

} // namespace TKD::Zaz
