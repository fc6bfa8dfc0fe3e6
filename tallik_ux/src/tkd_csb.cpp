// Exports of the call bridges: the window's call list, one call's bridge, call-peer and
// participant records and the start-call SIP record. Queries read the bridge's mirror, commands
// post to the engine thread. A null handle or an index out of range is logged and answered with
// the family's zero value.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/Call/UxCSBridge.h"
#include "TKD/Call/UxCSList.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxDCBridge.h"
#include "TKD/UxUserSession.h"
#include "TKD/UxVideoViewer.h"
#include "TKE/Application.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/SessionViewers.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UxClient.h"
#include "ZAZ/UxHandles.h"

#include <functional>
#include <string>

using TKD::guarded;
using TKD::Call::UxCSBridge;
using TKD::Call::UxCSList;
using TKE::Conf::CallPeerInfo;
using TKE::Conf::ParticipantCopy;

namespace {

// The start-call SIP record.
struct StartCallSip {
    std::string sbcURL;
    std::string did;
    std::string myName;
};

UxCSBridge& bridge(tkd_csb* h)
{
    return TKD::objectOf<UxCSBridge>(h, "call bridge");
}
UxCSList& list(tkd_csl* h)
{
    return TKD::objectOf<UxCSList>(h, "call list");
}
CallPeerInfo& peer(tkd_cpi* h)
{
    return TKD::objectOf<CallPeerInfo>(h, "call-peer record");
}
StartCallSip& sip(tkd_sci* h)
{
    return TKD::objectOf<StartCallSip>(h, "start-call record");
}

tkd_csb* handleOf(TKE::Conf::CSBridge* b)
{
    return TKD::handleOf<tkd_csb>(static_cast<UxCSBridge*>(b));
}

tkd_csb_CallPeerInfo peerView(const CallPeerInfo& p)
{
    return tkd_csb_CallPeerInfo{p.uid, TKD::view(p.numberDisplay), TKD::view(p.numberValue), TKD::view(p.name),
                                TKD::view(p.avatar)};
}

tkd_csb_ParticipantInfo participantView(const ParticipantCopy& p)
{
    tkd_csb_ParticipantInfo out{};
    out.participantId = p.participantId;
    out.callId = p.callId;
    out.memberId = p.memberId;
    out.state = p.state;
    out.reaction = p.reaction;
    out.userId = p.userId;
    out.contactId = p.contactId;
    out.profileFlags = p.profileFlags;
    out.memberState = p.memberState;
    out.displayName = TKD::view(p.displayName);
    out.numberDisplay = TKD::view(p.numberDisplay);
    out.numberValue = TKD::view(p.numberValue);
    out.avatarURL = TKD::view(p.avatarURL);
    return out;
}

// Moves the record's strings out and copies its uid.
CallPeerInfo takePeer(tkd_cpi* h)
{
    if (!h) return CallPeerInfo();
    CallPeerInfo& p = peer(h);
    CallPeerInfo out;
    out.uid = p.uid;
    out.numberDisplay.swap(p.numberDisplay);
    out.numberValue.swap(p.numberValue);
    out.name.swap(p.name);
    out.avatar.swap(p.avatar);
    return out;
}

} // namespace

// --- Call-peer and start-call records

tkd_cpi* tkd_cpi_create(void) noexcept
{
    return TKD::handleOf<tkd_cpi>(guarded<void*>(__func__, []() -> void* { return new CallPeerInfo(); }));
}

void tkd_cpi_setUID(tkd_cpi* h, uint64_t uid) noexcept
{
    guarded<void>(__func__, [&] { peer(h).uid = uid; });
}

void tkd_cpi_swapNumberDisplay(tkd_cpi* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(peer(h).numberDisplay, str); });
}

void tkd_cpi_swapNumberValue(tkd_cpi* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(peer(h).numberValue, str); });
}

void tkd_cpi_swapName(tkd_cpi* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(peer(h).name, str); });
}

void tkd_cpi_swapAvatar(tkd_cpi* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(peer(h).avatar, str); });
}

void tkd_cpi_destroy(tkd_cpi* h) noexcept
{
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<CallPeerInfo>(h); });
}

tkd_csb_ParticipantInfo tkd_cp_info(tkd_cp* participant) noexcept
{
    return guarded<tkd_csb_ParticipantInfo>(__func__, [&] {
        return participantView(TKD::objectOf<ParticipantCopy>(participant, "participant"));
    });
}

tkd_sci* tkd_sci_create(void) noexcept
{
    return TKD::handleOf<tkd_sci>(guarded<void*>(__func__, []() -> void* { return new StartCallSip(); }));
}

void tkd_sci_destroy(tkd_sci* h) noexcept
{
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<StartCallSip>(h); });
}

