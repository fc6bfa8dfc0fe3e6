// Exports of the client API requests: creation of each kind on the network client with the
// calling window's UI queue, parameters, start, the readers of each kind's result and destroy.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/API/UxRequest.h"
#include "ZAZ/UxContactRecords.h"
#include "ZAZ/UI/Session/APICalls.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Numbers/PNMGetAvailableNumbers.h"
#include "UCP/Key.h"

#include <string>

using TKD::guarded;
using ZAZ::API::UxRequest;
using ZAZ::API::UxZAZDelegate;
using ZAZ::UI::APIRequest;

namespace {

// Packets whose parameters the setParams exports append before the start.
enum Command : uint16_t { GetInviteInfo = 1, LookupUser = 2, AvailableNumbers = 5 };
// Given to the three packets built in this file itself, which are also the three kinds with a
// setParams export; the other kinds get a ready packet from their own makePacket(), so this number
// is not passed for them.
constexpr uint32_t kParamsCapacity = 64;

// Joins a packet, a network client and a UI queue into one request of kind Data and returns it as
// an untyped handle. The packet's reference passes to this function at the call, so the caller
// must not release it.
template <class Data>
void* create(void* netClient, void* queue, UCP::PKT::BasePacket* packet)
{
    // Takes ownership before the two handles are converted: if either conversion throws, held
    // releases the packet. detach() below then gives that reference up to the request.
    auto held = RefObj::Ptr<UCP::PKT::BasePacket>::adopt(packet);
    auto* nc = TKD::handle<ZAZ::UI::NetClient>(netClient);
    TKE::UIQueue::Ptr q(TKD::handle<TKE::UIQueue>(queue));
    // The pointer becomes APIRequest* before it becomes void*, because request() casts the handle
    // back to exactly that type. The address of the derived object could differ if its APIRequest
    // part does not lie at its start.
    APIRequest* r = new UxRequest<Data>(nc, held.detach(), std::move(q));
    return static_cast<void*>(r);
}

APIRequest* request(tkd_zaz_api* h)
{
    return TKD::handle<APIRequest>(h);
}

// Finds the part of a request that carries the caller's link and reference id. A missing delegate
// and one of another type both end in the exception, so callers need no test.
UxZAZDelegate& delegateOf(tkd_zaz_api* h)
{
    auto* d = dynamic_cast<UxZAZDelegate*>(request(h)->delegate());
    if (!d) throw std::invalid_argument("not a request of the UI");
    return *d;
}

// The result of a request of kind Data; null (logged) for another kind or while the request runs,
// when the network side may still be writing it.
template <class Data>
const Data* result(tkd_zaz_api* h)
{
    APIRequest* r = request(h);
    auto* typed = dynamic_cast<UxRequest<Data>*>(r);
    if (!typed) {
        LOG_PNC("ZAZ::UI %s[%p] has no %s result", r->name(), static_cast<void*>(r), Data::kName);
        return nullptr;
    }
    // Only Started is refused. A request in status Created passes too, and its reader gets the
    // Data as it was built, so a caller that needs a real answer has to wait for the end of the
    // request.
    if (r->status() == APIRequest::Started) {
        LOG_DBG("ZAZ::UI %s[%p] read before its end", r->name(), static_cast<void*>(r));
        return nullptr;
    }
    return &typed->data();
}

// The packet of a request that has not started, for its parameters; null (logged) after the start.
template <class Data>
UCP::PKT::KVPacket* paramsPacket(tkd_zaz_api* h)
{
    APIRequest* r = request(h);
    if (!dynamic_cast<UxRequest<Data>*>(r)) {
        LOG_PNC("ZAZ::UI %s[%p] takes no %s parameters", r->name(), static_cast<void*>(r), Data::kName);
        return nullptr;
    }
    // Stricter than the test in result(): once the status has moved on from Created, the packet
    // may already be in use by the network side, so it is no longer changed.
    if (r->status() != APIRequest::Created) {
        LOG_PNC("ZAZ::UI %s[%p] ignore parameters in status %u", r->name(), static_cast<void*>(r), r->status());
        return nullptr;
    }
    // The cast is unchecked and rests on the kind test above: the kinds asked for here are created
    // with a UCP APIRequest or PNMPacket, which have to be KVPackets.
    return static_cast<UCP::PKT::KVPacket*>(r->packet());
}

// The URL of an invite-info, card-add or top-up request, by the request's kind.
tkd_EString urlOf(tkd_zaz_api* h)
{
    APIRequest* r = request(h);
    if (dynamic_cast<UxRequest<ZAZ::UI::APIGetInviteInfo>*>(r)) {
        const auto* d = result<ZAZ::UI::APIGetInviteInfo>(h);
        return d ? TKD::view(d->url) : tkd_EString{};
    }
    if (dynamic_cast<UxRequest<ZAZ::UI::APICreditCardAdd>*>(r)) {
        const auto* d = result<ZAZ::UI::APICreditCardAdd>(h);
        return d ? TKD::view(d->url) : tkd_EString{};
    }
    // The last kind needs no test of its own, because result() makes it: a handle that is neither
    // invite info, card add nor top-up is logged there as having no top-up result and gives an
    // empty string.
    const auto* d = result<ZAZ::UI::APIWalletTopUp>(h);
    return d ? TKD::view(d->url) : tkd_EString{};
}

} // namespace

