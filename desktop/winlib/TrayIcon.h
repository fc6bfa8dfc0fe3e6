#pragma once
// TrayIcon: the program's icon in the desktop's tray and its notifications. A notification's
// payload is kept until the next one: a click on the icon (left) or on the notification hands it
// over again. Thread: the GUI thread.
#include "TrayBackend.h"

#include <memory>
#include <string>

class TrayIcon {
public:
    static constexpr size_t kTitleLimit = 64;
    static constexpr size_t kTextLimit = 256;
    static constexpr int kBalloonTimeoutMs = 10000;
    // Told of a left click or a click on a notification, with the stored payload.
    using OnOpen = std::function<void(const std::string& payload)>;

    TrayIcon(std::unique_ptr<TrayBackend> backend, std::unique_ptr<Notifier> notifier);
    virtual ~TrayIcon();

    // onMenu runs on a right click when the desktop's tray does not open menu itself.
    bool create(const QIcon& icon, const QString& tooltip, QMenu* menu, OnOpen onOpen,
                std::function<void()> onMenu = nullptr);
    // Once create() ran, also after a failed add, the icon's removal is asked for; a removal that
    // fails is logged.
    void destroy();
    // Whether the desktop shows the icon.
    bool isAdded() const { return m_added; }
    void setIcon(const QIcon& icon);
    void showBalloon(const std::string& title, const std::string& text, const std::string& payload, bool sound);
    void removeAllBalloons();
    const std::string& payload() const { return m_payload; }

    // text whole when shorter than limit bytes; else its first limit − 4 bytes, cut back to a
    // whole UTF-8 character, and "...".
    static std::string cutText(const std::string& text, size_t limit);

private:
    void open();

    std::unique_ptr<TrayBackend> m_backend;
    std::unique_ptr<Notifier> m_notifier;
    OnOpen m_onOpen;
    std::function<void()> m_onMenu;
    std::string m_payload;
    bool m_created = false;
    bool m_added = false;
};
