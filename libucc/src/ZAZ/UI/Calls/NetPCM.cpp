/*
 * Translates phone-call packets into tasks for the manager. onPhoneCallCommand checks the packet,
 * dispatch reads its fixed fields and entries, and a lambda carries the values, or a counted
 * record, to postOrQueue. There the task waits in m_queue until unlock(), or is posted at once
 * with a reference of the manager. The resolver's own events take the same path, so they keep
 * their order among the calls.
 */
#include "ZAZ/UI/Calls/NetPCM.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PhoneCall.h"
#include "ZAZ/UI/Calls/PCMemberInfo.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"

#include <exception>
#include <utility>

namespace ZAZ::UI {

namespace {

// Fixed-part fields of a phone-call packet by packet offset.
constexpr uint32_t kCommandOffset = 16;
constexpr uint32_t kCallIdOffset = 24;
// What this field holds depends on the command: a status, a member id, a move type or a price. The
// second value is read just for a member's status.
constexpr uint32_t kValueOffset = 32;
constexpr uint32_t kSecondValueOffset = 40;
// The id of a key/value entry, not a packet offset like the 40 above.
constexpr uint32_t kKeyCallNumber = 40;

// The call number of a PC_START: key 40 as decimal digits; 0 when missing, empty, not all digits
// or beyond 32 bits.
uint32_t callNumberOf(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        if (c.id() != kKeyCallNumber) continue;
        const Utils::StrSlice text = c.getString();
        uint64_t n = 0;
        for (char ch : text.view()) {
            // n is within 32 bits before each step, so the 64-bit sum cannot overflow.
            // "4294967296" is refused at its last digit, one above the limit.
            if (ch < '0' || ch > '9' || (n = n * 10 + static_cast<uint64_t>(ch - '0')) > UINT32_MAX) {
                LOG_PNC("ZAZ::UI bad call number %s in phone call start", Log::textSize(text.view()).c_str());
                return 0;
            }
        }
        // The first entry with the key decides; later ones are not looked at.
        return static_cast<uint32_t>(n);
    }
    return 0;
}

} // namespace

NetPCM::~NetPCM() = default;

void NetPCM::setManager(APhoneCallManager* manager)
{
    m_manager.reset(manager);
}

void NetPCM::onPhoneCallCommand(const UCP::PKT::KVPacket& packet)
{
    // Declared outside the try so that the handler can log it; it is still 0 when the packet fails
    // the first check.
    uint16_t command = 0;
    try {
        // Type and length are checked before any fixed field is read. The throw leads to the same
        // handler as a malformed entry, so either way the packet is logged and dropped.
        if (packet.type() != UCP::PKT::PhoneCall::kType || packet.length() < UCP::PKT::PhoneCall::kMinLength)
            throw Exception("not a phone call packet");
        command = packet.u16At(kCommandOffset);
        LOG_IO1("ZAZ::UI receive phone call command %u size %u for persona %llu", command, packet.length(),
                static_cast<unsigned long long>(m_personaId));
        dispatch(packet, command);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI bad phone call command %u for persona %llu: %s", command,
                static_cast<unsigned long long>(m_personaId), e.what());
    }
}

