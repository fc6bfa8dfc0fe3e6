#include "SessionFixture.h"
#include "TKD/TkdAppConfig.h"

using TKD::TkdAppConfig;
using TKD::TkdUIConfig;

using Config = SessionFixture;

TEST_F(Config, SecondInitMakesNoSecondNativeObject)
{
    TkdAppConfig::of(*ctx).init();
    EXPECT_EQ(fake().count("tkd_cfg_create"), 1u);
    EXPECT_EQ(static_cast<const void*>(TkdAppConfig::of(*ctx).identity.handle()), static_cast<const void*>(&cfgObject));
    EXPECT_EQ(static_cast<const void*>(TkdAppConfig::of(*ctx).identity.accessToken.handle()),
              static_cast<const void*>(&cfgObject));
}

TEST_F(Config, DestroyReleasesTheNativeObjectAndNullsEverySection)
{
    TkdAppConfig& cfg = TkdAppConfig::of(*ctx);
    cfg.destroy();
    EXPECT_EQ(fake().count("tkd_cfg_destroy"), 1u);
    for (void* h : {cfg.identity.handle(), cfg.identity.accessToken.handle(), cfg.ui.handle(),
                    cfg.notifications.handle(), cfg.lobby.handle()})
        EXPECT_EQ(h, nullptr);
}

TEST_F(Config, SplitterSizesRoundHalfAwayFromZeroAndFlushEachTime)
{
    struct Case {
        double size;
        std::string stored;
    };
    const Case cases[] = {{240.5, "241"}, {240.49, "240"}, {0.5, "1"}, {12.0, "12"}};
    for (const Case& c : cases) {
        const size_t flushes = fake().count("tkd_cfg_ui_flush");
        TkdAppConfig::of(*ctx).ui.setSplitterTabSize(TkdUIConfig::Pages::chat, c.size);
        ASSERT_NE(fake().last("tkd_cfg_ui_setSplitterChatTab"), nullptr);
        EXPECT_EQ(fake().last("tkd_cfg_ui_setSplitterChatTab")->args.at(1), c.stored) << c.size;
        EXPECT_EQ(fake().count("tkd_cfg_ui_flush"), flushes + 1) << c.size;
    }
}

TEST_F(Config, StartupEnabledReadsTrueForAnyPositiveValue)
{
    const std::pair<int32_t, bool> cases[] = {{0, false}, {-1, false}, {1, true}, {7, true}};
    for (auto [native, expected] : cases) {
        TKD_FAKE_ON(tkd_cfg_sw_config_getStartupEnabled, [native = native] { return native; });
        EXPECT_EQ(TkdAppConfig::of(*ctx).swConfig.startupEnabled(), expected) << native;
    }
}

TEST_F(Config, SignInResultIsWrittenInOrderThenFlushed)
{
    const size_t from = mark();
    TkdAppConfig::of(*ctx).populateAppConfig({"42", "ws", "acc", "ref", "Bearer", 3600});
    const std::vector<std::string> expected = {"tkd_cfg_identity_setSubscriptionId",
                                               "tkd_cfg_identity_setWSToken",
                                               "tkd_cfg_identity_setAccessToken",
                                               "tkd_cfg_identity_setRefreshToken",
                                               "tkd_cfg_identity_setTokenType",
                                               "tkd_cfg_identity_setExpiresAt",
                                               "tkd_cfg_identity_flush"};
    EXPECT_EQ(callsSince(from, "tkd_cfg_identity_"), expected);
    EXPECT_EQ(stored["subscriptionId"], "42");
    EXPECT_EQ(stored["wsToken"], "ws");
    EXPECT_EQ(fake().last("tkd_cfg_identity_setAccessToken")->args.at(1), "\"acc\"");
    EXPECT_EQ(fake().last("tkd_cfg_identity_setExpiresAt")->args.at(1), "3600");
}

TEST_F(Config, LobbyChangeTellsTheLobbyListeners)
{
    int told = 0;
    auto listener = TkdAppConfig::of(*ctx).lobby.addListener([&] { ++told; });
    ASSERT_NE(cfgLink.onLobbyChanged, nullptr);
    cfgLink.onLobbyChanged();
    EXPECT_EQ(told, 1);
    TkdAppConfig::of(*ctx).lobby.removeListener(listener);
    cfgLink.onLobbyChanged();
    EXPECT_EQ(told, 1);
}
