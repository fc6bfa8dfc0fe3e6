/*
 * Numbers participants from one atomic counter starting at 1, so two made at once on different
 * threads get different ids, and logs their creation and destruction.
 */
#include "TKE/Conf/CallParticipant.h"

#include "Log/Log.h"

#include <atomic>

namespace TKE::Conf {

namespace {
std::atomic<uint32_t> g_nextParticipantId{1};
} // namespace

CallParticipant::CallParticipant()
{
    participantId = g_nextParticipantId.fetch_add(1);
    LOG_MA1("TKE::CallParticipant[%p]::CallParticipant(%u)", static_cast<void*>(this), participantId);
}

CallParticipant::~CallParticipant()
{
    LOG_MA1("TKE::CallParticipant[%p]::~CallParticipant(%u)", static_cast<void*>(this), participantId);
}

} // namespace TKE::Conf
