/*
 * Wraps a control in a plain row widget whose layout holds the control and one stretch; the
 * stretch stands on the opposite side and takes the spare width, so the control keeps to its edge.
 */
#include "Tallik/Widgets/Layout/ColumnCell.h"

#include <QHBoxLayout>

namespace Tallik::Widgets {

namespace {

QWidget* row(QWidget* child, bool left, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!left) layout->addStretch(1);
    layout->addWidget(child);
    if (left) layout->addStretch(1);
    return w;
}

} // namespace

QWidget* ColumnCell::stickLeft(QWidget* child, QWidget* parent)
{
    return row(child, true, parent);
}
QWidget* ColumnCell::stickRight(QWidget* child, QWidget* parent)
{
    return row(child, false, parent);
}

} // namespace Tallik::Widgets
