// Arbitrary sequences of service phone-call packets and call operations (start, hang up, accept,
// merge, lost session, ready persona, chat-call reports) through the base phone-call manager.
// Nothing may escape, and after every step each call is in one place only and knows its manager.
#include "FuzzLog.h"
#include "UCP/PKT/PhoneCall.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

// Shared by the receiver, the started calls and the chat reports, so that they all concern one
// persona.
constexpr uint64_t kPersona = 42;
// Used both by started calls with an odd argument and by chat-call reports, so a report can name
// the peer of a call already started.
const char* const kChat = "chat:100000000000000100000000000000020000000000000042";

// Stores posted tasks instead of running them inside post(), so deferred work runs only when the
// main loop drains it, after the operation has returned.
class QueueManager : public ZAZ::UI::APhoneCallManager {
public:
    QueueManager() : APhoneCallManager(nullptr) {}
    void post(Task task) override { posted.push_back(std::move(task)); }
    void drain()
    {
        // A task may post further tasks, so the limit of 1000 stops a chain that never ends; what
        // is left stays queued for the next drain.
        for (int n = 0; !posted.empty() && n < 1000; ++n) {
            // Taken off the queue before it runs, because the task may itself push to the same
            // deque.
            Task t = std::move(posted.front());
            posted.pop_front();
            t();
        }
    }
    // By the time a call is reported closed it must already be detached from its manager and in
    // the closed state.
    void onCallClosed(ZAZ::UI::PhoneCall* call) override
    {
        check(call->manager() == nullptr);
        check(call->state() == ZAZ::UI::PhoneCall::kStateClosed);
    }
    std::deque<Task> posted;
};

// A call sits either in the map or in the pending list, never in both, and points back to this
// manager in either place. Pending calls must still have call id 0.
void checkManager(QueueManager& m)
{
    for (auto& [id, call] : m.calls()) {
        check(call->manager() == &m);
        for (auto& p : m.pending()) check(p.get() != call.get());
    }
    for (auto& p : m.pending()) check(p->manager() == &m && p->callId() == 0);
}

// Indexes the mapped calls followed by the pending ones, wrapping round: with three calls, index 7
// gives the second. Returns null when there are none. The pointer is borrowed, so the caller must
// take a reference before anything can drop the call.
ZAZ::UI::PhoneCall* pick(QueueManager& m, uint8_t index)
{
    std::vector<ZAZ::UI::PhoneCall*> all;
    for (auto& [id, call] : m.calls()) all.push_back(call.get());
    for (auto& p : m.pending()) all.push_back(p.get());
    return all.empty() ? nullptr : all[index % all.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size > 1 << 16) return 0;
    // Declared before pcm and held, so it is destroyed after them: the held calls are released
    // while this reference to the manager still exists.
    auto manager = RefObj::Ptr<QueueManager>::adopt(new QueueManager());
    ZAZ::UI::NetPCM pcm;
    pcm.setPersonaId(kPersona);
    pcm.setManager(manager.get());
    pcm.unlock();
    size_t at = 0;
    // Keeps references as a call session would, so closed calls stay alive and can be touched.
    std::vector<ZAZ::UI::PhoneCall::Ptr> held;
    // Each step takes an operation byte and an argument byte; a single trailing byte is ignored.
    while (at + 2 <= size) {
        const uint8_t op = data[at] % 10;
        const uint8_t arg = data[at + 1];
        at += 2;
        ZAZ::UI::PhoneCall* call = pick(*manager, arg);
        if (call) held.emplace_back(call);
        switch (op) {
        case 0: {
            // A packet body: a length byte (x4), then that many bytes of fixed part and entries.
            const size_t n = std::min<size_t>(size - at, 32 + size_t(arg) * 4);
            // The fixed part needs 32 bytes, so a shorter remainder ends the input. With arg 3 the
            // body is 44 bytes, or 40 if only 40 are left.
            if (n < 32) return 0;
            // The announced length includes the 16-byte header: a 44-byte body gives 60.
            const uint32_t length = static_cast<uint32_t>(n + 16);
            const uint32_t type = UCP::PKT::PhoneCall::kType;
            uint8_t header[16] = {};
            std::memcpy(header, &length, 4);
            std::memcpy(header + 8, &type, 4);
            auto packet = UCP::PKT::Ptr<UCP::PKT::PhoneCall>::adopt(
                static_cast<UCP::PKT::PhoneCall*>(UCP::PKT::PhoneCall::create(header)));
            std::memcpy(packet->data() + 16, data + at, n);
            at += n;
            pcm.onPhoneCallCommand(*packet);
            break;
        }
        case 1: {
            ZAZ::UI::PhoneCallParams p;
            p.personaId = kPersona;
            // The bits of arg overlap on purpose of variety: 130 is even, so the peer is "+130";
            // its top bit makes the intent 2, and bit 1 makes the second startCall argument 0.
            p.peerNumber = (arg & 1) ? kChat : "+" + std::to_string(arg);
            p.intent = 1 + (arg >> 7);
            held.emplace_back(manager->startCall(p, arg & 2 ? 0 : arg));
            break;
        }
        case 2:
            if (call) call->hungup();
            break;
        case 3:
            if (call) call->accept(arg & 1);
            break;
        case 4: {
            // May be the same call as the first, and is whenever only one exists, so merge also
            // gets a call paired with itself.
            ZAZ::UI::PhoneCall* other = pick(*manager, arg >> 3);
            if (other) held.emplace_back(other);
            if (call && other) ZAZ::UI::PhoneCall::merge(call, other, arg);
            break;
        }
        case 5: pcm.onResolverReset(true); break;
        case 6: pcm.onResolverRun(); break;
        case 7: {
            ZAZ::UI::PhoneCallInfo::Fields f;
            f.peerNumber = kChat;
            f.attributes = ZAZ::UI::PhoneCallInfo::Fields::packAttributes(1 + (arg & 1), 0, 0, 0, false);
            // The record's id is arg >> 2, so 0 to 63, and shares bits with the flags below: arg
            // 13 gives id 3, a first attribute of 2, then 1 and two non-zero flags.
            auto r = ZAZ::UI::PhoneCallInfo::Ptr::adopt(new ZAZ::UI::PhoneCallInfo(arg >> 2, kPersona, f));
            manager->onChatCallInfo(r.get(), arg & 3, arg & 4, arg & 8);
            break;
        }
        // The id comes straight from the input, so it may match no call.
        case 8: manager->onCallEnded(arg); break;
        default:
            if (call) call->addMember(ZAZ::UI::PhoneCallParams());
            break;
        }
        // The queue is drained first, so the placement rules are checked after the deferred work
        // of this step has run.
        manager->drain();
        checkManager(*manager);
    }
    return 0;
}
