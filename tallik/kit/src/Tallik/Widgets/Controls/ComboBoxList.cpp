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
                           std::function<void(const QString& key)> onPick, QWidget* parent, Look look)
    : QWidget(parent), m_onPick(onPick), m_look(look)
{
    setObjectName("comboBoxList");
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    column->setSpacing(m_look.rowSpacing);
    for (const ComboBoxItem& item : items) {
        auto* row = new QWidget;
        row->setObjectName("comboBoxRow");
        if (m_look.hover) row->installEventFilter(this);
        auto* box = new QHBoxLayout(row);
        QMargins padding = kRowPadding;
        if (m_look.checkMark) padding.setRight(kCheckInset + kCheck + kLeadingGap);
        box->setContentsMargins(padding);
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

bool ComboBoxList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const auto it = std::find(m_rows.begin(), m_rows.end(), watched);
        if (it != m_rows.end()) {
            const int index = int(it - m_rows.begin());
            if (event->type() == QEvent::Enter)
                m_hovered = index;
            else if (m_hovered == index)
                m_hovered = -1;
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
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
    const QRgb current = m_look.checkMark ? KitColors::lightGreyFill : KitColors::lightAccent;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const bool marked = m_markShown && int(i) == m_marked && hasFocus();
        const bool hovered = int(i) == m_hovered;
        if (!m_selected[i] && !marked && !hovered) continue;
        QPainterPath row;
        row.addRect(QRectF(m_rows[i]->geometry()));
        p.fillPath(inner.intersected(row), QColor::fromRgba(m_selected[i] ? current : KitColors::lightGreyFill));
        if (marked && m_selected[i]) p.strokePath(inner.intersected(row), QPen(QColor::fromRgba(KitColors::accent), 1));
        if (m_look.checkMark && m_selected[i]) {
            const QRectF g = m_rows[i]->geometry();
            const QRectF box(g.right() - kCheckInset - kCheck, g.center().y() - kCheck / 2.0, kCheck, kCheck);
            QPen pen(QColor::fromRgba(KitColors::accent), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const QPointF tick[] = {{box.left() + 2, box.center().y()},
                                    {box.left() + 6.5, box.bottom() - 3},
                                    {box.right() - 2, box.top() + 3.5}};
            p.drawPolyline(tick, 3);
        }
    }
    p.strokePath(box, QPen(QColor::fromRgba(KitColors::lineGrey), kBorder));
}

} // namespace Tallik::Widgets
