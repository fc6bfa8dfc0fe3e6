#pragma once
// XML::Position: where a reader stands in its input. A reader that has read nothing is at line 1
// with linePos and absPos all bits set (-1 as signed).
#include <cstdint>

namespace XML {

struct Position {
    static constexpr uint32_t None = 0xFFFFFFFFu;

    uint32_t line = 1;       // from 1
    uint32_t linePos = None; // position in the line, from 0
    uint32_t absPos = None;  // position in the input, from 0
};

} // namespace XML
