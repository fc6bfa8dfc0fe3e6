#pragma once
// ShareRun: CallRun's two programs (A the demo account, B "Bob") with the synthetic camera, in a
// call A dials and B answers, the SBC's screen shares going to a data-network server of the run's
// own; and what B's screen shows of A's media: the camera's colour bars, or the pixels of one
// colour (a box on A's display), counted on a grab of B's display.
#include "CallRunIntegration/CallDial.h"
#include "CallRunIntegration/CallRun.h"

#include "DevService/DataNet/Server.h"
#include "DevService/CertFingerprint.h"

#include "TestSupport/ScopedEnv.h"

#include <QImage>
#include <QRect>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ShareRun {

using ChatRun::AppSide;
using ChatRun::Control;

// Pixels of three of the camera's bars (yellow, cyan, magenta) on a grab; each is the least of
// the three counts, so a picture with one such colour counts nothing.
inline int barPixels(const std::string& grabPath)
{
    const QImage image(QString::fromStdString(grabPath));
    int yellow = 0, cyan = 0, magenta = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r > 190 && g > 190 && b < 70) ++yellow;
            if (r < 70 && g > 190 && b > 190) ++cyan;
            if (r > 190 && g < 70 && b > 190) ++magenta;
        }
    return std::min(yellow, std::min(cyan, magenta));
}

// The names a conference window's tiles show: name tags of video tiles and names of cards.
inline std::vector<std::string> tileNames(const CallRun::AppSide& side, int window)
{
    std::vector<std::string> out;
    for (const ChatRun::Control& c : side.controls(window))
        if (c.name == "confNameTagText" || c.name == "confCardName") out.push_back(c.text);
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) out += "[" + n + "] ";
    return out;
}

// The last 6000 characters of a program's log (read once: the log grows while it is read).
inline std::string tail(const std::string& log)
{
    return log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
}

// The lines of a program's log that follow a screen share: the RT lines the program took, the
// screen-share engine's steps, the presenter it knows and its conference viewer.
inline std::string shareTrail(const std::string& log)
{
    std::string out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* what : {"ON RT MESSAGE", "SSE: ", "presenter changed", "conf viewer", "Enabling broadcasting"})
            if (line.find(what) != std::string::npos) {
                out += line + "\n";
                break;
            }
    return out;
}

// Pixels of a picture within 40 of the colour in each channel.
inline int colourPixels(const QImage& image, uint32_t rgb)
{
    const int r0 = int(rgb >> 16 & 0xFF), g0 = int(rgb >> 8 & 0xFF), b0 = int(rgb & 0xFF);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - r0) < 40 && std::abs(qGreen(p) - g0) < 40 && std::abs(qBlue(p) - b0) < 40;
        }
    return n;
}
// The same for a grab.
inline int colourPixels(const std::string& grabPath, uint32_t rgb)
{
    return colourPixels(QImage(QString::fromStdString(grabPath)), rgb);
}

// Where a colour fills a grab: the rows and columns of at least minCount such pixels; empty when
// none reaches it (a few stray pixels of the colour elsewhere count nothing).
inline QRect colourBounds(const QImage& image, uint32_t rgb, int minCount = 20)
{
    const int r0 = int(rgb >> 16 & 0xFF), g0 = int(rgb >> 8 & 0xFF), b0 = int(rgb & 0xFF);
    std::vector<int> rows(size_t(std::max(image.height(), 0))), cols(size_t(std::max(image.width(), 0)));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - r0) < 40 && std::abs(qGreen(p) - g0) < 40 && std::abs(qBlue(p) - b0) < 40) {
                ++rows[size_t(y)];
                ++cols[size_t(x)];
            }
        }
    const auto first = [&](const std::vector<int>& v) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] >= minCount) return int(i);
        return -1;
    };
    const auto last = [&](const std::vector<int>& v) {
        for (size_t i = v.size(); i-- > 0;)
            if (v[i] >= minCount) return int(i);
        return -1;
    };
    const int top = first(rows), left = first(cols);
    if (top < 0 || left < 0) return {};
    return QRect(QPoint(left, top), QPoint(last(cols), last(rows)));
}

