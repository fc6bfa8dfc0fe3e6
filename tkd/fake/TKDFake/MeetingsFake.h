#pragma once
// TKDFake::Meetings: typed fake objects for the meetings, call-history, downloader and image-cache
// models' tests, scripted over the fake core: native meetings with their info, reference ids kept
// per handle, and a manual clock behind tkd_appTime. Header only; one test thread.
#include "TKDFake/Core.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TKDFake::Meetings {

inline tkd_EString view(const std::string& s)
{
    return {s.data(), int32_t(s.size()), 0};
}

struct FakeMeeting {
    uint64_t id = 0;
    uint64_t hostId = 0;
    uint32_t startTime = 0;
    uint32_t inviteState = 0;
    uint32_t repeatKind = 0;
    uint32_t repeatDays = 0;
    uint32_t flags = 0;
    uint32_t status = 0;
    std::string title{}, description{}, accessCode{}, url{};
    uint64_t bridgeId = 0;
    int32_t meHost = 0;
    int32_t canCallNow = 0;
    int32_t seconds2start = 0;
    std::string callDID{};
};

// Answers tkd_zaz_mo_* from the meetings registered here, by handle.
class MeetingWorld {
public:
    MeetingWorld()
    {
        TKD_FAKE_ON(tkd_zaz_mo_info, [this](void* h) {
            tkd_zaz_MeetingInfo out{};
            if (FakeMeeting* m = find(h)) {
                out.id = m->id;
                out.hostId = m->hostId;
                out.startTime = m->startTime;
                out.value1 = m->inviteState;
                out.value2 = m->repeatKind;
                out.value3 = m->repeatDays;
                out.flags = m->flags;
                out.status = m->status;
                out.title = view(m->title);
                out.description = view(m->description);
                out.accessCode = view(m->accessCode);
                out.text4 = view(m->url);
            }
            return out;
        });
        TKD_FAKE_ON(tkd_zaz_mo_bridgeId, [this](void* h) { return find(h) ? find(h)->bridgeId : 0; });
        TKD_FAKE_ON(tkd_zaz_mo_isMeHost, [this](void* h) { return find(h) ? find(h)->meHost : 0; });
        TKD_FAKE_ON(tkd_zaz_mo_isCanCallNow, [this](void* h) { return find(h) ? find(h)->canCallNow : 0; });
        TKD_FAKE_ON(tkd_zaz_mo_seconds2start, [this](void* h) { return find(h) ? find(h)->seconds2start : 0; });
        TKD_FAKE_ON(tkd_zaz_mo_callDID,
                    [this](void* h, void*) { return find(h) ? view(find(h)->callDID) : tkd_EString{}; });
    }
    MeetingWorld(const MeetingWorld&) = delete;
    MeetingWorld& operator=(const MeetingWorld&) = delete;

    // A new native meeting; its handle is the record's address.
    FakeMeeting& add(FakeMeeting m = {})
    {
        auto owned = std::make_unique<FakeMeeting>(std::move(m));
        FakeMeeting& ref = *owned;
        m_meetings[&ref] = std::move(owned);
        return ref;
    }
    FakeMeeting* find(void* h)
    {
        auto it = m_meetings.find(h);
        return it == m_meetings.end() ? nullptr : it->second.get();
    }

private:
    std::map<void*, std::unique_ptr<FakeMeeting>> m_meetings;
};

// Keeps reference ids per handle for one family's set/get pair (e.g. tkd_nic_setRefId and
// tkd_nic_getRefId); a handle never set answers -1.
class RefIds {
public:
    template <class SetFn, class GetFn>
    void script(const std::string& setName, const std::string& getName)
    {
        Core::instance().on<SetFn>(setName, [this](void* h, int32_t id) { m_ids[h] = id; });
        Core::instance().on<GetFn>(getName, [this](void* h) {
            auto it = m_ids.find(h);
            return it == m_ids.end() ? -1 : it->second;
        });
    }
    void set(void* h, int32_t id) { m_ids[h] = id; }
    int32_t get(void* h) const
    {
        auto it = m_ids.find(h);
        return it == m_ids.end() ? -1 : it->second;
    }

private:
    std::map<void*, int32_t> m_ids;
};

} // namespace TKDFake::Meetings
