#pragma once
// Tallik::Chat::ContactsLayoutDelegate: the compact picker's flow of chips and its input as a Qt
// layout, placed by Contacts::ContactsLayoutDelegate::place: chips go left to right, 4 apart, and
// wrap into rows 4 apart; the input follows the last chip on its row with all the width left, and
// moves to a row of its own when the chips take more than half the row and its text would not fit
// beside them. The height follows the width; the flow's model keeps the content height and tells
// the picker a changed one a pass later (flow().heightChanged).
#include "Tallik/Contacts/ContactsLayoutDelegate.h"

#include <QLayout>

#include <vector>

namespace Tallik::Chat {

class ContactsLayoutDelegate : public QLayout {
public:
    static constexpr int kGap = 4;
    static constexpr int kInputHeight = 30;

    explicit ContactsLayoutDelegate(QWidget* input);
    ~ContactsLayoutDelegate() override;

    // Records the width the input's text takes; lays out again when it changes whether the text
    // fits beside the last row of chips.
    void setTextWidth(int width);
    // Removes the chips; their widgets go on the next turn.
    void clearChips();
    // Lays out these chips, in order, in place of the ones laid out so far; a chip left out stays
    // its caller's to delete.
    void setChips(const std::vector<QWidget*>& chips);
    int chipCount() const { return int(m_chips.size()); }
    Contacts::ContactsLayoutDelegate& flow() { return m_flow; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_chips.size()) + 1; }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> chipSizes(int width) const;
    int inputHeight() const;

    std::vector<QLayoutItem*> m_chips;
    QLayoutItem* m_input;
    Contacts::ContactsLayoutDelegate m_flow;
};

} // namespace Tallik::Chat
