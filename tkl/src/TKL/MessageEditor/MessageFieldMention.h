#pragma once
// TKL::MessageEditor::MessageFieldMention: a mention as the field keeps it: the user, the exact
// text that stands for it, and where that text starts (UTF-16 code units; none until placed).
#include <QString>

#include <cstdint>
#include <optional>

namespace TKL::MessageEditor {

struct MessageFieldMention {
    uint64_t userId = 0;
    QString name;
    std::optional<int> index;
    bool operator==(const MessageFieldMention&) const = default;
};

} // namespace TKL::MessageEditor