void tkd_sci_swapSbcURL(tkd_sci* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(sip(h).sbcURL, str); });
}

void tkd_sci_swapDid(tkd_sci* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(sip(h).did, str); });
}

void tkd_sci_swapMyName(tkd_sci* h, tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(sip(h).myName, str); });
}

// --- Call list

tkd_csl* tkd_csl_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_csl>(guarded<void*>(__func__, [&]() -> void* {
        auto* q = TKD::objectOrNull<TKE::UIQueue>(queue);
        if (!q) throw std::invalid_argument("null UI queue");
        auto* l = new UxCSList(q);
        l->registerList();
        return l;
    }));
}

void tkd_csl_destroy(tkd_csl* h) noexcept
{
    guarded<void>(__func__, [&] {
        UxCSList& l = list(h);
        l.destroy();
        l.release();
    });
}

void tkd_csl_setLink(tkd_csl* h, const tkd_csl_UxLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (link) list(h).setLink(*link);
    });
}

uint32_t tkd_csl_callsCount(tkd_csl* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return list(h).callsCount(); });
}

tkd_csb* tkd_csl_call(tkd_csl* h, uint32_t index) noexcept
{
    return guarded<tkd_csb*>(__func__, [&]() -> tkd_csb* {
        UxCSList& l = list(h);
        TKE::Conf::CSBridge* b = l.call(index);
        if (!b) LOG_PNC("TKD:: call list %p has no call %u of %u", static_cast<void*>(&l), index, l.callsCount());
        return handleOf(b);
    });
}

tkd_csb* tkd_csl_start(tkd_csl* h, tkd_cpi* from, tkd_cpi* to, int32_t isMeeting, int32_t withVideo, int32_t isActive,
                       uint32_t transferCallId) noexcept
{
    return guarded<tkd_csb*>(__func__, [&]() -> tkd_csb* {
        UxCSList& l = list(h);
        TKE::Conf::StartCallInfo start;
        start.info.local = takePeer(from);
        start.info.remote = takePeer(to);
        start.info.transferCallId = transferCallId;
        start.number = start.info.remote.numberValue;
        start.isMeeting = isMeeting != 0;
        start.withVideo = withVideo != 0;
        start.isActive = isActive != 0;
        return handleOf(l.start(start));
    });
}

tkd_csb* tkd_csl_startConfCall(void) noexcept
{
    return guarded<tkd_csb*>(__func__, []() -> tkd_csb* {
        LOG_PNC("tkd_csl_startConfCall not implemented");
        return nullptr;
    });
}

int32_t tkd_csl_refId(tkd_csl* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return list(h).refId(); });
}

void tkd_csl_setRefId(tkd_csl* h, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { list(h).setRefId(refId); });
}

// --- One call's bridge

tkd_csb* tkd_csb_create(tkd_queue* queue) noexcept
{
    return guarded<tkd_csb*>(__func__, [&]() -> tkd_csb* {
        auto* q = TKD::objectOrNull<TKE::UIQueue>(queue);
        if (!q) throw std::invalid_argument("null UI queue");
        return handleOf(new UxCSBridge(q));
    });
}

void tkd_csb_joinToSession(tkd_csb* h, int32_t sessionNumber) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).joinToSession(static_cast<uint32_t>(sessionNumber)); });
}

void tkd_csb_startConfCall(void) noexcept
{
    guarded<void>(__func__, [] { LOG_PNC("tkd_csb_startConfCall not implemented"); });
}

uint32_t tkd_csb_participantState(tkd_csb* h, int32_t participantId) noexcept
{
    return guarded<uint32_t>(__func__, [&]() -> uint32_t {
        const ParticipantCopy* p = bridge(h).participants().find(static_cast<uint32_t>(participantId));
        return p ? p->state : 0;
    });
}

int32_t tkd_csb_testChat(tkd_csb* h, tkd_zaz_chat* chat) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        const ZAZ::ChatID& id = bridge(h).info().chatId;
        const ZAZ::UI::AChat* c = ZAZ::UxHandles::chatOf(chat);
        if (!c) return 0;
        return c->chatId().chatId == id ? 1 : 0;
    });
}

void tkd_csb_setLink(tkd_csb* h, const tkd_csb_UxLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (link) bridge(h).setLink(*link);
    });
}

void tkd_csb_setUserSession(tkd_csb* h, tkd_us* userSession) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setUserSession(TKD::objectOrNull<TKD::UxUserSession>(userSession)); });
}

int32_t tkd_csb_refId(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).refId(); });
}

void tkd_csb_setRefId(tkd_csb* h, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setRefId(refId); });
}

uint32_t tkd_csb_objectId(tkd_csb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return bridge(h).objectId(); });
}

uint32_t tkd_csb_sessionId(tkd_csb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return bridge(h).sessionNumber(); });
}

