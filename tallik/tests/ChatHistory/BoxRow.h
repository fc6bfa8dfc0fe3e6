/*
 * Elements with a predictable size and look, so that a view's test can tell from plain public
 * counters which rows were laid out, painted or reached by the pointer.
 */
#pragma once
// A history row for the view's tests: a coloured box of a fixed height across the width, with
// one hit region (a 60 x 20 button at its left) that counts what reaches it.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Controls/PointerState.h"

#include <QColor>
#include <QPainter>

#include <memory>

namespace ChatHistoryTest {

class BoxButton : public Tallik::Chat::Elements::Element {
public:
    QSizeF layout(double) override
    {
        // The offered width is ignored, so the hit region keeps its size however wide the row is.
        setSize({60, 20});
        return size();
    }
    void paint(QPainter& p) const override { p.fillRect(QRectF(QPointF(), size()), QColor(0xFF3740F2)); }
};

class BoxRow : public Tallik::Chat::Elements::Element {
public:
    BoxRow(double height, QColor color, int label, std::shared_ptr<Tallik::Widgets::PointerState> state = nullptr)
        : m_height(height), m_color(color), m_label(label)
    {
        auto& button = add(std::make_unique<BoxButton>());
        Tallik::Chat::Elements::Interaction i;
        i.cursor = Qt::PointingHandCursor;
        i.tooltip = "Row " + QString::number(label);
        // The handlers capture this, so the row must stay at its address for as long as its button
        // can be called.
        i.onClick = [this] { ++clicks; };
        i.onHover = [this](bool inside) { hovered = inside; };
        i.onDragStart = [this] { ++drags; };
        i.onContextMenu = [this](QPointF) { ++menus; };
        i.pointerState = std::move(state);
        button.setInteraction(std::move(i));
    }
    QSizeF layout(double width) override
    {
        ++layouts;
        setSize({width, m_height});
        // The button is the child added in the constructor. It is centred by height: in a row of
        // 60 px its top is at (60 - 20) / 2 = 20.
        Element& button = *children().front();
        button.layout(width);
        button.setPos({12, (m_height - 20) / 2});
        return size();
    }
    void paint(QPainter& p) const override
    {
        ++paints;
        // One pixel stays free above and below, so rows stacked without a gap show a 2 px line
        // between them.
        p.fillRect(QRectF(8, 1, size().width() - 16, m_height - 2), m_color);
        p.setPen(Qt::white);
        p.drawText(QRectF(80, 0, size().width() - 96, m_height), Qt::AlignVCenter, QString::number(m_label));
        paintChildren(p);
    }

    int layouts = 0, clicks = 0, drags = 0, menus = 0;
    // Mutable because paint() is const and still counts its calls.
    mutable int paints = 0;
    bool hovered = false;

private:
    double m_height;
    QColor m_color;
    int m_label;
};

} // namespace ChatHistoryTest
