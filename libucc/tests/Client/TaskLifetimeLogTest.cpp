#include "ASIO/EventLoop.h"
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Session/AcessTokenManager.h"
#include "ZAZ/UI/Session/DefaultResolver.h"
#include "ZAZ/UI/Session/IOFResolveTask.h"
#include "ZAZ/UI/Session/LoginOkTask.h"
#include "ZAZ/UI/Session/MainClientFTask.h"
#include "ZAZ/UI/Session/PersonaFTask.h"
#include "ZAZ/UI/Session/RefreshRequest.h"
#include "ZAZ/UI/Session/ResolvTask.h"
#include "ZAZ/UI/Session/SessionReadyTask.h"
#include "ZAZ/UI/Session/SubChannelTask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace ZAZ::UI;
using TestSupport::LogCapture;

namespace {

std::string withAddress(const char* format, const void* p)
{
    char text[160];
    std::snprintf(text, sizeof text, format, p);
    return text;
}

struct LifetimeCase {
    std::function<RefObj*()> make;
    const char* created;
    const char* destroyed;
};

// Makes and releases each case's object under a capture of level: exactly its two lines, at level.
void expectLifetimeLines(const std::vector<LifetimeCase>& cases, uint32_t level)
{
    for (const LifetimeCase& c : cases) {
        LogCapture log(level);
        RefObj* object = c.make();
        const void* address = object;
        object->release();
        std::vector<LogCapture::Record> records = log.records();
        ASSERT_EQ(records.size(), 2u) << c.created << "\n" << log.lines();
        EXPECT_EQ(records[0].text, withAddress(c.created, address));
        EXPECT_EQ(records[1].text, withAddress(c.destroyed, address));
        EXPECT_EQ(records[0].level, level);
        EXPECT_EQ(records[1].level, level);
    }
}

// Each task logs its construction and destruction at the task-lifetime level, with its address.
TEST(TaskLifetimeLogTest, ConstructorAndDestructorLines)
{
    expectLifetimeLines(
        {
            {[] { return new LoginOkTask(); }, "ZAZ::UI::LoginOkTask[%p]::LoginOkTask()",
             "ZAZ::UI::LoginOkTask[%p]::~LoginOkTask()"},
            {[] { return new SessionReadyTask(7, 0); }, "ZAZ::UI::SessionReadyTask[%p]::SessionReadyTask()",
             "ZAZ::UI::SessionReadyTask[%p]::~SessionReadyTask()"},
            {[] { return new SubChannelTask(7, 2, "t"); }, "ZAZ::UI::SubChannelTask[%p]::SubChannelTask()",
             "ZAZ::UI::SubChannelTask[%p]::~SubChannelTask()"},
            {[] { return new PersonaFTask("EvntsReady", true, [](BasePersona&) {}); },
             "ZAZ::UI::PersonaFTask[%p]::PersonaFTask()", "ZAZ::UI::PersonaFTask[%p]::~PersonaFTask()"},
            {[] { return new IOFResolveTask([] {}); }, "ZAZ::UI::IOFResolveTask[%p]::IOFResolveTask()",
             "ZAZ::UI::IOFResolveTask[%p]::~IOFResolveTask()"},
            {[] { return new MainClientFTask([](NetClient&) {}); }, "ZAZ::UI::MainClientFTask[%p]::MainClientFTask()",
             "ZAZ::UI::MainClientFTask[%p]::~MainClientFTask()"},
        },
        Log::MA2);
}

// The client core's other objects log theirs at MA1.
TEST(ObjectLifetimeLogTest, ConstructorAndDestructorLines)
{
    ASIO::EventLoop loop(false);
    // Made outside the captures: only the request's own lines count.
    auto manager = makeRef<AcessTokenManager>(nullptr);
    expectLifetimeLines(
        {
            {[] { return new DefaultResolver(nullptr); }, "ZAZ::UI::Resolver[%p]::Resolver()",
             "ZAZ::UI::Resolver[%p]::~Resolver()"},
            {[&] { return new RefreshRequest(loop, manager.get()); }, "ZAZ::UI::RefreshRequest[%p]::RefreshRequest()",
             "ZAZ::UI::RefreshRequest[%p]::~RefreshRequest()"},
        },
        Log::MA1);
}

} // namespace
