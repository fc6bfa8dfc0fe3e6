#pragma once
// Tallik::Chat::ChatHeader: the chat screen's header row over a bottom border line: the chat's
// avatar, the title (with the verified mark) above the subtitle, the "BLOCKED" button, the call
// controls and the options button; or, while the search panel is on, the avatar, the search input
// and a round close button. Built from the facts the screen read; it keeps no model.
#include "TallikRest/Contacts/Contact.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class ChatHeader : public QWidget {
public:
    struct Facts {
        QString title;
        QString subtitle;
        bool subtitleOngoing = false; // the green "Meeting is ongoing..."
        bool verified = false;
        std::optional<TallikRest::Contacts::Contact> blocked;
        bool member = false;
        bool hasCall = false;
        bool joined = false;
        bool canStartCall = false;
        // False for a peer without a number to call: the phone icon shows greyed, with a tooltip, and does nothing.
        bool callable = true;
    };
    struct Actions {
        std::function<void()> openProfile;
        std::function<void()> askUnblock;
        std::function<void()> startCall;
        std::function<void()> showOptions;
        std::function<void()> closeSearch;
    };
    static constexpr int kAvatarSize = 44;

    ChatHeader(TKD::UiContext& ctx, QWidget* avatar, const Facts& facts, const Actions& actions,
               QWidget* parent = nullptr);
    // The search header: avatar, search input, close button.
    ChatHeader(TKD::UiContext& ctx, QWidget* avatar, QWidget* searchInput, const Actions& actions,
               QWidget* parent = nullptr);

    // The anchor of the options menu (none without the button).
    QWidget* menuAnchor() const { return m_menu; }
    QWidget* callButton() const { return m_call; }
    QWidget* joinButton() const { return m_join; }
    QWidget* blockedButton() const { return m_blocked; }
    QWidget* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_menu = nullptr;
    QWidget* m_call = nullptr;
    QWidget* m_join = nullptr;
    QWidget* m_blocked = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Chat
