/*
 * Watches the content through an event filter and lets follow() bring the box to the content's
 * height. The content gets its full size at once; only the box's own fixed height is animated.
 * m_placed decides between the two ways: while it is false, the next follow() jumps to the target
 * instead of travelling.
 */
#include "Tallik/Widgets/Layout/AnimatedHeightBox.h"

#include <QEvent>
#include <QResizeEvent>
#include <QShowEvent>

namespace Tallik::Widgets {

AnimatedHeightBox::AnimatedHeightBox(QWidget* content, int durationMs, QWidget* parent) : QWidget(parent)
{
    m_animation.setDuration(durationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedHeight(v.toInt()); });
    setContent(content);
}

void AnimatedHeightBox::setContent(QWidget* content)
{
    if (m_content == content) return;
    if (m_content) {
        // Removed before hide(), so the outgoing content's events no longer reach follow().
        m_content->removeEventFilter(this);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->show();
    }
    follow();
}

// isHidden() is true only for content hidden explicitly, so content in a window not yet shown
// still counts. A fixed height wins over the layout's wishes.
int AnimatedHeightBox::targetHeight() const
{
    if (!m_content || m_content->isHidden()) return 0;
    if (m_content->minimumHeight() == m_content->maximumHeight()) return m_content->minimumHeight();
    if (m_content->hasHeightForWidth()) return m_content->heightForWidth(width());
    return m_content->sizeHint().height();
}

bool AnimatedHeightBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::ShowToParent:
        case QEvent::HideToParent: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AnimatedHeightBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width lays the content out again: the height it then takes applies at once.
    if (event->oldSize().width() != event->size().width()) m_placed = false;
    placeContent();
    if (!m_placed) follow();
}

void AnimatedHeightBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_whenShown < 0 || !m_content) return;
    const bool visible = m_whenShown == 1;
    // Cleared first, so the request is applied once; without content it waits for a later show.
    m_whenShown = -1;
    m_content->setVisible(visible);
}

void AnimatedHeightBox::placeContent()
{
    if (!m_content) return;
    const int w = m_content->minimumWidth() == m_content->maximumWidth() ? m_content->minimumWidth() : width();
    const int h = m_content->isHidden() ? m_content->height() : targetHeight();
    // The size check ends the loop in which a content resize calls follow(), which calls this
    // again.
    if (m_content->size() != QSize(w, h)) m_content->setGeometry(0, 0, w, h);
}

void AnimatedHeightBox::follow()
{
    const int target = targetHeight();
    placeContent();
    if (!m_placed || !isVisible()) {
        m_placed = true;
        m_animation.stop();
        setFixedHeight(target);
        return;
    }
    // Starting from the current value avoids a jump: turned back at 60 on the way from 0 to 100,
    // the box travels from 60 to 0.
    const int from = m_animation.state() == QAbstractAnimation::Running ? m_animation.currentValue().toInt() : height();
    if (from == target && m_animation.state() != QAbstractAnimation::Running) return;
    // Repeated events with an unchanged target must not restart the running animation.
    if (m_animation.state() == QAbstractAnimation::Running && m_animation.endValue().toInt() == target) return;
    m_animation.stop();
    m_animation.setStartValue(from);
    m_animation.setEndValue(target);
    m_animation.start();
}

} // namespace Tallik::Widgets
