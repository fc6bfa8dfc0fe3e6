#pragma once
// Tallik::Chat::ChatHeader: the chat screen's header row over a bottom border line: the chat's
// avatar, the title (with the verified mark) above the subtitle, the "BLOCKED" button, the call
// controls and the options button; or, while the search panel is on, the avatar, the search input
// and a round close button. Built from the facts the screen read; it keeps no model. The screen
// hands a kept header its new facts (and a new chat's avatar): the controls that stay are the same
// widgets, so a press, hover or focus on them and a menu anchored to them live on.
#include "TallikRest/Contacts/Contact.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace Tallik::Widgets {
class FadeText;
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

    // The normal header's texts, marks and controls follow the facts; a control present before and
    // after is kept, one that goes is deleted.
    void setFacts(const Facts& facts);
    // Puts avatar in the place of the one shown (which is deleted).
    void setAvatar(QWidget* avatar);

    // The anchor of the options menu (none without the button).
    QWidget* menuAnchor() const { return m_menu; }
    QWidget* callButton() const { return m_call; }
    QWidget* joinButton() const { return m_join; }
    QWidget* blockedButton() const { return m_blocked; }
    QWidget* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void dropWidget(QWidget*& w);
    void placeTail();

    TKD::UiContext& m_ctx;
    Actions m_actions;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_avatar = nullptr;
    QVBoxLayout* m_texts = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    Widgets::FadeText* m_title = nullptr;
    QWidget* m_verified = nullptr;
    QLabel* m_subtitle = nullptr;
    bool m_subtitleOngoing = false;
    // The "BLOCKED" button, the call controls and the options button.
    QHBoxLayout* m_tail = nullptr;
    bool m_callable = true;
    QWidget* m_menu = nullptr;
    QWidget* m_call = nullptr;
    QWidget* m_join = nullptr;
    QWidget* m_blocked = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Chat
