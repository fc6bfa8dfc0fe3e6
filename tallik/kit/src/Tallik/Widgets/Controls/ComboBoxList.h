#pragma once
// Tallik::Widgets::ComboBoxList: the list a combo box opens: a white box with a line-grey border
// and rounded corners, one clickable row per choice (the current one on light accent). A click on
// a row hands its key to onPick (Look: a chooser's spaced rows with hover and a check mark). It
// takes the keyboard focus when shown: Up and Down move a light grey mark over the rows (starting on
// the current choice; drawn only once an arrow has moved it, so a list opened by the mouse shows the
// rows as they are), Enter or Return hands the marked row's key to onPick; other keys (Escape) go to
// the owner.
#include "Tallik/Widgets/Controls/ComboBoxItem.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace Tallik::Widgets {

// How a combo box list's rows look: by default adjoining, the current one on light accent; a
// chooser list may set its rows apart, light them grey under the pointer and mark the current one
// with a check on grey.
struct ComboBoxListLook {
    bool checkMark = false;
    int rowSpacing = 0;
    bool hover = false;
};

class ComboBoxList : public QWidget {
public:
    static constexpr int kRadius = 8;
    static constexpr int kBorder = 1;
    static constexpr QMargins kRowPadding{16, 10, 10, 16};
    static constexpr int kLeadingGap = 10; // between a row's leading widget and its text

    using Look = ComboBoxListLook;
    static constexpr int kCheck = 16; // the check mark's box, kCheckInset from the row's right edge
    static constexpr int kCheckInset = 12;

    ComboBoxList(const std::vector<ComboBoxItem>& items, const TextLook& style,
                 std::function<void(const QString& key)> onPick, QWidget* parent = nullptr, Look look = {});

    int rowCount() const { return int(m_rows.size()); }
    QWidget* row(int index) const { return m_rows.at(size_t(index)); }
    bool rowSelected(int index) const { return m_selected.at(size_t(index)); }
    // The row the keys mark; -1 without rows.
    int markedRow() const { return m_marked; }
    // Whether the mark is drawn: after the first arrow key.
    bool markShown() const { return m_markShown; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> m_rows;
    std::vector<bool> m_selected;
    std::vector<QString> m_keys;
    std::function<void(const QString& key)> m_onPick;
    int m_marked = -1;
    bool m_markShown = false;
    Look m_look;
    int m_hovered = -1;
};

} // namespace Tallik::Widgets
