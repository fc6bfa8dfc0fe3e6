/*
 * Pins the text helpers to literal results: byte sizes, relative and calendar dates, durations,
 * clock times, initials, ordinals, file path pieces, and name and email checks. Each result is
 * turned from QString into std::string before it is compared with the expected text. Date tests
 * build a fixed "now" and hand it to the function, so the day of the run does not matter. The
 * clock preference is state shared behind a settings provider, which is why the tests that set it
 * run on a fixture that clears it afterwards.
 */
#include "TallikUtils/CommonUtils.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TallikUtils/TextUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace TallikUtils;

// toStdString gives UTF-8, so expected texts such as "ÉÜ" compare byte for byte with this source
// file's own encoding.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Sets the clock preference for one test and restores the defaults after it.
class ClockTest : public testing::Test {
protected:
    void use24Hour(bool on)
    {
        // The flag is captured by value because the provider is called after use24Hour has
        // returned.
        DateTimeUtils::setSettingsProvider([on] { return SystemClockSettings{on, false, "M/d/yy"}; });
    }
    // The setter is static, so a provider left in place would still answer in the next test of the
    // same process.
    void TearDown() override { DateTimeUtils::setSettingsProvider({}); }
};

TEST(FormattingTest, FormatSizeSteps)
{
    // Up to MB a started unit counts as a whole one: 1025 bytes read "2 KB". From GB on there is
    // one decimal, so 1536 MB read "1.5 GB". TB is the last unit, hence "1024.0 TB". The int64_t
    // factor keeps the product of five 1024s out of int, where it would overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1536, "2 KB"},
        {1024 * 1024 + 1, "2 MB"},
        {1073741824, "1.0 GB"},
        {int64_t{1536} * 1024 * 1024, "1.5 GB"},
        {int64_t{1024} * 1024 * 1024 * 1024 * 1024, "1024.0 TB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(s(CommonUtils::formatSize(bytes)), text) << bytes;
}

TEST_F(ClockTest, FormatMomentByElapsedTime)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
    const int64_t n = now.toMSecsSinceEpoch();
    const int64_t sec = 1000;
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n - 59 * sec, n)), "a moment ago");
    // A moment one hour in the future reads like the present instead of giving a negative age.
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n + 3600 * sec, n)), "a moment ago");
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n - 61 * sec, n)), "1 minute ago");
    // 150 seconds are 2.5 minutes; the fraction is dropped, not rounded up.
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n - 150 * sec, n)), "2 minutes ago");
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n - 3600 * sec, n)), "1 hour ago");
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n - 7200 * sec, n)), "2 hours ago");
    // Beyond a day the text becomes a date: noon on June 15 minus 30 hours is 06:00 on June 14.
    EXPECT_EQ(s(DateTimeUtils::formatMoment(n - 30 * 3600 * sec, n)), "June 14");
    // 365 of the 400 days lead to June 15, 2025, the other 35 to May 11, and past a year the year
    // is shown.
    EXPECT_EQ(s(DateTimeUtils::formatMoment(now.addDays(-400).toMSecsSinceEpoch(), n)), "May 11, 2025");
}

TEST(FormattingTest, FormatDateShowsTheYearOnlyAfter365Days)
{
    const QDateTime now(QDate(2026, 9, 20), QTime(10, 0));
    EXPECT_EQ(s(DateTimeUtils::formatDateByDT(now.addDays(-365), false, false, now)), "September 20");
    EXPECT_EQ(s(DateTimeUtils::formatDateByDT(now.addDays(-366), false, false, now)), "September 19, 2025");
    // The first flag forces the year, the second shortens the month name.
    EXPECT_EQ(s(DateTimeUtils::formatDateByDT(now, true, false, now)), "September 20, 2026");
    EXPECT_EQ(s(DateTimeUtils::formatDateByDT(now, false, true, now)), "Sep 20");
    EXPECT_EQ(s(DateTimeUtils::formatDateByDT(QDateTime(QDate(2026, 5, 3), QTime(1, 0)), false, true, now)), "May 3");
    // A future date gets no year however far it lies: 800 days on is November 28, 2028.
    EXPECT_EQ(s(DateTimeUtils::formatDateByDT(now.addDays(800), false, false, now)), "November 28");
}

