/*
 * Checks that prepareCrashpadDirectories creates the whole path when neither a nor b exists yet,
 * and hands back the database directory through its second argument.
 */
#include "CrashReporter.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(CrashDirectories, MissingParentsOfTheBaseAreCreated)
{
    const TestSupport::TempDir tmp("desktop-crashdirs");
    const std::string base = tmp.path + "/a/b";
    std::string db;
    ASSERT_TRUE(prepareCrashpadDirectories(base, db));
    EXPECT_EQ(db, base + "/crashpad/db");
    EXPECT_TRUE(fs::is_directory(db));
}
