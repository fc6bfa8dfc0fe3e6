// Drag-out download tasks: adding, finishing by message and index, states and removal.
#include "TKD/DLTasks.h"
#include "UxTestSupport/UxTestApp.h"

#include <gtest/gtest.h>

using namespace TKD;

namespace {

// A task is created and read by its own id but finished by message id and index. Two tasks for
// message 22, index 1 show that one finish changes one task, the first in list order.
TEST(DLTasks, JoinTheDragToTheDownloadsEnd)
{
    UxTest::LogCapture::get().clear();
    // The list is reached through static calls, so counts are compared with this starting value
    // and not with zero.
    const uint32_t before = DLTasks::count();
    EXPECT_EQ(DLTasks::add(0, 1), 0u) << "message id 0 adds nothing";
    EXPECT_EQ(DLTasks::count(), before);

    uint32_t a = DLTasks::add(11, 0);
    uint32_t b = DLTasks::add(22, 1);
    uint32_t c = DLTasks::add(22, 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);

    // Removing the first moves the last into its place: c now comes before b.
    DLTasks::remove(a);
    EXPECT_EQ(DLTasks::state(a), -1) << "a removed task reads as failed";
    EXPECT_TRUE(UxTest::LogCapture::get().has(Log::PNC, "DLTask " + std::to_string(a) + " not found"));
    DLTasks::finish(22, 1, true);

    struct Case {
        uint32_t task;
        int32_t state;
    };
    const Case cases[] = {{c, 1}, {b, 0}, {999999, -1}};
    for (const Case& k : cases) EXPECT_EQ(DLTasks::state(k.task), k.state) << k.task;

    // A finished task still matches: c goes from 1 to -1 while b stays at 0.
    DLTasks::finish(22, 1, false);
    EXPECT_EQ(DLTasks::state(c), -1) << "the first match only, again";
    EXPECT_EQ(DLTasks::state(b), 0);
    DLTasks::finish(33, 0, true);
    EXPECT_TRUE(UxTest::LogCapture::get().has(Log::DBG, "No download task for 33 0"));

    DLTasks::remove(b);
    DLTasks::remove(c);
    DLTasks::remove(c);
    EXPECT_TRUE(UxTest::LogCapture::get().has(Log::PNC, "DLTask " + std::to_string(c) + " not found, remain"));
    EXPECT_EQ(DLTasks::count(), before);
}

TEST(DLTasks, PollingWhileTheDownloadEndsOnAnotherThread)
{
    uint32_t task = DLTasks::add(77, 2);
    // The task must be added before this thread starts; otherwise finish would find nothing and
    // the loop below would wait forever on state 0.
    std::thread main([] { DLTasks::finish(77, 2, true); });
    while (DLTasks::state(task) == 0) {
        std::this_thread::yield();
    }
    main.join();
    EXPECT_EQ(DLTasks::state(task), 1);
    DLTasks::remove(task);
}

} // namespace
