#pragma once
// Tallik::Notifications::NMMeetingInvite: the entry of a meeting invitation: the status tag,
// "Invited you to join meeting" (the link opens the invitation dialog), the start, and Accept and
// Decline while the invitation is pending. The answers in flight and the refused ones are kept per
// window by message id, across rebuilds of the list.
#include "TKD/TallikError.h"
#include "Tallik/Notifications/NMFromUser.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>

class QLabel;

namespace TKD::Zaz {
struct ZazMeetingInfo;
}

namespace Tallik::Notifications {

class NMMeetingInvite : public NMFromUser {
public:
    using NMFromUser::NMFromUser;

    enum class Tag { none, accepted, canceled, declined };
    using Done = std::function<void()>;
    using Failed = std::function<void(const TKD::TallikError&)>;
    // Sends the answer for the meeting.
    using Send = std::function<void(bool accept, uint64_t meetingId, Done, Failed)>;
    struct Answers {
        explicit Answers(TKD::UiContext&) {}
        std::map<uint64_t, bool> pendingMap; // message id: true accepting, false declining
        std::set<uint64_t> failedMap;        // refused for another reason than the network
        std::map<uint64_t, uint32_t> turns;  // message id: answers started, ended or refused
        Send send;                           // none: the native requests
    };

    static Answers& answers(TKD::UiContext& ctx);
    static Tag tagOf(const QString& status);
    // Starts an answer unless one runs for the message; update rebuilds the entry.
    static void answer(TKD::UiContext& ctx, uint64_t messageId, uint64_t meetingId, bool accept, const Send& send,
                       std::function<void()> update);
    static Send nativeSend(TKD::UiContext& ctx);
    // The meeting's start (grey), as the invitation and the removal show it.
    static QLabel* startLabel(const TKD::Zaz::ZazMeetingInfo* info);

    QWidget* buildContent(NMFromUserWidget& state) const override;
    // The turns of the message's answers: a list rebuild after an answer started, ended or was
    // refused shows the entry as it now stands, not the view made before.
    QString shows() const override;

private:
    // An answer failed: it ends; unless the network failed, the entry offers the wipe button.
    static void _onFailed(TKD::UiContext& ctx, uint64_t messageId, bool accept, const TKD::TallikError& error,
                          const std::function<void()>& update);
};

} // namespace Tallik::Notifications
