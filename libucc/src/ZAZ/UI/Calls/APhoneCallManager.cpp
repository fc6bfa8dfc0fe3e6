/*
 * Follows phone and chat calls from start to close and turns service events into changes of the
 * call objects, reported through the onCall and onMember hooks. A call started here has no call id
 * yet, so it waits in m_pending until the service answers and then moves to m_calls; a call first
 * heard of from the service goes straight to m_calls. The two containers hold the references that
 * keep calls alive. After onReset the calls in m_calls are unconfirmed: onCallInfo confirms them
 * one by one, and onPersonaReady closes those of its persona that are left, so the call infos have
 * to arrive before it.
 */
#include "ZAZ/UI/Calls/APhoneCallManager.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Calls/PhoneCallActions.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"

#include <utility>

namespace ZAZ::UI {

namespace {

using ull = unsigned long long;

} // namespace

// Holds a reference on the client until the destructor releases it; a null client is accepted.
APhoneCallManager::APhoneCallManager(NetClient* client) : m_client(client)
{
    if (m_client) m_client->addRef();
    LOG_MA1("ZAZ::UI::APhoneCallManager[%p]::APhoneCallManager()", static_cast<void*>(this));
}

APhoneCallManager::~APhoneCallManager()
{
    LOG_MA1("ZAZ::UI::APhoneCallManager[%p]::~APhoneCallManager()", static_cast<void*>(this));
    if (m_client) m_client->release();
    // A call can outlive the manager if someone else holds a reference, so its pointer back to the
    // manager is cleared before the containers let go.
    for (auto& [id, call] : m_calls) call->setManager(nullptr);
    for (auto& call : m_pending) call->setManager(nullptr);
    m_calls.clear();
    m_pending.clear();
    m_readyPersonas.clear();
}

// Hands the task to the UI client for the UI thread. With no client, or a client without a UI
// client, the task is dropped without a log line.
void APhoneCallManager::post(Task task)
{
    AClient* ui = m_client ? m_client->client() : nullptr;
    if (!ui) return;
    ui->postToUI(std::move(task));
}

PhoneCall::Ptr APhoneCallManager::createCall(PhoneCallInfo* record, uint32_t status, uint32_t number)
{
    return PhoneCall::Ptr::adopt(new PhoneCall(m_client, record, status, number));
}

PhoneCall* APhoneCallManager::findCall(uint64_t callId) const
{
    auto it = m_calls.find(callId);
    return it == m_calls.end() ? nullptr : it->second.get();
}

// Index of the first pending call that satisfies the predicate, or -1. A linear search is used
// because pending calls are looked up by different keys: start number, chat id, peer address or
// object identity.
template <class Pred>
int APhoneCallManager::findPending(Pred pred) const
{
    for (size_t i = 0; i < m_pending.size(); ++i)
        if (pred(*m_pending[i])) return static_cast<int>(i);
    return -1;
}

// Removes in constant time by moving the last call into the gap, so the order of m_pending is not
// kept: taking index 0 of A, B, C leaves C, B. The index must be valid. The test skips moving the
// last slot onto itself.
PhoneCall::Ptr APhoneCallManager::takePending(size_t index)
{
    PhoneCall::Ptr call = std::move(m_pending[index]);
    if (index + 1 != m_pending.size()) m_pending[index] = std::move(m_pending.back());
    m_pending.pop_back();
    return call;
}

// Common end of a call that its caller has already taken out of m_calls or m_pending. The by-value
// parameter keeps the call alive until onCallClosed returns, even if the container held the last
// reference. The manager is detached first, so close() runs with no manager set.
void APhoneCallManager::finishCall(PhoneCall::Ptr call)
{
    call->setManager(nullptr);
    call->close();
    onCallClosed(call.get());
}

// Starts an outgoing call. The number identifies it until the service assigns a call id:
// onCallStarted and onStartFailed look for it by this number. The pointer returned carries no
// reference of its own.
PhoneCall* APhoneCallManager::startCall(const PhoneCallParams& params, uint32_t number)
{
    PhoneCallInfo::Fields f;
    f.attributes = PhoneCallInfo::Fields::packAttributes(PhoneCallInfo::Outgoing, params.intent, 0, 0, false);
    f.ownNumber = Utils::StrSlice(params.ownNumber);
    f.peerUid = params.peerUid;
    f.peerNumber = Utils::StrSlice(params.peerNumber);
    f.peerName = Utils::StrSlice(params.peerName);
    // The call id is 0 here because the service has not assigned one, which is also why the call
    // cannot go into m_calls yet.
    auto record = PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(0, params.personaId, f));
    PhoneCall::Ptr call = createCall(record.get(), 0, number);
    call->setManager(this);
    // Listed before start(), so a lookup made while the call is starting finds it.
    m_pending.push_back(call);
    call->update();
    // A persona that is not ready does not stop the start: start() runs either way, and
    // onPersonaReady marks the pending call ready later.
    if (m_readyPersonas.count(params.personaId)) {
        call->markReady();
    } else {
        LOG_WRN("ZAZ::UI try start out call for not ready persona %llu (have %u ready)", ull(params.personaId),
                static_cast<unsigned>(m_readyPersonas.size()));
    }
    call->start();
    return call.get();
}

