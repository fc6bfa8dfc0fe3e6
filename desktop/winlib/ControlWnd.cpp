#include "ControlWnd.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

ControlWnd::~ControlWnd()
{
    delete m_extra.data();
}

void ControlWnd::setExtra(QWidget* extra)
{
    if (m_extra != extra) delete m_extra.data();
    m_extra = extra;
}

bool ControlWnd::onCommand(int /*code*/)
{
    return true;
}

void ControlWnd::enable(bool on)
{
    if (m_item) m_item->setEnabled(on);
}

QString ControlWnd::text() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_item)) return edit->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(m_item)) return box->toPlainText();
    if (auto* button = qobject_cast<QAbstractButton*>(m_item)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(m_item)) return label->text();
    return m_item ? m_item->windowTitle() : QString();
}
