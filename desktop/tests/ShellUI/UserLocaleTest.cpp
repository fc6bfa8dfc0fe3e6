#include "UserLocale.h"

#include <gtest/gtest.h>

// The clock, the week's first day and the short date pattern follow the locale.
TEST(UserLocale, ClockWeekAndDatePatternFollowTheLocale)
{
    const struct {
        const char* name;
        bool is24Hour;
        bool monday;
    } cases[] = {
        {"en_US", false, false},
        {"de_DE", true, true},
        {"en_GB", true, true},
        {"ja_JP", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QLocale locale(QString::fromLatin1(c.name));
        EXPECT_EQ(UserLocale::is24Hour(locale), c.is24Hour);
        EXPECT_EQ(UserLocale::weekFromMonday(locale), c.monday);
        EXPECT_EQ(UserLocale::dateFormat(locale), locale.dateFormat(QLocale::ShortFormat).toStdString());
    }
    // A day-first pattern with dots is kept as the locale gives it.
    const std::string german = UserLocale::dateFormat(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(german.rfind("dd.MM.", 0), 0u) << german;
    EXPECT_EQ(UserLocale::dateFormat(QLocale(QStringLiteral("en_US"))), "M/d/yy");
}
