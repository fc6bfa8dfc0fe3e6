#pragma once
// Tallik::Widgets::OverlayLayer: items shown over a window's content (menus, dialogs), never as
// pop-up windows. (The full layer, with barrier, catchers and Escape, comes with the widget kit.)
class QWidget;

namespace Tallik::Widgets {

class OverlayLayer {
public:
    // Shows content over anchor's window, under anchor and aligned to its right edge.
    static void showUnderRight(QWidget* anchor, QWidget* content);
};

} // namespace Tallik::Widgets
