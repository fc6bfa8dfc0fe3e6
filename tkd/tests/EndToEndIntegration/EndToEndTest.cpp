// The real tallik with the driver module against devservice: the scenario's steps through the
// UI's bindings, read back from the driver's trace and the service's state.
#include "DriverRun.h"

namespace {

using EndToEnd::DriverRun;
using nlohmann::json;

TEST(EndToEnd, SignInTakesTheCodeFromTheControlCallAndFlushesTheIdentity)
{
    DriverRun r;
    const std::string phone = r.webApi->settings().demoPhone;
    std::string code;
    r.handlers["verificationCode"] = [&, given = r.handlers["verificationCode"]](const json& args) {
        json answer = given(args);
        code = answer["code"];
        return answer;
    };
    const int status = r.run({"TK_DRIVER_PHONE=" + phone});
    ASSERT_TRUE(WIFEXITED(status)) << status << r.dump();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(r.failures().empty()) << r.dump();
    ASSERT_FALSE(r.step("end").is_null()) << r.dump();

    // The channels the service offers, by type (sms 1, pstn 2).
    EXPECT_EQ(r.step("channels")["channels"], json::array({1, 2}));
    EXPECT_EQ(r.controlCalls, std::vector<std::string>{"verificationCode"});
    const json verify = r.step("verify");
    EXPECT_EQ(verify["subscriptionId"], std::to_string(r.webApi->demoSubscriptionId()));
    EXPECT_EQ(verify["tokens"], true);
    // The identity was flushed: read back, and on disk.
    EXPECT_EQ(r.step("identity")["subscriptionId"], verify["subscriptionId"]);
    EXPECT_EQ(r.step("identity")["accessToken"], true);
    const std::string config = DesktopTest::readFile(r.dir + "/home/.tk/Tallik.json");
    EXPECT_NE(config.find(verify["subscriptionId"].get<std::string>()), std::string::npos) << config;

    const std::string log = r.log();
    EXPECT_EQ(log.find("missing export"), std::string::npos) << log;
    // The code the control call gave was the one used.
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(r.webApi->verificationCode(phone), std::nullopt);
}

} // namespace
