/*
 * Carries a meeting, or the parameters for one, from the editor's strip into a sent message. An
 * existing meeting is written into the task at once. Parameters are first handed to create, and a
 * manager listener then waits until the new meeting has either failed or finished being made. Both
 * routes end in complete(), which invites the members and fills the task. At most one wait is held
 * in m_listener, and stopWaiting() ends it.
 */
#include "Tallik/Meetings/MeetingMsgEditorAttachment.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazMetaJson.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/EditorStdAttachmentTile.h"
#include "Tallik/Meetings/CreateMeetingDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QWidget>

namespace Tallik::Meetings {

namespace {

std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

std::vector<uint64_t> memberIds(const TKD::Zaz::ZazChat& chat)
{
    std::vector<uint64_t> ids;
    for (const auto& m : chat.members()) ids.push_back(m.uid);
    return ids;
}

// The persona is looked up when the function is called, not when it is made, so a meeting goes to
// whoever is selected at sending. Null means there was no persona or no meetings manager.
auto managerCreate(TKD::UiContext& ctx)
{
    return [&ctx](const TKD::Zaz::ZazCreateMeetingInfo& info) -> std::shared_ptr<TKD::Zaz::ZazMeeting> {
        auto persona = personaOf(ctx);
        return persona && persona->meetings() ? persona->meetings()->createNew(info) : nullptr;
    };
}

} // namespace

MeetingMsgEditorAttachment::MeetingMsgEditorAttachment(TKD::UiContext& ctx,
                                                       std::shared_ptr<TKD::Zaz::ZazMeeting> meeting)
    : create(managerCreate(ctx)), m_ctx(ctx), m_meeting(std::move(meeting))
{}

MeetingMsgEditorAttachment::MeetingMsgEditorAttachment(TKD::UiContext& ctx, TKD::Zaz::ZazCreateMeetingInfo info)
    : create(managerCreate(ctx)), m_ctx(ctx), m_info(std::move(info))
{}

MeetingMsgEditorAttachment::~MeetingMsgEditorAttachment()
{
    // The listener's callback holds a plain this, so it must be removed before the object goes.
    stopWaiting();
}

void MeetingMsgEditorAttachment::stopWaiting()
{
    // May be called with no wait running; resetting the pointer makes a second call harmless.
    if (m_listener) TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
    m_listener.reset();
}

void MeetingMsgEditorAttachment::createNewRequest(TKD::UiContext& ctx, Chat::AttachmentsList& list)
{
    // The dialog can outlive the attachments list, which is captured by reference. The token
    // expires with the list, and it is tested before the list is touched.
    CreateMeetingDialog::show(ctx,
                              [&ctx, &list, alive = list.aliveToken()](const TKD::Zaz::ZazCreateMeetingInfo& info) {
                                  if (!alive.expired())
                                      list.tryAddAttachment(std::make_shared<MeetingMsgEditorAttachment>(ctx, info));
                              });
}

std::vector<uint64_t> MeetingMsgEditorAttachment::invitees(const std::vector<uint64_t>& members, uint64_t owner)
{
    // Keeps the members' order and does not drop repeats. With members 0, 5, 7 and 2^56 and owner
    // 5, only 7 is left.
    std::vector<uint64_t> out;
    for (uint64_t uid : members)
        if (uid != owner && uid > 0 && uid < kServiceUidLimit) out.push_back(uid);
    return out;
}

QString MeetingMsgEditorAttachment::userData(uint64_t meetingId, uint64_t owner, const QString& title, int64_t start,
                                             bool textProvided)
{
    using Json = TKD::Zaz::Json;
    Json o = Json::object();
    o["type"] = "meeting-info";
    o["meetingId"] = meetingId;
    o["meetingOwner"] = owner;
    o["meetingTitle"] = title.toStdString();
    o["meetingStartTime"] = start;
    o["text_provided"] = textProvided;
    // An indent of -1 writes the JSON on one line. The replace handler puts a substitute character
    // for invalid UTF-8 in the title, where the default handler would throw.
    return QString::fromStdString(o.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void MeetingMsgEditorAttachment::complete(TKD::Zaz::ZazSendMsgTask& task, const std::vector<uint64_t>& members,
                                          TKD::Zaz::ZazMeeting& meeting)
{
    const auto invite = invitees(members, meeting.ownerId());
    if (!invite.empty()) meeting.inviteAttendees(invite);
    // Read before the title is put in as text below; taken afterwards, it would claim that the
    // user had typed the title.
    const bool textProvided = !task.text.isEmpty();
    task.appMeta = userData(meeting.meetingId(), meeting.ownerId(), meeting.title(), meeting.startTime(), textProvided);
    if (!textProvided) task.text = meeting.title();
}

QWidget* MeetingMsgEditorAttachment::buildListItemWidget(TKD::UiContext& ctx, QWidget* parent)
{
    std::shared_ptr<TKD::Zaz::ZazUser> user;
    int64_t start = 0;
    QString title;
    auto persona = personaOf(ctx);
    // The avatar is the owner's for an existing meeting and the selected persona's for one not
    // made yet. user stays null without a persona or a users list.
    if (m_meeting) {
        if (persona && persona->usersList()) user = persona->usersList()->needUser(m_meeting->ownerId());
        start = m_meeting->startTime();
        title = m_meeting->title();
    } else if (m_info) {
        if (persona) user = persona->user();
        start = m_info->startTime;
        title = m_info->title;
    }
    using Tile = Chat::EditorStdAttachmentTile;
    // The meeting's title on the tile's first line, its start on the grey line under it.
    auto* tile = Chat::AttachmentsList::stdAttachmentWidget1(
        ctx, title, TallikUtils::DateTimeUtils::formatDateAndTimeSec(start), QString(), false, parent);
    tile->setObjectName("AttachmentMeeting");
    Widgets::UserAvatar::Options options;
    auto* avatar = Widgets::UserAvatar::build(ctx, user, Tile::kLead, Tile::kLead, options, tile);
    avatar->setGeometry(5 + Tile::kPadding, Tile::kTop, Tile::kLead, Tile::kLead);
    return tile;
}

void MeetingMsgEditorAttachment::addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat& chat,
                                                      std::function<void(bool)> done)
{
    // Finished on the spot without calling done, in keeping with answersLater(), which is false
    // when there is a meeting.
    if (m_meeting) return complete(task, memberIds(chat), *m_meeting);
    if (!m_info) return;
    // create is a public member and may have been replaced or emptied, so it is tested before the
    // call.
    auto created = create ? create(*m_info) : nullptr;
    if (!created) return done(false);
    // A retry drops the earlier wait first; otherwise its listener would stay registered after
    // m_listener is overwritten.
    stopWaiting();
    // The task and the chat outlive the wait: the editor keeps both until done is called.
    TKD::Zaz::ZazSendMsgTask* taskPtr = &task;
    std::shared_ptr<TKD::Zaz::ZazChat> chatPtr = chat.shared_from_this();
    TKD::UiContext& ctx = m_ctx;
    auto settle = [this, &ctx, created, taskPtr, chatPtr, done](const std::shared_ptr<TKD::Zaz::ZazMeeting>& m) {
        // The listener hears of other meetings as well; only the one made here settles this send.
        if (m != created) return;
        if (m->flags() & TKD::Zaz::ZazMeeting::kFlagCreateFailed) {
            Widgets::TallikWarningDialog::showError(ctx, "Create meeting failed", m->error());
            stopWaiting();
            return done(false);
        }
        // Still being made: keep listening. Failure is tested before this, so a failed meeting is
        // reported even if the creating flag is still set.
        if (m->flags() & TKD::Zaz::ZazMeeting::kFlagCreating) return;
        stopWaiting();
        complete(*taskPtr, memberIds(*chatPtr), *m);
        done(true);
    };
    m_listener = TKD::Zaz::ZazMeetingsManager::addListener(m_ctx, settle);
}

} // namespace Tallik::Meetings
