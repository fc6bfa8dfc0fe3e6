#pragma once
// TKL::MessageEditor::Mention: a mentioned user as the message field hands it out: offset and
// length in UTF-16 code units of the field's text, or in UTF-8 bytes, as the caller asked. A value.
#include <cstdint>

namespace TKL::MessageEditor {

struct Mention {
    uint64_t userId = 0;
    int offset = 0;
    int length = 0;
    bool operator==(const Mention&) const = default;
};

} // namespace TKL::MessageEditor
