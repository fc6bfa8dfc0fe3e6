#pragma once
// Tallik::Privacy::ControlPanel: a tappable panel of the privacy screens: a row of the title and,
// 8 to its right, the trailing control; 8 under the row, the description in grey. The whole panel
// is one button that runs the tap action.
#include <QString>
#include <QWidget>

#include <functional>

namespace Tallik::Privacy::ControlPanel {

QWidget* build(const QString& title, QWidget* trailing, const QString& description, std::function<void()> onTap);

} // namespace Tallik::Privacy::ControlPanel
