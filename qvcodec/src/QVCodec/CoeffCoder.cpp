#include "QVCodec/CoeffCoder.h"

#include <cstdlib>

namespace QVCodec::CoeffCoder {

namespace {

// total_zeros by TotalCoeff 1-15 (H.264 Table 9-9 a and b), indexed by total_zeros; for
// TotalCoeff 1 the word of total_zeros 15 is eight zero bits.
constexpr uint8_t kTzLen[15][16] = {
    {1, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 8},
    {3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6, 6, 6},
    {4, 3, 3, 3, 4, 4, 3, 3, 4, 5, 5, 6, 5, 6},
    {5, 3, 4, 4, 3, 3, 3, 4, 3, 4, 5, 5, 5},
    {4, 4, 4, 3, 3, 3, 3, 3, 4, 5, 4, 5},
    {6, 5, 3, 3, 3, 3, 3, 3, 4, 3, 6},
    {6, 5, 3, 3, 3, 2, 3, 4, 3, 6},
    {6, 4, 5, 3, 2, 2, 3, 3, 6},
    {6, 6, 4, 2, 2, 3, 2, 5},
    {5, 5, 3, 2, 2, 2, 4},
    {4, 4, 3, 3, 1, 3},
    {4, 4, 2, 1, 3},
    {3, 3, 1, 2},
    {2, 2, 1},
    {1, 1},
};
constexpr uint8_t kTzCode[15][16] = {
    {1, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 0},
    {7, 6, 5, 4, 3, 5, 4, 3, 2, 3, 2, 3, 2, 1, 0},
    {5, 7, 6, 5, 4, 3, 4, 3, 2, 3, 2, 1, 1, 0},
    {3, 7, 5, 4, 6, 5, 4, 3, 3, 2, 2, 1, 0},
    {5, 4, 3, 7, 6, 5, 4, 3, 2, 1, 1, 0},
    {1, 1, 7, 6, 5, 4, 3, 2, 1, 1, 0},
    {1, 1, 5, 4, 3, 3, 2, 1, 1, 0},
    {1, 1, 1, 3, 3, 2, 2, 1, 0},
    {1, 0, 1, 3, 2, 1, 1, 1},
    {1, 0, 1, 3, 2, 1, 1},
    {0, 1, 1, 2, 1, 3},
    {0, 1, 1, 1, 1},
    {0, 1, 1, 1},
    {0, 1, 1},
    {0, 1},
};

// run_before by zerosLeft 1-6 and more than 6 (H.264 Table 9-10), indexed by run_before.
constexpr uint8_t kRunLen[7][15] = {
    {1, 1},
    {1, 2, 2},
    {2, 2, 2, 2},
    {2, 2, 2, 3, 3},
    {2, 2, 3, 3, 3, 3},
    {2, 3, 3, 3, 3, 3, 3},
    {3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11},
};
constexpr uint8_t kRunCode[7][15] = {
    {1, 0},
    {1, 1, 0},
    {3, 2, 1, 0},
    {3, 2, 1, 1, 0},
    {3, 2, 3, 2, 1, 0},
    {3, 0, 1, 3, 2, 5, 4},
    {7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// Reads one word of a code given by parallel length and code rows of count symbols.
int32_t readCode(RMBitStream& in, const uint8_t* lengths, const uint8_t* codes, int32_t count, int32_t maxLength)
{
    uint32_t acc = 0;
    for (int32_t len = 1; len <= maxLength; ++len) {
        acc = (acc << 1) | in.getBits(1);
        for (int32_t s = 0; s < count; ++s) {
            if (lengths[s] == len && codes[s] == acc) return s;
        }
    }
    return -1;
}

void writeLevel(WMBitStream& out, int32_t level, int32_t coded, int32_t suffixLength)
{
    // coded: the magnitude to code (already reduced for the first level when needed).
    const int32_t levelCode = level > 0 ? 2 * coded - 2 : 2 * coded - 1;
    if (suffixLength == 0) {
        if (levelCode < 14) {
            out.putBits(1, levelCode + 1);
        } else if (levelCode < 30) {
            out.putBits(1, 15);
            out.putBits(static_cast<uint32_t>(levelCode - 14), 4);
        } else {
            out.putBits(1, 16);
            out.putBits(static_cast<uint32_t>(levelCode - 30), 12);
        }
        return;
    }
    if (coded <= 15 << (suffixLength - 1)) {
        out.putBits(1, (levelCode >> suffixLength) + 1);
        out.putBits(static_cast<uint32_t>(levelCode & ((1 << suffixLength) - 1)), suffixLength);
    } else {
        out.putBits(1, 16);
        out.putBits(static_cast<uint32_t>(levelCode - (15 << suffixLength)), 12);
    }
}

// The largest coded magnitude an escape holds at this suffix length.
int32_t escapeLimit(int32_t suffixLength) noexcept
{
    const int32_t base = suffixLength == 0 ? 30 : 15 << suffixLength;
    return std::min(kMaxEscapeLevel, (base + 4095 + 2) / 2);
}

} // namespace

void write(WMBitStream& out, Block4& coefficients)
{
    int32_t levels[16], scanPos[16];
    int32_t total = 0;
    for (int32_t s = 15; s >= 0; --s) {
        const int32_t v = coefficients[kZigZag[s]];
        if (v != 0) {
            levels[total] = v;
            scanPos[total] = s;
            ++total;
        }
    }
    if (total == 0) {
        out.putBits(0, 2);
        return;
    }
    int32_t ones = 0;
    while (ones < total && ones < 3 && std::abs(levels[ones]) == 1) ++ones;
    if (total == 1)
        out.putBits(ones ? 2 : 1, 2);
    else
        out.putBits((3u << 6) | (static_cast<uint32_t>(total - 1) << 2) | static_cast<uint32_t>(ones), 8);
    for (int32_t i = 0; i < ones; ++i) out.putBits(levels[i] < 0 ? 1 : 0, 1);
    int32_t suffixLength = total > 10 && ones < 3 ? 1 : 0;
    for (int32_t i = ones; i < total; ++i) {
        int32_t mag = std::abs(levels[i]);
        const bool reduce = i == ones && ones < 3;
        int32_t coded = reduce ? mag - 1 : mag;
        // Clamp what an escape carries; the caller reconstructs from the clamped value.
        const int32_t limit = escapeLimit(suffixLength);
        if (coded > limit) {
            coded = limit;
            mag = reduce ? coded + 1 : coded;
            levels[i] = levels[i] < 0 ? -mag : mag;
            coefficients[kZigZag[scanPos[i]]] = levels[i];
        }
        writeLevel(out, levels[i], coded, suffixLength);
        if (suffixLength == 0) suffixLength = 1;
        if (mag > (3 << (suffixLength - 1)) && suffixLength < 6) ++suffixLength;
    }
    if (total < 16) {
        const int32_t totalZeros = scanPos[0] + 1 - total;
        out.putBits(kTzCode[total - 1][totalZeros], kTzLen[total - 1][totalZeros]);
        int32_t zerosLeft = totalZeros;
        for (int32_t i = 0; i + 1 < total && zerosLeft > 0; ++i) {
            const int32_t run = scanPos[i] - scanPos[i + 1] - 1;
            const int32_t row = zerosLeft > 6 ? 6 : zerosLeft - 1;
            out.putBits(kRunCode[row][run], kRunLen[row][run]);
            zerosLeft -= run;
        }
    }
}

Block4 read(RMBitStream& in)
{
    Block4 out{};
    int32_t total, ones;
    const uint32_t token = in.getBits(2);
    if (token == 0) return out;
    if (token == 1 || token == 2) {
        total = 1;
        ones = token == 2 ? 1 : 0;
    } else {
        const uint32_t t = in.getBits(6);
        total = static_cast<int32_t>(t >> 2) + 1;
        ones = std::min(static_cast<int32_t>(t & 3), total);
    }
    int32_t levels[16];
    for (int32_t i = 0; i < ones; ++i) levels[i] = in.getBits(1) ? -1 : 1;
    int32_t suffixLength = total > 10 && ones < 3 ? 1 : 0;
    for (int32_t i = ones; i < total; ++i) {
        int32_t prefix = 0;
        while (in.getBits(1) == 0) {
            if (++prefix > 15) throw Exception("CoeffCoder::read() - level prefix too long");
        }
        int32_t levelCode;
        if (prefix == 15) {
            levelCode = (15 << suffixLength) + static_cast<int32_t>(in.getBits(12));
            if (suffixLength == 0) levelCode += 15;
        } else if (prefix == 14 && suffixLength == 0) {
            levelCode = 14 + static_cast<int32_t>(in.getBits(4));
        } else {
            levelCode = (prefix << suffixLength) + static_cast<int32_t>(in.getBits(suffixLength));
        }
        if (i == ones && ones < 3) levelCode += 2;
        const int32_t level = (levelCode & 1) ? (-levelCode - 1) >> 1 : (levelCode + 2) >> 1;
        levels[i] = level;
        if (suffixLength == 0) suffixLength = 1;
        if (std::abs(level) > (3 << (suffixLength - 1)) && suffixLength < 6) ++suffixLength;
    }
    int32_t totalZeros = 0;
    if (total < 16) {
        totalZeros = readCode(in, kTzLen[total - 1], kTzCode[total - 1], 17 - total, 9);
        if (totalZeros < 0) throw Exception("CoeffCoder::read() - bad total_zeros");
        totalZeros = std::min(totalZeros, 16 - total);
    }
    // Highest frequency first: its scan position is total + totalZeros - 1.
    int32_t pos = total + totalZeros - 1;
    int32_t zerosLeft = totalZeros;
    for (int32_t i = 0; i < total; ++i) {
        out[kZigZag[pos]] = levels[i];
        int32_t run = 0;
        if (i + 1 < total && zerosLeft > 0) {
            const int32_t row = zerosLeft > 6 ? 6 : zerosLeft - 1;
            const int32_t count = row == 6 ? 15 : row + 2;
            run = readCode(in, kRunLen[row], kRunCode[row], count, 11);
            if (run < 0 && row == 6) run = 14; // eleven zero bits
            if (run > zerosLeft) throw Exception("CoeffCoder::read() - run_before beyond the zeros left");
            zerosLeft -= run;
        } else if (i + 1 == total) {
            run = zerosLeft;
        }
        pos -= run + 1;
    }
    return out;
}

} // namespace QVCodec::CoeffCoder
