// An e-signature request of the real program under Xvfb against devservice, in a room with Ann, Bob
// and Cat: paid as you go from a wallet of 0.98, so Continue opens the top-up page (the stand-in
// opener records it) and waits until the service's wallet knob raises the balance; then the
// document from the computer is uploaded, Ann, Cat and Bob are picked as signers, and the sent
// message carries the request with its signers in that order.
#include "SettingsIntegration/CloudRun.h"
#include "SignInIntegration/SignInSteps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using SettingsSteps::CloudRun;
using SettingsSteps::Opener;

TEST(ESignRun, PayAsYouGoTopsUpThenAComputerDocumentGoesOutToSignersACAndBInThatOrder)
{
    Opener opener;
    CloudRun run;
    ASSERT_FALSE(run.display.empty());
    const DevService::Chat::User ann = SettingsSteps::addChatUser(run, "+12025550171", "Ann");
    const DevService::Chat::User bob = SettingsSteps::addChatUser(run, "+12025550172", "Bob");
    const DevService::Chat::User cat = SettingsSteps::addChatUser(run, "+12025550173", "Cat");
    // The account's chat user takes the account's id; the wallet holds 0.98.
    const auto account = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    DevService::Chat::Wallet wallet;
    wallet.balance = 98'000;
    run.chat->serviceApi().putWallet(account, wallet);
    run.start(run.env());
    ASSERT_NO_FATAL_FAILURE(run.signInByQr(run.webApi->demoSubscriptionId()));
    const uint64_t me = SettingsSteps::chatUserOf(run);
    ASSERT_NE(me, 0u) << run.log();
    const UCP::ChatID chat = run.chat->control().room(ann.id, {me, bob.id, cat.id}, "Contract team");
    DevService::Chat::Injection first;
    first.chat = chat;
    first.sender = ann.id;
    first.text = "Please sign the contract";
    ASSERT_NO_FATAL_FAILURE(SettingsSteps::openChat(run, first, "Contract team"));

    // The add menu's e-signature entry (after "Poll" and "Dropbox"): the payment choice.
    ASSERT_NO_FATAL_FAILURE(SettingsSteps::addMenuRow(run, 2));
    ASSERT_TRUE(run.waitFor("dbsPayment")) << DesktopTest::readFile(run.probeFile()) << run.log();
    // The screen redraws when its account check answers, which may swallow a click: the choice and
    // Continue are given again until the top-up starts (while its wait runs, taps are ignored).
    for (int i = 0; i < 5 && opener.last().empty(); ++i) {
        ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dbsPayAsYouGo"));
        ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dbsContinue"));
        run.waitUntil([&] { return !opener.last().empty(); }, std::chrono::seconds(5));
    }
    std::string topUp;
    ASSERT_TRUE(run.waitUntil([&] { return !(topUp = opener.last()).empty(); })) << run.log();
    EXPECT_EQ(topUp.rfind("https://", 0), 0u) << topUp;
    ASSERT_TRUE(run.waitFor("dbsBalanceWait")) << DesktopTest::readFile(run.probeFile());
    run.grab("esign-e2e-01-balance-wait");
    wallet.balance = 1'500'000;
    run.chat->control().walletChanged(account, wallet);

    // The balance is enough: the source, a document from the computer, uploaded.
    ASSERT_TRUE(run.waitFor("dbsSourcePicker")) << DesktopTest::readFile(run.probeFile()) << run.log();
    ASSERT_TRUE(run.waitGone("dbsPayment"));
    const std::string document = run.dir + "/Contract.pdf";
    std::ofstream(document) << "%PDF-1.4\n% a contract\n";
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dbsSourceFiles"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::answerOpenDialog(run, "Open", document));

    // The signers: Ann, Cat, then Bob, each row looked up anew (a pick redraws the list).
    ASSERT_TRUE(run.waitFor("dbsSelectSigners")) << DesktopTest::readFile(run.probeFile()) << run.log();
    const std::vector<const DevService::Chat::User*> picked{&ann, &cat, &bob};
    for (const auto* signer : picked) {
        std::optional<SignInRun::Control> row;
        ASSERT_TRUE(run.waitUntil([&] {
            for (const auto& c : run.controls())
                if (c.name == "dbsSigner" && c.text.find(signer->displayName) != std::string::npos) row = c;
            return row.has_value();
        })) << signer->displayName << "\n"
            << DesktopTest::readFile(run.probeFile());
        run.click(*row);
        ASSERT_TRUE(run.waitFor("dbsSignersApply")) << DesktopTest::readFile(run.probeFile());
        run.waitForChange(std::chrono::milliseconds(300));
    }
    run.grab("esign-e2e-02-signers");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("dbsSignersApply"));
    ASSERT_TRUE(run.waitGone("dbsSelectSigners")) << DesktopTest::readFile(run.probeFile());
    run.grab("esign-e2e-03-editor");

    // Sent: the message's application metadata is the e-signature request, its signers in the order picked.
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("MessageFieldFocusNode"));
    run.xdotool({"key", "Return"});
    nlohmann::json meta;
    std::string raw;
    ASSERT_TRUE(run.waitUntil([&] {
        const auto history = run.chat->control().history(chat);
        if (history.size() < 2) return false;
        const UCP::ChatMessageInfo info = ChatRun::infoOf(history.back());
        raw = info.text + " | " + info.appMeta;
        meta = nlohmann::json::parse(info.appMeta, nullptr, false);
        return meta.is_object() && meta.value("type", "") == "ex:dropboxsign";
    })) << raw;
    std::cerr << "stored: " << meta.dump() << "\n";
    const auto signers = meta.value("signers_subscriptions", nlohmann::json::object());
    ASSERT_EQ(signers.size(), picked.size()) << meta.dump();
    for (size_t i = 0; i < picked.size(); ++i) {
        const auto role = signers.find("<ROLE:SIGNER>" + std::to_string(i));
        ASSERT_NE(role, signers.end()) << meta.dump();
        EXPECT_EQ(role->get<uint64_t>(), picked[i]->id) << picked[i]->displayName << " " << meta.dump();
    }
    run.grab("esign-e2e-04-sent");
    run.stop();
}
