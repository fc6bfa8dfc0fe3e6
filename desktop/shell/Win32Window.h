#pragma once
// Win32Window: a top-level native window (a QWidget, in logical pixels) whose whole client area
// is one child content widget. The object exists before and after its native window: Create()
// makes the widget, Destroy() deletes it. Events of the native window reach HandleMessage first.
// Thread: the GUI thread.
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <string>

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Makes the native window (not shown) and runs OnCreate; false when it exists already.
    bool Create(const std::string& title, QPoint origin, QSize size);
    // Runs OnDestroy and deletes the native window, if any; ends the event loop when quit on close
    // is set.
    void Destroy();
    void SetChildContent(QWidget* child);
    void SetQuitOnClose(bool quit) { m_quitOnClose = quit; }
    QWidget* window() const { return m_window; }
    QRect ClientRect() const;

    static int liveCount();

protected:
    virtual Qt::WindowFlags WindowFlags() const { return Qt::Window; }
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}
    // An event of the native window; true when handled (the widget's own handling is skipped).
    virtual bool HandleMessage(QEvent* event);

private:
    class Native;
    friend class Native;

    bool m_quitOnClose = true;
    QWidget* m_window = nullptr;
    QWidget* m_child = nullptr;
};
