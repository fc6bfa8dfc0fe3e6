#pragma once
// Tallik::Widgets::ListDotIndicator: the round selection marks of a list of choices: a 15 px
// accent circle with a 6 px white centre (selected), a line-grey one with a 9 px centre (not).
class QWidget;

namespace Tallik::Widgets {

class ListDotIndicator {
public:
    static constexpr int kSize = 15;
    static QWidget* selected();
    static QWidget* deSelected();
};

} // namespace Tallik::Widgets
