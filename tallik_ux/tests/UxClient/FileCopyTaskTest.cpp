// The attachment copy: whatever is thrown while copying ends as a logged failure, never leaves the
// copy (it is the whole body of a detached thread).
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/FileCopyTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using TestSupport::LogCapture;

namespace {

struct Thrown {
    const char* name;
    std::function<void()> raise;
    const char* reason;
};

TEST(FileCopyTask, AnythingThrownDuringTheCopyIsLoggedAsAFailedCopy)
{
    const Thrown cases[] = {
        {"std::exception", [] { throw std::runtime_error("told fault refused"); }, "told fault refused"},
        {"anything else", [] { throw 42; }, "UNKNOWN"},
    };
    TestSupport::TempDir dir;
    const std::string source = dir.path + "/missing.bin";
    const std::string target = dir.path + "/copy.bin";
    for (const Thrown& c : cases) {
        SCOPED_TRACE(c.name);
        // The failed copy tells its fault; the listener throws from inside the copy.
        Utils::WriteFaults::instance().clear();
        Utils::WriteFaults::instance().setListener([&c](const Utils::WriteFaults::Fault&) { c.raise(); });
        LogCapture::get().clear();
        bool copied = true;
        EXPECT_NO_THROW(copied = ZAZ::FileCopyTask::copy(target, source));
        Utils::WriteFaults::instance().setListener(nullptr);
        EXPECT_FALSE(copied);
        EXPECT_TRUE(LogCapture::get().has("Failed copy file [" + source + "] => [" + target + "]: " + c.reason))
            << LogCapture::get().lines();
    }
    Utils::WriteFaults::instance().clear();
}

} // namespace
