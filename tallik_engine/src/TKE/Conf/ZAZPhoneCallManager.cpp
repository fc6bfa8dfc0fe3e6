/*
 * Callbacks about a call go on to CSMap, except that a new call whose number already has a session
 * can be bound to that session here. Callbacks about a member look the session up by the call's
 * number and then update its participants: a full record when the member is added, the member id
 * afterwards. Construction only posts the installation, so until that task runs instance() still
 * gives the former manager or null.
 */
#include "TKE/Conf/ZAZPhoneCallManager.h"

#include "Log/Log.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "ZAZ/UI/Calls/PCMember.h"

namespace TKE::Conf {

namespace {
// The local static is built on first use, so it depends on no initialization order between source
// files. Later assignments take no lock, which is why replacing and clearing it belong on one
// thread.
ZAZPhoneCallManager::Ptr& global()
{
    static ZAZPhoneCallManager::Ptr manager;
    return manager;
}

// Needs m and m->info to be non-null; neither is checked here.
MemberRecord recordOf(ZAZ::UI::PCMember* m)
{
    MemberRecord r;
    r.memberId = m->memberId();
    r.userId = m->info->userId;
    r.number = m->info->number;
    r.name = m->info->name;
    r.state = m->status;
    return r;
}

CallSession* sessionOf(ZAZ::UI::PhoneCall* call)
{
    return call ? CSMap::find(call->number()) : nullptr;
}
} // namespace

ZAZPhoneCallManager::ZAZPhoneCallManager(ZAZ::UI::NetClient* client) : APhoneCallManager(client)
{
    // The captured pointer keeps the manager alive until the task has run, even if its creator
    // lets go first.
    Ptr self(this);
    CallEnv& env = CallEnv::get();
    if (env.postToEngine) env.postToEngine([self] { install(self.get()); });
}

ZAZPhoneCallManager::~ZAZPhoneCallManager() = default;

ZAZPhoneCallManager* ZAZPhoneCallManager::instance() noexcept
{
    return global().get();
}

void ZAZPhoneCallManager::install(ZAZPhoneCallManager* manager)
{
    global() = Ptr(manager);
}

void ZAZPhoneCallManager::unregister()
{
    // The comparison keeps a late close of an older manager from clearing a newer one. The
    // assignment may drop the last reference, so nothing may use this object after it.
    if (global().get() == this) global() = nullptr;
}

void ZAZPhoneCallManager::onCallClosed(ZAZ::UI::PhoneCall* call)
{
    CSMap::onPhoneCallFinished(call, 0);
}

void ZAZPhoneCallManager::onCallCreated(ZAZ::UI::PhoneCall* call)
{
    // An outgoing call started by a session is already registered under its number.
    if (CallSession* s = CSMap::find(call->number())) {
        // A session without a phone call gets this one, and a repeated report of the same call
        // changes nothing. A session bound to a different call falls through, and the call is
        // handled as new.
        if (!s->phoneCall() || s->phoneCall() == call) {
            if (!s->phoneCall()) s->attachPhoneCall(call);
            return;
        }
    }
    CSMap::onNewPhoneCall(call);
}

void ZAZPhoneCallManager::onCallChanged(ZAZ::UI::PhoneCall* call, bool recordChanged)
{
    CSMap::onPhoneCallChanged(call, recordChanged);
}

void ZAZPhoneCallManager::onMemberAdded(ZAZ::UI::PhoneCall* call, ZAZ::UI::PCMember* member)
{
    CallSession* s = sessionOf(call);
    if (!s) {
        LOG_PNC("TKE:: call session #%u not found for new member", call->number());
        return;
    }
    s->participants().onMemberAdded(recordOf(member));
}

void ZAZPhoneCallManager::onMemberChanged(ZAZ::UI::PhoneCall* call, ZAZ::UI::PCMember* member)
{
    CallSession* s = sessionOf(call);
    if (!s) {
        LOG_PNC("TKE:: call session #%u not found for member change", call->number());
        return;
    }
    // Only the id and the status are passed on, so a changed name or number doesn't reach the
    // participants this way.
    s->participants().onMemberChanged(member->memberId(), member->status);
}

void ZAZPhoneCallManager::onMemberRemoved(ZAZ::UI::PhoneCall* call, ZAZ::UI::PCMember* member)
{
    CallSession* s = sessionOf(call);
    if (!s) {
        LOG_PNC("TKE:: call session #%u not found for member remove", call->number());
        return;
    }
    s->participants().onMemberRemoved(member->memberId());
}

void ZAZPhoneCallManager::onClientClosed()
{
    unregister();
}

void ZAZPhoneCallManager::post(Task task)
{
    CallEnv& env = CallEnv::get();
    // Without a posting function the task is dropped; it is not run on the calling thread instead.
    if (env.postToEngine) env.postToEngine(std::move(task));
}

} // namespace TKE::Conf
