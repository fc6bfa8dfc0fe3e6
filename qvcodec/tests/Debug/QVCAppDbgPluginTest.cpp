/*
 * Sends debug commands to the plugin and checks the reply text together with the codec settings
 * they change. Those settings are global to the process, so each test holds a SettingsGuard that
 * puts them back at the end. run() builds the argument list and gathers the outcome in a Reply.
 */
#include "QVCAppDbgPlugin.h"

#include "QVCodec/CodecSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Reply {
    bool handled = false;
    std::string text;
};

Reply run(const char* command, std::vector<Utils::StrSlice> words = {})
{
    // args points into words, which is a by-value parameter and therefore lives until answer() has
    // returned.
    Protocols::AppDebug::Args args{words.data(), static_cast<int32_t>(words.size())};
    Reply r;
    r.handled = QVCAppDbgPlugin::answer(command, args, r.text);
    return r;
}

// Restoring in a destructor also covers a test that leaves early on a failed assertion.
struct SettingsGuard {
    ~SettingsGuard()
    {
        QVCodec::CodecSettings::blockCompareMode = 6;
        QVCodec::CodecSettings::clearScreenPending = false;
        QVCodec::CodecSettings::clearScreenColor = 0;
    }
};

} // namespace

TEST(QVCAppDbgPlugin, CommandsAndTheirReplies)
{
    SettingsGuard guard;
    struct Case {
        const char* command;
        std::vector<Utils::StrSlice> args;
        bool handled;
        const char* reply;
        int32_t mode;
    };
    // The order matters: mode is the setting expected after the command, and it carries over from
    // one case to the next. The first two rows rely on a starting mode of 6, and the lower-case
    // command must be left unhandled with the 3 set before it.
    const std::vector<Case> cases = {
        {"qvcSetCmpBlock", {}, true, "ERROR: please use qvcSetCmpBlock <1|2>\r\n", 6},
        {"qvcShowCmpBlock", {}, true, "isBlockChanged use V6 implemeation (BWBalance=0, Dynamic type: 0)\r\n", 6},
        {"qvcSetCmpBlock", {"9"}, true, "isBlockChanged use V9 implemeation\r\n", 9},
        {"qvcSetCmpBlock", {"3"}, true, "isBlockChanged use V3 implemeation\r\n", 3},
        {"qvcsetcmpblock", {"2"}, false, "", 3},
        {"qvcClearScreen", {}, true, "ERROR: please use qvcClearScreen 0xAARRGGBB\r\n", 3},
    };
    for (const Case& tc : cases) {
        const Reply r = run(tc.command, tc.args);
        EXPECT_EQ(r.handled, tc.handled) << tc.command;
        EXPECT_EQ(r.text, tc.reply) << tc.command;
        EXPECT_EQ(QVCodec::CodecSettings::blockCompareMode.load(), tc.mode) << tc.command;
    }
}

TEST(QVCAppDbgPlugin, ClearScreenTakesHexWithOrWithoutPrefix)
{
    SettingsGuard guard;
    for (const char* colour : {"FF00FF00", "0xFF00FF00", "0XFF00FF00"}) {
        // Cleared on each pass, or the values left by the previous spelling would satisfy the
        // checks.
        QVCodec::CodecSettings::clearScreenColor = 0;
        QVCodec::CodecSettings::clearScreenPending = false;
        const Reply r = run("qvcClearScreen", {colour});
        EXPECT_TRUE(r.handled);
        EXPECT_TRUE(r.text.empty());
        EXPECT_EQ(QVCodec::CodecSettings::clearScreenColor.load(), 0xFF00FF00u) << colour;
        EXPECT_TRUE(QVCodec::CodecSettings::clearScreenPending.load());
    }
}

TEST(QVCAppDbgPlugin, EnvironmentSetsTheCompareMode)
{
    SettingsGuard guard;
    ::setenv("ZN_QV_BLOCK_CMP_MODE", "2", 1);
    QVCAppDbgPlugin::readEnvironment();
    ::unsetenv("ZN_QV_BLOCK_CMP_MODE");
    // The guard's value is 6, so reading 2 shows that the variable was taken over.
    EXPECT_EQ(QVCodec::CodecSettings::blockCompareMode.load(), 2);
    EXPECT_TRUE(QVCAppDbgPlugin::registered());
}
