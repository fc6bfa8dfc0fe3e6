#pragma once
// Tallik::Notifications::TeamInviteDialog: "New invite": fetches the details of a team invitation
// by its token (a spinner and "Cancel" meanwhile), then shows the inviter, the team with its
// members, "as" and the persona, with "Accept" and "Decline" (TeamInviteAcceptRequest,
// TeamInviteDeclineRequest), which close the dialog once answered. A failed fetch says "Fail load
// invitation details" with "OK".
#include "Tallik/Notifications/GetTeamInfiteInfo.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;
struct tkd_zaz_msg;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
}

namespace Tallik::Notifications {

class TeamInviteDialog : public QWidget {
public:
    static constexpr int kWidth = 450;
    enum class State { loading, loaded, failed };

    static TeamInviteDialog* show(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                                  std::shared_ptr<TKD::Zaz::ZazMessage> message);
    TeamInviteDialog(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                     std::shared_ptr<TKD::Zaz::ZazMessage> message, QWidget* parent = nullptr);

    State state() const;
    // The details request made for this dialog.
    const GetTeamInfiteInfo& req() const { return *m_req; }
    void close();

private:
    void rebuild();
    QWidget* loaded();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    std::shared_ptr<TKD::Zaz::ZazMessage> m_message;
    QString m_token;
    std::shared_ptr<GetTeamInfiteInfo> m_req;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace Tallik::Notifications
