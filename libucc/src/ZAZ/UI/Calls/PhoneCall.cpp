/*
 * Turns records, statuses and user requests for one call into a state, a set of flags and queued
 * actions. Nearly everything meets in update(), which re-derives state and flags from the record,
 * the marks of this device's requests and the first member, so methods change their inputs first
 * and call it last. Requests go through queueAction(), which schedules them when the persona is
 * ready and otherwise holds them for markReady(). Chat calls are the exception: start, accept and
 * hangup go straight to the client with the chat id.
 */
#include "ZAZ/UI/Calls/PhoneCall.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/PhoneCallActions.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"

#include <atomic>
#include <string_view>

namespace ZAZ::UI {

namespace {

std::atomic<uint32_t> g_callNumber{0};

using ull = unsigned long long;

// The decimal digits of a number or address as one value (other characters skipped); false
// when it has none.
bool digitsOf(std::string_view text, uint64_t& value)
{
    // "+49 30 12" gives 493012. Leading zeros vanish, so "0049 30 12" gives the same value; a
    // number too long for 64 bits wraps.
    bool any = false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        any = true;
    }
    return any;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr() clamps to the text's length, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

uint32_t PhoneCall::nextCallNumber() noexcept
{
    // fetch_add returns the old value, so the + 1 makes the first number 1; being atomic, it gives
    // two threads different numbers.
    return g_callNumber.fetch_add(1) + 1;
}

PhoneCall::PhoneCall(NetClient* client, PhoneCallInfo* info, uint32_t status, uint32_t number)
    : m_client(client), m_info(info), m_status(status)
{
    // Direction, meeting and extra flags are taken from this first record and not refreshed by
    // update(), which re-reads just the peer user.
    setFlag(PCF_PEER_USER, info->peerUid != 0);
    setFlag(PCF_INCOMING, info->direction == PhoneCallInfo::Incoming);
    setFlag(PCF_OUTGOING, info->direction == PhoneCallInfo::Outgoing);
    // A record without a call id is a call begun on this device, so it counts as connected here.
    // The flag stays when setCallId() fills the id in later.
    setFlag(PCF_CONNECTED, info->callId == 0);
    setFlag(PCF_MEETING, info->intent == PhoneCallInfo::MeetingParticipant);
    setFlag(PCF_EXTRA, info->extraFlag);
    if (startsWith(info->peerNumber, kChatPrefix)) {
        setFlag(PCF_CHAT, true);
        // 5 is the length of kChatPrefix; the prefix test above guarantees that substr() starts
        // within the text.
        m_chatId = ZAZ::UserChatID::fromString(std::string_view(info->peerNumber).substr(5));
    }
    m_number = number ? number : nextCallNumber();
    LOG_MA1("ZAZ::UI::PhoneCall[%p]::PhoneCall(%u, %016llX)", static_cast<void*>(this), m_number, ull(info->callId));
    update();
}

PhoneCall::~PhoneCall()
{
    LOG_MA1("ZAZ::UI::PhoneCall[%p]::~PhoneCall(%u, %016llX)", static_cast<void*>(this), m_number,
            ull(m_info ? m_info->callId : 0));
}

bool PhoneCall::update()
{
    // A chat call is a group whatever its record's type, and an upgrade counts from the moment it
    // is requested.
    const bool group = m_info->type == PhoneCallInfo::kGroupCall || hasAction(PCA_UPGRADED) || has(PCF_CHAT);
    // With status 1 and a first member (the lowest id) at status 3, an ordinary outgoing call gets
    // candidate 3. Without members the candidate is 0, which leaves the state as it is. A status
    // above established is used directly, so the end of the call does not depend on a member.
    uint32_t candidate = m_status;
    // An ordinary outgoing call follows its callee's leg.
    if (!has(PCF_INCOMING) && !group && m_status <= kStateEstablished)
        candidate = m_members.empty() ? 0 : m_members.begin()->second->status;
    bool changed = false;
    // Closed is final, also against a status above it.
    if (candidate > m_state && m_state != kStateClosed) {
        m_state = candidate;
        changed = true;
    }
    const uint32_t before = m_flags;
    const bool incoming = has(PCF_INCOMING);
    setFlag(PCF_PEER_USER, m_info->peerUid != 0);
    // Either mark silences the ringing at once, before the service has answered the request.
    setFlag(PCF_RINGING,
            incoming && m_state == kStateRinging && !has(PCF_MEETING) && !hasAction(PCA_HUNGUP | PCA_ACCEPTED));
    setFlag(PCF_MEDIA, has(PCF_CONNECTED) && m_status != 0 && m_state != kStateClosed && !hasAction(PCA_INACTIVE));
    // Established, yet neither the connected flag nor an accept mark ties the call to this device.
    setFlag(PCF_ELSEWHERE, m_state == kStateEstablished && !has(PCF_CONNECTED) && !hasAction(PCA_ACCEPTED) &&
                               !hasAction(PCA_INACTIVE));
    setFlag(PCF_GROUP, group);
    setFlag(PCF_MEETING_RINGING,
            incoming && m_state == kStateRinging && has(PCF_MEETING) && !has(PCF_CONNECTED) && !has(PCF_CHAT));
    // A call to the user's own address has PCA_SELF and does not wait, so start() must set that
    // mark before its update().
    setFlag(PCF_MEETING_WAIT, has(PCF_OUTGOING) && m_state < kStateEstablished && has(PCF_MEETING) &&
                                  has(PCF_CONNECTED) && !hasAction(PCA_SELF));
    return changed || m_flags != before;
}

void PhoneCall::close()
{
    if (m_state == kStateClosed) return;
    // Set directly because the status may still be lower; update() then clears the ringing, media
    // and waiting flags that depend on the state.
    m_state = kStateClosed;
    update();
}

void PhoneCall::queueAction(PhoneCallAction* action)
{
    // Takes a reference before anything else: callers pass a pointer from a temporary that
    // releases its own at the end of their statement.
    PhoneCallAction::Ptr held(action);
    if (hasAction(PCA_READY)) {
        action->schedule(this, m_client.get());
        return;
    }
    m_actions.push_back(std::move(held));
}

bool PhoneCall::keeps(const char* actionName) const noexcept
{
    for (const auto& a : m_actions)
        if (std::string_view(a->name()) == actionName) return true;
    return false;
}

void PhoneCall::markReady()
{
    // Ready is set and the list emptied before the loop, so an action queued while scheduling is
    // posted directly and cannot alter the vector being walked. Kept actions go out in the order
    // they were made.
    setAction(PCA_READY, true);
    std::vector<PhoneCallAction::Ptr> kept;
    kept.swap(m_actions);
    for (auto& a : kept) a->schedule(this, m_client.get());
}

void PhoneCall::markUnconfirmed()
{
    // From here on new actions are kept again until the next markReady(). Chat calls stop at this
    // point, with neither the unconfirmed mark nor stale members.
    setAction(PCA_READY, false);
    if (has(PCF_CHAT)) return;
    setAction(PCA_UNCONFIRMED, true);
    for (auto& [id, member] : m_members) member->stale = true;
}

void PhoneCall::start()
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u start out call %llu [%s] => %llu [%s] ...", static_cast<void*>(this), m_number,
            ull(m_info->personaId), Log::maskedNumber(m_info->ownNumber).c_str(), ull(m_info->peerUid),
            Log::maskedNumber(m_info->peerNumber).c_str());
    if (has(PCF_CHAT)) {
        if (m_manager && m_client) m_client->startChatCall(m_number, m_chatId);
        return;
    }
    if (has(PCF_MEETING) && isOwnAddressCall()) setAction(PCA_SELF, true);
    queueAction(PhoneCallAction::Ptr::adopt(new StartPhoneCallAction()).get());
    update();
}