// Files a call the service already knows under its call id. It gets number 0, as it was not
// started through startCall, and is marked ready at once. The caller reports the creation, after
// any further setup.
PhoneCall* APhoneCallManager::addCall(PhoneCallInfo* record, uint32_t status)
{
    PhoneCall::Ptr call = createCall(record, status, 0);
    call->setManager(this);
    m_calls[record->callId] = call;
    call->markReady();
    return call.get();
}

// The service describes a call: a known one is confirmed and updated, an unknown one is created.
// Repeating the same record is harmless to listeners, as onCallChanged runs only when updateInfo
// reports a difference.
void APhoneCallManager::onCallInfo(PhoneCallInfo* record, uint32_t status)
{
    if (PhoneCall* call = findCall(record->callId)) {
        // Set by onReset. The service still lists this call, so the mark is cleared; otherwise
        // onPersonaReady would close it. What the user did before the reset is then repeated: a
        // hang-up first, else the accept of a connected call.
        if (call->hasAction(PhoneCall::PCA_UNCONFIRMED)) {
            call->setAction(PhoneCall::PCA_UNCONFIRMED, false);
            if (call->hasAction(PhoneCall::PCA_HUNGUP)) {
                // A hang-up scheduled while the session was down was dropped: ask again unless one
                // still waits for the ready persona.
                if (!call->keeps("HungupPhoneCall")) {
                    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u re-send hungup for call %016llX", static_cast<void*>(call),
                            call->number(), ull(record->callId));
                    call->queueAction(PhoneCallAction::Ptr::adopt(new HungupPhoneCallAction()).get());
                }
            } else if (call->has(PhoneCall::PCF_CONNECTED)) {
                LOG_INF("ZAZ::UI::PhoneCall[%p] #%u reaccept connected call %016llX", static_cast<void*>(call),
                        call->number(), ull(record->callId));
                call->accept(false);
            }
        }
        if (call->updateInfo(record, status)) {
            LOG_EVT("PhoneCallInfo[%p] #%u %016llX info changed", static_cast<void*>(call), call->number(),
                    ull(record->callId));
            // The second argument is true where the call's record, price or move data changed, and
            // false where only its flags, status or members did.
            onCallChanged(call, true);
        } else {
            LOG_DBG("PhoneCallInfo[%p] #%u %016llX unchanged", static_cast<void*>(call), call->number(),
                    ull(record->callId));
        }
        return;
    }
    LOG_INF("New call info %016llX #%llu [%s] %s [%s] #%llu [%s] intent: %u, bridge %016llX", ull(record->callId),
            ull(record->personaId), Log::maskedNumber(record->ownNumber).c_str(),
            record->direction == PhoneCallInfo::Incoming ? "<=" : "=>", Log::maskedNumber(record->peerNumber).c_str(),
            ull(record->peerUid), record->peerName.c_str(), record->intent, ull(record->bridgeId));
    // The media leg's access code, pin and key never reach the log.
    LOG_EVT("New call info %016llX sbc [%s] did [%s]", ull(record->callId), record->sbc.c_str(), record->did.c_str());
    // The call is in m_calls before onCallCreated runs, so the handler can already find it by id.
    PhoneCall* call = addCall(record, status);
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u created for call %016llX", static_cast<void*>(call), call->number(),
            ull(record->callId));
    onCallCreated(call);
}

