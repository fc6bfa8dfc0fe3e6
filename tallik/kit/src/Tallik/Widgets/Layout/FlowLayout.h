#pragma once
// Tallik::Widgets::FlowLayout: lays its items out left to right in rows that wrap at the width it is
// given, with one spacing between items and between rows; its height follows its width.
#include <QLayout>

#include <vector>

namespace Tallik::Widgets {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 10);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    // Puts w at index (at the end when index is out of range), as QBoxLayout::insertWidget does.
    void insertWidget(int index, QWidget* w);
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside rect when place is set; the height they take.
    int arrange(const QRect& rect, bool place) const;

    std::vector<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace Tallik::Widgets
