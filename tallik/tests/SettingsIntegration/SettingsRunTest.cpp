// The Settings tab of the real program under Xvfb against devservice, over the fake audio device and
// the synthetic camera: the microphone list comes from the device and a choice is stored in
// Tallik.json; the video page paints the camera's preview; blur chosen before the plug-in is
// installed starts the loader: a package whose signature fails the check is refused (the failure
// shows with Retry), the signed one installs on Retry and the blur reaches the preview; the misc
// switches are stored, read back after a restart, and the autostart file follows its switch.
#include "SettingsIntegration/PluginRun.h"
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"
#include "TestSupport/TestPaths.h"

#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using SignInRun::AppRun;

namespace {

const std::vector<std::string> kDevices{"TK_FAKE_AUDIO=1", "TK_TEST_CAMERA=1"};

// Tallik.json, or an empty object while it is not there or half written.
nlohmann::json config(const SignInRun::AppSide& run)
{
    const auto j = nlohmann::json::parse(DesktopTest::readFile(run.dir + "/home/.tk/Tallik.json"), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

std::string text(const nlohmann::json& j, const std::string& section, const std::string& key)
{
    const auto s = j.find(section);
    if (s == j.end() || !s->is_object()) return {};
    const auto v = s->find(key);
    return v != s->end() && v->is_string() ? v->get<std::string>() : std::string();
}

// The colours of a control's middle row in a grab of the screen, each colour channel in steps of 32.
std::set<unsigned> colours(const std::string& grab, const SignInRun::Control& c)
{
    std::set<unsigned> out;
    QImage screen(QString::fromStdString(grab));
    if (screen.isNull()) return out;
    const int y = c.y + c.h / 2;
    for (int x = c.x + 4; x < c.x + c.w - 4; ++x) {
        const QRgb p = screen.pixel(x, y);
        out.insert((unsigned(qRed(p)) / 32) << 16 | (unsigned(qGreen(p)) / 32) << 8 | unsigned(qBlue(p)) / 32);
    }
    return out;
}

// The lowest and highest luma of a control's middle row in a grab of the screen.
std::pair<int, int> lumaRange(const std::string& grab, const SignInRun::Control& c)
{
    QImage screen(QString::fromStdString(grab));
    if (screen.isNull()) return {0, 255};
    int low = 255, high = 0;
    const int y = c.y + c.h / 2;
    for (int x = c.x + 4; x < c.x + c.w - 4; ++x) {
        const QRgb p = screen.pixel(x, y);
        const int luma = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000;
        low = std::min(low, luma);
        high = std::max(high, luma);
    }
    return {low, high};
}

// Where a slider's handle sits in a grab of the screen, from 0 (the left end) to 1; -1 when none
// shows. The handle is the columns with the most accent-blue pixels: the round handle is taller
// than the track and the level drawn on it.
double handleAt(const std::string& grab, const SignInRun::Control& c)
{
    QImage screen(QString::fromStdString(grab));
    if (screen.isNull() || c.w <= 0) return -1;
    std::vector<int> blue(size_t(c.w), 0);
    for (int x = c.x; x < c.x + c.w; ++x)
        for (int y = c.y; y < c.y + c.h; ++y) {
            if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
            const QRgb p = screen.pixel(x, y);
            blue[size_t(x - c.x)] += qBlue(p) > 180 && qRed(p) < 120 && qGreen(p) < 120;
        }
    const int most = *std::max_element(blue.begin(), blue.end());
    if (most == 0) return -1;
    long sum = 0, n = 0;
    for (int i = 0; i < c.w; ++i)
        if (blue[size_t(i)] == most) sum += i, ++n;
    return double(sum / n) / c.w;
}

} // namespace

TEST(SettingsRun, TheDevicePageListsTheFakeDeviceThePreviewPaintsTheCameraAndBlurInstallsThePlugin)
{
    SettingsSteps::PluginRun run;
    ASSERT_FALSE(run.display.empty());
    std::vector<std::string> env = kDevices;
    for (const auto& e : run.env()) env.push_back(e);
    run.start(env);
    ASSERT_NO_FATAL_FAILURE(run.signInByQr(run.webApi->demoSubscriptionId()));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.settings"));
    ASSERT_TRUE(run.waitFor("page.settings")) << DesktopTest::readFile(run.probeFile());

    // Audio: the microphones of the fake device; the choice is kept in the hardware section.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("settingsMenu.Audio"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("audioInputDevices"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "comboBoxRow", "Fake Microphone"));
    ASSERT_TRUE(run.waitUntil([&] { return text(config(run), "hardware", "audio_input_device") == "fake-microphone"; }))
        << config(run).dump() << "\n"
        << run.log();
    run.grab("settings-e2e-01-audio");
    // The volume sliders show the devices' volumes (the fake device's: half and full), not 0.
    for (const auto& [name, wanted] : {std::pair{"audioInputVolume", 0.5}, std::pair{"audioOutputVolume", 1.0}}) {
        const auto slider = run.waitFor(name);
        ASSERT_TRUE(slider) << name << "\n" << DesktopTest::readFile(run.probeFile());
        double at = -1;
        EXPECT_TRUE(run.waitUntil([&] {
            at = handleAt(run.grab("settings-e2e-01-audio"), *slider);
            return std::abs(at - wanted) < 0.1;
        })) << name << " at " << at;
    }

    // Video: the synthetic camera's bars in the preview.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("settingsMenu.Video"));
    auto preview = run.waitFor("videoPreview");
    ASSERT_TRUE(preview) << DesktopTest::readFile(run.probeFile()) << run.log();
    std::set<unsigned> seen;
    ASSERT_TRUE(run.waitUntil([&] {
        preview = run.find("videoPreview");
        seen = preview ? colours(run.grab("settings-e2e-02-video"), *preview) : std::set<unsigned>{};
        return seen.size() >= 6;
    })) << seen.size() << " colours\n"
        << run.log();
    const auto bars = lumaRange(run.grab("settings-e2e-02-video"), *preview);
    EXPECT_GT(bars.second - bars.first, 100) << bars.first << ".." << bars.second;

    // Blur before the plug-in is there starts the loader. A package whose signature does not hold
    // is refused before it is unpacked: the selector reports the failure, offers Retry and keeps
    // the effect unapplied.
    run.plugins->setFault(DevService::Content::Plugins::Fault::BadSignature);
    std::vector<SignInRun::Control> tiles;
    for (const auto& c : run.controls())
        if (c.name == "vbTile") tiles.push_back(c);
    // The tiles paint their captions: blur is the second, after "None".
    std::sort(tiles.begin(), tiles.end(),
              [](const auto& a, const auto& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    ASSERT_GE(tiles.size(), 2u) << DesktopTest::readFile(run.probeFile());
    run.click(tiles[1]);
    ASSERT_TRUE(run.waitForText("vbFailed", "Installation failed")) << DesktopTest::readFile(run.probeFile());
    const auto retry = run.waitFor("vbRetry");
    ASSERT_TRUE(retry) << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(text(config(run), "hardware", "virtual_background_effect"), "");
    const std::string installed = run.dir + "/home/.tk/plugins/virtual_background/info.json";
    EXPECT_FALSE(std::filesystem::exists(installed)); // nothing of the refused package was unpacked
    run.grab("settings-e2e-03-blur-refused");

    // The signed package installs on Retry and the blur chosen before is applied: the test plug-in
    // paints the picture's luma one flat value, so the bars' brightness steps leave the preview.
    run.plugins->setFault(DevService::Content::Plugins::Fault::None);
    run.click(*retry);
    ASSERT_TRUE(run.waitUntil([&] { return text(config(run), "hardware", "virtual_background_effect") == "blur"; }))
        << config(run).dump() << "\n"
        << DesktopTest::readFile(run.probeFile()) << run.log();
    EXPECT_TRUE(std::filesystem::exists(installed));
    std::pair<int, int> luma{0, 255};
    ASSERT_TRUE(run.waitUntil([&] {
        preview = run.find("videoPreview");
        luma = preview ? lumaRange(run.grab("settings-e2e-03-blur"), *preview) : std::pair(0, 255);
        return luma.second - luma.first <= 48;
    })) << "luma " << luma.first << ".." << luma.second << "\n"
        << run.log();
    EXPECT_FALSE(run.find("vbFailed"));
    // Only the current tile is lit: its neighbours keep the grey border (one of them was lit by a
    // stale hover after the rebuild under the resting pointer).
    {
        const QImage screen(QString::fromStdString(run.grab("settings-e2e-03-blur")));
        ASSERT_FALSE(screen.isNull());
        auto borderOf = [&](const SignInRun::Control& t) { return screen.pixel(t.x + t.w / 2, t.y + 1); };
        EXPECT_EQ(borderOf(tiles[1]), 0xFF3740F2u) << "blur is current";
        for (size_t i : {size_t(0), size_t(2), size_t(3)})
            if (i < tiles.size()) EXPECT_NE(borderOf(tiles[i]), 0xFF3740F2u) << "tile " << i;
    }
    run.stop();
}

TEST(SettingsRun, TheMiscSwitchesAreStoredAndTheAutostartFileFollowsItsSwitch)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start(kDevices);
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.settings"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("settingsMenu.Misc"));
    ASSERT_TRUE(run.waitFor("miscRing")) << DesktopTest::readFile(run.probeFile());
    const auto startVideo = [&] {
        const nlohmann::json j = config(run);
        const auto lobby = j.find("lobby");
        return lobby != j.end() && lobby->is_object() && lobby->value("startVideo", false);
    };
    ASSERT_FALSE(startVideo());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("miscStartVideo"));
    ASSERT_TRUE(run.waitUntil(startVideo)) << config(run).dump();
    run.grab("settings-e2e-04-misc");

    // A first start turns autostart on; the switch removes the entry, and after a restart the
    // stored choice keeps it away until the switch adds it back, its Exec= path quoted.
    const std::string entryPath = run.dir + "/home/.config/autostart/tallik.desktop";
    ASSERT_TRUE(run.waitUntil([&] { return std::filesystem::exists(entryPath); })) << run.log();
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("miscAutostart"));
    ASSERT_TRUE(run.waitUntil([&] { return !std::filesystem::exists(entryPath); })) << run.log();

    run.stop();
    run.start(kDevices);
    ASSERT_TRUE(run.waitFor("signedIn")) << run.log();
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.settings"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("settingsMenu.Misc"));
    EXPECT_FALSE(std::filesystem::exists(entryPath));
    // The stored switches read back: a click turns start-with-video off and autostart on.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("miscStartVideo"));
    ASSERT_TRUE(run.waitUntil([&] { return !startVideo(); })) << config(run).dump();
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("miscAutostart"));
    ASSERT_TRUE(run.waitUntil([&] { return std::filesystem::exists(entryPath); })) << run.log();
    const std::string entry = DesktopTest::readFile(entryPath);
    EXPECT_NE(entry.find("Exec=\"" + std::string(TK_APP_LAYOUT)), std::string::npos) << entry;
    run.stop();
}
