/*
 * Asks the service about one number and passes what it learns to the lookup cache. The constructor
 * builds the packet and stores the cache key in m_result; an OK reply adds the user and prices,
 * and postResult carries a copy to the UI thread. An error packet posts too, with the defaults
 * still in place, whereas onError posts nothing.
 */
#include "ZAZ/UI/Numbers/UCCNLRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ObjectInfo.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <exception>
#include <string>

namespace ZAZ::UI {

namespace {

enum : uint32_t {
    kKindNumber = 3,
    kFlagsLookup = 6,
    KeyUser = 65,
    KeyNumber = 71,
    KeyCallPrice = 112,
    KeyTextPrice = 113
};

} // namespace

UCCNLRequest::UCCNLRequest(NetClient* netClient, uint32_t channel, Utils::StrSlice number)
    : ZAZClientRequest("UCCNLRequest", netClient, makePacket(number), channel)
{
    // Computed up front, so that a failed lookup can also tell the cache which entry it was for.
    m_result.key = ANLCache::keyOf(number);
}

UCP::PKT::ObjectInfo* UCCNLRequest::makePacket(Utils::StrSlice number)
{
    auto* p = new UCP::PKT::ObjectInfo(kKindNumber, kFlagsLookup, 0);
    // The plus is added without a check, so the number has to come without one: "12125550100" is
    // sent as "+12125550100".
    std::string text = "+";
    text.append(number.view());
    p->addString(KeyNumber, Utils::StrSlice(text));
    return p;
}

// A missing entry leaves its field alone, so an unknown price stays -1 and a number without a user
// keeps 0.
void UCCNLRequest::readReply(const UCP::PKT::KVPacket& packet, Result& result)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case KeyUser: result.userId = c.getU64(); break;
        case KeyCallPrice: result.callPrice = c.getS32(); break;
        case KeyTextPrice: result.messagePrice = c.getS32(); break;
        // The number is expected in the reply but not needed, as the key already names the entry;
        // the case just keeps it out of the log.
        case KeyNumber: break;
        default: LOG_PNC("UC::UI skip entry 0x%08X in NLResponse", c.key()); break;
        }
    }
}

void UCCNLRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    // Read into a copy, so a reply that throws halfway leaves no mix of new and default values.
    // The result is posted either way, and after a bad reply it holds just the key and the
    // defaults.
    Result read = m_result;
    try {
        readReply(*packet, read);
        m_result = read;
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI::UCCNLRequest[%p] bad reply: %s", static_cast<void*>(this), e.what());
    }
    postResult();
}

void UCCNLRequest::onErrorPacket(UCP::PKT::KVPacket*)
{
    LOG_FLT("ZAZ::UI::UCCNLRequest[%p] failed", static_cast<void*>(this));
    postResult();
}

void UCCNLRequest::onError(ZAZ::ProgressStatus*)
{
    // Not sent, or cut off by a lost session: no answer; the entry stays pending for the next ready.
    LOG_DBG("ZAZ::UI::UCCNLRequest[%p] not answered, kept pending", static_cast<void*>(this));
}

void UCCNLRequest::postResult()
{
    // Copied because the closure runs later on the UI thread and must not depend on this request
    // still being there.
    const Result r = m_result;
    postToUI([r](NetClient& nc, uint32_t number) {
        if (ANLCache* cache = nc.nlCache(number)) cache->onResult(r.key, r.userId, r.callPrice, r.messagePrice);
    });
}

} // namespace ZAZ::UI