// Ends a call by id. reportMissing only decides whether an unknown id is logged: onCallEnded
// passes false, as the call may already be gone by then.
void APhoneCallManager::onCallClose(uint64_t callId, bool reportMissing)
{
    auto it = m_calls.find(callId);
    if (it == m_calls.end()) {
        if (reportMissing) LOG_PNC("ZAZ::UI PhoneCall %016llX not found for close", ull(callId));
        return;
    }
    // The reference is moved out and the entry erased before the call is finished, so during
    // onCallClosed a lookup of this id finds nothing.
    PhoneCall::Ptr call = std::move(it->second);
    m_calls.erase(it);
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX close received", static_cast<void*>(call.get()), call->number(),
            ull(callId));
    finishCall(std::move(call));
}

void APhoneCallManager::onCallConnected(uint64_t callId)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for CONNECTED", ull(callId));
        return;
    }
    // A repeated event stops here, so listeners hear of a connection once.
    if (call->has(PhoneCall::PCF_CONNECTED)) {
        LOG_DBG("ZAZ::UI::PhoneCall[%p] #%u %016llX already connected", static_cast<void*>(call), call->number(),
                ull(callId));
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX have been connected", static_cast<void*>(call), call->number(),
            ull(callId));
    call->setFlag(PhoneCall::PCF_CONNECTED, true);
    call->update();
    onCallChanged(call, false);
}

void APhoneCallManager::onCallDisconnected(uint64_t callId)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for DISCONNECTED", ull(callId));
        return;
    }
    // An accepted call that never got connected also has to be reset, so the event is ignored only
    // if neither mark is set.
    if (!call->has(PhoneCall::PCF_CONNECTED) && !call->hasAction(PhoneCall::PCA_ACCEPTED)) {
        LOG_DBG("ZAZ::UI::PhoneCall[%p] #%u %016llX already disconnected", static_cast<void*>(call), call->number(),
                ull(callId));
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX have been disconnected", static_cast<void*>(call), call->number(),
            ull(callId));
    call->setFlag(PhoneCall::PCF_CONNECTED, false);
    call->setAction(PhoneCall::PCA_ACCEPTED, false);
    call->update();
    onCallChanged(call, false);
}

void APhoneCallManager::onCallStatus(uint64_t callId, uint32_t status)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for STATUS", ull(callId));
        return;
    }
    // Compares the raw service status. A new status is always stored, but listeners are told only
    // if update() then reports a change.
    if (status == call->status()) return;
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX status changed from %u to %u", static_cast<void*>(call), call->number(),
            ull(callId), call->state(), status);
    call->setStatus(status);
    if (call->update()) onCallChanged(call, false);
}

// The service has assigned an id to a call started here, so the call moves from m_pending to
// m_calls and is found by that id from now on.
void APhoneCallManager::onCallStarted(uint64_t callId, uint32_t number)
{
    const int i = findPending([number](const PhoneCall& c) { return c.number() == number; });
    // The call may have left the list before the answer came, through onPendingHungup or onReset.
    // Nothing here would own it, so the service is told to close it.
    if (i < 0) {
        LOG_WRN("ZAZ::UI #%u not found in pending list, send close now", number);
        PhoneCallAction::sendPhoneCallClose(m_client, callId);
        return;
    }
    PhoneCall::Ptr call = takePending(static_cast<size_t>(i));
    call->setCallId(callId);
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX started", static_cast<void*>(call.get()), call->number(), ull(callId));
    // Comes last because the move empties the local pointer that the lines above still use.
    m_calls[callId] = std::move(call);
}

void APhoneCallManager::onCallPrice(uint64_t callId, uint32_t price)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_WRN("ZAZ::UI PhoneCall %016llX not found for price", ull(callId));
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX receive price %u", static_cast<void*>(call), call->number(),
            ull(callId), price);
    if (price == call->price()) {
        LOG_DBG("ZAZ::UI call price unchanged");
        return;
    }
    call->setPrice(price);
    onCallChanged(call, true);
}

// Adds a member or refreshes a known one. For a known member only the status is taken from the
// event; the rest of the record is not read.
void APhoneCallManager::onMemberInfo(uint64_t callId, PCMemberInfo* record, uint32_t status)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for MEMBER INFO", ull(callId));
        return;
    }
    if (PCMember* member = call->findMember(record->memberId)) {
        LOG_EVT("ZAZ::UI::PhoneCall[%p] #%u %016llX set member %016llX status %u", static_cast<void*>(call),
                call->number(), ull(callId), ull(record->memberId), status);
        member->status = status;
        // Marks the member as seen, so the next onFlushMembers keeps it.
        member->stale = false;
        if (call->update()) onCallChanged(call, false);
        onMemberChanged(call, member);
        return;
    }
    LOG_EVT("ZAZ::UI::PhoneCall[%p] #%u %016llX add member %016llX %llu [%s] [%s] with status %u",
            static_cast<void*>(call), call->number(), ull(callId), ull(record->memberId), ull(record->userId),
            Log::maskedNumber(record->number).c_str(), record->name.c_str(), status);
    auto member = PCMember::Ptr::adopt(new PCMember(record, status));
    // The member joins the call before the hook and before update(), so both see the full member
    // list.
    call->putMember(member.get());
    onMemberAdded(call, member.get());
    if (call->update()) onCallChanged(call, false);
}