uint64_t tkd_csb_phoneCallId(tkd_csb* h) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return bridge(h).info().phoneCallId; });
}

uint64_t tkd_csb_meetingId(tkd_csb* h) noexcept
{
    return guarded<uint64_t>(__func__, [&] {
        UxCSBridge& b = bridge(h);
        const bool pending = (b.bridgeFlags() & TKE::Conf::CSBridge::PendingMeeting) != 0;
        const uint64_t id = b.meetingId();
        if (pending)
            LOG_DBG("UxCSBridge[%p] return pending meeting id %016llX", static_cast<void*>(&b),
                    static_cast<unsigned long long>(id));
        else
            LOG_DBG("UxCSBridge[%p] return meeting id %016llX", static_cast<void*>(&b),
                    static_cast<unsigned long long>(id));
        return id;
    });
}

uint64_t tkd_csb_bridgeId(tkd_csb* h) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return bridge(h).info().bridgeId; });
}

uint32_t tkd_csb_callDirection(tkd_csb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return bridge(h).info().direction; });
}

tkd_csb_CallPeerInfo tkd_csb_localInfo(tkd_csb* h) noexcept
{
    return guarded<tkd_csb_CallPeerInfo>(__func__, [&] { return peerView(bridge(h).info().local); });
}

tkd_csb_CallPeerInfo tkd_csb_peerInfo(tkd_csb* h) noexcept
{
    return guarded<tkd_csb_CallPeerInfo>(__func__, [&] { return peerView(bridge(h).info().remote); });
}

tkd_csb_CallSessionState tkd_csb_sessionState(tkd_csb* h) noexcept
{
    return guarded<tkd_csb_CallSessionState>(__func__, [&] {
        const TKE::Conf::SessionState& s = bridge(h).state();
        return tkd_csb_CallSessionState{s.voipSessionId, s.status, s.unreadCount, s.phoneCallFlags, s.sessionFlags};
    });
}

int32_t tkd_csb_isChatCall(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).info().remote.numberValue.rfind("chat:", 0) == 0; });
}

int32_t tkd_csb_participantsCount(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(bridge(h).participants().size()); });
}

tkd_csb_ParticipantInfo tkd_csb_participantInfo(tkd_csb* h, int32_t index) noexcept
{
    return guarded<tkd_csb_ParticipantInfo>(__func__, [&] {
        const TKE::Conf::ParticipantCopies& all = bridge(h).participants();
        if (index < 0 || static_cast<size_t>(index) >= all.size()) {
            LOG_PNC("TKD:: try get participant %i, but we have only %u", index, static_cast<unsigned>(all.size()));
            return tkd_csb_ParticipantInfo{};
        }
        return participantView(*all.at(static_cast<size_t>(index)));
    });
}

tkd_csb_ParticipantInfo tkd_csb_participantInfoForCallID(tkd_csb* h, uint32_t callId) noexcept
{
    return guarded<tkd_csb_ParticipantInfo>(__func__, [&] {
        const ParticipantCopy* p = bridge(h).participants().findByCallId(callId);
        if (!p) {
            LOG_PNC("TKD:: participant for call id %u not found", callId);
            return tkd_csb_ParticipantInfo{};
        }
        return participantView(*p);
    });
}

void tkd_csb_addCall(tkd_csb* h, tkd_cpi* to) noexcept
{
    guarded<void>(__func__, [&] {
        UxCSBridge& b = bridge(h);
        b.addCall(takePeer(to));
    });
}

void tkd_csb_markAsHostCall(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).markAsHostCall(); });
}

void tkd_csb_upgradeToGroup(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).upgradeToGroup(); });
}

void tkd_csb_hungup(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).hungup(); });
}

void tkd_csb_turnActiveFlag(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).turnActiveFlag(on != 0); });
}

void tkd_csb_turnHold(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).turnHold(on != 0); });
}

void tkd_csb_selfMute(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).selfMute(on != 0); });
}

void tkd_csb_requestViewer(tkd_csb* h, int32_t want) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).requestViewer(want != 0); });
}

void tkd_csb_accept(tkd_csb* h, int32_t isTransfer) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).accept(isTransfer != 0); });
}

void tkd_csb_participantMute(tkd_csb* h, uint32_t callId, int32_t mute) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).participantMute(callId, mute != 0); });
}

void tkd_csb_dropParticipant(tkd_csb* h, uint32_t participantId) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).dropParticipant(participantId); });
}

void tkd_csb_merge(tkd_csb* h, uint32_t otherSessionId, uint64_t meetingId) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).merge(otherSessionId, meetingId); });
}

int32_t tkd_csb_asnRefresh(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).asnRefresh() ? 1 : 0; });
}

uint32_t tkd_csb_asnSize(tkd_csb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return bridge(h).asnCount(); });
}

