/*
 * Answers the fake core's meeting calls from plain fields and records attendee changes in others.
 * A test sets host and canCallNow, builds a native meeting, and passes it to model, which loads
 * its info before returning it. The strings behind that info live as long as the fixture.
 */
#pragma once
// Native meetings of the fake core for the meeting dialogs' tests: their info (strings kept here),
// attendees, host and call-now answers, and the attendee changes the models send.
#include "TKD/Zaz/ZazMeeting.h"
#include "TKDFake/Core.h"
#include "UiSupport/UiFixture.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace MeetingsSupport {

class MeetingsFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The flags are read at each call, so a test may change them after the meeting and its
        // model exist.
        TKD_FAKE_ON(tkd_zaz_mo_isMeHost, [this](void*) { return host ? 1 : 0; });
        TKD_FAKE_ON(tkd_zaz_mo_isCanCallNow, [this](void*) { return canCallNow ? 1 : 0; });
        TKD_FAKE_ON(tkd_zaz_addUID2Set, [this](void*, uint64_t uid) { uidSet.push_back(uid); });
        // Ids gather in uidSet until an invitation closes the batch: adding 7 and 8 and then
        // inviting appends {7, 8} to invited and leaves uidSet empty for the next one.
        TKD_FAKE_ON(tkd_zaz_mo_inviteAttendees, [this](void*, void*) {
            invited.push_back(uidSet);
            uidSet.clear();
        });
        TKD_FAKE_ON(tkd_zaz_mo_removeAttendee, [this](void*, uint64_t uid) { removed.push_back(uid); });
    }

    tkd_EString keep(const std::string& s)
    {
        m_strings.push_back(s);
        return {m_strings.back().data(), int32_t(m_strings.back().size()), 0};
    }
    // A native meeting; accessCode empty: its info has not arrived.
    TKDFake::Meeting& native(uint64_t id, const std::string& title, uint32_t start, uint32_t repeat = 0,
                             uint32_t days = 0, uint32_t flags = 0, const std::string& accessCode = "123456")
    {
        TKDFake::Meeting& m = TKDFake::Core::instance().make<TKDFake::Meeting>();
        m.info.id = id;
        m.info.hostId = 100;
        m.info.startTime = start;
        m.info.value2 = repeat;
        m.info.value3 = days;
        m.info.flags = flags;
        m.info.title = keep(title);
        m.info.description = keep("Plans for the week");
        m.info.accessCode = keep(accessCode);
        m.info.text4 = keep("https://meet.example.test/j/" + std::to_string(id));
        return m;
    }
    std::shared_ptr<TKD::Zaz::ZazMeeting> model(TKDFake::Meeting& m)
    {
        auto meeting = std::make_shared<TKD::Zaz::ZazMeeting>(ctx(), static_cast<tkd_zaz_mo*>(m.handle()), 100);
        meeting->loadInfo();
        return meeting;
    }

    bool host = false;
    bool canCallNow = false;
    std::vector<uint64_t> uidSet;
    std::vector<std::vector<uint64_t>> invited;
    std::vector<uint64_t> removed;

private:
    // A deque leaves its elements in place on push_back, so the pointers that keep has handed out
    // stay valid. A vector could move short strings and break them.
    std::deque<std::string> m_strings;
};

} // namespace MeetingsSupport
