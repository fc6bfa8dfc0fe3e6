#include "Utils/WriteFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using Utils::WriteFaults;

class WriteFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        faults.clear();
        faults.setListener([this](const WriteFaults::Fault& f) { told.push_back(f.store + ":" + std::to_string(f.error)); });
    }
    void TearDown() override
    {
        faults.setListener(nullptr);
        faults.clear();
    }

    WriteFaults& faults = WriteFaults::instance();
    std::vector<std::string> told;
};

// A run of failures of one store is told once; a write that succeeds ends the run, and the next
// failure is told again. Each store is told on its own.
TEST_F(WriteFaultsTest, EachRunOfFailuresIsToldOnce)
{
    faults.failed("config", ENOSPC);
    faults.failed("config", ENOSPC);
    faults.failed("outbox", EIO, 1);
    faults.failed("outbox", ENOSPC, 2);
    EXPECT_EQ(told, (std::vector<std::string>{"config:28", "outbox:5"}));
    faults.written("config");
    faults.failed("config", EDQUOT);
    EXPECT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), "config:" + std::to_string(EDQUOT));
}

// The unsaved items are the latest count of each failed store; a written store holds none.
TEST_F(WriteFaultsTest, UnsavedItemsFollowTheLatestReport)
{
    faults.failed("outbox-1", ENOSPC, 1);
    faults.failed("outbox-1", ENOSPC, 3);
    faults.failed("outbox-2", ENOSPC, 2);
    faults.failed("config", ENOSPC);
    EXPECT_EQ(faults.unsaved(), 5u);
    ASSERT_EQ(faults.faults().size(), 3u);
    EXPECT_EQ(faults.faults()[0].store, "outbox-1");
    EXPECT_EQ(faults.faults()[0].error, ENOSPC);
    faults.written("outbox-1");
    EXPECT_EQ(faults.unsaved(), 2u);
    faults.written("outbox-2");
    faults.written("unknown");
    EXPECT_EQ(faults.unsaved(), 0u);
    EXPECT_EQ(faults.faults().size(), 1u);
}

} // namespace