bool PhoneCall::isOwnAddressCall() const
{
    uint64_t peer = 0, own = 0;
    // Two texts without digits are not the same number.
    if (digitsOf(m_info->peerNumber, peer) && digitsOf(m_info->ownNumber, own) && peer == own) return true;
    // Access-code and meeting addresses may differ from the own number, so there the peer's user
    // id decides.
    return m_info->peerUid == m_info->personaId &&
           (startsWith(m_info->peerNumber, "ac:") || startsWith(m_info->peerNumber, "meeting:"));
}

void PhoneCall::takeOnDevice()
{
    // The accepted and hung-up marks exclude each other; hungup() sets them the other way round.
    setAction(PCA_HUNGUP, false);
    setAction(PCA_ACCEPTED, true);
}

void PhoneCall::accept(bool transfer)
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX accept(%i) ...", static_cast<void*>(this), m_number, ull(callId()),
            transfer ? 1 : 0);
    takeOnDevice();
    // Must precede update(), which derives the media flag from it.
    setFlag(PCF_CONNECTED, true);
    // A chat call's next record re-derives the flags.
    if (has(PCF_CHAT)) {
        if (m_manager && m_client) m_client->acceptChatCall(m_chatId, transfer);
        return;
    }
    // The 0 means no other call: a plain accept, unlike the one made by acceptInto().
    queueAction(PhoneCallAction::Ptr::adopt(new AcceptPhoneCallAction(transfer, 0)).get());
    update();
}

