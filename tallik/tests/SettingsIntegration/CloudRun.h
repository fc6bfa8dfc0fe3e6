#pragma once
// SettingsSteps::CloudRun: one real program with a devservice of its own that also runs the outside
// services (cloud files, e-signature) on their listener, the program pointed at them; Opener, a
// stand-in for the desktop's opener on the PATH that records each address it is given; and the
// steps of these runs: a click by text, the linked cloud storage, chat users and an open chat.
#include "ChatIntegration/ChatRun.h"
#include "SignInIntegration/AppRun.h"

#include "DevService/WebApi/OutsideHost.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace SettingsSteps {


class CloudRun : public DesktopTest::LocalService, public SignInRun::AppSide {
public:
    CloudRun()
        : LocalService("tk-cloud-service",
                       [](LocalService& s) {
                           s.held.push_back(std::make_shared<DevService::WebApi::OutsideHost>(
                               *s.server, *s.webApi, DevService::WebApi::OutsideHost::Settings{}));
                       }),
          AppSide(static_cast<DesktopTest::LocalService&>(*this), "tk-cloud"),
          outside(static_cast<DevService::WebApi::OutsideHost*>(held.front().get()))
    {
    }
    std::vector<std::string> env() const
    {
        const std::string base = outside->baseUrl();
        return {"TK_DROPBOX_API_HOST=" + base, "TK_DROPBOX_CONTENT_HOST=" + base, "TK_SIGN_API_HOST=" + base,
                "TK_SIGN_WEB_URL=" + outside->signWebUrl()};
    }

    DevService::WebApi::OutsideHost* outside;
};

// A stand-in for the desktop's opener on the PATH that records each address it is given.
class Opener {
public:
    Opener() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")
    {
        std::filesystem::create_directories(m_bin);
        const std::string opener = m_bin + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (m_bin + ":" + m_path).c_str(), 1);
    }
    ~Opener() { ::setenv("PATH", m_path.c_str(), 1); }
    std::string last() const
    {
        std::ifstream in(opened);
        std::string line, out;
        while (std::getline(in, line))
            if (!line.empty()) out = line;
        return out;
    }

private:
    TestSupport::TempDir m_tmp{"tk-cloud-opener"};
    const std::string m_bin = m_tmp.path + "/bin";

public:
    const std::string opened = m_tmp.path + "/opened.txt";

private:
    const std::string m_path;
};

// The person allows the link on the authorize page the address shows.
inline int allow(const CloudRun& run, const std::string& uri)
{
    const auto at = uri.find("state=");
    if (at == std::string::npos) return -1;
    const std::string state = uri.substr(at + 6, uri.find('&', at) - at - 6);
    DesktopTest::Child curl({"/usr/bin/curl", "-s", "-o", "/dev/null", "--cacert", run.server->certs().caCertPath(),
                             "-d", "state=" + state, run.outside->baseUrl() + "/oauth2/authorize"},
                            {});
    return curl.wait();
}

// Clicks the first shown control of that name whose text holds text.
inline void clickText(const SignInRun::AppSide& run, const std::string& name, const std::string& text)
{
    std::optional<SignInRun::Control> found;
    ASSERT_TRUE(run.waitUntil([&] {
        for (const auto& c : run.controls())
            if (c.name == name && c.text.find(text) != std::string::npos) found = c;
        return found.has_value();
    })) << name << " " << text << "\n"
        << DesktopTest::readFile(run.probeFile());
    run.click(*found);
}

