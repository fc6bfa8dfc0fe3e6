/*
 * Runs the save of an edited meeting as a small state machine. start() subscribes to meeting
 * updates and sends the information change if there is one; after that each update of the same
 * meeting calls step(), which asks next() what the flags and the unsent attendee lists allow.
 * Sending a list empties it, so the lists also record what is left to do. An empty m_onDone marks
 * the save as over.
 */
#include "Tallik/Meetings/MeetingSave.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Meetings {

MeetingSave::Next MeetingSave::next(uint32_t flags, bool toRemove, bool toAdd)
{
    // The order of the tests is the rule: a failure wins over work still running, so flags 0x18
    // (update failed, attendees changing) give report, and nothing new is sent while a request
    // runs.
    if (flags & (kUpdateFailed | kAttendeesFailed)) return Next::report;
    if (flags & (kUpdating | kAttendeesChanging)) return Next::wait;
    if (toRemove) return Next::remove;
    if (toAdd) return Next::invite;
    return Next::done;
}

bool MeetingSave::infoChanged(const TKD::Zaz::ZazMeeting& m, const TKD::Zaz::ZazCreateMeetingInfo& i)
{
    return m.title() != i.title || m.description() != i.description || m.startTime() != i.startTime ||
           m.repeatKind() != i.repeatKind || m.repeatDays() != i.repeatDays;
}

MeetingSave::MeetingSave(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                         std::vector<uint64_t> toRemove, std::vector<uint64_t> toAdd, std::function<void(bool)> onDone)
    : m_ctx(ctx),
      m_meeting(std::move(meeting)),
      m_remove(std::move(toRemove)),
      m_add(std::move(toAdd)),
      m_onDone(std::move(onDone))
{}

MeetingSave::~MeetingSave()
{
    if (m_listener) TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
}

std::shared_ptr<MeetingSave> MeetingSave::start(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                                                const TKD::Zaz::ZazCreateMeetingInfo& info,
                                                std::vector<uint64_t> toRemove, std::vector<uint64_t> toAdd,
                                                std::function<void(bool)> onDone)
{
    auto save = std::make_shared<MeetingSave>(ctx, meeting, std::move(toRemove), std::move(toAdd), std::move(onDone));
    // The listener holds the save weakly, so the caller must keep the returned pointer: once it is
    // dropped, the destructor unsubscribes and the remaining steps are not sent.
    std::weak_ptr<MeetingSave> weak = save;
    save->m_listener =
        TKD::Zaz::ZazMeetingsManager::addListener(ctx, [weak](const std::shared_ptr<TKD::Zaz::ZazMeeting>& m) {
            auto s = weak.lock();
            if (s && m == s->m_meeting) s->step();
        });
    ctx.log.debug("Need remove " + QString::number(save->m_remove.size()) + " attendees and add " +
                  QString::number(save->m_add.size()));
    const QString id = QString::number(meeting->meetingId());
    if (infoChanged(*meeting, info)) {
        ctx.log.event("Meeting " + id + " information changed, save it");
        meeting->updateInfo(info.description, info.repeatKind, info.startTime, info.title, info.repeatDays);
    } else {
        ctx.log.event("Meeting " + id + " information unchanged");
        // No request was sent, so no update is due to start the sequence. With both lists empty
        // this calls onDone before start() returns.
        save->step();
    }
    return save;
}

void MeetingSave::step()
{
    // Updates that come after finish() stop here. An empty onDone would stop the first step too,
    // so callers must pass one.
    if (!m_onDone) return;
    switch (next(m_meeting->flags(), !m_remove.empty(), !m_add.empty())) {
    case Next::report: {
        const auto error = m_meeting->error();
        m_meeting->resetError();
        Widgets::TallikWarningDialog::showError(m_ctx, "Save meeting failed", error);
        return finish(false);
    }
    case Next::wait: return;
    case Next::remove: {
        // The list is emptied before the request goes out, so an update that arrives during the
        // call cannot send the same ids twice.
        auto ids = std::move(m_remove);
        m_remove.clear();
        return m_meeting->removeAttendees(ids);
    }
    case Next::invite: {
        auto ids = std::move(m_add);
        m_add.clear();
        return m_meeting->inviteAttendees(ids);
    }
    case Next::done: return finish(true);
    }
}

void MeetingSave::finish(bool ok)
{
    // The callback is moved out and the listener dropped before the call, so a nested step()
    // returns at once and the callback runs a single time. No member is touched after it.
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    if (m_listener) TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
    m_listener.reset();
    if (done) done(ok);
}

} // namespace Tallik::Meetings
