#pragma once
// Tallik::Widgets::AvatarGrid: two to four member tiles in one box: a top row of two with a
// 1 px gap, then the third centred below or a second row of two, 1 px apart; the box of the
// given size, inset by 1.5 px for the dual border kind. Rounded corners are cut into the members
// (AvatarClipTarget), else into their masks.
#include "Tallik/Widgets/Avatars/AvatarBorderType.h"

#include <QWidget>

#include <vector>

namespace Tallik::Widgets {

class AvatarGrid : public QWidget {
public:
    AvatarGrid(std::vector<QWidget*> children, double borderRadius, AvatarBorderType border, double height,
               double width, QWidget* parent = nullptr);

    // Cuts child to shape, given in the coordinates of child's parent.
    static void clip(QWidget* child, const QPainterPath& shape);
};

} // namespace Tallik::Widgets
