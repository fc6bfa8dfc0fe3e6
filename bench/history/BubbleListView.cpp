/*
 * Creates a message item for each row of the chat up front and lets a QListView size and paint
 * them through one delegate. The model supplies just a row count; the delegate fetches content by
 * row number through rowAt. That method remembers the element and width of a row's last layout, so
 * painting at the width just measured costs no second layout. A new viewport width schedules
 * another item layout, which brings the rows back through sizeHint.
 */
#include "BubbleListView.h"

#include "TweetChat.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace HistoryBench {

using Tallik::Chat::Elements::Element;

class BubbleListView::Model : public QAbstractListModel {
public:
    explicit Model(int rows, QObject* parent) : QAbstractListModel(parent), m_rows(rows) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_rows;
};

class BubbleListView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(BubbleListView& view) : QStyledItemDelegate(&view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const double width = m_view.viewport()->width();
        const QSizeF size = m_view.rowAt(index.row(), width).size();
        // Rounded up so that a fractional height keeps its last pixels: 40.2 becomes 41.
        return QSize(int(width), int(std::ceil(size.height())));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Element& row = m_view.rowAt(index.row(), option.rect.width());
        painter->save();
        painter->translate(option.rect.topLeft());
        row.paint(*painter);
        painter->restore();
    }

private:
    BubbleListView& m_view;
};

BubbleListView::BubbleListView(const TweetChat& chat, QWidget* parent) : QListView(parent)
{
    m_items.resize(size_t(chat.size()));
    // A null element at width -1 matches no real request, so the first rowAt of a row lays it out.
    m_laidOut.assign(size_t(chat.size()), {nullptr, -1.0});
    // Newest first, as the history initialises each item from its newer neighbour.
    for (int i = chat.size() - 1; i >= 0; --i) {
        m_items[size_t(i)] = chat.makeItem(chat.handleAt(i));
        m_items[size_t(i)]->init(i + 1 < chat.size() ? m_items[size_t(i) + 1].get() : nullptr, nullptr);
    }
    setVerticalScrollMode(ScrollPerPixel);
    // Both scroll bars off: rows get the whole width, as under the history view's overlay bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    setResizeMode(Adjust);
    setSelectionMode(NoSelection);
    setFrameShape(NoFrame);
    setItemDelegate(new Delegate(*this));
    m_model = new Model(chat.size(), this);
    setModel(m_model);
}

BubbleListView::~BubbleListView() = default;

Element& BubbleListView::rowAt(int row, double width) const
{
    Element& e = m_items[size_t(row)]->getWidget4Render();
    auto& at = m_laidOut[size_t(row)];
    // The address counts as well as the width: an item that hands out a different element gets it
    // laid out even at an unchanged width.
    if (at.first != &e || at.second != width) {
        e.setHost(const_cast<BubbleListView*>(this));
        e.layout(width);
        at = {&e, width};
    }
    return e;
}

QRectF BubbleListView::globalRect(const Element& element) const
{
    return QRectF(QPointF(viewport()->mapToGlobal(element.rootPos().toPoint())), element.size());
}

void BubbleListView::updateGeometries()
{
    QListView::updateGeometries();
    // A notch scrolls wheelScrollLines steps: together the history view's 120 px.
    verticalScrollBar()->setSingleStep(std::max(1, kNotchPixels / std::max(1, QApplication::wheelScrollLines())));
}

} // namespace HistoryBench

namespace HistoryBench {

void BubbleListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A change of height alone leaves the row sizes valid, so it costs no layout.
    if (event->size().width() != event->oldSize().width()) scheduleDelayedItemsLayout();
}

} // namespace HistoryBench
