#include "TKE/Conf/ParticipantsList.h"

#include "Log/Log.h"
#include "TKE/Conf/Attendee.h"

namespace TKE::Conf {

namespace {
using ull = unsigned long long;
bool freeAttendeeOfMember(const CallParticipant& p, uint64_t m)
{
    return p.memberId == 0 && p.attendeeMemberId == m;
}
bool hasMember(const CallParticipant& p, uint64_t m)
{
    return p.memberId == m;
}
bool attendeeOnlyOfMember(const CallParticipant& p, uint64_t m)
{
    return p.callId == 0 && p.memberId == m;
}

// A party known only by number shows its number.
void identify(CallParticipant& p, uint64_t userId, const std::string& name, const std::string& number)
{
    p.userId = userId;
    p.displayName = name;
    if (userId != 0) return;
    p.numberDisplay = number;
    p.numberValue = number;
}
} // namespace

CallParticipant* ParticipantsList::findBy(bool (*pred)(const CallParticipant&, uint64_t), uint64_t value) const
{
    for (const auto& [id, p] : m_items)
        if (pred(*p, value)) return p.get();
    return nullptr;
}

CallParticipant* ParticipantsList::find(uint32_t participantId) const
{
    auto it = m_items.find(participantId);
    return it == m_items.end() ? nullptr : it->second.get();
}

void ParticipantsList::add(std::unique_ptr<CallParticipant> p)
{
    CallParticipant* raw = p.get();
    m_items.emplace(raw->participantId, std::move(p));
    m_listener.participantAdded(raw->copy());
}

void ParticipantsList::remove(uint32_t participantId)
{
    auto it = m_items.find(participantId);
    if (it == m_items.end()) return;
    std::unique_ptr<CallParticipant> gone = std::move(it->second);
    m_items.erase(it);
    m_listener.participantRemoved(participantId);
}

void ParticipantsList::onMemberAdded(const MemberRecord& member)
{
    if (CallParticipant* p = findBy(freeAttendeeOfMember, member.memberId)) {
        LOG_DBG("TKE:: call member %016llX attached to participant %u", ull(member.memberId), p->participantId);
        p->memberId = member.memberId;
        p->memberState = member.state;
        m_listener.participantChanged(p->copy());
        return;
    }
    auto p = std::make_unique<CallParticipant>();
    p->memberId = member.memberId;
    p->memberState = member.state;
    identify(*p, member.userId, member.name, member.number);
    add(std::move(p));
}

void ParticipantsList::onMemberChanged(uint64_t memberId, uint32_t state)
{
    CallParticipant* p = findBy(hasMember, memberId);
    if (!p) {
        LOG_PNC("Call participant for member %016llX not found", ull(memberId));
        return;
    }
    if (p->memberState == state) return;
    p->memberState = state;
    m_listener.participantStateChanged(p->participantId, p->state, p->reaction, p->memberState);
}

void ParticipantsList::onMemberRemoved(uint64_t memberId)
{
    CallParticipant* p = memberId ? findBy(hasMember, memberId) : nullptr;
    if (!p) {
        LOG_DBG("TKE:: call %016llX member not found", ull(memberId));
        return;
    }
    p->memberId = 0;
    p->memberState = 0;
    if (p->callId != 0)
        m_listener.participantChanged(p->copy());
    else
        remove(p->participantId);
}

void ParticipantsList::onAttendeeJoined(Attendee& a)
{
    if (a.memberId != 0) {
        if (CallParticipant* p = findBy(attendeeOnlyOfMember, a.memberId)) {
            LOG_DBG("TKE:: merge conf attendee %u with call participant %u", a.callId, p->participantId);
            p->callId = a.callId;
            p->attendeeMemberId = a.memberId;
            p->state = a.state;
            p->reaction = a.reaction;
            a.participantId = p->participantId;
            m_listener.participantChanged(p->copy());
            return;
        }
    }
    auto p = std::make_unique<CallParticipant>();
    p->callId = a.callId;
    p->attendeeMemberId = a.memberId;
    identify(*p, a.subscriptionId, a.name, a.number);
    p->state = a.state;
    p->reaction = a.reaction;
    a.participantId = p->participantId;
    add(std::move(p));
}

void ParticipantsList::onAttendeeChanged(const Attendee& a)
{
    CallParticipant* p = find(a.participantId);
    if (!p) {
        LOG_PNC("TKE:: call participant %u not found for call id %u (state changed)", a.participantId, a.callId);
        return;
    }
    p->state = a.state;
    p->reaction = a.reaction;
    m_listener.participantStateChanged(p->participantId, p->state, p->reaction, p->memberState);
}

void ParticipantsList::onAttendeeDropped(const Attendee& a)
{
    CallParticipant* p = find(a.participantId);
    if (!p) {
        LOG_PNC("TKE:: call participant %u not found for call id %u (drop)", a.participantId, a.callId);
        return;
    }
    p->callId = 0;
    if (p->memberId == 0) {
        remove(p->participantId);
        return;
    }
    const uint64_t m = p->memberId;
    CallParticipant* other = findBy(freeAttendeeOfMember, m);
    if (other && other != p) {
        LOG_DBG("TKE:: call member %016llX move to participant %u", ull(m), other->participantId);
        other->memberId = m;
        other->memberState = p->memberState;
        p->memberId = 0;
        p->memberState = 0;
        m_listener.participantChanged(other->copy());
        remove(p->participantId);
        return;
    }
    p->state = 0;
    p->reaction = 0;
    m_listener.participantChanged(p->copy());
}

void ParticipantsList::onConferenceEnded()
{
    // In id order, each participant's notice before the next one's.
    for (auto it = m_items.begin(); it != m_items.end();) {
        CallParticipant& p = *it->second;
        p.callId = 0;
        if (p.memberId != 0) {
            p.state = 0;
            p.reaction = 0;
            m_listener.participantChanged(p.copy());
            ++it;
            continue;
        }
        const uint32_t id = it->first;
        std::unique_ptr<CallParticipant> gone = std::move(it->second);
        it = m_items.erase(it);
        m_listener.participantRemoved(id);
    }
}

void ParticipantsList::setProfile(uint32_t participantId, const ParticipantProfile& profile)
{
    CallParticipant* p = find(participantId);
    if (!p) {
        LOG_WRN("TKE:: call participant %u not found for profile", participantId);
        return;
    }
    p->profile = profile;
    bool changed = false;
    auto take = [&changed](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        changed = true;
    };
    take(p->displayName, profile.displayName);
    if (!profile.numberDisplay.empty()) take(p->numberDisplay, profile.numberDisplay);
    if (!profile.numberValue.empty()) take(p->numberValue, profile.numberValue);
    take(p->avatarURL, profile.avatarUrl);
    take(p->hasProfile, 1u);
    take(p->contactId, profile.contactId);
    take(p->profileFlags, profile.flags);
    if (changed) m_listener.participantChanged(p->copy());
}

bool ParticipantsList::countReferences(uint64_t memberId) const
{
    int n = 0;
    for (const auto& [id, p] : m_items)
        if (p->memberId == memberId || p->attendeeMemberId == memberId) ++n;
    return n <= 1;
}

std::vector<ParticipantCopy> ParticipantsList::snapshot() const
{
    std::vector<ParticipantCopy> out;
    out.reserve(m_items.size());
    for (const auto& [id, p] : m_items) out.push_back(p->copy());
    return out;
}

} // namespace TKE::Conf