const uint64_t* tkd_csb_asnData(tkd_csb* h) noexcept
{
    return guarded<const uint64_t*>(__func__, [&] { return bridge(h).asnEntries().data(); });
}

void tkd_csb_destroy(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).silenceAndDestroy(); });
}

void tkd_csb_release(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] {
        UxCSBridge& b = bridge(h);
        LOG_MA1("RElease UxCSBbridge %p ref count %u", static_cast<void*>(&b), static_cast<unsigned>(b.refCount()));
        b.release();
    });
}

void tkd_csb_ackStart(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).ackStart(); });
}

tkd_zaz_chat* tkd_csb_chat(tkd_csb* h, tkd_zaz_cli* client) noexcept
{
    return guarded<tkd_zaz_chat*>(__func__, [&]() -> tkd_zaz_chat* {
        const TKE::Conf::CallInfo& info = bridge(h).info();
        if (info.chatId.first == 0 && info.chatId.second == 0) return nullptr;
        auto* zaz = TKD::objectOrNull<ZAZ::UxClient>(client);
        ZAZ::UI::APersona* persona = zaz ? zaz->findPersona(info.local.uid) : nullptr;
        ZAZ::UI::AChatsList* chats = persona ? persona->chatsList() : nullptr;
        if (!chats) return nullptr;
        return TKD::handleOf<tkd_zaz_chat>(chats->needChat(ZAZ::UserChatID(info.chatId, persona->uid()), true));
    });
}

void tkd_csb_completeTransfer(tkd_csb* h, uint32_t callId) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).completeTransfer(callId); });
}

int64_t tkd_csb_cost(tkd_csb* h) noexcept
{
    return guarded<int64_t>(__func__, [&] { return bridge(h).info().cost; });
}

int32_t tkd_csb_isHaveChat(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        const ZAZ::ChatID& id = bridge(h).info().chatId;
        return (id.first != 0 || id.second != 0) ? 1 : 0;
    });
}

int32_t tkd_csb_isHaveMutedVoice(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).haveMutedVoice() ? 1 : 0; });
}

int32_t tkd_csb_isHaveNoise(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return bridge(h).haveNoise() ? 1 : 0; });
}

int32_t tkd_csb_micLevel(tkd_csb* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(bridge(h).micLevel()); });
}

void tkd_csb_openChat(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] {
        const TKE::Conf::CallInfo& info = bridge(h).info();
        if (TKE::Application* app = TKE::Application::instance()) app->openCallChat(info.chatId, info.local.uid);
    });
}

void tkd_csb_sendDTMF(tkd_csb* h, tkd_string* digits) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).sendDTMF(TKD::textOf(digits)); });
}

void tkd_csb_setASQuolity(tkd_csb* h, int32_t quality) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setASQuolity(static_cast<uint32_t>(quality)); });
}

void tkd_csb_setReaction(tkd_csb* h, uint32_t reaction) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setReaction(reaction); });
}

void tkd_csb_setSlotsConfig(tkd_csb* h, int32_t sideBar, uint32_t slots, uint32_t quality) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setSlotsConfig(sideBar != 0, slots, quality); });
}

void tkd_csb_setUnreadMessages(tkd_csb* h, uint32_t count) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).setUnreadMessages(count); });
}

void tkd_csb_setVideoView(tkd_csb* h, tkd_cvv* view) noexcept
{
    guarded<void>(__func__, [&] {
        // The session's video reaches the viewer from the engine thread.
        TKE::UI::VideoViewer::Ptr viewer(TKD::objectOrNull<TKD::UxVideoViewer>(view));
        bridge(h).setVideoView(viewer);
    });
}

void tkd_csb_showAS(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).showAS(on != 0); });
}

void tkd_csb_startScreenSharing(tkd_csb* h, tkd_dcb* capture) noexcept
{
    guarded<void>(__func__, [&] {
        bridge(h).startScreenSharing(TKD::objectOrNull<TKD::UxDCBridge>(capture));
    });
}

uint64_t tkd_csb_startTime(tkd_csb* h) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return bridge(h).info().startTime; });
}

void tkd_csb_stopScreenShaering(tkd_csb* h) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).stopScreenSharing(); });
}

uint32_t tkd_csb_transferCallId(tkd_csb* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return bridge(h).info().transferCallId; });
}

void tkd_csb_transferToNumber(tkd_csb* h, tkd_string* number) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).transferToNumber(TKD::textOf(number)); });
}

void tkd_csb_turnAudio(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).turnAudio(on != 0); });
}

void tkd_csb_turnRecording(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).turnRecording(on != 0); });
}

void tkd_csb_turnWebCam(tkd_csb* h, int32_t on) noexcept
{
    guarded<void>(__func__, [&] { bridge(h).turnWebCam(on != 0); });
}
