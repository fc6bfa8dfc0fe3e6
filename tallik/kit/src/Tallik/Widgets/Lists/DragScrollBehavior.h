#pragma once
// Tallik::Widgets::DragScrollBehavior: lets a scroll area be dragged with the mouse too (touch and
// trackpads scroll it already). Static members only.
#include <QAbstractScrollArea>

namespace Tallik::Widgets {

class DragScrollBehavior {
public:
    static void apply(QAbstractScrollArea* area);
};

} // namespace Tallik::Widgets