void APhoneCallManager::onMemberClosed(uint64_t callId, uint64_t memberId)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for MEMBER CLOSED", ull(callId));
        return;
    }
    // The local reference keeps the member alive for onMemberRemoved after it has left the call.
    PCMember::Ptr member = call->takeMember(memberId);
    if (!member) {
        LOG_WRN("ZAZ::UI Member %016llX not found in call PhoneCall[%p] %016llX", ull(memberId),
                static_cast<void*>(call), ull(callId));
        return;
    }
    onMemberRemoved(call, member.get());
}

// Removes the members still marked stale. If 1, 2 and 3 are stale and member infos arrive for 1
// and 3, the flush removes only 2.
void APhoneCallManager::onFlushMembers(uint64_t callId)
{
    PhoneCall* call = findCall(callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for FLUSH MEMBERS", ull(callId));
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX flush members", static_cast<void*>(call), call->number(), ull(callId));
    // The ids are gathered first because takeMember changes the container that the loop walks
    // through.
    std::vector<uint64_t> stale;
    for (auto& [id, member] : call->members())
        if (member->stale) stale.push_back(id);
    for (uint64_t id : stale) {
        PCMember::Ptr member = call->takeMember(id);
        LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX member %016llX removed by flush", static_cast<void*>(call),
                call->number(), ull(callId), ull(id));
        onMemberRemoved(call, member.get());
    }
}

