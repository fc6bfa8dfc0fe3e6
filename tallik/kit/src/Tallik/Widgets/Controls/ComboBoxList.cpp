#include "Tallik/Widgets/Controls/ComboBoxList.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Widgets {

ComboBoxList::ComboBoxList(const std::vector<ComboBoxItem>& items, const TextLook& style,
                           std::function<void(const QString& key)> onPick, QWidget* parent)
    : QWidget(parent), m_onPick(onPick)
{
    setObjectName("comboBoxList");
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    column->setSpacing(0);
    for (const ComboBoxItem& item : items) {
        auto* row = new QWidget;
        row->setObjectName("comboBoxRow");
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(kRowPadding);
        box->setSpacing(kLeadingGap);
        if (item.leading)
            if (QWidget* lead = item.leading()) box->addWidget(lead, 0, Qt::AlignVCenter);
        auto* label = KitLabel::make(item.text, style.font(), QColor::fromRgba(style.color));
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        box->addWidget(label, 1);
        Link::attach(row, {[onPick, key = item.key] {
                               if (onPick) onPick(key);
                           },
                           nullptr, false, nullptr, nullptr});
        column->addWidget(row);
        m_rows.push_back(row);
        m_selected.push_back(item.selected);
        m_keys.push_back(item.key);
        if (item.selected && m_marked < 0) m_marked = int(m_rows.size()) - 1;
    }
    if (m_marked < 0 && !m_rows.empty()) m_marked = 0;
    // Two borders when empty: the box still shows.
    setMinimumHeight(2 * kBorder);
}

void ComboBoxList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::PopupFocusReason);
}

void ComboBoxList::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_rows.size());
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (count > 0) {
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            m_marked = std::clamp(m_marked + step, 0, count - 1);
            m_markShown = true;
            update();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_marked >= 0 && m_marked < count && m_onPick) {
            // The pick closes the list (later, through the overlay): nothing of this runs after it.
            auto pick = m_onPick;
            const QString key = m_keys[size_t(m_marked)];
            event->accept();
            pick(key);
            return;
        }
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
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
        const bool marked = m_markShown && int(i) == m_marked && hasFocus();
        if (!m_selected[i] && !marked) continue;
        QPainterPath row;
        row.addRect(QRectF(m_rows[i]->geometry()));
        p.fillPath(inner.intersected(row),
                   QColor::fromRgba(m_selected[i] ? KitColors::lightAccent : KitColors::lightGreyFill));
        if (marked && m_selected[i])
            p.strokePath(inner.intersected(row), QPen(QColor::fromRgba(KitColors::accent), 1));
    }
    p.strokePath(box, QPen(QColor::fromRgba(KitColors::lineGrey), kBorder));
}

} // namespace Tallik::Widgets
