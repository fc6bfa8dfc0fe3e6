#pragma once
// ControlWnd: a control object bound to one dialog item (DialogWnd::bind): the item's widget, not
// owned, and an extra widget of its own that goes with it. The dialog hands it the item's command
// notifications (kClicked, kEditChange). Thread: the GUI thread.
#include <QPointer>
#include <QString>
#include <QWidget>

class ControlWnd {
public:
    // Notification codes of an item's command.
    static constexpr int kClicked = 0;
    static constexpr int kEditChange = 0x300;

    ControlWnd() = default;
    virtual ~ControlWnd();
    ControlWnd(const ControlWnd&) = delete;
    ControlWnd& operator=(const ControlWnd&) = delete;

    // The item this control stands for (DialogWnd::bind); null detaches it.
    void attach(QWidget* item) { m_item = item; }
    QWidget* widget() const { return m_item; }
    // Owned: deleted with the control.
    void setExtra(QWidget* extra);
    QWidget* extra() const { return m_extra; }

    // A command notification of the item; true when consumed (the default).
    virtual bool onCommand(int code);
    virtual void enable(bool on);
    // The item's text; empty without an item or text.
    QString text() const;

private:
    QPointer<QWidget> m_item;
    QPointer<QWidget> m_extra;
};
