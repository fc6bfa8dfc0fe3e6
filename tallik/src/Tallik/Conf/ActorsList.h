#pragma once
// Tallik::Conf::ActorsList: one person row of the conference's lists (participants, invited
// people, suggestions): a 40 x 40 avatar, a 16 gap and the child in a box 40 high with 14 above
// and below, padded at both ends; every row but the first has a 1-pixel line above the child
// (not above the avatar). A right click on the avatar or the child opens onContextMenu. Also the
// one-line names of those rows (semibold 16, faded at the end). GUI thread.
#include "TKD/TkdCallSessionImpl.h"

#include <QPointF>
#include <QString>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ActorsList {
public:
    static constexpr int kAvatar = 40;
    static constexpr int kGap = 16;
    static constexpr int kChildHeight = 40;
    static constexpr int kVertical = 14;

    static QWidget* buildRow(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, QWidget* child, bool first,
                             int horizontalPad = 20, std::function<void(QPointF)> onContextMenu = {});
    static QWidget* overflowText(const QString& text);
    // overflowText taking all free width; flexibleName takes at most the free width.
    static QWidget* expandedName(const QString& text);
    static QWidget* flexibleName(const QString& text);
};

} // namespace Tallik::Conf
