#pragma once
// Tallik::Conf::ConfHostLobbyUI: the conference window's host lobby list: the main window's lobby
// as this window's call list mirrors it, every choice sent to the main window, the auto-accept
// rows aligned to the start. A group without a title of its own reads the current call's meeting
// title, asked of the main window ("Personal meeting" for meeting 0); a late answer for a meeting
// that is no longer current is dropped. Its group headers put title and status on one line and
// take the small text button. GUI thread.
#include "Tallik/Calls/HostLobbyUI.h"
#include "Tallik/Conf/ConfState.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace Tallik::Conf {

class ConfHostLobbyUI : public Calls::HostLobbyUI {
public:
    explicit ConfHostLobbyUI(ConfState& state);
    ~ConfHostLobbyUI() override;

    // Sets the change callback (HostLobbyUI::init) that the title answers run too.
    void setOnChanged(std::function<void()> fn);
    // Follows the current call's meeting: asks for its title when the meeting changed.
    void getActiveCallGroupTitle();
    void dispose()
    {
        m_changed = nullptr;
        HostLobbyUI::dispose();
    }
    uint64_t meetingId() const { return m_meetingId; }
    const QString& meetingTitle() const { return m_title; }

protected:
    // A line of the title and the status (the group's menu on a right click) over the
    // auto-accept row, and beside them the small action button with its drop-down.
    void layoutGroupHeader(QWidget* header, const HeaderParts& parts) override;

private:
    ConfState& m_state;
    uint64_t m_meetingId = 0;
    QString m_title;
    std::function<void()> m_changed;
    // Lets a late title answer find out the list is gone.
    std::shared_ptr<ConfHostLobbyUI*> m_alive;
};

} // namespace Tallik::Conf
