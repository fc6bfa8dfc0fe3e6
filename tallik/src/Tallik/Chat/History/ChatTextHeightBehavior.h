#pragma once
// Tallik::Chat::History::TextHeightBehavior: whether a text style's line height also applies above
// the first line's ascent and below the last line's descent (both by default); where it does not,
// that line keeps the font's own ascent or descent there.
namespace Tallik::Chat::History {

struct TextHeightBehavior {
    bool applyHeightToFirstAscent = true;
    bool applyHeightToLastDescent = true;

    bool operator==(const TextHeightBehavior&) const = default;
};

} // namespace Tallik::Chat::History
