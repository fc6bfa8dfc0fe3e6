#include "DialogWnd.h"

#include <QScreen>

DialogWnd::DialogWnd(const QString& title, QSize size) : QDialog(nullptr)
{
    setWindowTitle(title);
    setFixedSize(size);
    setModal(false);
    // The 8-point dialog font the pixel rectangles are laid out for.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
}

void DialogWnd::enableAll(bool on)
{
    for (QWidget* w : m_controls)
        if (!w->objectName().isEmpty()) w->setEnabled(on);
}

void DialogWnd::centre()
{
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}
