#pragma once
// The number step of a phone-number verification on a program's screen (sign-in, cell-phone
// change, number conversion): the national number of the United States typed, Continue; then the
// code devservice issued for it.
#include "SignInIntegration/AppRun.h"

#include "DevService/WebApi/Module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace AccountRun {

inline void verifyNumber(SignInRun::AppSide& side, const DevService::WebApi::Module& api, const std::string& number)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("phoneNumberField"));
    side.xdotool({"key", "ctrl+a", "BackSpace"});
    side.type(number);
    ASSERT_TRUE(side.waitForText("phoneNumberField", number)) << DesktopTest::readFile(side.probeFile());
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("continueButton"));
    ASSERT_TRUE(side.waitFor("pinCodeField")) << DesktopTest::readFile(side.probeFile()) << side.log();
    std::optional<std::string> code;
    ASSERT_TRUE(side.waitUntil([&] { return (code = api.verificationCode("+1" + number)).has_value(); }))
        << "devservice issued no code for " << number;
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pinCodeField"));
    side.type(*code);
}

} // namespace AccountRun