void PhoneCall::hungup()
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX hungup ...", static_cast<void*>(this), m_number, ull(callId()));
    setAction(PCA_ACCEPTED, false);
    setAction(PCA_HUNGUP, true);
    // Without a call id the service has nothing to hang up, so the call is handed to the manager
    // instead.
    if (callId() != 0) {
        if (has(PCF_CHAT)) {
            if (m_manager && m_client) m_client->hungupChatCall(m_chatId);
            return;
        }
        queueAction(PhoneCallAction::Ptr::adopt(new HungupPhoneCallAction()).get());
        update();
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX hungup not started call, close it now", static_cast<void*>(this),
            m_number, ull(callId()));
    if (!m_manager) return;
    APhoneCallManager::Ptr manager(m_manager);
    Ptr self(this);
    // The captured references keep the manager and this call alive until the posted step has run.
    m_manager->post([manager, self] { manager->onPendingHungup(self.get()); });
}

void PhoneCall::merge(PhoneCall* a, PhoneCall* b, uint64_t meetingId)
{
    // The first call stays unless the second is a group, or neither is a group and just the second
    // is established. With a ringing (2) and b established (3), b stays and a is accepted into it.
    // Passing the same call twice accepts it and makes it a group alone.
    PhoneCall* keep = a;
    PhoneCall* other = b;
    if (a == b) {
        other = a;
    } else if (b->isGroup()) {
        if (a->isGroup()) {
            LOG_PNC("ZAZ::UI try merge two group calls %p %016llX and %p %016llX", static_cast<void*>(a),
                    ull(a->callId()), static_cast<void*>(b), ull(b->callId()));
            return;
        }
        LOG_WRN("ZAZ::UI swap merge calls %016llX and %016llX (group)", ull(a->callId()), ull(b->callId()));
        keep = b;
        other = a;
    } else if (!a->isGroup() && b->state() == kStateEstablished && a->state() != kStateEstablished) {
        LOG_WRN("ZAZ::UI swap merge calls %016llX and %016llX (established)", ull(a->callId()), ull(b->callId()));
        keep = b;
        other = a;
    }
    keep->accept(false);
    // A chat call is already a group and is not upgraded; meetingId is then unused.
    if (!keep->isGroup()) keep->upgradeToGroup(meetingId);
    // Needed for a chat call, because accept() returns without update() for it.
    keep->update();
    if (other == keep) return;
    other->acceptInto(keep);
}

void PhoneCall::acceptInto(PhoneCall* keep)
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX accept to %016llX ...", static_cast<void*>(this), m_number,
            ull(callId()), ull(keep->callId()));
    takeOnDevice();
    // The kept call's id is copied now, not when the action is scheduled, so that call must
    // already have its id.
    auto action = PhoneCallAction::Ptr::adopt(new AcceptPhoneCallAction(false, keep->callId()));
    auto* accept = static_cast<AcceptPhoneCallAction*>(action.get());
    // A chat call is also identified by its chat id and access token, which the request has to
    // carry.
    if (keep->isChat()) {
        accept->chatId = keep->chatId();
        accept->ac = keep->info()->ac;
    }
    queueAction(accept);
    update();
}

