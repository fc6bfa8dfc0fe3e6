#include "DialogWnd.h"

#include "Log/Log.h"
#include "TopWindow.h"

#include <QEvent>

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

void DialogWnd::enableAll(bool on)
{
    for (QWidget* w : m_controls)
        if (!w->objectName().isEmpty()) w->setEnabled(on);
}

void DialogWnd::centre()
{
    TopWindow::centerOnMonitor(*this);
}
