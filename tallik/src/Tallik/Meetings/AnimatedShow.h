#pragma once
// Tallik::Meetings::AnimatedShow: the expanding section of the meeting dialogs: the child's height
// travels over 250 ms between zero (hidden) and its natural height (shown), clipped on the way, so
// nothing of it shows while it is hidden. A dialog rebuilds its sections: a section built right
// after a toggle is built in the state it had (was) and travels to the new one.
#include <optional>

class QWidget;

namespace Tallik::Meetings {

class AnimatedShow {
public:
    static constexpr int kDurationMs = 250;

    static QWidget* build(QWidget* child, bool shown, std::optional<bool> was = std::nullopt);
};

} // namespace Tallik::Meetings
