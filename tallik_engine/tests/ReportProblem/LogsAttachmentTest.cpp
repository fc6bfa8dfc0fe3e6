// The logs attachment's zip housekeeping: a missing "Logs.zip" is no fault, one that is there goes.
#include "TKE/ReportProblem/LogsAttachment.h"

#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using TestSupport::LogCapture;

namespace {

// Checks through the captured log that removing or packing a zip raises no fault-level record. The
// helper counts those records; the capture is shared by the process, so it is cleared before each
// case and the count covers that case alone.
size_t faults()
{
    size_t n = 0;
    for (const auto& r : LogCapture::get().records()) n += r.level == Log::FLT;
    return n;
}

TEST(LogsAttachmentTest, OnlyAZipThatIsThereIsRemovedAndNoneMissingIsAFault)
{
    TestSupport::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path logs = fs::path(dir.path) / "logs";
    fs::create_directory(logs);
    struct Case {
        const char* name;
        fs::path logDir;
        bool zipThere;
    };
    const Case cases[] = {
        {"no zip yet", logs, false},
        {"a zip of an earlier packing", logs, true},
        {"no log folder", fs::path(dir.path) / "gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream closes at once, so the file exists and is released before removal; its
        // content does not matter here.
        if (c.zipThere) std::ofstream(c.logDir / "Logs.zip") << "PK";
        LogCapture::get().clear();
        {
            // The inner block ends the attachment's life, so the count after it also covers its
            // destructor.
            TKE::ReportProblem::LogsAttachment attachment(c.logDir);
            attachment.removeZip();
            EXPECT_FALSE(fs::exists(c.logDir / "Logs.zip"));
            EXPECT_EQ(faults(), 0u);
        }
        EXPECT_EQ(faults(), 0u);
    }
    // The day's packing of a folder without logs leaves no zip and no fault either.
    LogCapture::get().clear();
    TKE::ReportProblem::LogsAttachment attachment(logs);
    // pack() returns the zip's path even when it wrote nothing, so the path alone does not prove
    // that a file exists.
    EXPECT_EQ(attachment.pack(TKE::ReportProblem::LogsAttachment::AllOfToday), logs / "Logs.zip");
    EXPECT_FALSE(fs::exists(logs / "Logs.zip"));
    EXPECT_EQ(faults(), 0u);
}

} // namespace
