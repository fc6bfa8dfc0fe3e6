// The configuration's start of the crash reporter: a running reporter is not started again, and a
// start that failed is tried again on the next call.
#include "TestSupport/TempDir.h"
#include "WinAppConfig.h"

#include <gtest/gtest.h>

TEST(WinAppConfig, StartCrashReporterStartsOnceAndRetriesAFailedStart)
{
    TestSupport::TempDir tmp{"desktop-winappconfig"};
    WinAppConfig* self = nullptr;
    int starts = 0;
    bool succeed = false;
    std::string ids;
    WinAppConfig config(tmp.path, [&](const std::string& device, const std::string& subscription) {
        ++starts;
        ids = device + "|" + subscription;
        self->setStarted(succeed);
    });
    self = &config;
    EXPECT_FALSE(config.startCrashReporter("dev-1", "sub-1"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ids, "dev-1|sub-1");
    succeed = true;
    EXPECT_TRUE(config.startCrashReporter("dev-1", "sub-2"));
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(config.startCrashReporter("dev-1", "sub-3"));
    EXPECT_EQ(starts, 2) << "a running reporter is not started again";
    EXPECT_EQ(ids, "dev-1|sub-2");
    config.setStarted(false); // no reporter to stop at the end
}
