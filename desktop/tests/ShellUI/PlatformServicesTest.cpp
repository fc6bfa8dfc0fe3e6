#include "DesktopApplication.h"
#include "UserLocale.h"
#include "WinMediaSettings.h"

#include <gtest/gtest.h>

// The program's answers for the desktop: the media settings with the device watch, the clock and
// calendar settings of the system locale, no time zone of its own, and installers kept in the data
// directory.
TEST(PlatformServices, TheProgramAnswersFromTheDesktop)
{
    DesktopApplication app;
    EXPECT_TRUE(dynamic_cast<WinMediaSettings*>(app.createMediaSettings().get()));
    const QLocale system = QLocale::system();
    EXPECT_EQ(app.is24HourFormat(), UserLocale::is24Hour(system));
    EXPECT_EQ(app.isWeekStartFromMonday(), UserLocale::weekFromMonday(system));
    EXPECT_EQ(app.dateFormat(), UserLocale::dateFormat(system));
    EXPECT_EQ(app.nativeTimezone(), "");
    EXPECT_EQ(app.downloadDir(), app.appDir + "/downloaded");
}
