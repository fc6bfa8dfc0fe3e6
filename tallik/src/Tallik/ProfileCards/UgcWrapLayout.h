#pragma once
// Tallik::ProfileCards::UgcWrapLayout: items left to right at their size hints, wrapping onto a new
// line when the next one would pass the right edge; the height follows the width.
#include <QLayout>

#include <vector>

namespace Tallik::ProfileCards {

class UgcWrapLayout : public QLayout {
public:
    UgcWrapLayout(QWidget* parent, int spacing, int lineSpacing);
    ~UgcWrapLayout() override;

    // The top-left corners of items of these sizes in width.
    static std::vector<QPoint> place(const std::vector<QSize>& sizes, int width, int spacing, int lineSpacing,
                                     int* height = nullptr);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> sizes() const;

    std::vector<QLayoutItem*> m_items;
    int m_spacing;
    int m_lineSpacing;
};

} // namespace Tallik::ProfileCards
