#pragma once
// Tallik::Chat::Messages::MsgEmoji: the six reaction pictures (cells of the sprite
// "assets/img/emojis.png", 32 px each, in index order) and the balloons that hang on a bubble's
// lower edge: one per shown emoji with its count and a tooltip of who reacted; a click on a
// balloon opens the reaction selector.
#include "Tallik/Chat/Elements/Element.h"

#include <QPixmap>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMessage;
}

namespace Tallik::Chat::Messages {

class PaintElement;

class MsgEmoji {
public:
    static constexpr int kShown = 6;
    static constexpr double kBalloonGap = 4;
    // The code point the service stores for each index.
    static constexpr std::array<uint32_t, kShown> kCodes{0x2764, 0x1F44D, 0x1F606, 0x1F632, 0x1F622, 0x1F621};
    static inline const QString kSprite = QStringLiteral("assets/img/emojis.png");

    // Picture index at size by size px.
    static std::unique_ptr<PaintElement> icon(TKD::UiContext& ctx, double size, int index);
    static QPixmap picture(TKD::UiContext& ctx, int size, int index, qreal dpr = 1.0);
    // Reactions per index 0..6 (6: codes outside the set, never shown).
    static std::array<int, 7> counts(const TKD::Zaz::ZazMessage& message);

    // The bubble row with the balloons under it: 12 px of room below the row, the balloons at its
    // bottom, left px from the left or right px from the right edge.
    static std::unique_ptr<Elements::Element> buildEmoji(const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                                         std::unique_ptr<Elements::Element> row,
                                                         std::optional<double> left, std::optional<double> right);
    static std::unique_ptr<Elements::Element> ballon(const std::shared_ptr<TKD::Zaz::ZazMessage>& message, int index,
                                                     int count);
};

} // namespace Tallik::Chat::Messages
