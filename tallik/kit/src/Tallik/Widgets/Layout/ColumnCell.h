#pragma once
// Tallik::Widgets::ColumnCell: rows that push a control to one side. Static members only.
#include <QWidget>

namespace Tallik::Widgets {

class ColumnCell {
public:
    // The child, then flexible space.
    static QWidget* stickLeft(QWidget* child, QWidget* parent = nullptr);
    // Flexible space, then the child.
    static QWidget* stickRight(QWidget* child, QWidget* parent = nullptr);
};

} // namespace Tallik::Widgets
