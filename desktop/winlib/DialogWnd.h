#pragma once
// DialogWnd: a modeless dialog built in code. Each control is placed at a fixed pixel rectangle
// and known by its id, which is its object name; bind() finds it again. Styled in the program's
// colours. Thread: the GUI thread.
#include <QDialog>
#include <QList>
#include <QRect>

#include <functional>

class DialogWnd : public QDialog {
public:
    explicit DialogWnd(const QString& title, QSize size);

    // Adds control with id (0: no id) at rect; the dialog owns it.
    template <class T>
    T* add(T* control, int id, const QRect& rect)
    {
        control->setParent(this);
        if (id) control->setObjectName(QString::number(id));
        control->setGeometry(rect);
        m_controls.append(control);
        return control;
    }
    template <class T>
    T* bind(int id) const
    {
        return findChild<T*>(QString::number(id));
    }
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
    // The dialog's own events; an exception out of their handling is written and the event counts
    // as not handled.
    bool event(QEvent* e) override;

private:
    static bool runGuarded(const std::function<bool()>& f);
    static void runGuarded(const std::function<void()>& f);

    QList<QWidget*> m_controls;
};
