#include "SessionFixture.h"
#include "TKD/TkdUpdateService.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdVersion.h"

using TKD::TkdUpdateService;
using TKD::TkdVersion;

class Updates : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        TKD_FAKE_ON(tkd_getVersion, [this](tkd_string* str) { ctx->tkd.strcpy(str, running); });
        TKD_FAKE_ON(tkd_us_getNewVersion, [this](tkd_string* str) { ctx->tkd.strcpy(str, offered); });
        TKD_FAKE_ON(tkd_us_isHavePendingRequest, [this] { return pending; });
    }
    TkdUpdateService& service() { return TkdUpdateService::instance(*ctx); }
    QString running = "1.2.9";
    QString offered;
    int32_t pending = 0;
};

TEST_F(Updates, NewerVersionTable)
{
    struct Case {
        const char* running;
        const char* offered;
        bool up;
    };
    const Case cases[] = {{"1.2.10", "1.2.9", false}, {"1.2.9", "1.3.0", true}, {"0.9.0", "5.0.0", false},
                          {"1.2.9", "1.2.9", false},  {"1.2.9", "2.0.0", true}, {"", "2.0.0", false},
                          {"1.2.9", "1.2", false}};
    for (const Case& c : cases) {
        fake().reset();
        SetUp();
        running = c.running;
        offered = c.offered;
        service();
        scheduler->advance(300'000); // the first check
        scheduler->advance(50);      // its poll answers
        EXPECT_EQ(service().isHaveUpdate(), !offered.isEmpty()) << c.running << " " << c.offered;
        EXPECT_EQ(service().isHaveUpdateUp(), c.up) << c.running << " " << c.offered;
        ctx.reset();
    }
}

TEST_F(Updates, VersionOfTwoPartsIsZeroWithOneErrorLine)
{
    EXPECT_EQ(TkdVersion::fromString("1.2", &ctx->log), TkdVersion{});
    EXPECT_EQ(fake().logTexts("error").size(), 1u);
    EXPECT_EQ(TkdVersion::fromString("1.x.3", &ctx->log), TkdVersion{});
    EXPECT_EQ(fake().logTexts("error").size(), 3u);
    EXPECT_EQ(TkdVersion::fromString("3.14.159"), (TkdVersion{3, 14, 159}));
}

TEST_F(Updates, FirstCheckRunsAtTheFirstTickAfterFiveMinutesAndPollsUntilAnswered)
{
    service();
    scheduler->advance(240'000);
    EXPECT_EQ(fake().count("tkd_us_refresh"), 0u);
    pending = 1;
    scheduler->advance(60'000);
    EXPECT_EQ(fake().count("tkd_us_refresh"), 0u); // a native check is under way already
    EXPECT_EQ(fake().logTexts("warning").back(), "Already have pending check update request");
    pending = 0;
    scheduler->advance(60'000);
    EXPECT_EQ(fake().count("tkd_us_refresh"), 1u);
    pending = 1;
    offered = "1.3.0";
    int told = 0;
    auto l = service().addListener([&] { ++told; });
    scheduler->advance(500);
    EXPECT_EQ(told, 0);
    pending = 0;
    scheduler->advance(50);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(service().newVersion(), "1.3.0");
    // The next check waits 4 hours after the answer: the first tick past that point.
    scheduler->advance(4 * 3'600'000 - 1000);
    EXPECT_EQ(fake().count("tkd_us_refresh"), 1u);
    scheduler->advance(120'000);
    EXPECT_EQ(fake().count("tkd_us_refresh"), 2u);
}

TEST_F(Updates, IdleSessionWithoutCallsIsRemindedUntilTheUserSaysLater)
{
    int us = 0;
    TKD_FAKE_ON(tkd_us_create, [&](const tkd_us_UxLink*) -> void* { return &us; });
    running = "1.2.9";
    offered = "1.3.0";
    int reminders = 0;
    service().setReminderHook([&](bool on) { reminders += on ? 1 : 0; });
    scheduler->advance(300'050); // the first check and its answer
    EXPECT_TRUE(service().isHaveUpdateUp());
    scheduler->advance(60'000);
    EXPECT_EQ(reminders, 0); // no session
    TKD::TkdUserSession::start(*ctx, "1", "t", "u");
    scheduler->advance(60'000); // idle after 10 s
    EXPECT_EQ(reminders, 1);
    service().onUpdateLater();
    scheduler->advance(23 * 3'600'000);
    EXPECT_EQ(reminders, 1);
    scheduler->advance(2 * 3'600'000);
    EXPECT_GT(reminders, 1);
}
