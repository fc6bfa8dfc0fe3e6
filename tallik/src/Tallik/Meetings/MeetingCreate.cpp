/*
 * Drives a meeting creation from its state flags. start() registers a manager listener and takes
 * the first step at once; each later notification for the same meeting calls step() again, which
 * asks next() what to do. The last step goes through finish(), which ends listening and reports
 * the result once.
 */
#include "Tallik/Meetings/MeetingCreate.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Meetings/MeetingSave.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

namespace Tallik::Meetings {

using TKD::Zaz::ZazMeeting;

// The order decides: a failure wins over a busy flag, and a busy flag over pending invitations.
// With two ids to add, a run goes wait while creating, invite, wait while attendees change, then
// done.
MeetingCreate::Next MeetingCreate::next(uint32_t flags, bool toAdd)
{
    if (flags & ZazMeeting::kFlagCreateFailed) return Next::report;
    if (flags & (ZazMeeting::kFlagCreating | MeetingSave::kAttendeesChanging)) return Next::wait;
    if (toAdd) return Next::invite;
    return Next::done;
}

MeetingCreate::MeetingCreate(TKD::UiContext& ctx, std::shared_ptr<ZazMeeting> meeting, std::vector<uint64_t> toAdd,
                             std::function<void(bool)> onDone)
    : m_ctx(ctx), m_meeting(std::move(meeting)), m_add(std::move(toAdd)), m_onDone(std::move(onDone))
{}

MeetingCreate::~MeetingCreate()
{
    if (m_listener) TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
}

std::shared_ptr<MeetingCreate> MeetingCreate::start(TKD::UiContext& ctx, std::shared_ptr<ZazMeeting> meeting,
                                                    std::vector<uint64_t> toAdd, std::function<void(bool)> onDone)
{
    auto create = std::make_shared<MeetingCreate>(ctx, meeting, std::move(toAdd), std::move(onDone));
    // The listener holds only a weak pointer, as a shared one would form a cycle through
    // m_listener. The caller must therefore keep the returned pointer for as long as the creation
    // is to be followed.
    std::weak_ptr<MeetingCreate> weak = create;
    create->m_listener = TKD::Zaz::ZazMeetingsManager::addListener(ctx, [weak](const std::shared_ptr<ZazMeeting>& m) {
        auto c = weak.lock();
        if (c && m == c->m_meeting) c->step();
    });
    // Covers a state already settled before the listener existed, so onDone may run before start()
    // returns.
    create->step();
    return create;
}

void MeetingCreate::step()
{
    // An empty m_onDone marks the run as finished, so onDone must not be empty at the start.
    if (!m_onDone) return;
    switch (next(m_meeting->flags(), !m_add.empty())) {
    case Next::report: {
        const auto error = m_meeting->error();
        m_meeting->resetError();
        Widgets::TallikWarningDialog::showError(m_ctx, "Create meeting failed", error);
        return finish(false);
    }
    case Next::wait: return;
    case Next::invite: {
        // The list is emptied before the call, so a step taken during or after it cannot invite
        // twice.
        auto ids = std::move(m_add);
        m_add.clear();
        return m_meeting->inviteAttendees(ids);
    }
    case Next::done: {
        // The dialog closes first; then the user is told and the invitation goes to the clipboard.
        TKD::UiContext& ctx = m_ctx;
        // finish() may lead to this object's release, so what follows it uses only these locals.
        const auto meeting = m_meeting;
        finish(true);
        ctx.main.showNotification(ctx.tkd.tmpStr1(QString()),
                                  ctx.tkd.tmpStr2("Meeting has been scheduled. Info has been copied to clipboard"),
                                  ctx.tkd.tmpStr3(QString()));
        InviteToMeetingPage::copyToClipboard(ctx, meeting->accessCode(), meeting->joinUrl());
        return;
    }
    }
}

void MeetingCreate::finish(bool ok)
{
    // The callback is taken out first and called last, after the listener is removed: it may
    // release this object or cause another step, which then returns at once.
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    if (m_listener) TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
    m_listener.reset();
    if (done) done(ok);
}

} // namespace Tallik::Meetings
