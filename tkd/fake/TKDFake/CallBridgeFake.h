#pragma once
// TKDFake::CallBridge: typed fake call bridges for the call models' tests, scripted over the fake
// core: a window's call list (the calls it holds, the bridge csl_start hands out), call sessions
// with their state words, parties and participants, and helpers that fire the callbacks of the
// link records the models handed over. Header only; one test thread.
#include "TKDFake/Core.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKDFake::CallBridge {

struct FakeCall : Object {
    static constexpr const char* Kind = "csb";
    uint32_t objectId = 0;
    uint32_t sessionId = 0;
    tkd_csb_CallSessionState state{0, 1, 0, 0, 0};
    uint64_t meetingId = 0;
    uint64_t bridgeId = 0;
    uint64_t peerUid = 0;
    std::string peerNumber;
    std::string peerDisplay;
    std::string peerName;
    std::vector<tkd_csb_ParticipantInfo> participants;

    const tkd_csb_UxLink* link() const { return linkAs<tkd_csb_UxLink>(); }
    int32_t index() const { return link() ? static_cast<int32_t>(link()->index) : -1; }
    void fireReady() { link()->onBridgeReady(index()); }
    void fireStateChanged() { link()->onSessionStateChanged(index()); }
    void fireEnded(int32_t reason) { link()->onSessionEnded(index(), reason); }
};

// Answers the call families from the fake calls made here.
class CallWorld {
public:
    CallWorld() : list(Core::instance().make<Other>())
    {
        list.kind = "csl";
        TKD_FAKE_ON(tkd_csl_create, [this](void*) -> void* { return list.handle(); });
        TKD_FAKE_ON(tkd_csl_callsCount, [this](void*) { return static_cast<uint32_t>(calls.size()); });
        TKD_FAKE_ON(tkd_csl_call,
                    [this](void*, uint32_t i) -> void* { return i < calls.size() ? calls[i]->handle() : Handle{}; });
        TKD_FAKE_ON(tkd_csl_start, [this](void*, void*, void*, int32_t, int32_t, int32_t, uint32_t) -> void* {
            if (!starting) return nullptr;
            calls.push_back(starting);
            return starting->handle();
        });
        TKD_FAKE_ON(tkd_csb_objectId, [](void* h) { return call(h) ? call(h)->objectId : 0u; });
        TKD_FAKE_ON(tkd_csb_sessionId, [](void* h) { return call(h) ? call(h)->sessionId : 0u; });
        TKD_FAKE_ON(tkd_csb_meetingId, [](void* h) { return call(h) ? call(h)->meetingId : uint64_t(0); });
        TKD_FAKE_ON(tkd_csb_bridgeId, [](void* h) { return call(h) ? call(h)->bridgeId : uint64_t(0); });
        TKD_FAKE_ON(tkd_csb_sessionState,
                    [](void* h) { return call(h) ? call(h)->state : tkd_csb_CallSessionState{}; });
        TKD_FAKE_ON(tkd_csb_peerInfo, [](void* h) {
            tkd_csb_CallPeerInfo out{};
            if (FakeCall* c = call(h)) {
                out.uid = c->peerUid;
                out.numberValue = c->view(c->peerNumber);
                out.numberDisplay = c->view(c->peerDisplay);
                out.name = c->view(c->peerName);
            }
            return out;
        });
        TKD_FAKE_ON(tkd_csb_participantsCount,
                    [](void* h) { return call(h) ? int32_t(call(h)->participants.size()) : 0; });
        TKD_FAKE_ON(tkd_csb_participantInfo, [](void* h, int32_t i) {
            FakeCall* c = call(h);
            return c && i >= 0 && size_t(i) < c->participants.size() ? c->participants[size_t(i)]
                                                                     : tkd_csb_ParticipantInfo{};
        });
    }

    static FakeCall* call(void* h) { return Core::instance().as<FakeCall>(h); }

    // A new call session of the native side (not yet in the list).
    FakeCall& make(uint32_t objectId, uint32_t sessionId, uint32_t phoneCallFlags = 0)
    {
        FakeCall& c = Core::instance().make<FakeCall>();
        c.objectId = objectId;
        c.sessionId = sessionId;
        c.state.phoneCallFlags = phoneCallFlags;
        return c;
    }
    const tkd_csl_UxLink* listLink() const { return list.linkAs<tkd_csl_UxLink>(); }
    // The list reports a new call / a finished call.
    void fireNewCall(FakeCall& c)
    {
        calls.push_back(&c);
        listLink()->onNewCall(static_cast<int32_t>(listLink()->index), c.sessionId, c.handle());
    }
    void fireFinished(FakeCall& c)
    {
        std::erase(calls, &c);
        listLink()->onCallFinished(static_cast<int32_t>(listLink()->index), c.sessionId, c.handle());
    }

    Other& list;
    std::vector<FakeCall*> calls;
    // What the next tkd_csl_start hands out.
    FakeCall* starting = nullptr;
};

} // namespace TKDFake::CallBridge