TEST(FormattingTest, FormatDurations)
{
    EXPECT_EQ(s(DateTimeUtils::formatDuration(0)), "00:00");
    // One millisecond short of an hour still has no hour field; the hour appears at 3600000 and is
    // not padded.
    EXPECT_EQ(s(DateTimeUtils::formatDuration(3599999)), "59:59");
    EXPECT_EQ(s(DateTimeUtils::formatDuration(3600000)), "1:00:00");
    EXPECT_EQ(s(DateTimeUtils::formatDuration(36000000 + 65000)), "10:01:05");
    EXPECT_EQ(s(DateTimeUtils::formatDurationSec(59)), "0 minute(s)");
    EXPECT_EQ(s(DateTimeUtils::formatDurationSec(3599)), "59 minute(s)");
    // Only the largest whole unit is kept: 7300 seconds are 2 hours and 100 seconds.
    EXPECT_EQ(s(DateTimeUtils::formatDurationSec(7300)), "2 hour(s)");
    EXPECT_EQ(s(DateTimeUtils::formatDurationSec(3 * 86400 + 5)), "3 day(s)");
}

TEST_F(ClockTest, DayTimeFollowsTheClockSetting)
{
    use24Hour(false);
    // Second 0 and second 43200 both read 12, told apart by AM and PM.
    EXPECT_EQ(s(DateTimeUtils::dayTimeInSec2Str(0)), "12:00 AM");
    EXPECT_EQ(s(DateTimeUtils::dayTimeInSec2Str(43200)), "12:00 PM");
    EXPECT_EQ(s(DateTimeUtils::dayTimeInSec2Str(46800)), "01:00 PM");
    EXPECT_EQ(s(DateTimeUtils::dayTimeInSec2Str(9 * 3600 + 5 * 60)), "09:05 AM");
    EXPECT_EQ(s(DateTimeUtils::formatTime(QDateTime(QDate(2026, 1, 2), QTime(13, 7)))), "1:07 PM");
    use24Hour(true);
    EXPECT_EQ(s(DateTimeUtils::dayTimeInSec2Str(46800)), "13:00");
    EXPECT_EQ(s(DateTimeUtils::formatTime(QDateTime(QDate(2026, 1, 2), QTime(13, 7)))), "13:07");
    // Only the first nine characters, the date, are compared; how date and time are joined stays
    // open.
    EXPECT_EQ(s(DateTimeUtils::formatDateAndTime(QDateTime(QDate(2026, 1, 2), QTime(9, 7)))).substr(0, 9), "January 2");
    // 46800 + 3599 seconds is 13:59:59, and the seconds are dropped.
    EXPECT_EQ(DateTimeUtils::secondsToTimeOfDay(46800 + 59 * 60 + 59), (DateTimeUtils::TimeOfDay{13, 59}));
}

TEST(FormattingTest, ConvertTo24HourForm)
{
    // The flag true means morning, so 12:30 becomes 0:30. Afternoon hours gain 12 except 12
    // itself, and a leading zero of the hour is lost.
    EXPECT_EQ(s(DateTimeUtils::convertTo24HFormat("12:30", true)), "0:30");
    EXPECT_EQ(s(DateTimeUtils::convertTo24HFormat("12:30", false)), "12:30");
    EXPECT_EQ(s(DateTimeUtils::convertTo24HFormat("7:05", false)), "19:05");
    EXPECT_EQ(s(DateTimeUtils::convertTo24HFormat("07:05", true)), "7:05");
    // Covers an hour out of range, a one-digit minute, a trailing newline, empty text and letters.
    for (const char* bad : {"24:00", "7:5", "12:30\n", "", "a:bc"}) {
        try {
            DateTimeUtils::convertTo24HFormat(bad, true);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid time string passed to convertTo24HFormat. 12-hour "
                                                         "10:01 format supported only. You passed: ") +
                                                 bad);
        }
    }
}