void NetPCM::dispatch(const UCP::PKT::KVPacket& packet, uint16_t command)
{
    const uint64_t callId = packet.u64At(kCallIdOffset);
    switch (command) {
    case PC_INFO: {
        // Bit 0 of the flags field is not used.
        PhoneCallInfo::Fields fields;
        fields.read(UCP::PKT::KVCursor(packet));
        auto record = PhoneCallInfo::Ptr::adopt(new PhoneCallInfo(callId, m_personaId, fields));
        const uint32_t status = fields.status();
        // The lambda holds a counted pointer, which keeps the record alive until the task has run
        // or is destroyed.
        postOrQueue([record, status](APhoneCallManager& m) { m.onCallInfo(record.get(), status); });
        break;
    }
    case PC_CLOSE: postOrQueue([callId](APhoneCallManager& m) { m.onCallClose(callId, true); }); break;
    case PC_CONNECTED: postOrQueue([callId](APhoneCallManager& m) { m.onCallConnected(callId); }); break;
    case PC_HUNGUP: postOrQueue([callId](APhoneCallManager& m) { m.onCallDisconnected(callId); }); break;
    case PC_STATUS: {
        // Just the low byte is the status: 0x0105 gives 5.
        const uint32_t status = packet.u64At(kValueOffset) & 0xFF;
        postOrQueue([callId, status](APhoneCallManager& m) { m.onCallStatus(callId, status); });
        break;
    }
    case PC_START: {
        const uint32_t number = callNumberOf(packet);
        postOrQueue([callId, number](APhoneCallManager& m) { m.onCallStarted(callId, number); });
        break;
    }
    case PC_MEMBER: {
        const uint64_t memberId = packet.u64At(kValueOffset);
        const uint32_t status = packet.u64At(kSecondValueOffset) & 0xFF;
        // Member id 0 stands for no single member: it becomes a flush for the call, and the
        // entries are not read.
        if (memberId == 0) {
            postOrQueue([callId](APhoneCallManager& m) { m.onFlushMembers(callId); });
            break;
        }
        PCMemberInfo::Fields fields;
        fields.read(UCP::PKT::KVCursor(packet));
        auto member = PCMemberInfo::Ptr::adopt(new PCMemberInfo(memberId, fields));
        postOrQueue([callId, member, status](APhoneCallManager& m) { m.onMemberInfo(callId, member.get(), status); });
        break;
    }
    case PC_DROP_MEMBER: {
        const uint64_t memberId = packet.u64At(kValueOffset);
        postOrQueue([callId, memberId](APhoneCallManager& m) { m.onMemberClosed(callId, memberId); });
        break;
    }
    case PC_MOVED: {
        const auto type = static_cast<uint32_t>(packet.u64At(kValueOffset));
        PhoneCallMoveInfo::Fields fields;
        fields.read(UCP::PKT::KVCursor(packet));
        auto move = PhoneCallMoveInfo::Ptr::adopt(new PhoneCallMoveInfo(callId, fields, type));
        postOrQueue([move](APhoneCallManager& m) { m.onCallMoved(move.get()); });
        break;
    }
    case PC_PRICE: {
        const auto price = static_cast<uint32_t>(packet.u64At(kValueOffset));
        postOrQueue([callId, price](APhoneCallManager& m) { m.onCallPrice(callId, price); });
        break;
    }
    default:
        LOG_PNC("ZAZ::UI unsuported phone call command %u size %u for persona %llu", command, packet.length(),
                static_cast<unsigned long long>(m_personaId));
        break;
    }
}

void NetPCM::onResolverRun()
{
    // Copied so that the task does not touch this receiver, which belongs to the network thread.
    const uint64_t persona = m_personaId;
    postOrQueue([persona](APhoneCallManager& m) { m.onPersonaReady(persona); });
}

void NetPCM::unlock()
{
    if (m_unlocked) return;
    LOG_INF("ZAZ::UI unlock NetPCM for %llu", static_cast<unsigned long long>(m_personaId));
    // Must be set before the loop, or postOrQueue would put every task back into the queue. The
    // queue is moved out first, so the loop walks a local container that no call can change.
    m_unlocked = true;
    std::deque<Task> queued = std::exchange(m_queue, {});
    for (Task& t : queued) postOrQueue(std::move(t));
}

void NetPCM::onResolverReset(bool mainChannel)
{
    if (mainChannel) postOrQueue([](APhoneCallManager& m) { m.onReset(); });
    // Before the unlock this also discards the reset task just queued; the manager has then
    // received nothing from this receiver that would need resetting. m_unlocked is left as it is.
    m_queue.clear();
}

void NetPCM::startFailed(uint32_t number)
{
    postOrQueue([number](APhoneCallManager& m) { m.onStartFailed(number); });
}

void NetPCM::postOrQueue(Task task)
{
    if (!m_unlocked) {
        m_queue.push_back(std::move(task));
        return;
    }
    // Looked up at delivery, not when queueing: tasks queued without a manager still reach one
    // that is set before the unlock.
    if (!m_manager) {
        LOG_PNC("ZAZ::UI::NetPCM drop call, ui is NULL");
        return;
    }
    // The task owns a reference, so the manager outlives it even if setManager replaces it
    // meanwhile.
    APhoneCallManager::Ptr manager = m_manager;
    // Taken beforehand because the capture below moves the reference out of manager.
    APhoneCallManager* target = manager.get();
    target->post([manager = std::move(manager), task = std::move(task)] { task(*manager); });
}

} // namespace ZAZ::UI