tkd_zaz_api* tkd_zaz_api_gii_create(tkd_zaz_net* netClient, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APIGetInviteInfo>(netClient, queue,
                                                 new UCP::PKT::APIRequest(GetInviteInfo, kParamsCapacity));
    }));
}

tkd_zaz_api* tkd_zaz_api_ulr_create(tkd_zaz_net* netClient, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APILookupUser>(netClient, queue, new UCP::PKT::APIRequest(LookupUser, kParamsCapacity));
    }));
}

tkd_zaz_api* tkd_zaz_api_wl_create(tkd_zaz_net* netClient, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APIWalletLoad>(netClient, queue, ZAZ::UI::APIWalletLoad::makePacket());
    }));
}

tkd_zaz_api* tkd_zaz_api_wtu_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t amount, int32_t flag) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APIWalletTopUp>(netClient, queue,
                                               ZAZ::UI::APIWalletTopUp::makePacket(amount, flag != 0));
    }));
}

tkd_zaz_api* tkd_zaz_api_wsat_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t amount) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APIWalletSetAutoTopUp>(netClient, queue,
                                                      ZAZ::UI::APIWalletSetAutoTopUp::makePacket(amount));
    }));
}

tkd_zaz_api* tkd_zaz_api_cca_create(tkd_zaz_net* netClient, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APICreditCardAdd>(netClient, queue, ZAZ::UI::APICreditCardAdd::makePacket());
    }));
}

tkd_zaz_api* tkd_zaz_api_ccd_create(tkd_zaz_net* netClient, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::APICreditCardDel>(netClient, queue, ZAZ::UI::APICreditCardDel::makePacket());
    }));
}

tkd_zaz_api* tkd_zaz_api_chn_create(tkd_zaz_net* netClient, tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        return create<ZAZ::UI::PNMGetAvailableNumbers>(netClient, queue,
                                                       new UCP::PKT::PNMPacket(AvailableNumbers, kParamsCapacity));
    }));
}

tkd_zaz_api* tkd_zaz_api_mai_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t meetingId) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        // The packet is built with 0 and the meeting id travels as the request's payload. It is
        // set before the handle leaves this function, so no caller can start the request without
        // it.
        void* r = create<ZAZ::UI::MMAcceptInvite>(netClient, queue, ZAZ::UI::MMAcceptInvite::makePacket(0));
        static_cast<APIRequest*>(r)->setPayload(meetingId);
        return r;
    }));
}

