#include "DialogWnd.h"

#include "Log/Log.h"
#include "TopWindow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <exception>
#include <string>

DialogWnd::DialogWnd(const QString& title, QSize size) : QDialog(nullptr)
{
    setWindowTitle(title);
    setFixedSize(size);
    setModal(false);
    // The 8-point dialog font the pixel rectangles are laid out for.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setStyleSheet(styleSheetText());
}

QString DialogWnd::styleSheetText()
{
    // The program's look: white, dark text, grey outlines, accent buttons (one with the property
    // "primary" filled).
    return QStringLiteral(
        "QDialog { background: #FFFFFF; }"
        "QLabel, QCheckBox { color: #172B4D; background: transparent; }"
        "QLineEdit, QPlainTextEdit { background: #FFFFFF; color: #172B4D; border: 1px solid #D7D8DB;"
        " border-radius: 4px; padding: 1px 4px; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border-color: #3740F2; }"
        "QPushButton { background: #FFFFFF; color: #3740F2; border: 1px solid #3740F2; border-radius: 6px;"
        " padding: 0 6px; }"
        "QPushButton:hover { background: #ECF2FF; }"
        "QPushButton[primary=\"true\"] { background: #3740F2; color: #FFFFFF; }"
        "QPushButton[primary=\"true\"]:hover { background: #2C33C9; }"
        "QPushButton:disabled { color: #8993A4; border-color: #D7D8DB; background: #FFFFFF; }");
}

bool DialogWnd::runGuarded(const std::function<bool()>& f)
{
    std::string text;
    try {
        return f();
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {}
    LOG_FLT("DialogWnd::StaticDialogProc - exception %s", text.c_str());
    return false;
}

void DialogWnd::runGuarded(const std::function<void()>& f)
{
    runGuarded(std::function<bool()>([&f] {
        f();
        return true;
    }));
}

bool DialogWnd::event(QEvent* e)
{
    return runGuarded(std::function<bool()>([this, e] { return QDialog::event(e); }));
}

void DialogWnd::wireCommands(QWidget* control, int id)
{
    auto command = [this, control, id](int code) {
        return [this, control, id, code] { runGuarded([this, control, id, code] { dialogCommand(id, code, control); }); };
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::clicked, this, command(ControlWnd::kClicked));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textChanged, this, command(ControlWnd::kEditChange));
    else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
        connect(box, &QPlainTextEdit::textChanged, this, command(ControlWnd::kEditChange));
}

void DialogWnd::bind(ControlWnd& control, int id)
{
    control.attach(findChild<QWidget*>(QString::number(id)));
    m_bound[id] = &control;
}

ControlWnd* DialogWnd::boundControl(int id) const
{
    auto it = m_bound.find(id);
    return it == m_bound.end() ? nullptr : it->second;
}

bool DialogWnd::dialogCommand(int id, int code, QWidget* from)
{
    if (onCommand(id, code, from)) return true;
    if (id == kIdOk) {
        onOK();
        return true;
    }
    if (id == kIdCancel) {
        onCancel();
        return true;
    }
    return false;
}

bool DialogWnd::onCommand(int id, int code, QWidget* from)
{
    if (m_depth > 0 && m_noReentry) return false;
    ++m_depth;
    bool result = false;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    if (ControlWnd* control = boundControl(id))
        result = control->onCommand(code);
    else
        onControlCommand(id, code, from);
    return result;
}

void DialogWnd::onOK()
{
    m_result = kIdOk;
    close();
}

void DialogWnd::onCancel()
{
    m_result = kIdCancel;
    close();
}

bool DialogWnd::close()
{
    done(m_result);
    return true;
}

void DialogWnd::enableAll(bool on)
{
    for (QWidget* w : m_controls)
        if (!w->objectName().isEmpty()) w->setEnabled(on);
    for (const auto& [id, control] : m_bound)
        if (control) control->enable(on);
}

void DialogWnd::centre()
{
    TopWindow::centerOnMonitor(*this);
}