// Pixels within radius of centre (inside within) that are far from the colour: what is drawn over
// a box of that colour there.
inline int offColourPixels(const QImage& image, uint32_t rgb, QPoint centre, int radius, const QRect& within)
{
    const int r0 = int(rgb >> 16 & 0xFF), g0 = int(rgb >> 8 & 0xFF), b0 = int(rgb & 0xFF);
    const QRect area = QRect(centre - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)) & within;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - r0) > 80 || std::abs(qGreen(p) - g0) > 80 || std::abs(qBlue(p) - b0) > 80;
        }
    return n;
}

class Run : public CallRun::Run {
public:
    Run()
    {
        sbc.setDataNet({"127.0.0.1", dataNet.port(), DevService::certificateSha1(server->certs().serverCertPath()),
                        "localhost"},
                       [this](const std::string& name, bool open) {
                           {
                               std::lock_guard<std::mutex> guard(conferencesLock);
                               conferences.push_back(name);
                           }
                           dataNet.openConference(name, open);
                       });
    }
    // The data-network conferences the SBC opened, by name.
    std::vector<std::string> conferenceNames()
    {
        std::lock_guard<std::mutex> guard(conferencesLock);
        return conferences;
    }
    // The programs end before the data network's server goes, which the SBC then no longer tells.
    ~Run()
    {
        a.stop();
        b.stop();
        sbc.setDataNet({});
    }

    // Both signed in, A dials B's number and B answers; both legs in one room.
    void callAndAnswer()
    {
        ASSERT_NO_FATAL_FAILURE(signInBoth());
        ASSERT_NO_FATAL_FAILURE(callAnswered(ChatRun::Run::kBobPhone, "2025550177"));
    }
    // A dials number (its dial pad then shows digits) and B answers; both legs in one room, A's
    // call screen in callScreenA.
    void callAnswered(const std::string& number, const std::string& digits)
    {
        ASSERT_NO_FATAL_FAILURE(CallRun::dial(a, number, digits));
        ASSERT_NO_FATAL_FAILURE(CallRun::bAnswers(*this, waitWindowShowing(b, "incomingCallAccept")));
        callScreenA = waitWindowShowing(a, "callMore");
        ASSERT_NE(callScreenA, 0) << probes(a);
    }

    // Runs the call screen's button of that label on A: a slot of the screen, else the More menu's
    // item of that id.
    void pressCallButton(const std::string& label, const std::string& id)
    {
        for (const Control& c : a.controls(callScreenA))
            if (c.name.rfind("callSlot", 0) == 0 && c.text.find(label) != std::string::npos) {
                a.click(c);
                return;
            }
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMore", callScreenA));
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callMoreItem." + id, callScreenA)) << probes(a);
    }

    // A stops sharing: the conference window's share button once it shows, else the call screen's
    // "Stop sharing".
    void stopSharing()
    {
        const int sharing = waitWindowShowing(a, "confShare");
        if (sharing != 0) {
            ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confShare", sharing));
        } else {
            ASSERT_NO_FATAL_FAILURE(pressCallButton("Stop sharing", "share_screen")) << "A " << state(a) << "\n"
                                                                                     << probes(a) << tail(a.log());
        }
    }

    // Waits (bounded, a grab of B every step) until B's screen shows the bars (or no longer does).
    bool waitBarsAtB(bool shown, const std::string& step, std::chrono::seconds limit = CallRun::kCallWait)
    {
        return b.waitUntil(
            [&] {
                lastBars = barPixels(b.grab("e2e_share_" + step + "_b"));
                return shown ? lastBars >= kBarsShown : lastBars < kBarsAbsent;
            },
            limit, std::chrono::milliseconds(1000));
    }

    // Whether side's program still runs, for failure messages.
    static std::string state(const AppSide& side) { return CallRun::stateOf(side); }

    // Clicks the control of side once two probe reads in a row show it in one place; a control
    // that goes for a moment (a view rebuilding as its previews arrive) is waited for again.
    static bool clickSettled(const AppSide& side, const std::string& name, int window)
    {
        return clickSettled(side, window, [&](const Control& c) { return c.name == name; });
    }
    // The same for the first control of the window that match takes (a list item by its text).
    static bool clickSettled(const AppSide& side, int window, const std::function<bool(const Control&)>& match)
    {
        std::optional<Control> last;
        const auto find = [&]() -> std::optional<Control> {
            for (const Control& c : side.controls(window))
                if (match(c)) return c;
            return std::nullopt;
        };
        const bool settled = side.waitUntil(
            [&] {
                const auto now = find();
                const bool still =
                    now && last && now->x == last->x && now->y == last->y && now->w == last->w && now->h == last->h;
                last = now;
                return still;
            },
            CallRun::kCallWait, std::chrono::milliseconds(300));
        if (settled) side.click(*last);
        return settled;
    }

