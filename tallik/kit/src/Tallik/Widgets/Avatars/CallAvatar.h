#pragma once
// Tallik::Widgets::CallAvatar: the tile of a call or conference. A conference composes up to
// four entries from its participants: the others in order, the own participant last, and a +N
// tile as the fourth entry when more are hidden (N counts everyone not drawn, the user included);
// no participants give the peer's picture without the service-user ring. A chat call in a window
// without the chat client draws the chat's avatar descriptions fetched from the main window.
// The static operations take the session as its description; a CallAvatar control follows its
// session and builds again on a participant added, removed or changed and on a change of the
// session's info (while hidden, on its next show).
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Avatars/AvatarBorderType.h"
#include "Tallik/Widgets/Avatars/AvatarHolder.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class CallAvatar : public AvatarHolder, public TKD::TkdCallSessionListenerMixin {
public:
    struct Participant {
        uint64_t callId = 0;
        uint64_t userId = 0;
        QString avatarUrl;
        QString displayName;
        bool operator==(const Participant&) const = default;
    };
    struct Session {
        TKD::TkdAvatarInfo peer;
        bool chatCall = false;   // the peer marks a call inside a chat
        bool conference = false; // state flag 0x20
        uint64_t me = 0;         // the own call id, 0 when unknown
        std::vector<Participant> participants;
        // The chat's avatar descriptions, once received from the main window.
        std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars;
        // A chat call's chat: the part of the peer's number value after its last ':'.
        QString chatId;
        bool operator==(const Session&) const = default;
    };
    // The main window's picture of a chat call: the avatar of the chat with that id, or none
    // when the client does not know it. Set by the main window only.
    using ChatTile = std::function<QWidget*(const QString& chatId, double height, double width, double borderRadius,
                                            AvatarBorderType borderType)>;
    static ChatTile& chatTile(TKD::UiContext& ctx);
    static constexpr uint32_t kConferenceFlag = 0x20;

    // The description of a call: its peer, kind, own call id and participants in order, and the chat
    // avatar descriptions given, else those the session holds (none while it holds none).
    static Session sessionOf(const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                             std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars = std::nullopt);
    // The participant's avatar description: service user when it has a user id.
    static TKD::TkdAvatarInfo avatarInfo(const Participant& participant);
    // The conference's entries; the +N placeholder is the entry with an empty address and plus > 0.
    static std::vector<TKD::TkdAvatarInfo> conferenceEntries(const std::vector<Participant>& participants, uint64_t me);

    static QWidget* build(TKD::UiContext& ctx, const Session& session, double height, double width,
                          double borderRadius = 4, AvatarBorderType borderType = AvatarBorderType::dual,
                          QWidget* parent = nullptr);
    static QWidget* groupCallAvatar(TKD::UiContext& ctx, const Session& session, double borderRadius,
                                    AvatarBorderType borderType, double height, double width,
                                    QWidget* parent = nullptr);

    // The control: the session's tile, always with the border kind dual.
    CallAvatar(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> session, double width, double height,
               double borderRadius = 4, QWidget* parent = nullptr);
    ~CallAvatar() override;
    // A new configuration: leaves the old session and joins the new one.
    void setSession(std::shared_ptr<TKD::TkdCallSessionImpl> session);

    void onParticipantAdded() override { redraw(); }
    void onParticipantRemoved() override { redraw(); }
    void onParticipantInfoChanged(uint32_t, tkd_cp*) override { redraw(); }
    void onSessionInfoChanged() override { redraw(); }

protected:
    QWidget* buildTile() override;
    bool showsAsBefore() override;

private:
    // What the tile was built from; none while the main window's chat tile shows (it is made anew).
    std::optional<Session> m_look;
    // One description at full size, else member tiles in a grid.
    static QWidget* tiles(TKD::UiContext& ctx, const std::vector<TKD::TkdAvatarInfo>& entries, double borderRadius,
                          double oneRadius, AvatarBorderType borderType, double height, double width, QWidget* parent);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_session;
    double m_width;
    double m_height;
    double m_borderRadius;
};

} // namespace Tallik::Widgets
