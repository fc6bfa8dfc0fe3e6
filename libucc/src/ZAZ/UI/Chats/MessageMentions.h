#pragma once
// ZAZ::UI::MessageMentions: the mention entries of a message text, as the protocol message carries them.
#include <array>
#include <cstdint>
#include <vector>

namespace ZAZ::UI {

using MessageMention = std::array<uint8_t, 16>;
using MessageMentions = std::vector<MessageMention>;

} // namespace ZAZ::UI
