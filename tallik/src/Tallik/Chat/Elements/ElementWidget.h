#pragma once
// Tallik::Chat::Elements::ElementWidget: a widget that shows one element tree at its width:
// it hosts the tree (repaint, relayout, global rectangles; the whole tree counts as in the cache
// area while the widget is visible), lays it out on resize and routes the mouse through a
// PointerDispatcher. For texts and rows outside the history view, the gallery and the tests.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"

#include <QWidget>

namespace Tallik::Chat::Elements {

class ElementWidget : public QWidget, public ElementHost {
public:
    explicit ElementWidget(QWidget* parent = nullptr);
    ~ElementWidget() override;

    // Takes the tree and lays it out at the widget's width (or its own width when the widget has none).
    void setRoot(std::unique_ptr<Element> root);
    Element* root() const { return m_root.get(); }
    // Lays the tree out at width and resizes the widget to the result.
    QSizeF layoutAt(double width);
    const PointerDispatcher& pointer() const { return m_pointer; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    void requestRepaint(const Element& element) override;
    void requestRelayout(const Element& element) override;
    QRectF globalRect(const Element& element) const override;
    bool isInCacheArea(const Element& element) const override;
    bool isOnScreen(const Element&) const override { return isShownInWindow(*this); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void syncPointer();

    std::unique_ptr<Element> m_root;
    PointerDispatcher m_pointer;
    bool m_inLayout = false;
};

} // namespace Tallik::Chat::Elements
