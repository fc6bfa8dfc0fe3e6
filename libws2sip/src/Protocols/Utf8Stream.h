#pragma once
// Protocols::Utf8Stream: checks UTF-8 that arrives in pieces (the fragments of a text message):
// a character may be split between pieces, and a byte that no valid text can hold is found in the
// piece that brings it. Thread: that of its owner.
#include <cstdint>

namespace Protocols {

class Utf8Stream {
public:
    // False once the bytes so far can begin no valid text.
    bool feed(const uint8_t* data, uint32_t size);
    // The bytes so far end on a whole character.
    bool complete() const { return m_need == 0; }
    void reset()
    {
        m_need = 0;
        m_low = 0x80;
        m_high = 0xBF;
    }

private:
    uint8_t m_need = 0;    // continuation bytes still due
    uint8_t m_low = 0x80;  // bounds of the next continuation byte (no overlong form, surrogate
    uint8_t m_high = 0xBF; // or code point above U+10FFFF)
};

} // namespace Protocols
