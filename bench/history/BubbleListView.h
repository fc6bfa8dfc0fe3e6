#pragma once
// The peer of the history view: a QListView (per-pixel scrolling, variable heights, the newest row
// at the bottom) over every message of the chat, whose QStyledItemDelegate sizes and paints each
// row from the same message item's element tree, laid out once per width and kept.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Messages/UIMessage.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

namespace HistoryBench {

class TweetChat;

class BubbleListView : public QListView, public Tallik::Chat::Elements::ElementHost {
public:
    // Pixels of one wheel notch, as the history view scrolls.
    static constexpr int kNotchPixels = 120;

    BubbleListView(const TweetChat& chat, QWidget* parent = nullptr);
    ~BubbleListView() override;

    // Runs a pending item layout at once.
    void layoutNow() { executeDelayedItemsLayout(); }
    Tallik::Chat::Messages::UIMessage& item(int row) const { return *m_items[size_t(row)]; }
    int count() const { return int(m_items.size()); }
    // The row's drawing laid out at width (only when the width changed since its last layout).
    Tallik::Chat::Elements::Element& rowAt(int row, double width) const;

    void requestRepaint(const Tallik::Chat::Elements::Element&) override { viewport()->update(); }
    void requestRelayout(const Tallik::Chat::Elements::Element&) override {}
    QRectF globalRect(const Tallik::Chat::Elements::Element& element) const override;
    bool isInCacheArea(const Tallik::Chat::Elements::Element&) const override { return true; }

protected:
    void updateGeometries() override;
    // A new width lays every row out again (a list in one column keeps its rows' sizes otherwise).
    void resizeEvent(QResizeEvent* event) override;

private:
    class Model;
    class Delegate;

    std::vector<std::unique_ptr<Tallik::Chat::Messages::UIMessage>> m_items;
    // The drawing each row was last laid out as, and at which width.
    mutable std::vector<std::pair<const Tallik::Chat::Elements::Element*, double>> m_laidOut;
    Model* m_model;
};

} // namespace HistoryBench
