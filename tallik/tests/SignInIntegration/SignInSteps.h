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
    auto c = run.waitFor(name);
    ASSERT_TRUE(c) << name << " never showed\n" << DesktopTest::readFile(run.probeFile());
    // Pages fade and slide in: click once the control has kept its place for a moment.
    for (int i = 0; i < 50; ++i) {
        run.waitForChange(std::chrono::milliseconds(300));
        const auto now = run.find(name);
        ASSERT_TRUE(now) << name << " went away\n" << DesktopTest::readFile(run.probeFile());
        const bool still = now->x == c->x && now->y == c->y && now->w == c->w && now->h == c->h;
        c = now;
        if (still) break;
    }
    run.click(*c);
}

// From the first start to the signed-in main window of the demo account, by a scanned QR code.
inline void signInByQr(AppRun& run, const char* grabName = nullptr)
{
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "wizardContinue"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown(run, "phoneToQR"));
    const auto image = run.waitFor("qrImage");
    ASSERT_TRUE(image) << DesktopTest::readFile(run.probeFile());
    // The picture arrives after the page and fades in: read the screen until a code decodes
    // that the service knows (a grab taken mid-fade may read wrong).
    std::vector<std::string> misread;
    bool approved = false;
    for (int i = 0; i < 50 && !approved; ++i) {
        const std::string id = run.decodeQr(run.grab(grabName ? grabName : "e2e-qr"), *image);
        if (!id.empty() && run.webApi->approveQrSession(id, run.webApi->demoSubscriptionId())) approved = true;
        else {
            if (!id.empty()) misread.push_back(id);
            run.waitForChange(std::chrono::milliseconds(200));
        }
    }
    ASSERT_TRUE(approved) << "no QR code of a live session could be read off the screen; read: "
                          << ::testing::PrintToString(misread);
    if (!misread.empty()) std::cerr << "QR reads the service did not know: " << ::testing::PrintToString(misread) << "\n";
    ASSERT_TRUE(run.waitFor("signedIn")) << run.log();
}

} // namespace SignInRun
