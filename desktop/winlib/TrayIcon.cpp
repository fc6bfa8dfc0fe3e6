/*
 * Ties a tray backend and a notifier to one stored payload: left clicks on the icon and clicks on
 * a notification both end in open(), which hands the latest payload to the callback from create().
 * The callbacks given to both helpers capture this, so the object must outlive their clicks.
 * create() sets the state that destroy() and setIcon() test, and the destructor calls destroy()
 * itself.
 */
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
    m_created = true;
    m_added = m_backend && m_backend->add(icon, tooltip.left(63), menu, [this](TrayBackend::Click click) {
        if (click == TrayBackend::Click::Left) open();
        if (click == TrayBackend::Click::Right && !m_backend->showsMenu() && m_onMenu) m_onMenu();
    });
    // The desktop's tray gives no system error code: 0.
    if (!m_added) LOG_FLT("TrayIcon::create failed ADD new tray icon: 0x%08X", 0u);
    return m_added;
}

void TrayIcon::destroy()
{
    if (!m_created) return;
    if (!m_backend || !m_backend->remove()) LOG_FLT("TrayIcon::destroy failed DELETE tray icon: 0x%08X", 0u);
    m_created = false;
    m_added = false;
}

void TrayIcon::setIcon(const QIcon& icon)
{
    if (m_added) m_backend->setIcon(icon);
}

void TrayIcon::showBalloon(const std::string& title, const std::string& text, const std::string& payload, bool sound)
{
    // Stored before the notifier is looked at, so a left click on the icon opens this payload even
    // without a notifier.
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
    // With limit 64, a text of 64 bytes keeps at most 60 and ends at no more than 63 with the
    // dots.
    size_t end = limit > 4 ? limit - 4 : 0;
    // Not inside a character: back off over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}