TEST(FormattingTest, ExtractInitials)
{
    // A leading space, digit or sign gives no initials at all. A digit may be the second initial,
    // while a second word that starts with a dot adds none.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"  John Smith", ""}, {"john", "J"},  {"john smith", "JS"},  {"john  smith", "JS"},
        {"John 2nd", "J2"}, {"John .Smith", "J"}, {"john ", "J"}, {"élodie über", "ÉÜ"}, {"1john smith", ""},
        {"+john", ""},
    };
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(s(TextUtils::extractInitials(QString::fromUtf8(name))), initials) << name;
}

TEST(FormattingTest, LetterDigitAndOrdinalTests)
{
    EXPECT_TRUE(TextUtils::isLetter("a"));
    EXPECT_TRUE(TextUtils::isLetter(QString::fromUtf8("Ж")));
    EXPECT_FALSE(TextUtils::isLetter("ab"));
    EXPECT_FALSE(TextUtils::isLetter("1"));
    EXPECT_FALSE(TextUtils::isLetter(QString::fromUtf8("字")));
    EXPECT_FALSE(TextUtils::isLetter(""));
    EXPECT_TRUE(TextUtils::isDigit("0123"));
    EXPECT_FALSE(TextUtils::isDigit(""));
    EXPECT_FALSE(TextUtils::isDigit("12a"));
    // 11, 12 and 13 take "th" by their last two digits, so 111 gives "111th" although 101 gives
    // "101st".
    const std::pair<int64_t, const char*> ordinals[] = {{111, "111th"}, {101, "101st"}, {0, "0th"},   {22, "22nd"},
                                                        {3, "3rd"},     {13, "13th"},   {12, "12th"}, {-1, "-1th"}};
    for (const auto& [n, text] : ordinals) EXPECT_EQ(s(TextUtils::ordinal(n)), text);
    EXPECT_EQ(s(TextUtils::formatTwoDigits(7)), "07");
    EXPECT_EQ(s(DateTimeUtils::d2(10)), "10");
}

TEST(FormattingTest, FilePathPieces)
{
    EXPECT_EQ(s(CommonUtils::getNameForFilePath("")), "");
    EXPECT_EQ(s(CommonUtils::getNameForFilePath("/home/u/doc.pdf")), "doc.pdf");
    // A trailing slash is ignored, so the last folder's name is returned.
    EXPECT_EQ(s(CommonUtils::getNameForFilePath("/home/u/")), "u");
    EXPECT_EQ(s(CommonUtils::getNameForFilePath("doc")), "doc");
    // The dot belongs to a folder, so the file has no extension.
    EXPECT_EQ(s(CommonUtils::getExtensionForFilePath("/home/u.v/doc")), "");
    EXPECT_EQ(s(CommonUtils::getExtensionForFilePath("/a/b.tar.gz")), "gz");
    EXPECT_EQ(s(CommonUtils::getExtensionForFilePath("")), "");
    EXPECT_EQ(s(CommonUtils::mergePathAndFile("/tmp", "a.txt")), "/tmp/a.txt");
    EXPECT_EQ(s(CommonUtils::mergePathAndFile("/tmp/", "a.txt")), "/tmp/a.txt");
    // When either part is empty the result is empty, not the other part.
    EXPECT_EQ(s(CommonUtils::mergePathAndFile("", "a.txt")), "");
    EXPECT_EQ(s(CommonUtils::mergePathAndFile("/tmp", "")), "");
}

TEST(FormattingTest, NamesAndEmailAddresses)
{
    EXPECT_FALSE(CommonUtils::isValidName("+1 (415) 555.0123"));
    EXPECT_FALSE(CommonUtils::isValidName(""));
    EXPECT_TRUE(CommonUtils::isValidName("Ann 2"));
    EXPECT_TRUE(CommonUtils::isValidEmail("ann@example.com"));
    EXPECT_FALSE(CommonUtils::isValidEmail("ann@localhost"));
    EXPECT_FALSE(CommonUtils::isValidEmail(""));
    // An address inside a longer text is enough; the whole text need not be one.
    EXPECT_TRUE(CommonUtils::isValidEmail("write to ann.b+x@mail.example.org today"));
    EXPECT_FALSE(CommonUtils::isValidEmail("ann@-example.com"));
}

} // namespace
