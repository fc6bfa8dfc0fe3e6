#pragma once
// Steps of a person at the real program that several end-to-end runs share: clicking a control
// once it has settled, and signing in the demo account by its QR code.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace SignInRun {

// Clicks the control of that name once it shows.
inline void clickWhenShown(AppRun& run, const std::string& name)
{
    run.clickWhenShown(name);
}

// From the first start to the signed-in main window of the demo account, by a scanned QR code.
inline void signInByQr(AppRun& run, const char* grabName = nullptr, const char* signedIn = "signedIn")
{
    run.signInByQr(run.webApi->demoSubscriptionId(), grabName, signedIn);
}

} // namespace SignInRun