tkd_zaz_api* tkd_zaz_api_mri_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t meetingId) noexcept
{
    return TKD::handleOf<tkd_zaz_api>(guarded<void*>(__func__, [&] {
        void* r = create<ZAZ::UI::MMRejectInvite>(netClient, queue, ZAZ::UI::MMRejectInvite::makePacket(0));
        static_cast<APIRequest*>(r)->setPayload(meetingId);
        return r;
    }));
}

void tkd_zaz_api_gii_setParams(tkd_zaz_api* h, uint64_t ownerId, tkd_string* hostNumber, uint64_t callId) noexcept
{
    guarded<void>(__func__, [&] {
        UCP::PKT::KVPacket* p = paramsPacket<ZAZ::UI::APIGetInviteInfo>(h);
        if (!p) return;
        p->addU64(UCP::Key::UserId, ownerId);
        p->addU64(UCP::Key::CallId, callId);
        const std::string host = TKD::textOf(hostNumber);
        // An empty host number leaves the field out of the packet instead of sending an empty one;
        // the user and call ids are written even when they are 0.
        if (!host.empty()) p->addString(UCP::Key::HostNumber, Utils::StrSlice(host));
    });
}

void tkd_zaz_api_ulr_setParams(tkd_zaz_api* h, tkd_string* accessCode) noexcept
{
    guarded<void>(__func__, [&] {
        // A temporary made by textOf() lives until the whole addString() statement ends, so the
        // slice over it stays valid for the call. A slice kept for a later line would not.
        if (UCP::PKT::KVPacket* p = paramsPacket<ZAZ::UI::APILookupUser>(h))
            p->addString(23, Utils::StrSlice(TKD::textOf(accessCode)));
    });
}

void tkd_zaz_api_chn_setParams(tkd_zaz_api* h, tkd_string* country, tkd_string* filter, uint32_t numberType) noexcept
{
    guarded<void>(__func__, [&] {
        UCP::PKT::KVPacket* p = paramsPacket<ZAZ::UI::PNMGetAvailableNumbers>(h);
        if (!p) return;
        p->addU32(160, numberType);
        p->addString(97, Utils::StrSlice(TKD::textOf(country)));
        p->addString(159, Utils::StrSlice(TKD::textOf(filter)));
    });
}

void tkd_zaz_api_setLink(tkd_zaz_api* h, const tkd_zaz_api_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        // A null link is ignored before the handle is looked at, so it keeps the present link and
        // does not clear it.
        if (link) delegateOf(h).link.assign(link);
    });
}

void tkd_zaz_api_setRefId(tkd_zaz_api* h, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { delegateOf(h).link.setRefId(refId); });
}

int32_t tkd_zaz_api_getRefId(tkd_zaz_api* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return delegateOf(h).link.refId(); });
}

void tkd_zaz_api_start(tkd_zaz_api* h, uint64_t ownerId) noexcept
{
    // Once the status has left Created, paramsPacket() refuses the request, so the setParams calls
    // belong before this one.
    guarded<void>(__func__, [&] { request(h)->start(ownerId); });
}

void tkd_zaz_api_destroy(tkd_zaz_api* h) noexcept
{
    guarded<void>(__func__, [&] {
        APIRequest* r = request(h);
        // The link is emptied before close(), so nothing that close() sets off can reach the
        // caller through it. A request without a UI delegate is still closed and released, where
        // delegateOf() would throw.
        if (auto* d = dynamic_cast<UxZAZDelegate*>(r->delegate())) d->link = UxZAZDelegate::Link{};
        r->close();
        // Gives up the reference that the create export handed out as the handle. It comes last
        // because r may be gone afterwards, and the caller must not use the handle again.
        r->release();
    });
}

tkd_EString tkd_zaz_api_gii_url(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return urlOf(h); });
}

tkd_EString tkd_zaz_api_cca_url(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return urlOf(h); });
}

tkd_EString tkd_zaz_api_wtu_url(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return urlOf(h); });
}

tkd_EString tkd_zaz_api_gii_ac(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto* d = result<ZAZ::UI::APIGetInviteInfo>(h);
        return d ? TKD::view(d->accessCode) : tkd_EString{};
    });
}

