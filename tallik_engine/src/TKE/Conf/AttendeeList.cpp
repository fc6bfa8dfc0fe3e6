#include "TKE/Conf/AttendeeList.h"

#include "Log/Log.h"
#include "TKE/Conf/ConfText.h"
#include "TKE/Conf/ParticipantsList.h"

#include <cstdint>

namespace TKE::Conf {

namespace {
using ull = unsigned long long;
constexpr size_t kJoinWords = 22;
const Utils::StrSlice kFalse("False");
} // namespace

AttendeeList::~AttendeeList() = default;

const Attendee* AttendeeList::find(uint32_t callId) const
{
    auto it = m_attendees.find(callId);
    return it == m_attendees.end() ? nullptr : it->second.get();
}

void AttendeeList::presenterDelta(int delta)
{
    const int before = m_videoPresenters;
    m_videoPresenters += delta;
    if (!m_participants) return;
    if (before == 0 && m_videoPresenters > 0) m_participants->remoteVideo(true);
    if (before > 0 && m_videoPresenters == 0) m_participants->remoteVideo(false);
}

void AttendeeList::addAttendee(Utils::StrSlice payload, uint32_t ownSessionId)
{
    payload.splitArgs(m_words);
    struct Clear {
        std::vector<Utils::StrSlice>& words;
        ~Clear() { words.clear(); }
    } clear{m_words};
    if (m_words.size() < kJoinWords) {
        LOG_PNC("TKE:: malformed NOTIFY-JOIN: [%.*s]", payload.size(), payload.data());
        return;
    }
    const uint64_t callId = static_cast<uint32_t>(ConfText::joinDigits(m_words[0]));
    const uint64_t subscription = ConfText::joinDigits(m_words[19]);
    const uint64_t member = m_words.size() > kJoinWords ? ConfText::leadingHex(m_words[22]) : 0;
    const Utils::StrSlice type = m_words[2];
    if (type == Utils::StrSlice("Private-ASD")) {
        LOG_DBG("TKE:: ignore private-asd call %u", static_cast<uint32_t>(callId));
        m_ignored.insert(static_cast<uint32_t>(callId));
        return;
    }
    auto a = std::make_unique<Attendee>();
    a->callId = static_cast<uint32_t>(callId);
    if (type == Utils::StrSlice("Private")) {
        a->clientType = Attendee::Private;
    } else if (type == Utils::StrSlice("Foreign")) {
        a->clientType = Attendee::Foreign;
    } else {
        LOG_PNC("TKE:: unknown client type [%.*s]", type.size(), type.data());
    }
    a->subscriptionId = subscription;
    a->state = a->callId == ownSessionId ? static_cast<uint32_t>(Attendee::Local) : 0u;
    Utils::StrSlice name = m_words[16];
    if (name.size() >= 2 && name[0] == '\'' && name[name.size() - 1] == '\'') name = name.sub(1, name.size() - 2);
    a->name = name.str();
    a->number = m_words[15].str();
    if (!(m_words[5] == kFalse)) a->state |= Attendee::SelfMuted;
    if (!(m_words[8] == kFalse)) a->state |= Attendee::Muted;
    a->memberId = member;
    if (a->callId == 0) {
        LOG_PNC("TKE:: failed add conference attendee with zero call ID");
        return;
    }
    a->setMedia(m_words[1]);
    if (m_attendees.count(a->callId)) {
        LOG_PNC("TKE:: conference attendee with call id %u already exists", a->callId);
        return;
    }
    Attendee* raw = a.get();
    m_attendees.emplace(raw->callId, std::move(a));
    LOG_EVT("TKE:: append conference attendee %p call id: %u, name: [%s], subscription: %llu", static_cast<void*>(raw),
            raw->callId, raw->name.c_str(), ull(raw->subscriptionId));
    if (raw->videoState == Attendee::PresentingVideo) presenterDelta(1);
    if (m_participants) m_participants->onAttendeeJoined(*raw);
}

void AttendeeList::dropAttendee(uint32_t callId)
{
    auto it = m_attendees.find(callId);
    if (it == m_attendees.end()) {
        if (m_ignored.erase(callId))
            LOG_DBG("TKE:: ignored call %u droped", callId);
        else
            LOG_PNC("TKE:: conference attendee with call id %u not found for drop", callId);
        return;
    }
    std::unique_ptr<Attendee> a = std::move(it->second);
    m_attendees.erase(it);
    if (a->videoState == Attendee::PresentingVideo) presenterDelta(-1);
    LOG_EVT("TKE:: remove conference attendee %p call id: %u", static_cast<void*>(a.get()), callId);
    if (m_participants) m_participants->onAttendeeDropped(*a);
}

void AttendeeList::updateMute(Utils::StrSlice payload)
{
    std::vector<Utils::StrSlice> words;
    payload.split(' ', words, true, 6);
    if (words.size() < 5) {
        LOG_PNC("TKE:: malformed NOTIFY-MUTE [%.*s]", payload.size(), payload.data());
        return;
    }
    const auto callId = static_cast<uint32_t>(ConfText::joinDigits(words[4]));
    auto it = m_attendees.find(callId);
    if (it == m_attendees.end()) {
        LOG_PNC("TKE:: conference attendee with call id %u not found for notify mute", callId);
        return;
    }
    Attendee& a = *it->second;
    a.state = (words[0] == kFalse) ? (a.state & ~static_cast<uint32_t>(Attendee::SelfMuted))
                                   : (a.state | Attendee::SelfMuted);
    a.state = (words[3] == kFalse) ? (a.state & ~static_cast<uint32_t>(Attendee::Muted)) : (a.state | Attendee::Muted);
    if (m_participants) m_participants->onAttendeeChanged(a);
}

void AttendeeList::updateMedia(uint32_t callId, Utils::StrSlice mediaList)
{
    auto it = m_attendees.find(callId);
    if (it == m_attendees.end()) {
        LOG_PNC("TKE:: conference attendee with call id %u not found for set media", callId);
        return;
    }
    Attendee& a = *it->second;
    const uint8_t oldVideo = a.videoState;
    if (!a.setMedia(mediaList)) return;
    const bool wasPresenting = oldVideo == Attendee::PresentingVideo;
    const bool presenting = a.videoState == Attendee::PresentingVideo;
    if (!wasPresenting && presenting) presenterDelta(1);
    if (wasPresenting && !presenting) presenterDelta(-1);
    if (m_participants) m_participants->onAttendeeChanged(a);
}

void AttendeeList::updateReaction(uint32_t callId, uint32_t code)
{
    auto it = m_attendees.find(callId);
    if (it == m_attendees.end()) {
        LOG_PNC("TKE:: conference attendee with call id %u not found for notify reaction", callId);
        return;
    }
    it->second->reaction = code;
    if (m_participants) m_participants->onAttendeeChanged(*it->second);
}

} // namespace TKE::Conf
