#pragma once
// Tallik::Widgets::PrivacyUi: the pieces the privacy pages share: a wrapped text of the 450-pixel
// column, the "Waiting for configuration..." body and the thin divider.
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace Tallik::Widgets {

class PrivacyUi {
public:
    static QLabel* text(const QString& text, QRgb color, int px = 16);
    // The body of a page that holds no configuration yet.
    static QWidget* waiting();
    static QWidget* divider();
};

} // namespace Tallik::Widgets
