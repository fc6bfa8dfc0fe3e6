#pragma once
// Tallik::Widgets::Barrier: a layer filled with one colour that takes every pointer event reaching
// it, so nothing under it sees the pointer (dialog barrier, veils, the route layer's page).
#include <QColor>
#include <QWidget>

namespace Tallik::Widgets {

class Barrier : public QWidget {
public:
    Barrier(QWidget* parent, QColor color);
    QColor color() const { return m_color; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};

} // namespace Tallik::Widgets
