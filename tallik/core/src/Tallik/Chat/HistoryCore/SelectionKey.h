#pragma once
// Tallik::Chat::History::SelectionKey: which text of which message a history text is: the
// message's ts (0 outside messages) and a part code whose top byte names the kind. Texts are
// remembered and copied by it. A plain value.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Tallik::Chat::History {

struct SelectionKey {
    // Part codes.
    static constexpr int64_t kTime = 0x0100000000000000;
    static constexpr int64_t kSender = 0x0200000000000000;
    static constexpr int64_t kMainText = 0x0A00000000000000;
    static constexpr int64_t kQuoteHeader = 0x0B00000000000000;
    static constexpr int64_t kPollQuestion = kQuoteHeader;
    static constexpr int64_t kAltText = 0x0C00000000000000;
    static constexpr int64_t pollOption(int i) { return kAltText + 1 + 2 * int64_t(i); }
    static constexpr int64_t pollResult(int i) { return kAltText + 2 + 2 * int64_t(i); }

    int64_t msgId = 0;
    int64_t partCode = 0;

    // Message content (main text, quotes, polls) as opposed to a header's time and sender.
    bool isContent() const { return partCode >= kMainText; }
    bool isZero() const { return msgId == 0 && partCode == 0; }
    bool operator==(const SelectionKey&) const = default;
    size_t hash() const { return size_t(msgId ^ partCode); }
};

} // namespace Tallik::Chat::History

template <>
struct std::hash<Tallik::Chat::History::SelectionKey> {
    size_t operator()(const Tallik::Chat::History::SelectionKey& k) const noexcept { return k.hash(); }
};
