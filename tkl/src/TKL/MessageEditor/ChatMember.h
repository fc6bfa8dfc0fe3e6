#pragma once
// TKL::MessageEditor::ChatMember: a member the message field may offer for a mention. A value.
#include <QString>

#include <cstdint>

namespace TKL::MessageEditor {

struct ChatMember {
    uint64_t userId = 0;
    QString name;      // inserted and searched
    QString firstName; // carried, not used by the field
};

} // namespace TKL::MessageEditor
