#pragma once
// Tallik::Widgets::ModalRoute: a page of the route layer: it covers its root with a barrier colour,
// takes every pointer event that reaches it and centres its one child. It follows the root's size.
#include "Tallik/Widgets/Overlay/Barrier.h"

namespace Tallik::Widgets {

class ModalRoute : public Barrier {
public:
    ModalRoute(QWidget* root, QColor barrier, QWidget* child);

    QWidget* child() const { return m_child; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutChild();

    QWidget* m_child;
};

} // namespace Tallik::Widgets
