/*
 * Separates the life of a window object from that of its QWidget. Create builds the widget and
 * then calls OnCreate; Destroy calls OnDestroy while the widget still exists and deletes it
 * afterwards. In between, the nested widget class offers each event to HandleMessage and handles
 * it itself only when that returns false.
 */
#include "Win32Window.h"

#include "Log/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace {
int g_liveCount = 0;
}

class Win32Window::Native : public QWidget {
public:
    // WindowFlags is virtual; as this runs from Create and not from the owner's constructor, a
    // subclass's override takes effect.
    explicit Native(Win32Window& owner) : QWidget(nullptr, owner.WindowFlags()), m_owner(owner)
    {
        auto* layout = new QVBoxLayout(this);
        // Without margins and spacing the child content fills the whole client area.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

protected:
    bool event(QEvent* e) override { return m_owner.HandleMessage(e) || QWidget::event(e); }

private:
    // The owner outlives the widget, since both Destroy and the owner's destructor delete the
    // widget first.
    Win32Window& m_owner;
};

Win32Window::Win32Window()
{
    LOG_DBG("Win32Window[%p]::Win32Window() count: %d", static_cast<void*>(this), ++g_liveCount);
}

Win32Window::~Win32Window()
{
    LOG_DBG("Win32Window[%p]::~Win32Window() count: %d", static_cast<void*>(this), --g_liveCount);
    // OnDestroy of a subclass has run by now (its destructor called Destroy); only the widget is left.
    delete m_window;
    m_window = nullptr;
}

int Win32Window::liveCount()
{
    return g_liveCount;
}

bool Win32Window::Create(const std::string& title, QPoint origin, QSize size)
{
    if (m_window) return false;
    m_window = new Native(*this);
    m_window->setWindowTitle(QString::fromStdString(title));
    m_window->setGeometry(QRect(origin, size));
    // m_window is already set, so an override can call SetChildContent.
    OnCreate();
    return true;
}

void Win32Window::Destroy()
{
    if (!m_window) return;
    LOG_DBG("Win32Window[%p]::Destroy()", static_cast<void*>(this));
    OnDestroy();
    QWidget* window = m_window;
    // Cleared before the delete: events sent during it find no child to focus, and a nested
    // Destroy returns at once.
    m_window = nullptr;
    m_child = nullptr;
    delete window;
    // Only asks the event loop to end; this call still returns to its caller.
    if (m_quitOnClose) QCoreApplication::exit(0);
}

void Win32Window::SetChildContent(QWidget* child)
{
    m_child = child;
    if (!m_window || !child) return;
    if (child->parentWidget() != m_window) child->setParent(m_window);
    m_window->layout()->addWidget(child);
    child->setFocus();
}

QRect Win32Window::ClientRect() const
{
    return m_window ? m_window->rect() : QRect();
}

bool Win32Window::HandleMessage(QEvent* event)
{
    // Activation passes the keyboard focus on to the content. The result stays false, so the
    // widget handles the event as well.
    if (event->type() == QEvent::WindowActivate && m_child) m_child->setFocus();
    return false;
}
