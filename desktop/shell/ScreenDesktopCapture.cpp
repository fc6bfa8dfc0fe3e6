#include "ScreenDesktopCapture.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

DesktopCapture::Monitor ScreenDesktopCapture::sharedMonitor() const
{
    Monitor m;
    if (QScreen* screen = QGuiApplication::primaryScreen()) m.rect = screen->geometry();
    return m;
}

void ScreenDesktopCapture::excludeWindow(QWidget* window)
{
    if (std::find(m_excluded.begin(), m_excluded.end(), window) == m_excluded.end()) m_excluded.push_back(window);
}

void ScreenDesktopCapture::includeWindow(QWidget* window)
{
    m_excluded.erase(std::remove(m_excluded.begin(), m_excluded.end(), window), m_excluded.end());
}
