#include "FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TallikUtils/DateTimeUtils.h"

#include <memory>
#include <string>

using TallikUtils::DateTimeUtils;

namespace {

class SystemClock : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        TKD_FAKE_ON(tkd_is24HourFormat, [this] {
            ++calls;
            return is24h;
        });
        TKD_FAKE_ON(tkd_isWeekStartFromMonday, [] { return 1; });
        TKD_FAKE_ON(tkd_getDateFormat, [this](void*) {
            return tkd_EString{pattern.data(), int32_t(pattern.size()), 0};
        });
    }
    static std::unique_ptr<TKD::UiContext> started(int32_t id)
    {
        auto ctx = std::make_unique<TKD::UiContext>(id, TKD::UiContext::processResolver(),
                                                     std::make_unique<TKD::ManualScheduler>());
        ctx->start();
        return ctx;
    }
    int32_t is24h = 1;
    int calls = 0;
    std::string pattern = "dd.MM.yyyy";
};

TEST_F(SystemClock, TheUiFormatsByTheExecutablesAnswersWhileAWindowRuns)
{
    auto main = started(1);
    auto other = started(2);
    // The first window may go before the first use: the answers come through one that lives.
    main.reset();
    EXPECT_TRUE(DateTimeUtils::is24H());
    EXPECT_TRUE(DateTimeUtils::isWeekStartFromMonday());
    EXPECT_EQ(DateTimeUtils::timeFormatter(), "HH:mm");
    EXPECT_EQ(DateTimeUtils::dateFormatter(), "dd.MM.yyyy");
    // Read once, kept for the run.
    is24h = 0;
    EXPECT_TRUE(DateTimeUtils::is24H());
    EXPECT_EQ(calls, 1);
    other.reset();
    // With no window left, the defaults.
    EXPECT_FALSE(DateTimeUtils::is24H());
    EXPECT_EQ(DateTimeUtils::dateFormatter(), "M/d/yy");
}

TEST_F(SystemClock, AnEmptyDatePatternKeepsTheDefaultAndAnInstalledProviderStays)
{
    pattern.clear();
    auto ctx = started(1);
    EXPECT_EQ(DateTimeUtils::dateFormatter(), "M/d/yy");
    ctx.reset();
    DateTimeUtils::setSettingsProvider([] { return TallikUtils::SystemClockSettings{false, false, "yyyy-MM-dd"}; });
    ctx = started(1);
    EXPECT_FALSE(DateTimeUtils::is24H());
    EXPECT_EQ(DateTimeUtils::dateFormatter(), "yyyy-MM-dd");
    ctx.reset();
    EXPECT_EQ(DateTimeUtils::dateFormatter(), "yyyy-MM-dd");
    DateTimeUtils::setSettingsProvider(nullptr);
}

} // namespace
