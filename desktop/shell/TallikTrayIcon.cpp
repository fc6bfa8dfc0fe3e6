/*
 * Fills the tray menu from a set of callbacks and hands it to the base class together with the
 * handlers for a click and for opening the menu.
 */
#include "TallikTrayIcon.h"

#include "AppIcons.h"

TallikTrayIcon::TallikTrayIcon(std::unique_ptr<TrayBackend> backend, std::unique_ptr<Notifier> notifier)
    : TrayIcon(std::move(backend), std::move(notifier))
{}

bool TallikTrayIcon::create(const QString& tooltip, Actions actions)
{
    // Stored first: the entries below copy their callbacks out of m_actions, and the click handler
    // reads it later through this.
    m_actions = std::move(actions);
    m_menu.setFlags(PopUpMenu::kRightAlign | PopUpMenu::kBottomAlign);
    // Wraps a callback as a menu handler that ignores its argument. The callback is copied, and an
    // empty one leaves the entry without effect.
    auto run = [](const std::function<void()>& f) {
        return [f](uint32_t) {
            if (f) f();
        };
    };
    m_menu.append("Show window", kShowWindow, run(m_actions.showMain));
    m_menu.append("Hide window", kHideWindow, run(m_actions.hideMain));
    m_menu.appendSeparator();
    m_menu.append("Report a problem", kReportProblem, run(m_actions.reportProblem));
    m_menu.appendSeparator();
    m_menu.append("Quit", kQuit, run(m_actions.quit));
    return TrayIcon::create(AppIcons::normal(), tooltip, m_menu.menu(), [this](const std::string& payload) {
        // The window is shown before the payload is passed on; an empty payload only shows it.
        if (m_actions.showMain) m_actions.showMain();
        if (!payload.empty() && m_actions.commandLine) m_actions.commandLine(payload);
    }, [this] { m_menu.show(nullptr); });
}
