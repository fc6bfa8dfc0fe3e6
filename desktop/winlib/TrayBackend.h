#pragma once
// TrayBackend: what the tray icon needs of the desktop: the icon with its tooltip and menu, its
// clicks, and notifications with a default action. The program's forms are QtTrayBackend and
// DBusNotifier; tests give their own. Thread: the GUI thread.
#include <QIcon>
#include <QMenu>
#include <QString>

#include <cstdint>
#include <functional>

class TrayBackend {
public:
    enum class Click { Left, Right, Other };
    using OnClick = std::function<void(Click)>;

    virtual ~TrayBackend() = default;
    // Shows the icon; false when the desktop has no tray or refuses it.
    virtual bool add(const QIcon& icon, const QString& tooltip, QMenu* menu, OnClick onClick) = 0;
    // False when no icon was shown to remove.
    virtual bool remove() = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    // Whether the desktop's tray shows the menu given to add() itself on a right click; when not,
    // the icon opens it.
    virtual bool showsMenu() const { return false; }
};

class Notifier {
public:
    using OnClicked = std::function<void()>;

    virtual ~Notifier() = default;
    // Shows a notification for timeoutMs; onClicked runs on each click of its default action.
    virtual void notify(const QString& title, const QString& text, bool silent, int timeoutMs, OnClicked onClicked) = 0;
    // Withdraws every notification still shown.
    virtual void closeAll() {}
};
