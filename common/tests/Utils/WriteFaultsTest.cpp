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

// A one-off file's failure is told each time and never counts as a failed store.
TEST_F(WriteFaultsTest, AOneOffFileIsToldEachTimeAndNotKept)
{
    faults.notWritten("file-a", ENOSPC);
    faults.notWritten("file-a", ENOSPC);
    faults.notWritten("copy-b", EIO, WriteFaults::Kind::Aside);
    EXPECT_EQ(told, (std::vector<std::string>{"file-a:28", "file-a:28", "copy-b:5"}));
    EXPECT_TRUE(faults.faults().empty());
    EXPECT_EQ(faults.unsaved(), 0u);

    // Before anyone listens (a copy made while the settings load): the next listener hears it.
    faults.setListener(nullptr);
    faults.notWritten("copy-c", ENOSPC, WriteFaults::Kind::Aside);
    std::vector<WriteFaults::Fault> late;
    faults.setListener([&](const WriteFaults::Fault& f) { late.push_back(f); });
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].store, "copy-c");
    EXPECT_EQ(late[0].kind, WriteFaults::Kind::Aside);
    faults.setListener([&](const WriteFaults::Fault& f) { late.push_back(f); });
    EXPECT_EQ(late.size(), 1u) << "told once";

    // With nobody listening for long, the first ones are kept.
    faults.setListener(nullptr);
    for (size_t i = 0; i < WriteFaults::kUntoldKept + 5; ++i) faults.notWritten("file-" + std::to_string(i), ENOSPC);
    late.clear();
    faults.setListener([&](const WriteFaults::Fault& f) { late.push_back(f); });
    ASSERT_EQ(late.size(), WriteFaults::kUntoldKept);
    EXPECT_EQ(late.front().store, "file-0");
}

} // namespace
