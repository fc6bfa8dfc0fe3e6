// The cloud storage of the real program under Xvfb against devservice with its outside services:
// Profile → Integrations → the cloud-storage card opens the sign-in dialog, whose button has the
// desktop open the authorize address (a stand-in opener records it); once the person allows the
// link there, the dialog's poll finds the account linked and the dialog closes, and the card shows
// the account; the new link makes the app's folder. Two files uploaded on the files screen are then
// attached from the message editor's cloud entry and sent to a chat.
#include "ChatIntegration/ChatRun.h"
#include "SignInIntegration/AppRun.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/WebApi/OutsideHost.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

// One program with a devservice of its own that also runs the outside services.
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
int allow(const CloudRun& run, const std::string& uri)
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
void clickText(const SignInRun::AppSide& run, const std::string& name, const std::string& text)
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
void linkCloud(CloudRun& run, const Opener& opener)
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

} // namespace

TEST(CloudRun, LinkingTheCloudStorageOpensTheAuthorizePageAndTheDialogClosesOnceLinked)
{
    Opener opener;
    CloudRun run;
    ASSERT_FALSE(run.display.empty());
    run.start(run.env());
    ASSERT_NO_FATAL_FAILURE(run.signInByQr(run.webApi->demoSubscriptionId()));
    ASSERT_NO_FATAL_FAILURE(linkCloud(run, opener));
    run.stop();
}