// Applies the move to the call, which stays in m_calls under the same id. Listeners hear of the
// changed call first and then of each member it had, as removed.
void APhoneCallManager::onCallMoved(PhoneCallMoveInfo* move)
{
    PhoneCall* call = findCall(move->callId);
    if (!call) {
        LOG_PNC("ZAZ::UI PhoneCall %016llX not found for MOVED", ull(move->callId));
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u %016llX moved", static_cast<void*>(call), call->number(), ull(move->callId));
    call->applyMove(*move);
    onCallChanged(call, true);
    for (PCMember::Ptr& member : call->takeMembers()) onMemberRemoved(call, member.get());
}

// Marks the persona's confirmed and pending calls ready and closes those not confirmed since the
// last reset. The persona is recorded first, so calls started later find it ready.
void APhoneCallManager::onPersonaReady(uint64_t personaId)
{
    m_readyPersonas.insert(personaId);
    // Closing erases from m_calls, which would break the loop over it, so the ids are gathered
    // here and closed afterwards.
    std::vector<uint64_t> unconfirmed;
    for (auto& [id, call] : m_calls) {
        if (call->info()->personaId != personaId) continue;
        if (call->hasAction(PhoneCall::PCA_UNCONFIRMED))
            unconfirmed.push_back(id);
        else
            call->markReady();
    }
    for (auto& call : m_pending)
        if (call->info()->personaId == personaId) call->markReady();
    for (uint64_t id : unconfirmed) {
        LOG_WRN("ZAZ::UI close unconfirmed phone call %016llX", ull(id));
        onCallClose(id, true);
    }
}

// The session was lost. Calls with an id are kept but must be confirmed again by onCallInfo.
// Pending calls have no id to be confirmed by, so they are finished now, taken from the back until
// the list is empty. Clearing the ready personas makes new calls wait for the next onPersonaReady.
void APhoneCallManager::onReset()
{
    for (auto& [id, call] : m_calls) call->markUnconfirmed();
    m_readyPersonas.clear();
    while (!m_pending.empty()) finishCall(takePending(m_pending.size() - 1));
}

void APhoneCallManager::onStartFailed(uint32_t number)
{
    const int i = findPending([number](const PhoneCall& c) { return c.number() == number; });
    if (i < 0) {
        LOG_WRN("ZAZ::UI pendign call %u not found", number);
        return;
    }
    PhoneCall::Ptr call = takePending(static_cast<size_t>(i));
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u start chat call failed", static_cast<void*>(call.get()), call->number());
    finishCall(std::move(call));
}

// Works like onStartFailed, but finds the call by its chat, since the event carries no start
// number. The isChat() test comes first, so chatId() is read only on chat calls.
void APhoneCallManager::onChatStartFailed(const UserChatID& chatId)
{
    const int i = findPending([&chatId](const PhoneCall& c) { return c.isChat() && c.chatId() == chatId; });
    if (i < 0) {
        LOG_WRN("ZAZ::UI pendign call for chat " ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(chatId));
        return;
    }
    PhoneCall::Ptr call = takePending(static_cast<size_t>(i));
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u start chat call failed", static_cast<void*>(call.get()), call->number());
    finishCall(std::move(call));
}

void APhoneCallManager::onCallEnded(uint64_t callId)
{
    onCallClose(callId, false);
}

// Ends a call that was hung up before the service gave it an id. The pointer is only compared
// until the search finds it in the list, so a call that has already left is not touched.
void APhoneCallManager::onPendingHungup(PhoneCall* call)
{
    const int i = findPending([call](const PhoneCall& c) { return &c == call; });
    if (i < 0) {
        LOG_WRN("ZAZ::UI PhoneCall[%p] not found in pending list", static_cast<void*>(call));
        return;
    }
    // The hang-up was taken back in the meantime, so the call stays pending.
    if (!call->hasAction(PhoneCall::PCA_HUNGUP)) {
        LOG_DBG("ZAZ::UI PhoneCall[%p] hungup canceled", static_cast<void*>(call));
        return;
    }
    finishCall(takePending(static_cast<size_t>(i)));
}

// Sets the flags of a chat call from its joined and active state. Leaving also clears the accepted
// mark, while joining does not touch it. The caller must run update() afterwards.
void APhoneCallManager::markChatCall(PhoneCall* call, bool joined, bool active)
{
    call->setFlag(PhoneCall::PCF_CONNECTED, joined);
    if (!joined) call->setAction(PhoneCall::PCA_ACCEPTED, false);
    call->setAction(PhoneCall::PCA_INACTIVE, !active);
}

// Matches a chat call in three steps: a pending call to the same address, then a call known by
// this id, else a new one. A pending match counts as the answer to a call started here, so it is
// reported as changed, not as created.
void APhoneCallManager::onChatCallInfo(PhoneCallInfo* record, uint32_t status, bool joined, bool active)
{
    const std::string& address = record->peerNumber;
    PhoneCall* call = nullptr;
    const int i = findPending([&address](const PhoneCall& c) { return c.info()->peerNumber == address; });
    if (i >= 0) {
        PhoneCall::Ptr started = takePending(static_cast<size_t>(i));
        call = started.get();
        LOG_INF("ZAZ::UI::PhoneCall[%p] #%u chat call started with id %016llX", static_cast<void*>(call),
                call->number(), ull(record->callId));
        // The raw pointer taken above stays valid, because the map now holds the reference.
        m_calls[record->callId] = std::move(started);
    } else {
        call = findCall(record->callId);
    }
    if (!call) {
        // A new conference call in the chat ends the one before it, which was never reported ended.
        for (auto& [id, old] : m_calls) {
            if (old->info()->peerNumber != address) continue;
            LOG_WRN("ZAZ::UI::PhoneCall[%p] #%u %016llX replaced by chat call %016llX", static_cast<void*>(old.get()),
                    old->number(), ull(id), ull(record->callId));
            // This erases the entry the loop stands on, so the loop has to stop right after it.
            onCallClose(id, true);
            break;
        }
        call = addCall(record, status);
        LOG_INF("ZAZ::UI::PhoneCall[%p] #%u created for chat call %016llX %s", static_cast<void*>(call), call->number(),
                ull(record->callId), address.c_str());
        // Flags and update() come before onCallCreated, so listeners first see the call in its
        // final state.
        markChatCall(call, joined, active);
        call->update();
        onCallCreated(call);
        return;
    }
    LOG_INF("ZAZ::UI::PhoneCall[%p] #%u update chat call %016llX %s", static_cast<void*>(call), call->number(),
            ull(record->callId), address.c_str());
    const bool changed = call->updateInfo(record, status);
    markChatCall(call, joined, active);
    call->update();
    // Listeners are told even if the record is the same, since the joined or active state may have
    // changed; the argument says whether the record did.
    onCallChanged(call, changed);
}

} // namespace ZAZ::UI
