#pragma once
// TallikTrayIcon: the program's tray icon with its menu "Show window" (1058), "Hide window"
// (1059), "Report a problem" (1060) and "Quit" (1061). A left click or a notification's click
// shows the main window and hands the stored payload on as a command line. A right click opens the
// menu at the cursor, right- and bottom-aligned, unless the desktop's tray opens it itself.
// Thread: the GUI thread.
#include "PopUpMenu.h"
#include "TrayIcon.h"

#include <functional>
#include <string>

class TallikTrayIcon : public TrayIcon {
public:
    static constexpr uint32_t kShowWindow = 1058;
    static constexpr uint32_t kHideWindow = 1059;
    static constexpr uint32_t kReportProblem = 1060;
    static constexpr uint32_t kQuit = 1061;

    struct Actions {
        std::function<void()> showMain;
        std::function<void()> hideMain;
        std::function<void()> reportProblem;
        std::function<void()> quit;
        std::function<void(const std::string&)> commandLine;
    };

    TallikTrayIcon(std::unique_ptr<TrayBackend> backend, std::unique_ptr<Notifier> notifier);

    bool create(const QString& tooltip, Actions actions);
    PopUpMenu& menu() { return m_menu; }

private:
    PopUpMenu m_menu;
    Actions m_actions;
};
