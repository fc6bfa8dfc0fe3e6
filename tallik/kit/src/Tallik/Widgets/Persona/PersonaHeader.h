#pragma once
// Tallik::Widgets::PersonaHeader: the strip at the top of the main window's tabs: the selected
// persona's avatar with the account's status dot, its name with the verified mark and a chevron
// (with the other personas' alerts), the selected number with its flag, and the bell. A tap on
// the name or number opens the persona and number popup, a right click the status menu. Follows
// the session, the users list and the notification centre and redraws only when what it shows
// changed: the strip stays and its parts change in place (the name, the mark, the number line,
// the badge over the chevron; the avatar block when the picture or the persona changed, the bell
// when the assistant chat did), so a press on a line and the bell outlast a new number, name or
// persona. Only a change between the empty strip and a shown one makes the strip anew. The
// status menu's id and the status dot are per window (ctx.single).
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdListener.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazUsersList.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace TKD::Zaz {
class ZazPersona;
class ZazUser;
}

namespace Tallik::Utils {
class RootViewController;
}

class QHBoxLayout;
class QVBoxLayout;

namespace Tallik::Widgets {

class FadeText;

class PersonaHeader : public QWidget,
                      public TKD::TkdUserSessionListenerMixIn,
                      public TKD::Zaz::ZazUsersListListenerMixin {
public:
    static constexpr int kEmptyHeight = 52;
    // The chevron block: the 16 px chevron 4 from the left and 14 from the top.
    static constexpr int kChevronWidth = 4 + 16;
    static constexpr int kChevronHeight = 14 + 16;
    struct Options {
        QString key;                // the anchor's name; "personaHeader" when empty
        double overlayYOffset = 10; // handed to the bell
    };
    // The per-window statics: the status dot of the last avatar block and the last status menu.
    struct Statics {
        explicit Statics(TKD::UiContext&) {}
        QPointer<QWidget> _statusKey;
        int64_t _contextMenyItemId = -1;
    };
    static Statics& statics(TKD::UiContext& ctx);

    PersonaHeader(TKD::UiContext& ctx, Utils::RootViewController* root, Options options, QWidget* parent = nullptr);
    PersonaHeader(TKD::UiContext& ctx, Utils::RootViewController* root, QWidget* parent = nullptr)
        : PersonaHeader(ctx, root, Options{}, parent)
    {}
    ~PersonaHeader() override;

    // The persona's user, loaded, with the persona's id.
    static std::shared_ptr<TKD::Zaz::ZazUser> userOf(TKD::UiContext& ctx, const TKD::Zaz::ZazPersona& persona);
    static QWidget* personaAvatar(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazUser>& user);
    // The status menu with its top-left corner at a global position.
    static void showContextMenu(TKD::UiContext& ctx, QPointF globalPos);
    static QWidget* _buildStatusItem(TKD::UiContext& ctx, const QString& label, QColor color, int32_t status);
    static QWidget* _buildCopyNumber(TKD::UiContext& ctx);
    // Unread chats, meeting and missed-call alerts of every persona but the one with that id.
    static int64_t otherNotifications(TKD::UiContext& ctx, uint64_t userId);
    // The session's error hook: the warning dialog.
    static void _showUserSessionError(TKD::UiContext& ctx, const QString& text);

    int64_t _otherNotifications(uint64_t userId) const { return otherNotifications(m_ctx, userId); }
    void _showSelector();
    int64_t storedCount() const { return m_shown.others; }
    int builds() const { return m_builds; }
    Utils::RootViewController* root() const { return m_root; }

    void onUserChanged(tkd_zaz_user* user) override;
    void onOtherPersonaOrNumberSelected() override;

private:
    // What the strip shows; a rebuild that would show the same keeps the strip (a press on it,
    // the bell's state).
    struct Shown {
        uint64_t uid = 0;
        QString name;
        bool verified = false;
        QString number, country;
        bool hasNumber = false;
        int64_t others = 0;
        TKD::TkdAvatarInfo avatar;
        uint64_t accountUid = 0;
        const void* assistant = nullptr;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    void rebuild();
    QWidget* buildContent();
    // The shown strip brought to m_shown in place; was is what it showed.
    void updateContent(const Shown& was);
    QWidget* buildBell(const std::shared_ptr<TKD::Zaz::ZazPersona>& persona);
    QWidget* buildVerifiedMark();
    // The number line's flag and text for the session's selected number.
    void fillNumberLine(const TKD::OwnNumber& number);
    // The other personas' alerts over the chevron, as m_shown counts them.
    void placeOthersBadge();
    void _onNotificationsChanged();

    TKD::UiContext& m_ctx;
    Utils::RootViewController* m_root;
    Options m_options;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_chevron;
    // The strip's parts that change in place.
    QHBoxLayout* m_stripRow = nullptr;
    QHBoxLayout* m_nameRow = nullptr;
    QHBoxLayout* m_numberRow = nullptr;
    QWidget* m_avatarBlock = nullptr;
    QWidget* m_bell = nullptr;
    QPointer<QWidget> m_mark;
    FadeText* m_title = nullptr;
    FadeText* m_numberText = nullptr;
    QPointer<QWidget> m_othersBadge;
    Shown m_shown;
    tkd_zaz_user* m_shownUser = nullptr;
    int m_builds = 0;
    std::shared_ptr<TKD::TkdListener> m_notifications;
    TKD::TkdUserSession* m_session = nullptr;
};

} // namespace Tallik::Widgets
