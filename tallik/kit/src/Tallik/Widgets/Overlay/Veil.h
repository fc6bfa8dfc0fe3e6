#pragma once
// Tallik::Widgets::Veil: a filled layer with an optional centred widget, alone or stacked over a
// child that it fills; over a child it takes the pointer input meant for the child.
#include <QColor>
#include <QWidget>

namespace Tallik::Widgets {

class Veil : public QWidget {
public:
    // child none: the veil alone.
    Veil(QWidget* child, QColor color, QWidget* centred);

    QColor color() const { return m_color; }
    QWidget* child() const { return m_child; }
    QWidget* centred() const { return m_centred; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* m_child;
    QWidget* m_layer;
    QWidget* m_centred;
    QColor m_color;
};

} // namespace Tallik::Widgets
