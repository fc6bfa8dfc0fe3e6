#include "QtTrayBackend.h"

bool QtTrayBackend::add(const QIcon& icon, const QString& tooltip, QMenu* menu, OnClick onClick)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tooltip);
    if (menu) m_icon->setContextMenu(menu);
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [onClick = std::move(onClick)](QSystemTrayIcon::ActivationReason reason) {
                         if (!onClick) return;
                         onClick(reason == QSystemTrayIcon::Trigger   ? Click::Left
                                 : reason == QSystemTrayIcon::Context ? Click::Right
                                                                      : Click::Other);
                     });
    m_icon->show();
    return true;
}

bool QtTrayBackend::remove()
{
    if (!m_icon) return false;
    m_icon.reset();
    return true;
}

void QtTrayBackend::setIcon(const QIcon& icon)
{
    if (m_icon) m_icon->setIcon(icon);
}
