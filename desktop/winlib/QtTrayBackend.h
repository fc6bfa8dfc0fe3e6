#pragma once
// QtTrayBackend: the tray icon as a QSystemTrayIcon with the menu as its context menu.
#include "TrayBackend.h"

#include <QSystemTrayIcon>

#include <memory>

class QtTrayBackend : public TrayBackend {
public:
    bool add(const QIcon& icon, const QString& tooltip, QMenu* menu, OnClick onClick) override;
    bool remove() override;
    void setIcon(const QIcon& icon) override;
    // The tray host (or Qt under an embedding tray) opens the context menu.
    bool showsMenu() const override { return true; }

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
