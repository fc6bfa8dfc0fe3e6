// The cloud storage of the real program under Xvfb against devservice with its outside services:
// Profile → Integrations → the cloud-storage card opens the sign-in dialog, whose button has the
// desktop open the authorize address (a stand-in opener records it); once the person allows the
// link there, the dialog's poll finds the account linked and the dialog closes, and the card shows
// the account; the new link makes the app's folder. Two files uploaded on the files screen are then
// attached from the message editor's cloud entry and sent to a chat.
#include "SettingsIntegration/CloudRun.h"
#include "SignInIntegration/SignInSteps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using SettingsSteps::CloudRun;
using SettingsSteps::Opener;
using SettingsSteps::clickText;
using SettingsSteps::linkCloud;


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
    const DevService::Chat::User bob = SettingsSteps::addBob(run);
    run.start(run.env());
    ASSERT_NO_FATAL_FAILURE(run.signInByQr(run.webApi->demoSubscriptionId()));
    const uint64_t me = SettingsSteps::chatUserOf(run);
    ASSERT_NE(me, 0u) << run.log();
    ASSERT_NO_FATAL_FAILURE(linkCloud(run, opener));

    // Two files uploaded on the files screen.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("integrationDropBox"));
    ASSERT_TRUE(run.waitFor("dropBoxFiles")) << DesktopTest::readFile(run.probeFile());
    for (const char* name : {"plan.txt", "budget.txt"}) {
        const std::string path = run.dir + "/" + name;
        std::ofstream(path) << "The " << name << " of the quarter\n";
        // The listing's answer builds the screen again, title row included: a click it meets is lost.
        ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "dropBoxFilesDots", [&] {
            for (const auto& c : run.controls())
                if (c.name == "menuText" && c.text == "Upload") return true;
            return false;
        }));
        ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Upload"));
        ASSERT_NO_FATAL_FAILURE(SignInRun::answerOpenDialog(run, "Choose file to upload", path));
        ASSERT_TRUE(run.waitForText("dropBoxFileName", name)) << DesktopTest::readFile(run.probeFile()) << run.log();
    }
    run.grab("cloud-e2e-04-uploaded");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dropBoxFilesClose"));
    ASSERT_TRUE(run.waitGone("dropBoxFiles"));

    // The chat with Bob, the editor's cloud entry (the add menu's second row, after "Poll").
    ASSERT_NO_FATAL_FAILURE(SettingsSteps::openChatWithBob(run, me, bob.id, "Send me the plan"));
    ASSERT_NO_FATAL_FAILURE(SettingsSteps::addMenuRow(run, 1));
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

    // Sent: the service holds one message of the two cloud files. The message may go out first
    // with its files pending and then be edited with their links: the last version is awaited.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("MessageFieldFocusNode"));
    run.xdotool({"key", "Return"});
    const UCP::ChatID chat = DevService::Chat::Module::privateChatId(me, bob.id);
    std::string stored;
    const auto linked = [](const nlohmann::json& meta) {
        if (!meta.is_object() || meta.value("publishURI", "").empty()) return false;
        for (const auto& item : meta.value("items", nlohmann::json::array()))
            if (!item.is_object() || item.value("publishURI", "").empty()) return false;
        return true;
    };
    ASSERT_TRUE(run.waitUntil([&] {
        const auto history = run.chat->control().history(chat);
        if (history.size() < 2) return false;
        stored = ChatRun::infoOf(history.back()).text3;
        return stored.find("plan.txt") != std::string::npos && stored.find("budget.txt") != std::string::npos &&
               linked(nlohmann::json::parse(stored, nullptr, false));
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
    // A file without its link: what the program's link requests met.
    if (::testing::Test::HasFailure()) std::cerr << run.log();
    run.grab("cloud-e2e-07-sent");
    run.stop();
}
