/*
 * Checks the name-to-value table that `HostSettings::fromDeployment` builds from the deployment's
 * settings and an environment lookup. A name without a setting answers with an empty optional-like
 * value that tests as false, which is how the tests tell "absent" from "set". The last test fills
 * a table by hand and reads it through `copy`, the buffer form of the same lookup.
 */
#include "HostSettings.h"
#include "TKD/VirtualBackgroundLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The secret and the tracker key are filled in on purpose, so that a test can see them held back
// rather than merely absent.
HostSettings fromEnv(const std::map<std::string, std::string>& env)
{
    TKE::Settings s;
    s.webHost = "127.0.0.1:9443";
    s.webSiteURL = "https://site.test";
    s.apiClientSecret = "secret";
    s.trackerKey = "tracker-key";
    return HostSettings::fromDeployment(s, [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

} // namespace

TEST(HostSettings, AnswersTheSitesHostsAndPrefixesButNoCredential)
{
    const HostSettings s = fromEnv({{"TK_EXTRA_CA_FILE", "/tmp/ca.pem"}, {"TK_USER_LINK_HOST_PREFIXES", "a,b"}});
    EXPECT_EQ(s.value("TK_WEB_SITE_URL"), "https://site.test");
    EXPECT_EQ(s.value("TK_WEB_HOST"), "127.0.0.1:9443");
    EXPECT_EQ(s.value("TK_EXTRA_CA_FILE"), "/tmp/ca.pem");
    EXPECT_EQ(s.value("TK_USER_LINK_HOST_PREFIXES"), "a,b");
    EXPECT_TRUE(s.value("TK_MEETING_LINK_HOST_PREFIXES")) << "the build's prefixes";
    for (const char* hidden : {"TK_API_CLIENT_SECRET", "TK_TRACKER_KEY", "TK_CRASH_TOKEN", "TK_PLUGIN_KEY"})
        EXPECT_FALSE(s.value(hidden)) << hidden;
    EXPECT_FALSE(fromEnv({}).value("TK_EXTRA_CA_FILE")) << "unset: no setting";
}

TEST(HostSettings, TellWhetherTheBuildHasAPluginKeyWithoutGivingIt)
{
    std::string& key = TKD::VirtualBackgroundLoader::Settings::current().publicKeyHex;
    // The key is shared by the whole process, so it is put back at the end. The checks between are
    // EXPECTs, which do not return early and skip that.
    const std::string kept = key;
    key.clear();
    EXPECT_EQ(fromEnv({}).value("TK_PLUGIN_KEY_SET"), "0");
    key = std::string(64, 'a');
    EXPECT_EQ(fromEnv({}).value("TK_PLUGIN_KEY_SET"), "1");
    EXPECT_FALSE(fromEnv({}).value("TK_PLUGIN_KEY"));
    key = kept;
}

TEST(HostSettings, OutsideServicesComeFromTheEnvironmentOnly)
{
    const char* names[] = {"TK_DROPBOX_API_HOST", "TK_DROPBOX_CONTENT_HOST",
                           "TK_SIGN_API_HOST",    "TK_SIGN_WEB_URL",
                           "TK_MAPS_HOST",        "TK_MAPS_KEY",
                           "TK_GIPHY_HOST"};
    std::map<std::string, std::string> env;
    // Each value carries its own name, so two settings mixed up with each other would show.
    for (const char* n : names) env[n] = std::string("v-") + n;
    const HostSettings set = fromEnv(env), unset = fromEnv({});
    for (const char* n : names) {
        EXPECT_EQ(set.value(n), std::string("v-") + n);
        EXPECT_FALSE(unset.value(n)) << n << ": none built in";
    }
}

TEST(HostSettings, CopyGivesTheWholeLengthAndAtMostCapacityBytes)
{
    HostSettings s;
    s.set("K", "abcdef");
    s.set("E", "");
    // The x bytes show what `copy` leaves alone: with capacity 3 it writes "abc", adds no
    // terminator, and still returns the full length 6. A caller can therefore ask for the size
    // with a null buffer and capacity 0. An empty value returns 0, a missing or null name -1.
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(s.copy("K", buf, 3), 6);
    EXPECT_EQ(std::string(buf, 4), "abcx");
    EXPECT_EQ(s.copy("K", buf, 8), 6);
    EXPECT_EQ(std::string(buf, 6), "abcdef");
    EXPECT_EQ(s.copy("E", buf, 8), 0);
    EXPECT_EQ(s.copy("K", nullptr, 0), 6);
    EXPECT_EQ(s.copy("missing", buf, 8), -1);
    EXPECT_EQ(s.copy(nullptr, buf, 8), -1);
}
