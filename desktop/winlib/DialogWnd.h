#pragma once
// DialogWnd: a modeless dialog built in code. Each control is placed at a fixed pixel rectangle
// and known by its id, which is its object name; bind() finds it again, or binds a ControlWnd to
// it. A click or a text change of an item is a command: a bound control handles it, else
// onControlCommand; an unbound item kIdOk or kIdCancel runs onOK or onCancel, as do Enter on the
// default button, Escape and the close box. While a command is handled another one is ignored
// (no re-entry). Styled in the program's colours. Thread: the GUI thread.
#include "ControlWnd.h"

#include <QDialog>
#include <QList>
#include <QRect>

#include <functional>
#include <map>

class DialogWnd : public QDialog {
public:
    // Result codes, and the item ids whose commands end the dialog.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    explicit DialogWnd(const QString& title, QSize size);

    // Adds control with id (0: no id) at rect; the dialog owns it.
    template <class T>
    T* add(T* control, int id, const QRect& rect)
    {
        control->setParent(this);
        if (id) control->setObjectName(QString::number(id));
        control->setGeometry(rect);
        m_controls.append(control);
        if (id) wireCommands(control, id);
        return control;
    }
    template <class T>
    T* bind(int id) const
    {
        return findChild<T*>(QString::number(id));
    }
    // Binds control to the item id (replacing a control bound to it before); the item's widget
    // stays the dialog's.
    void bind(ControlWnd& control, int id);
    ControlWnd* boundControl(int id) const;
    // kIdOk or kIdCancel once ended that way; 0 before.
    int resultCode() const { return m_result; }
    // Ends the dialog with the result code: a modal one leaves its loop, a modeless one hides (and
    // is deleted when it deletes on close).
    bool close();
    // The command of item id with the notification code, as the dialog procedure takes it: true
    // when handled.
    bool dialogCommand(int id, int code, QWidget* from);
    // A handler for a control's signal: an exception out of f is written and goes no further, as
    // for the dialog's own events.
    static std::function<void()> guarded(std::function<void()> f)
    {
        return [f = std::move(f)] { runGuarded(f); };
    }
    // Enables or disables every control with an id.
    void enableAll(bool on);
    // Centres the dialog on the monitor nearest to it (TopWindow::centerOnMonitor).
    void centre();
    // The dialogs' style sheet (the program's colours; a button with the property "primary" true
    // is filled).
    static QString styleSheetText();

protected:
    // A command of an item: ignored (false) while another is being handled; else the bound
    // control's handling, or onControlCommand and false when none is bound.
    virtual bool onCommand(int id, int code, QWidget* from);
    // A command of an item without a bound control.
    virtual void onControlCommand(int /*id*/, int /*code*/, QWidget* /*from*/) {}
    // Set the result code kIdOk or kIdCancel, then end the dialog.
    virtual void onOK();
    virtual void onCancel();
    // Enter on the default button, Escape and the close box.
    void accept() override { onOK(); }
    void reject() override { onCancel(); }
    void setResultCode(int code) { m_result = code; }
    // The dialog's own events; an exception out of their handling is written and the event counts
    // as not handled.
    bool event(QEvent* e) override;

private:
    static bool runGuarded(const std::function<bool()>& f);
    static void runGuarded(const std::function<void()>& f);
    void wireCommands(QWidget* control, int id);

    QList<QWidget*> m_controls;
    std::map<int, ControlWnd*> m_bound;
    bool m_noReentry = true;
    int m_depth = 0;
    int m_result = 0;
};
