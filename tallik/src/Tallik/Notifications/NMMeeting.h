#pragma once
// Tallik::Notifications::NMMeeting: the notification entries about a user: a meeting invitation
// (status tag, "Invited you to join meeting", the start, and Accept and Decline while pending), a
// meeting removal, and a mention (which opens the mentioned message). The answers in flight and
// the refused ones are kept per window by message id, across rebuilds of the list.
#include "TKD/TallikError.h"
#include "Tallik/Notifications/NMText.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMessage;
}

namespace Tallik::Notifications {

struct NMContext;

class NMMeeting {
public:
    enum class Tag { none, accepted, canceled, declined };
    using Done = std::function<void()>;
    using Failed = std::function<void(const TKD::TallikError&)>;
    // Sends the answer for the meeting.
    using Send = std::function<void(bool accept, uint64_t meetingId, Done, Failed)>;
    struct Answers {
        explicit Answers(TKD::UiContext&) {}
        std::map<uint64_t, bool> pending; // message id: true accepting, false declining
        std::set<uint64_t> failed;        // refused for another reason than the network
        Send send;                        // none: the native requests
    };

    static Answers& answers(TKD::UiContext& ctx);
    static Tag tagOf(const QString& status);
    // The removal's sentence, the title in semibold.
    static NMText::Runs removalRuns(const QString& status, const QString& title);
    static QString removalText(const QString& status, const QString& title);
    // The mention's sentence: name, "you" and the chat in semibold, then the link-blue arrow.
    static NMText::Runs mentionRuns(const QString& name, const QString& chatName);
    // Its text without the arrow.
    static QString mentionText(const QString& name, const QString& chatName);
    // The from-user of the entry: the mention's "from_uid", else the meeting's sender.
    static uint64_t fromUid(const TKD::Zaz::ZazMessage& message);

    // Starts an answer unless one runs for the message; update rebuilds the entry.
    static void answer(TKD::UiContext& ctx, uint64_t messageId, uint64_t meetingId, bool accept, const Send& send,
                       std::function<void()> update);
    static Send nativeSend(TKD::UiContext& ctx);

    // The content column of a meeting or mention entry (title, texts, buttons).
    static QWidget* content(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                            const std::shared_ptr<NMContext>& context, const QString& name,
                            std::function<void()> update);
};

} // namespace Tallik::Notifications