// From the signed-in main window to the linked cloud storage on the Integrations page.
inline void linkCloud(CloudRun& run, const Opener& opener)
{
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.profile"));
    // The entry is the last of the page: the wheel over the page until it shows on the screen.
    for (int i = 0; i < 20; ++i) {
        const auto entry = run.waitFor("profile.entry.Integrations");
        ASSERT_TRUE(entry) << DesktopTest::readFile(run.probeFile());
        if (entry->y + entry->h < 760) break;
        run.xdotool({"mousemove", std::to_string(entry->x + entry->w / 2), "400", "click", "--repeat", "3", "5"});
        run.waitForChange(std::chrono::milliseconds(500));
    }
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("profile.entry.Integrations"));
    ASSERT_TRUE(run.waitFor("integrationDropBox")) << DesktopTest::readFile(run.probeFile()) << run.log();
    ASSERT_TRUE(run.waitForText("integrationLine", "Connect your account")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("integrationDropBox"));
    ASSERT_TRUE(run.waitFor("dropBoxLogin")) << DesktopTest::readFile(run.probeFile());
    run.grab("cloud-e2e-01-sign-in");
    // The probe cannot name the button (its name holds spaces): it stands above "Create new Dropbox
    // account", 44 high with 12 between.
    const auto create = run.waitFor("dropBoxCreate");
    ASSERT_TRUE(create) << DesktopTest::readFile(run.probeFile());
    run.xdotool({"mousemove", std::to_string(create->x + create->w / 2), std::to_string(create->y - 12 - 22), "click",
                 "1"});

    std::string uri;
    ASSERT_TRUE(run.waitUntil([&] { return !(uri = opener.last()).empty(); })) << run.log();
    EXPECT_EQ(uri.rfind(run.outside->baseUrl() + "/oauth2/authorize?", 0), 0u) << uri;
    ASSERT_TRUE(run.waitFor("dropBoxWaiting")) << DesktopTest::readFile(run.probeFile());
    run.grab("cloud-e2e-02-waiting");
    // Until the person allows it the dialog waits; its next poll after that finds the link.
    EXPECT_TRUE(run.find("dropBoxLogin"));
    ASSERT_EQ(allow(run, uri), 0);
    ASSERT_TRUE(run.waitGone("dropBoxLogin")) << DesktopTest::readFile(run.probeFile()) << run.log();
    EXPECT_FALSE(run.find("integrationLine") && run.find("integrationLine")->text == "Connect your account");
    EXPECT_TRUE(run.waitUntil([&] {
        const auto line = run.find("integrationLine");
        return line && !line->text.empty() && line->text != "Connect your account";
    })) << DesktopTest::readFile(run.probeFile());
    run.grab("cloud-e2e-03-linked");
    // A new link makes the app's folder in the cloud storage.
    EXPECT_TRUE(run.waitUntil([&] {
        for (const auto& r : run.outside->requests())
            if (r.target.find("files/create_folder") != std::string::npos) return true;
        return false;
    }));
}

// A chat user of its own account (made before the program starts), who has never signed in.
inline DevService::Chat::User addChatUser(CloudRun& run, const std::string& phone, const std::string& name)
{
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(run.webApi->createAccount(phone, name));
    user.login = "account:" + std::to_string(user.id);
    user.firstName = name;
    user.displayName = name;
    user.phone = phone;
    EXPECT_EQ(run.chat->addUser(user, name + "-token"), user.id);
    return user;
}

// Bob, who writes first, so that his chat shows.
inline DevService::Chat::User addBob(CloudRun& run)
{
    return addChatUser(run, "+12025550177", "Bob");
}

// The signed-in user's chat id, once its chat login made it.
inline uint64_t chatUserOf(CloudRun& run)
{
    std::optional<DevService::Chat::User> me;
    run.waitUntil([&] {
        return (me = run.chat->user("account:" + std::to_string(run.webApi->demoSubscriptionId()))).has_value();
    });
    return me ? me->id : 0;
}

// A message the service posts, then its chat, the top row of the chat tab's list, opened.
inline void openChat(CloudRun& run, const DevService::Chat::Injection& first, const std::string& rowText)
{
    run.chat->control().inject(first);
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.chat"));
    std::optional<SignInRun::Control> row;
    ASSERT_TRUE(run.waitUntil([&] {
        for (const auto& c : run.controls())
            if (c.name == "chatsListView.row0" && c.text.find(rowText) != std::string::npos) row = c;
        return row.has_value();
    })) << DesktopTest::readFile(run.probeFile());
    run.click(*row);
}

// Bob's first message, then his chat opened.
inline void openChatWithBob(CloudRun& run, uint64_t me, uint64_t bob, const std::string& text)
{
    ASSERT_NO_FATAL_FAILURE(openChat(run, ChatRun::injection(bob, me, text), "Bob"));
}

// Clicks row n (from 0) of the message editor's add menu of a private chat: Poll, Dropbox, Dropbox
// Sign, Meeting request, Contact, File, after "Invoice" when the account takes payments (16 of
// padding, rows of 40).
inline void addMenuRow(CloudRun& run, int n)
{
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("MsgEditorAdd"));
    const auto menu = run.waitFor("MsgAddMenu");
    ASSERT_TRUE(menu) << DesktopTest::readFile(run.probeFile());
    const int rows = (menu->h - 2 * 16) / 40;
    ASSERT_TRUE(rows == 6 || rows == 7) << menu->h;
    const int row = n + rows - 6;
    run.xdotool({"mousemove", std::to_string(menu->x + menu->w / 2), std::to_string(menu->y + 16 + 40 * row + 20),
                 "click", "1"});
}

} // namespace SettingsSteps
