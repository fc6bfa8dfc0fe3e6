/*
 * Catches Escape through a filter on the whole application and hands it to the innermost wrapper
 * around the receiver. Every Escapable sees the key, and the ones that are not nearest let it
 * pass.
 */
#include "Tallik/Utils/Escapable.h"

#include "Tallik/Utils/Navigator.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Tallik::Utils {

Escapable::Escapable(QWidget* child, OnEscape onEscape, QWidget* parent)
    : QWidget(parent), m_child(child), m_onEscape(std::move(onEscape))
{
    setObjectName("escapable");
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    // A filter on the application runs before the receiver sees the event. Qt drops it when this
    // widget is destroyed.
    qApp->installEventFilter(this);
}

Escapable* Escapable::navigator(QWidget* child, QWidget* parent)
{
    return new Escapable(child, &Escapable::onEscapeNavigator, parent);
}

void Escapable::onEscapeNavigator(QWidget* context)
{
    for (QWidget* w = context; w; w = w->parentWidget())
        if (auto* nav = dynamic_cast<Navigator*>(w)) {
            nav->pop();
            return;
        }
}

void Escapable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* focused = QApplication::focusWidget();
    // Focus already on a field inside is left there.
    if (!focused || (focused != this && !isAncestorOf(focused))) setFocus(Qt::OtherFocusReason);
}

bool Escapable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape) return false;
    // The nearest Escapable around the receiver acts, before the receiver (a field may take the
    // key for itself otherwise).
    QWidget* nearest = nullptr;
    // With an outer wrapper around an inner one, a key sent to a field in the inner one stops at
    // the inner. A receiver that is no widget, such as a QWindow, gives null and passes.
    for (auto* w = qobject_cast<QWidget*>(watched); w && !nearest; w = w->parentWidget())
        if (auto* e = dynamic_cast<Escapable*>(w)) nearest = e;
    if (nearest != this) return false;
    if (QWidget* focused = QApplication::focusWidget();
        focused && focused->property(Widgets::AppOverlay::kTakesEscape).toBool())
        return false;
    // Acting on the release makes a held key call back once; its presses and repeats are swallowed
    // below.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat() && m_onEscape) {
        const OnEscape onEscape = m_onEscape; // the callback may delete this widget
        onEscape(this);
    }
    return true;
}

} // namespace Tallik::Utils
