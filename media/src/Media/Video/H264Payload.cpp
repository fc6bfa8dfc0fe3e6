/*
 * Converts between Annex B access units and RTP payloads in both directions, keeping no state
 * between calls. parseH264Payload takes one payload by itself and rewrites it with start codes
 * into out.bytes, while classify gathers the frame flags from each NAL unit begun. Packetize goes
 * the other way: splitAnnexB finds the NAL units, small ones collect in an aggregate and large
 * ones are fragmented. The stream's order is kept, which is why the aggregate is flushed before
 * any other payload is emitted.
 */
#include "Media/Video/H264Payload.h"

#include "Media/Video/PayloadSplit.h"

#include <algorithm>
#include <utility>

namespace Media::Video {

namespace {
constexpr uint8_t kSlice = 1, kIdr = 5, kSei = 6, kSps = 7, kPps = 8, kAud = 9, kStapA = 24, kFuA = 28;
constexpr uint8_t kStartCode[] = {0, 0, 0, 1};

// What a NAL unit's start (its header byte and the one after) says of the access unit.
void classify(uint8_t type, const uint8_t* after, size_t afterSize, H264Payload& out)
{
    if (type == kAud || type == kSei || type == kSps || type == kPps) out.frameStart = true;
    // first_mb_in_slice is ue(v): a leading 1 bit is 0.
    const bool first = afterSize > 0 && (after[0] & 0x80);
    if ((type == kSlice || type == kIdr) && first) out.frameStart = true;
    if (type == kSps || type == kIdr) out.keyFrame = true;
    if ((type == kSlice || type == kIdr) && out.slice == H264Payload::Slice::None)
        out.slice = first ? H264Payload::Slice::First : H264Payload::Slice::Other;
}

void appendNal(const uint8_t* nal, size_t size, H264Payload& out)
{
    out.bytes.insert(out.bytes.end(), std::begin(kStartCode), std::end(kStartCode));
    out.bytes.insert(out.bytes.end(), nal, nal + size);
    classify(nal[0] & 0x1f, nal + 1, size - 1, out);
}

// The NAL units of an Annex B stream (start codes of three or four bytes), without start codes.
std::vector<std::pair<const uint8_t*, size_t>> splitAnnexB(const uint8_t* data, size_t size)
{
    std::vector<std::pair<const uint8_t*, size_t>> nals;
    size_t i = 0, begin = 0;
    bool in = false;
    while (i + 3 <= size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (in) {
                // In 00 00 00 01 the match begins at the second zero, so the first still counts to
                // the unit before it. An H.264 NAL unit never ends in a zero byte, so trimming
                // them loses nothing.
                size_t end = i;
                while (end > begin && data[end - 1] == 0) --end; // a four-byte code's zero, trailing zeros
                if (end > begin) nals.push_back({data + begin, end - begin});
            }
            i += 3;
            begin = i;
            in = true;
            continue;
        }
        ++i;
    }
    if (in && size > begin) nals.push_back({data + begin, size - begin});
    return nals;
}
} // namespace

bool parseH264Payload(const uint8_t* data, size_t size, H264Payload& out)
{
    // After a false return, out may still hold units read before the bad one, so use it only on
    // true.
    out = H264Payload{};
    if (data == nullptr || size == 0) return false;
    const uint8_t type = data[0] & 0x1f;
    if (type == 0 || (type >= 25 && type != kFuA)) return false;
    if (type == kStapA) {
        size_t pos = 1;
        while (pos < size) {
            if (size - pos < 2) return false;
            const size_t n = (size_t(data[pos]) << 8) | data[pos + 1];
            pos += 2;
            if (n == 0 || n > size - pos) return false;
            appendNal(data + pos, n, out);
            pos += n;
        }
        return !out.bytes.empty();
    }
    if (type == kFuA) {
        if (size < 3) return false;
        const uint8_t header = data[1];
        const bool start = header & 0x80, end = header & 0x40;
        if (start && end) return false;
        if (start) {
            // FU-A does not carry the unit's own header byte: its top three bits come from the
            // indicator and its type from the FU header, so 0x7c 0x85 gives 0x65.
            const uint8_t nalHeader = uint8_t((data[0] & 0xe0) | (header & 0x1f));
            out.bytes.insert(out.bytes.end(), std::begin(kStartCode), std::end(kStartCode));
            out.bytes.push_back(nalHeader);
            classify(nalHeader & 0x1f, data + 2, size - 2, out);
        } else if (const uint8_t fragmented = header & 0x1f; fragmented == kSlice || fragmented == kIdr) {
            out.slice = H264Payload::Slice::Other;
        }
        out.bytes.insert(out.bytes.end(), data + 2, data + size);
        return true;
    }
    appendNal(data, size, out);
    return true;
}

std::vector<std::vector<uint8_t>> H264Packetizer::Packetize(const uint8_t* accessUnit, size_t size,
                                                            size_t maxPayloadSize)
{
    std::vector<std::vector<uint8_t>> payloads;
    if (accessUnit == nullptr || maxPayloadSize < 3) return payloads;
    const auto nals = splitAnnexB(accessUnit, size);
    std::vector<uint8_t> stap; // the aggregate being filled, with the NAL units' count in stapCount
    size_t stapCount = 0;
    const auto flush = [&] {
        if (stapCount == 1) {
            // Leaves out the STAP-A header byte and the two size bytes. The unit fitted along with
            // those three, so it fits without them.
            payloads.emplace_back(stap.begin() + 3, stap.end()); // one alone goes as itself
        } else if (stapCount > 1) {
            payloads.push_back(std::move(stap));
        }
        stap.clear();
        stapCount = 0;
    };
    for (const auto& [nal, n] : nals) {
        // The three bytes are the aggregate's header and one size field. A unit of maxPayloadSize
        // - 2 to maxPayloadSize bytes fits alone but not in an aggregate, and goes by itself
        // below.
        if (n + 3 <= maxPayloadSize) {
            if (!stap.empty() && stap.size() + 2 + n > maxPayloadSize) flush();
            if (stap.empty()) stap.push_back(kStapA);
            // The aggregate's header takes the highest NRI among its units, and the F bit if one
            // of them has it.
            stap[0] = uint8_t(kStapA | std::max<uint8_t>(stap[0] & 0x60, nal[0] & 0x60) | (stap[0] & 0x80) |
                              (nal[0] & 0x80));
            stap.push_back(uint8_t(n >> 8));
            stap.push_back(uint8_t(n));
            stap.insert(stap.end(), nal, nal + n);
            ++stapCount;
            continue;
        }
        flush();
        if (n <= maxPayloadSize) {
            payloads.emplace_back(nal, nal + n);
            continue;
        }
        const uint8_t indicator = uint8_t((nal[0] & 0xe0) | kFuA), type = uint8_t(nal[0] & 0x1f);
        // The unit's header byte is not sent, as the indicator and FU header replace it. A unit of
        // 2401 bytes at 1200 gives splitPayload(2400, 1198), three fragments of 800. Since n
        // exceeds maxPayloadSize here, there are at least two fragments, and none is marked both
        // start and end.
        const auto sizes = splitPayload(n - 1, maxPayloadSize - 2);
        size_t at = 1;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::vector<uint8_t> p{indicator,
                                   uint8_t((i == 0 ? 0x80 : 0) | (i + 1 == sizes.size() ? 0x40 : 0) | type)};
            p.insert(p.end(), nal + at, nal + at + sizes[i]);
            at += sizes[i];
            payloads.push_back(std::move(p));
        }
    }
    flush();
    return payloads;
}

} // namespace Media::Video