    // Waits (bounded, a grab of B every step) until B's screen shows at least shownPixels of the
    // colour, or (shown false) fewer than absentPixels; before each grab, step runs (A's box raised).
    bool waitColourAtB(uint32_t rgb, bool shown, const std::string& step, const std::function<void()>& before,
                       std::chrono::seconds limit = CallRun::kCallWait)
    {
        return b.waitUntil(
            [&] {
                if (before) before();
                lastColour = colourPixels(b.grab("e2e_share_" + step + "_b"), rgb);
                return shown ? lastColour >= kColourShown : lastColour < kColourAbsent;
            },
            limit, std::chrono::milliseconds(1000));
    }

    // Waits (bounded, a grab of B every step) until B's screen shows at least kColourShown pixels of
    // the colour shown and fewer than kColourAbsent of absent (counts in lastColour, lastAbsent).
    bool waitColoursAtB(uint32_t shown, uint32_t absent, const std::string& step, const std::function<void()>& before)
    {
        return b.waitUntil(
            [&] {
                if (before) before();
                const std::string grab = b.grab("e2e_share_" + step + "_b");
                lastColour = colourPixels(grab, shown);
                lastAbsent = colourPixels(grab, absent);
                return lastColour >= kColourShown && lastAbsent < kColourAbsent;
            },
            CallRun::kCallWait, std::chrono::milliseconds(1000));
    }

    // Waits (bounded, a grab of B every step) until B's picture of A's box (shown as boxOnA is
    // on A's display, of colour rgb) has the cursor drawn at the place that at on A's display
    // scales to, and nothing over the box at the place of away.
    bool waitCursorAtB(uint32_t rgb, const QRect& boxOnA, QPoint at, QPoint away, const std::string& step,
                       const std::function<void()>& before)
    {
        return b.waitUntil(
            [&] {
                if (before) before();
                const QImage image(QString::fromStdString(b.grab("e2e_share_" + step + "_b")));
                lastBoxAtB = colourBounds(image, rgb);
                if (lastBoxAtB.isEmpty()) return false;
                const double sx = double(lastBoxAtB.width()) / boxOnA.width();
                const double sy = double(lastBoxAtB.height()) / boxOnA.height();
                const auto onB = [&](QPoint p) {
                    return lastBoxAtB.topLeft() +
                           QPoint(int((p.x() - boxOnA.x()) * sx + 0.5), int((p.y() - boxOnA.y()) * sy + 0.5));
                };
                // The cursor's shape (16 pixels on A) lies about its hot spot.
                const int radius = std::max(4, int(20 * sx + 0.5));
                lastCursorAt = offColourPixels(image, rgb, onB(at), radius, lastBoxAtB);
                lastCursorAway = offColourPixels(image, rgb, onB(away), radius, lastBoxAtB);
                return lastCursorAt >= kCursorShown && lastCursorAway == 0;
            },
            CallRun::kCallWait, std::chrono::milliseconds(500));
    }

    static constexpr int kCursorShown = 6;
    QRect lastBoxAtB;
    int lastCursorAt = -1, lastCursorAway = -1;
    static constexpr int kColourShown = 2000;
    static constexpr int kColourAbsent = 50;
    int lastColour = -1, lastAbsent = -1;
    static constexpr int kBarsShown = 400;
    static constexpr int kBarsAbsent = 20;
    int callScreenA = 0;
    int lastBars = -1;

    // Its conferences are the SBC's rooms' alone, as in the service.
    DevService::DataNet::Server dataNet{*server, [] {
                                            DevService::DataNet::Settings s;
                                            s.openOnly = true;
                                            return s;
                                        }()};

private:
    std::mutex conferencesLock;
    std::vector<std::string> conferences;
    const TestSupport::ScopedEnv m_camera{"TK_TEST_CAMERA", "1"};
};

} // namespace ShareRun