uint32_t tkd_zaz_api_gii_numbersCount(tkd_zaz_api* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const auto* d = result<ZAZ::UI::APIGetInviteInfo>(h);
        return d ? static_cast<uint32_t>(d->numbers.size()) : 0u;
    });
}

tkd_zaz_PhoneNumberInfo tkd_zaz_api_gii_number(tkd_zaz_api* h, uint32_t index) noexcept
{
    return guarded<tkd_zaz_PhoneNumberInfo>(__func__, [&] {
        const auto* d = result<ZAZ::UI::APIGetInviteInfo>(h);
        // Valid indexes run from 0 to size - 1: with 3 numbers, 2 gives the last one and 3 an
        // empty record. A request without a result gives the same empty record.
        if (!d || index >= d->numbers.size()) return tkd_zaz_PhoneNumberInfo{};
        return ZAZ::UxContactRecords::phoneNumber(d->numbers[index]);
    });
}

tkd_zaz_ULRResult tkd_zaz_api_ulr_result(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_zaz_ULRResult>(__func__, [&] {
        const auto* d = result<ZAZ::UI::APILookupUser>(h);
        return d ? tkd_zaz_ULRResult{d->userId, d->value145, static_cast<int32_t>(d->status), 0} : tkd_zaz_ULRResult{};
    });
}

tkd_zaz_WalletState tkd_zaz_api_wl_state(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_zaz_WalletState>(__func__, [&] {
        const auto* d = result<ZAZ::UI::APIWalletLoad>(h);
        if (!d) return tkd_zaz_WalletState{};
        return tkd_zaz_WalletState{d->balance, static_cast<int32_t>(d->autoTopUpLimit),
                                   static_cast<int32_t>(d->autoTopUpAmount)};
    });
}

tkd_zaz_CreditCardInfo tkd_zaz_api_wl_cardInfo(tkd_zaz_api* h) noexcept
{
    return guarded<tkd_zaz_CreditCardInfo>(__func__, [&] {
        const auto* d = result<ZAZ::UI::APIWalletLoad>(h);
        if (!d) return tkd_zaz_CreditCardInfo{};
        return tkd_zaz_CreditCardInfo{TKD::view(d->card.type), TKD::view(d->card.name), TKD::view(d->card.text163)};
    });
}

uint32_t tkd_zaz_api_chn_availableCountryCount(tkd_zaz_api* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const auto* d = result<ZAZ::UI::PNMGetAvailableNumbers>(h);
        // A count of 0 can mean an empty list as well as a wrong kind or a request still running;
        // only the last two leave a log line.
        return d ? static_cast<uint32_t>(d->countries.size()) : 0u;
    });
}

tkd_EString tkd_zaz_api_chn_availableCountry(tkd_zaz_api* h, uint32_t index) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto* d = result<ZAZ::UI::PNMGetAvailableNumbers>(h);
        // The && binds tighter than ?:, so the index is compared only when d is set, and both a
        // missing result and an index past the end give an empty string.
        return d && index < d->countries.size() ? TKD::view(d->countries[index]) : tkd_EString{};
    });
}

uint32_t tkd_zaz_api_chn_availableNumberCount(tkd_zaz_api* h) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const auto* d = result<ZAZ::UI::PNMGetAvailableNumbers>(h);
        return d ? static_cast<uint32_t>(d->numbers.size()) : 0u;
    });
}

tkd_zaz_PNMAvailableNumber tkd_zaz_api_chn_availableNumber(tkd_zaz_api* h, uint32_t index) noexcept
{
    return guarded<tkd_zaz_PNMAvailableNumber>(__func__, [&] {
        const auto* d = result<ZAZ::UI::PNMGetAvailableNumbers>(h);
        if (!d || index >= d->numbers.size()) return tkd_zaz_PNMAvailableNumber{};
        const auto& n = d->numbers[index];
        return tkd_zaz_PNMAvailableNumber{
            TKD::view(n.country), TKD::view(n.international), TKD::view(n.local), n.value142, n.flags, 0};
    });
}
