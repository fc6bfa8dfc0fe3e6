/*
 * Keeps a dialog's frame in place and refills only the body or footer whose key has changed. A new
 * frame key, or a widget that is gone, builds everything again. Parts are compared by key alone,
 * so a key must cover whatever its build function draws.
 */
#include "Tallik/Meetings/KeptDialog.h"

#include "Tallik/Widgets/Layout/ClearLayout.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::Meetings {

namespace {

QWidget* holder()
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return w;
}

QScrollArea* scrollAreaOf(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
    return nullptr;
}

} // namespace

void KeptDialog::reset()
{
    // Nothing is deleted here; the null pointers make the next show build everything, whatever the
    // stored keys say.
    m_frame = nullptr;
    m_body = m_footer = nullptr;
}

void KeptDialog::fill(QWidget* holder, const Part& part)
{
    Widgets::clearLayout(holder->layout());
    QWidget* w = part.build ? part.build() : nullptr;
    if (!w) return;
    holder->layout()->addWidget(w);
    // Shown now rather than on the next turn, so the holder's size takes it at once.
    if (holder->isVisible()) w->show();
}

void KeptDialog::show(const QString& frameKey, const Frame& frame, const Part& body, const Part& footer)
{
    if (!m_frame || !m_body || !m_footer || frameKey != m_frameKey) {
        Widgets::clearLayout(m_host);
        m_body = holder();
        m_footer = holder();
        fill(m_body, body);
        fill(m_footer, footer);
        // The frame has to place both holders inside the widget it returns; scrollAreaOf later
        // climbs from the body through its parents.
        m_frame = frame(m_body, m_footer);
        m_host->addWidget(m_frame);
        m_frameKey = frameKey;
        m_bodyKey = body.key;
        m_footerKey = footer.key;
        return;
    }
    if (footer.key != m_footerKey) {
        m_footerKey = footer.key;
        fill(m_footer, footer);
    }
    if (body.key == m_bodyKey) return;
    m_bodyKey = body.key;
    QScrollArea* area = scrollAreaOf(m_body);
    // Read before the refill, because emptying the body can shrink the scroll range and clamp an
    // offset of, say, 300 to less.
    const int offset = area ? area->verticalScrollBar()->value() : 0;
    fill(m_body, body);
    if (!area) return;
    // The new body's layout runs now, so the scroll range holds it before the offset is set back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    area->verticalScrollBar()->setValue(offset);
}

} // namespace Tallik::Meetings
