#include "DesktopApplication.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "UserLocale.h"
#include "WinMediaSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

// The program's answers for the desktop: the media settings with the device watch, the clock and
// calendar settings of the system locale, no time zone of its own, and installers kept in the data
// directory.
TEST(PlatformServices, TheProgramAnswersFromTheDesktop)
{
    TestSupport::TempDir dir;
    DesktopApplication app;
    app.appDir = dir.path;
    EXPECT_TRUE(dynamic_cast<WinMediaSettings*>(app.createMediaSettings().get()));
    const QLocale system = QLocale::system();
    EXPECT_EQ(app.is24HourFormat(), UserLocale::is24Hour(system));
    EXPECT_EQ(app.isWeekStartFromMonday(), UserLocale::weekFromMonday(system));
    EXPECT_EQ(app.dateFormat(), UserLocale::dateFormat(system));
    EXPECT_EQ(app.nativeTimezone(), "");
    EXPECT_EQ(app.downloadDir(), app.appDir + "/downloaded");
}

// The installers' folder is made when it is asked for; every sleep-guard switch is logged, also a
// repeated one; an installer that cannot be handed on gives the update service its fixed error text.
TEST(PlatformServices, DownloadFolderSleepGuardLineAndInstallerErrorText)
{
    TestSupport::TempDir dir;
    DesktopApplication app;
    app.appDir = dir.path;
    ASSERT_FALSE(std::filesystem::exists(dir.path + "/downloaded"));
    EXPECT_EQ(app.downloadDir(), dir.path + "/downloaded");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/downloaded"));
    EXPECT_EQ(app.downloadDir(), dir.path + "/downloaded") << "an existing folder is fine";

    TestSupport::LogCapture log;
    app.setSleepGuard(true);
    app.setSleepGuard(true);
    app.setSleepGuard(false);
    EXPECT_EQ(log.count("Sleep guard enabled"), 2u);
    EXPECT_EQ(log.count("Sleep guard disabled"), 1u);

    std::string error;
    app.startUpdate("", error);
    EXPECT_EQ(error, "CreateProcess failed (22).\n");
}
