#include "Tallik/Widgets/ComboBoxList.h"

#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/Link.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Widgets {

ComboBoxList::ComboBoxList(const std::vector<ComboBoxItem>& items, const TextLook& style,
                           std::function<void(const QString& key)> onPick, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("comboBoxList");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    column->setSpacing(0);
    for (const ComboBoxItem& item : items) {
        auto* row = new QWidget;
        row->setObjectName("comboBoxRow");
        auto* box = new QVBoxLayout(row);
        box->setContentsMargins(kRowPadding);
        auto* label = KitLabel::make(item.text, style.font(), QColor::fromRgba(style.color));
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        box->addWidget(label);
        Link::attach(row, {[onPick, key = item.key] {
                               if (onPick) onPick(key);
                           },
                           nullptr, false, nullptr, nullptr});
        column->addWidget(row);
        m_rows.push_back(row);
        m_selected.push_back(item.selected);
    }
    // Two borders when empty: the box still shows.
    setMinimumHeight(2 * kBorder);
}

void ComboBoxList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath box;
    box.addRoundedRect(outer, kRadius, kRadius);
    p.fillPath(box, Qt::white);
    // The current choice's fill, kept inside the rounded border.
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -kBorder), kRadius - kBorder,
                         kRadius - kBorder);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_selected[i]) continue;
        QPainterPath row;
        row.addRect(QRectF(m_rows[i]->geometry()));
        p.fillPath(inner.intersected(row), QColor::fromRgba(KitColors::lightAccent));
    }
    p.strokePath(box, QPen(QColor::fromRgba(KitColors::lineGrey), kBorder));
}

} // namespace Tallik::Widgets
