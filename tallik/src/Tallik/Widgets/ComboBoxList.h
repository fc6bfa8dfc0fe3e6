#pragma once
// Tallik::Widgets::ComboBoxList: the list a combo box opens: a white box with a line-grey border
// and rounded corners, one clickable row per choice (the current one on light accent). A click on
// a row hands its key to onPick. It keeps no state of its own.
#include "Tallik/Widgets/ComboBoxItem.h"
#include "Tallik/Widgets/TextLook.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace Tallik::Widgets {

class ComboBoxList : public QWidget {
public:
    static constexpr int kRadius = 8;
    static constexpr int kBorder = 1;
    static constexpr QMargins kRowPadding{16, 10, 10, 16};

    ComboBoxList(const std::vector<ComboBoxItem>& items, const TextLook& style,
                 std::function<void(const QString& key)> onPick, QWidget* parent = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    QWidget* row(int index) const { return m_rows.at(size_t(index)); }
    bool rowSelected(int index) const { return m_selected.at(size_t(index)); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<QWidget*> m_rows;
    std::vector<bool> m_selected;
};

} // namespace Tallik::Widgets
