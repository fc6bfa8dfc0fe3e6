#include "TrayIcon.h"

#include "Log/Log.h"

TrayIcon::TrayIcon(std::unique_ptr<TrayBackend> backend, std::unique_ptr<Notifier> notifier)
    : m_backend(std::move(backend)), m_notifier(std::move(notifier))
{}

TrayIcon::~TrayIcon()
{
    destroy();
    m_payload.clear();
}

bool TrayIcon::create(const QIcon& icon, const QString& tooltip, QMenu* menu, OnOpen onOpen,
                      std::function<void()> onMenu)
{
    m_onOpen = std::move(onOpen);
    m_onMenu = std::move(onMenu);
    m_added = m_backend && m_backend->add(icon, tooltip.left(63), menu, [this](TrayBackend::Click click) {
        if (click == TrayBackend::Click::Left) open();
        if (click == TrayBackend::Click::Right && !m_backend->showsMenu() && m_onMenu) m_onMenu();
    });
    if (!m_added) LOG_FLT("TrayIcon::create failed ADD new tray icon: no tray on this desktop");
    return m_added;
}

void TrayIcon::destroy()
{
    if (!m_added) return;
    m_backend->remove();
    m_added = false;
}

void TrayIcon::setIcon(const QIcon& icon)
{
    if (m_added) m_backend->setIcon(icon);
}

void TrayIcon::showBalloon(const std::string& title, const std::string& text, const std::string& payload, bool sound)
{
    m_payload = payload;
    if (!m_notifier) return;
    m_notifier->notify(QString::fromStdString(cutText(title, kTitleLimit)),
                       QString::fromStdString(cutText(text, kTextLimit)), !sound, kBalloonTimeoutMs,
                       [this] { open(); });
}

void TrayIcon::removeAllBalloons()
{
    if (m_notifier) m_notifier->closeAll();
}

void TrayIcon::open()
{
    if (m_onOpen) m_onOpen(m_payload);
}

std::string TrayIcon::cutText(const std::string& text, size_t limit)
{
    if (text.size() < limit) return text;
    size_t end = limit > 4 ? limit - 4 : 0;
    // Not inside a character: back off over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}
