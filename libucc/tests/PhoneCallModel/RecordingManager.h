/*
 * Turns the model's notifications into text that a test can compare as whole lists, with deferred
 * work under the test's control. post() only queues a task, so the usual order is to act on the
 * model, call drain() to let the queued work happen, and then take() the lines. Nothing here
 * locks, so the model, the drain and the comparison belong on one thread.
 */
#pragma once
// A phone-call manager without a client that records every notification as one line and keeps
// posted tasks until the test runs them.
#include "Utils/Format.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/PCMember.h"
#include "ZAZ/UI/Calls/PhoneCall.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace PhoneCallModelTest {

class RecordingManager : public ZAZ::UI::APhoneCallManager {
public:
    using PhoneCall = ZAZ::UI::PhoneCall;
    using PCMember = ZAZ::UI::PCMember;

    RecordingManager() : APhoneCallManager(nullptr) {}

    void post(Task task) override { posted.push_back(std::move(task)); }
    // Runs the posted tasks in order, also those they post.
    void drain()
    {
        while (!posted.empty()) {
            // Taken out of the queue before it runs, so a task that calls drain() itself cannot
            // run twice.
            Task t = std::move(posted.front());
            posted.pop_front();
            t();
        }
    }

    void onCallClosed(PhoneCall* c) override { add("closed #%u %llx state %u", c->number(), id(c), c->state()); }
    void onCallCreated(PhoneCall* c) override { add("created #%u %llx", c->number(), id(c)); }
    void onCallChanged(PhoneCall* c, bool record) override
    {
        add("changed %llx record %d state %u", id(c), record ? 1 : 0, c->state());
    }
    void onMemberAdded(PhoneCall* c, PCMember* m) override { add("member added %llx %llx", id(c), mid(m)); }
    void onMemberChanged(PhoneCall* c, PCMember* m) override { add("member changed %llx %llx", id(c), mid(m)); }
    void onMemberRemoved(PhoneCall* c, PCMember* m) override { add("member removed %llx %llx", id(c), mid(m)); }

    // Leaves the list empty, so the next comparison sees only later notifications.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    std::deque<Task> posted;

private:
    // Widened to match %llx in the format strings.
    static unsigned long long id(PhoneCall* c) { return c->callId(); }
    static unsigned long long mid(PCMember* m) { return m->memberId(); }
    template <class... A>
    void add(const char* f, A... a)
    {
        lines.push_back(Utils::format(f, a...));
    }
};

} // namespace PhoneCallModelTest
