#pragma once
// Tallik::Meetings::MeetingMsgEditorAttachment: a meeting in the message editor's strip, either an
// existing one (forwarded from its tile) or the parameters of one to create when the message is
// sent. Sent, it invites the chat's service users (the owner left out) to the meeting, writes the
// meeting into the message's metadata ("meeting-info") and gives a message without text the
// meeting's title. A meeting to create answers the send later: true once the manager made it,
// false (with "Create meeting failed") when it could not, which keeps the draft for another try.
#include "Tallik/Chat/EditorAttachment.h"

#include "TKD/Zaz/ZazMeeting.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace TKD::Zaz {
struct ZazMeetinsListener;
}
namespace Tallik::Chat {
class AttachmentsList;
}

namespace Tallik::Meetings {

class MeetingMsgEditorAttachment : public Chat::EditorAttachment {
public:
    // User ids from this one on are numbers, not service users.
    static constexpr uint64_t kServiceUidLimit = uint64_t(1) << 56;

    MeetingMsgEditorAttachment(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting);
    MeetingMsgEditorAttachment(TKD::UiContext& ctx, TKD::Zaz::ZazCreateMeetingInfo info);
    ~MeetingMsgEditorAttachment() override;

    // The add menu's meeting request: the create dialog, whose parameters join the strip.
    static void createNewRequest(TKD::UiContext& ctx, Chat::AttachmentsList& list);

    // The members to invite: service users (above 0, below kServiceUidLimit) other than owner.
    static std::vector<uint64_t> invitees(const std::vector<uint64_t>& members, uint64_t owner);
    static QString userData(uint64_t meetingId, uint64_t owner, const QString& title, int64_t start, bool textProvided);
    // Invites the members (see invitees) and writes the meeting into task.
    static void complete(TKD::Zaz::ZazSendMsgTask& task, const std::vector<uint64_t>& members,
                         TKD::Zaz::ZazMeeting& meeting);

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                              std::function<void(bool)> done) override;
    bool answersLater() const override { return !m_meeting && m_info.has_value(); }

    // Makes the meeting of the parameters (the selected persona's meetings manager by default).
    std::function<std::shared_ptr<TKD::Zaz::ZazMeeting>(const TKD::Zaz::ZazCreateMeetingInfo&)> create;

    const std::shared_ptr<TKD::Zaz::ZazMeeting>& meeting() const { return m_meeting; }
    const std::optional<TKD::Zaz::ZazCreateMeetingInfo>& info() const { return m_info; }

private:
    void stopWaiting();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazMeeting> m_meeting;
    std::optional<TKD::Zaz::ZazCreateMeetingInfo> m_info;
    std::shared_ptr<TKD::Zaz::ZazMeetinsListener> m_listener;
};

} // namespace Tallik::Meetings