TEST(CloudRun, TwoCloudFilesAttachedFromTheEditorAreSentInOneMessage)
{
    Opener opener;
    CloudRun run;
    ASSERT_FALSE(run.display.empty());
    // Bob, a chat user who writes first, so the chat shows in the list.
    DevService::Chat::User bob;
    bob.id = static_cast<uint64_t>(run.webApi->createAccount("+12025550177", "Bob"));
    bob.login = "account:" + std::to_string(bob.id);
    bob.firstName = "Bob";
    bob.displayName = "Bob";
    bob.phone = "+12025550177";
    ASSERT_EQ(run.chat->addUser(bob, "bob-token"), bob.id);
    run.start(run.env());
    ASSERT_NO_FATAL_FAILURE(run.signInByQr(run.webApi->demoSubscriptionId()));
    std::optional<DevService::Chat::User> me;
    ASSERT_TRUE(run.waitUntil([&] {
        return (me = run.chat->user("account:" + std::to_string(run.webApi->demoSubscriptionId()))).has_value();
    })) << run.log();
    ASSERT_NO_FATAL_FAILURE(linkCloud(run, opener));

    // Two files uploaded on the files screen.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("integrationDropBox"));
    ASSERT_TRUE(run.waitFor("dropBoxFiles")) << DesktopTest::readFile(run.probeFile());
    for (const char* name : {"plan.txt", "budget.txt"}) {
        const std::string path = run.dir + "/" + name;
        std::ofstream(path) << "The " << name << " of the quarter\n";
        ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dropBoxFilesDots"));
        ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Upload"));
        ASSERT_NO_FATAL_FAILURE(SignInRun::answerOpenDialog(run, "Open", path));
        ASSERT_TRUE(run.waitForText("dropBoxFileName", name)) << DesktopTest::readFile(run.probeFile()) << run.log();
    }
    run.grab("cloud-e2e-04-uploaded");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dropBoxFilesClose"));
    ASSERT_TRUE(run.waitGone("dropBoxFiles"));

    // The chat with Bob, the editor's cloud entry (the add menu's second row, after "Poll").
    run.chat->control().inject(ChatRun::injection(bob.id, me->id, "Send me the plan"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("mwButton.chat"));
    std::optional<SignInRun::Control> row;
    ASSERT_TRUE(run.waitUntil([&] {
        for (const auto& c : run.controls())
            if (c.name == "chatsListView.row0" && c.text.find("Bob") != std::string::npos) row = c;
        return row.has_value();
    })) << DesktopTest::readFile(run.probeFile());
    run.click(*row);
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("MsgEditorAdd"));
    const auto menu = run.waitFor("MsgAddMenu");
    ASSERT_TRUE(menu) << DesktopTest::readFile(run.probeFile());
    run.xdotool({"mousemove", std::to_string(menu->x + menu->w / 2), std::to_string(menu->y + 16 + 40 + 20), "click",
                 "1"});
    ASSERT_TRUE(run.waitFor("dropBoxFiles")) << DesktopTest::readFile(run.probeFile()) << run.log();
    // The uploads went to the app's folder.
    ASSERT_NO_FATAL_FAILURE(clickText(run, "dropBoxFileName", "Tallik Uploaded Files"));
    ASSERT_TRUE(run.waitForText("dropBoxFileName", "budget.txt")) << DesktopTest::readFile(run.probeFile());
    // Each file's mark stands in its row; the chips of the chosen files push the rows down, so each
    // mark is looked up anew.
    const auto tick = [&](const std::string& name) {
        std::optional<SignInRun::Control> mark;
        run.waitUntil([&] {
            const auto controls = run.controls();
            for (const auto& row : controls)
                if (row.name == "dropBoxFileName" && row.text == name)
                    for (const auto& c : controls)
                        if (c.name == "dropBoxFileMark" && c.y < row.y + 30 && c.y + c.h > row.y) mark = c;
            return mark.has_value();
        });
        ASSERT_TRUE(mark) << name << "\n" << DesktopTest::readFile(run.probeFile());
        run.click(*mark);
    };
    const auto chips = [&] {
        int n = 0;
        for (const auto& c : run.controls()) n += c.name == "dropBoxSelectedItem";
        return n;
    };
    // A row rebuilt under the pointer (its thumbnail arriving) loses the click: it is given again.
    for (const auto& [name, count] : {std::pair{"plan.txt", 1}, std::pair{"budget.txt", 2}}) {
        for (int i = 0; i < 5 && chips() < count; ++i) {
            ASSERT_NO_FATAL_FAILURE(tick(name));
            run.waitUntil([&] { return chips() == count; }, std::chrono::seconds(3));
        }
        ASSERT_EQ(chips(), count) << DesktopTest::readFile(run.probeFile());
    }
    run.grab("cloud-e2e-05-selected");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dropBoxFilesApply"));
    ASSERT_TRUE(run.waitGone("dropBoxFiles")) << DesktopTest::readFile(run.probeFile());
    run.grab("cloud-e2e-06-editor");

    // Sent: the service holds one message of the two cloud files.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("MessageFieldFocusNode"));
    run.xdotool({"key", "Return"});
    const UCP::ChatID chat = DevService::Chat::Module::privateChatId(me->id, bob.id);
    std::string stored;
    ASSERT_TRUE(run.waitUntil([&] {
        const auto history = run.chat->control().history(chat);
        if (history.size() < 2) return false;
        stored = ChatRun::infoOf(history.back()).text3;
        return stored.find("plan.txt") != std::string::npos && stored.find("budget.txt") != std::string::npos;
    })) << stored << "\n"
        << run.log();
    // Both files, in the order chosen, each by its shared link on the cloud storage.
    const auto meta = nlohmann::json::parse(stored, nullptr, false);
    ASSERT_TRUE(meta.is_object()) << stored;
    EXPECT_EQ(meta.value("name", ""), "plan.txt");
    ASSERT_EQ(meta.value("items", nlohmann::json::array()).size(), 1u) << stored;
    EXPECT_EQ(meta["items"][0].value("name", ""), "budget.txt");
    for (const auto& item : {meta, meta["items"][0]})
        EXPECT_EQ(item.value("publishURI", "").rfind(run.outside->baseUrl() + "/s/", 0), 0u) << stored;
    run.grab("cloud-e2e-07-sent");
    run.stop();
}
