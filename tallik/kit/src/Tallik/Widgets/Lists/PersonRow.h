#pragma once
// Tallik::Widgets::PersonRow: the row of a person in the call lists (a conference's participants,
// invited people and suggestions, a host's lobby): a 40 x 40 avatar, a 16 gap and the child in a
// box 40 high with 14 above and below, padded at both ends; every row but the first has a 1-pixel
// line above the child (not above the avatar). A right click on the avatar or the child opens
// onContextMenu. GUI thread.
#include "TKD/TkdAvatarInfo.h"

#include <QPointF>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class PersonRow {
public:
    static constexpr int kAvatar = 40;
    static constexpr int kGap = 16;
    static constexpr int kChildHeight = 40;
    static constexpr int kVertical = 14;

    static QWidget* build(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, QWidget* child, bool first,
                          int horizontalPad = 20, std::function<void(QPointF)> onContextMenu = {});
};

} // namespace Tallik::Widgets
