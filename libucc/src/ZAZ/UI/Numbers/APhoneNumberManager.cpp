/*
 * Keeps a local copy of the account's phone numbers and drives the requests that load or change
 * it. An operation goes through startRequest, which clears the last error, records the request
 * code as pending and passes the packet to sendPacket. The answer comes back later through
 * onLoaded or onFailed, and the pending code is cleared when the answer carries that same code.
 * The operations do not edit m_numbers themselves: a change shows once a reply has replaced the
 * list. FlagLoaded, FlagUpdate and the load time together decide whether tryUpdate asks the
 * service again.
 */
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"

#include "Log/Log.h"
#include "UCP/PKT/PNMPacket.h"
#include "Utils/Clock.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Numbers/PNMRequests.h"

#include <utility>

namespace ZAZ::UI {

using LogValues::ull;

APhoneNumberManager::APhoneNumberManager(NetClient* client, uint32_t channel) : m_client(client), m_channel(channel)
{
    if (m_client) m_client->addRef();
}

APhoneNumberManager::~APhoneNumberManager()
{
    if (m_client) m_client->release();
}

// Without a client the process's monotonic clock stands in, so the age computed in tryUpdate still
// has a time source.
uint64_t APhoneNumberManager::nowMs() const
{
    return m_client ? m_client->clock().nowMs() : Utils::monotonicMs();
}

bool APhoneNumberManager::busy(const char* what) const
{
    if (m_pending == 0) return false;
    LOG_DBG("ZAZ::UI ignore phone %s request (have pending request %u)", what, m_pending);
    return true;
}

// Force skips the freshness test but not the pending one. For a list loaded at second 1000, an
// unforced call at 4600 finds an age of 3600 and returns, while one at 4601 sends a load.
void APhoneNumberManager::tryUpdate(bool force)
{
    // Both times are unsigned seconds, so a clock that went back wraps the difference to a huge
    // age and the list counts as stale.
    const uint32_t now = static_cast<uint32_t>(nowMs() / 1000);
    if ((m_flags & (FlagLoaded | FlagUpdate)) == FlagLoaded && !force && now - m_loadTime <= kFreshSeconds) {
        LOG_DBG("ZAZ::UI phone number manager is up to date");
        return;
    }
    if (m_pending != 0) {
        LOG_DBG("ZAZ::UI ignore phone number manager sync (have pending request %u)", m_pending);
        return;
    }
    // Cleared before the reply, so isLoaded is false while the load runs, though the old numbers
    // stay readable. After a failure the flags remain clear and the next tryUpdate loads again. An
    // update event that comes during the load sets FlagUpdate, which onLoaded leaves set, so that
    // change is not lost.
    m_flags &= ~(FlagLoaded | FlagUpdate);
    startRequest(Load, PNMLoadRequest::makePacket());
}

// Has no busy check: the new code replaces one still pending. The earlier request's reply then no
// longer matches in onLoaded, which takes its list but goes on waiting for this one.
void APhoneNumberManager::onChangedViaRest()
{
    startRequest(ForceUpdate, PNMForceUpdateRequest::makePacket());
}

void APhoneNumberManager::addNumber(const std::string& number, bool assignToSelf)
{
    if (busy("add number")) return;
    const uint64_t owner = assignToSelf && m_client ? m_client->ownUid() : 0;
    startRequest(AddNumber, PNMAddNumberRequest::makePacket(number, owner));
}

void APhoneNumberManager::releaseNumber(uint64_t id)
{
    if (busy("number release")) return;
    startRequest(NumberRelease, PNMNumberReleaseRequest::makePacket(id));
}

void APhoneNumberManager::restoreNumber(uint64_t id)
{
    if (busy("number restore")) return;
    startRequest(NumberRestore, PNMNumberRestoreRequest::makePacket(id));
}

void APhoneNumberManager::saveNumberInfo(uint64_t id, uint64_t ownerId, const std::string& name)
{
    if (busy("number update")) return;
    startRequest(NumberUpdate, PNMNumberUpdateRequest::makePacket(id, ownerId, name));
}

// Converted and released numbers take no slot. With 2 slots, one active service number gives true
// and two give false; the initial 0 slots gives false until a reply brings another value.
bool APhoneNumberManager::isAbleBuyMoreNumbers() const
{
    const int32_t slots = m_subscription.slots;
    if (slots < 0) return true;
    int32_t used = 0;
    for (const NumberInfo& n : m_numbers)
        used += n.type == NumberInfo::OfService && n.state == NumberInfo::Active ? 1 : 0;
    return used < slots;
}

void APhoneNumberManager::resetError()
{
    m_failed = 0;
    m_error = nullptr;
}

void APhoneNumberManager::startRequest(uint32_t code, UCP::PKT::PNMPacket* packet)
{
    if (m_pending != 0)
        LOG_PNC("ZAZ::UI Phone Number Manager have pending request %u, start new request %u", m_pending, code);
    resetError();
    LOG_INF("ZAZ::UI Phone Number Manager start request %u", code);
    // Set before sending, so an override of sendPacket that answers at once already finds its code
    // pending.
    m_pending = code;
    sendPacket(code, packet);
}

void APhoneNumberManager::sendPacket(uint32_t code, UCP::PKT::PNMPacket* packet)
{
    if (!m_client || !m_client->session()) {
        packet->release();
        return;
    }
    if (PNMRequest* request = PNMRequest::create(m_client, m_channel, code, packet)) request->send();
}

// The list is stored whatever the code, since a reply to any request is complete in itself. The
// code only decides whether the pending request is finished.
void APhoneNumberManager::onLoaded(uint32_t code, uint64_t version, int32_t slots, std::vector<NumberInfo> numbers)
{
    m_version = version;
    m_subscription.slots = slots;
    m_numbers = std::move(numbers);
    m_flags |= FlagLoaded;
    m_loadTime = static_cast<uint32_t>(nowMs() / 1000);
    if (code == m_pending) {
        LOG_INF("ZAZ::UI Phone Number Manager request %u completed, info version %016llX", code, ull(version));
        // Cleared before the hook runs, so onRequestCompleted may start the next request without
        // being refused as busy.
        m_pending = 0;
        onRequestCompleted(code);
    } else {
        LOG_PNC("ZAZ::UI Phone Number Manager have pending request %u, completed %u", m_pending, code);
    }
    onChanged();
}

// A failure of a request that is not the pending one leaves the pending code and the stored error
// untouched.
void APhoneNumberManager::onFailed(uint32_t code, ZAZ::Error2* error)
{
    if (code != m_pending) {
        LOG_PNC("ZAZ::UI Phone Number Manager have pending request %u, failed %u", m_pending, code);
        return;
    }
    LOG_FLT("ZAZ::UI Phone Number Managmer request %i failed: %u, %s", static_cast<int32_t>(code),
            error ? error->code : 0u, error ? error->text.c_str() : "");
    m_pending = 0;
    m_failed = code;
    m_error = RefObj::Ptr<ZAZ::Error2>(error);
    onRequestFailed(code, error);
}

// Versions are compared for equality, not order, so any different one marks the list. Nothing is
// requested here; a later tryUpdate sees the flag. Further events while the flag is set do not
// call onChanged again.
void APhoneNumberManager::onUpdateEvent(uint64_t version)
{
    if (version == m_version) {
        LOG_EVT("ZAZ::UI Phone Number Manager already have version %016llX", ull(version));
        return;
    }
    LOG_EVT("ZAZ::UI Phone Number Manager have version %016llX receive update event with version %016llX",
            ull(m_version), ull(version));
    if (m_flags & FlagUpdate) {
        LOG_DBG("ZAZ::UI PNM already have need update flag");
        return;
    }
    m_flags |= FlagUpdate;
    onChanged();
}

} // namespace ZAZ::UI