bool PhoneCall::transferToCall(PhoneCall* other)
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX transfer to call %016llX ...", static_cast<void*>(this), m_number,
            ull(callId()), ull(other->callId()));
    // An id with an empty number selects a call as the target; transferToNumber() passes 0 and the
    // number.
    queueAction(PhoneCallAction::Ptr::adopt(new TransferPhoneCallAction(other->callId(), std::string())).get());
    return update();
}

bool PhoneCall::transferToNumber(const std::string& number)
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX transfer to number [%s] ...", static_cast<void*>(this), m_number,
            ull(callId()), Log::maskedNumber(number).c_str());
    queueAction(PhoneCallAction::Ptr::adopt(new TransferPhoneCallAction(0, number)).get());
    return update();
}

bool PhoneCall::upgradeToGroup(uint64_t meetingId)
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX upgrade to group (mid: %016llX) ...", static_cast<void*>(this),
            m_number, ull(callId()), ull(meetingId));
    // The mark makes isGroup() true after update() without waiting for a new record, so a
    // following addMember() does not upgrade again. The state then follows the call's own status
    // rather than the callee's.
    setAction(PCA_UPGRADED, true);
    queueAction(PhoneCallAction::Ptr::adopt(new UpgradePhoneCallAction(meetingId)).get());
    return update();
}

void PhoneCall::addMember(const PhoneCallParams& params)
{
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX add member call [%s] => [%s] ...", static_cast<void*>(this), m_number,
            ull(callId()), Log::maskedNumber(params.ownNumber).c_str(), Log::maskedNumber(params.peerNumber).c_str());
    // The upgrade is queued ahead of the add request, so the call is a group before the new party
    // is called.
    if (!isGroup()) upgradeToGroup(0);
    const std::string& from = params.ownNumber.empty() ? m_info->ownNumber : params.ownNumber;
    auto action = PhoneCallAction::Ptr::adopt(new AddPhoneCallAction(from, params.peerNumber, params.intent));
    if (isChat()) static_cast<AddPhoneCallAction*>(action.get())->ac = m_info->ac;
    queueAction(action.get());
    update();
}

void PhoneCall::dropMember(uint64_t memberId)
{
    // Just sends the request; the member stays in the map until takeMember() removes it.
    queueAction(PhoneCallAction::Ptr::adopt(new DropMemberPhoneCallAction(memberId)).get());
}

bool PhoneCall::updateInfo(PhoneCallInfo* record, uint32_t status)
{
    bool changed = false;
    if (!m_info->equals(*record)) {
        m_info.reset(record);
        changed = true;
    }
    m_status = status;
    // update() stands first so that it runs even when the record has changed; the other order
    // would short-circuit past it.
    return update() || changed;
}

bool PhoneCall::applyMove(const PhoneCallMoveInfo& move)
{
    // A move can change the record's type, and with it the group flag.
    m_info->applyMove(move);
    return update();
}

void PhoneCall::setCallId(uint64_t id)
{
    m_info->callId = id;
}

PCMember* PhoneCall::findMember(uint64_t memberId) const
{
    // The returned pointer is borrowed from the map and is good until the member is taken or
    // replaced.
    auto it = m_members.find(memberId);
    return it == m_members.end() ? nullptr : it->second.get();
}

void PhoneCall::putMember(PCMember* member)
{
    // A member with the same id is replaced. The state is not touched, so the caller runs update()
    // when it should follow.
    m_members[member->memberId()] = PCMember::Ptr(member);
}

PCMember::Ptr PhoneCall::takeMember(uint64_t memberId)
{
    auto it = m_members.find(memberId);
    if (it == m_members.end()) return {};
    // Moved out first, since erase() destroys the map's pointer.
    PCMember::Ptr member = std::move(it->second);
    m_members.erase(it);
    return member;
}

std::vector<PCMember::Ptr> PhoneCall::takeMembers()
{
    std::vector<PCMember::Ptr> out;
    for (auto& [id, member] : m_members) out.push_back(std::move(member));
    // The loop leaves empty pointers behind, which update() would dereference.
    m_members.clear();
    return out;
}

} // namespace ZAZ::UI
