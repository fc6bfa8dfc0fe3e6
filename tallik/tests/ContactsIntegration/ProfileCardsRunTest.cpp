// The profile cards of the real program under Xvfb, signed in to devservice as its demo account:
// the persona's profile editor adds a memo card and saves it, devservice then holds exactly the
// cards' JSON; deleting the card and saving stores an empty list.
#include "ContactsIntegration/ContactRows.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/WebApi/UiRoutes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <tuple>

using ContactsRun::letterOf;
using SignInRun::AppRun;
using SignInRun::clickText;
using SignInRun::scrollIntoView;
using SignInRun::withText;

namespace {

size_t count(AppRun& run, const std::string& method, const std::string& path)
{
    size_t n = 0;
    for (const auto& r : run.webApi->ui().requests())
        if (r.method == method && r.target.find(path) != std::string::npos) ++n;
    return n;
}

// Whether a control of that name whose text holds text shows now.
bool withTextNow(AppRun& run, const std::string& name, const std::string& text)
{
    for (const auto& c : run.controls())
        if (c.name == name && c.text.find(text) != std::string::npos) return true;
    return false;
}

// Clicks Edit profile and waits until the editor has its answers: the editor asks for the
// verifications (its name badge spins meanwhile) and for the cards as it opens, and each answer
// builds the editor's cards again.
void openEditorPage(AppRun& run)
{
    const size_t asked = count(run, "GET", "/verifications");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "profile.entry.Edit_profile", [&] {
        return run.find("profile.edit.cards").has_value();
    }));
    ASSERT_TRUE(SignInRun::waitAnswered(run, [&] { return count(run, "GET", "/verifications") > asked; }))
        << DesktopTest::readFile(run.probeFile()) << run.log();
}

// Profile → Personas → the account's persona → Edit profile; the persona's id.
// The first persona row of the shown list, or nullopt.
std::optional<SignInRun::Control> personaRow(AppRun& run)
{
    for (const auto& c : run.controls())
        if (c.name.rfind("profile.list.row.", 0) == 0) return c;
    return std::nullopt;
}

// Profile → Personas → the account's persona; the persona's id in persona.
void openPersona(AppRun& run, int64_t& persona)
{
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "mwButton.profile", [&] {
        return run.find("profile.entry.Personas").has_value();
    }));
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "profile.entry.Personas"));
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "profile.entry.Personas", [&] { return personaRow(run).has_value(); }));
    const auto row = personaRow(run);
    ASSERT_TRUE(row) << DesktopTest::readFile(run.probeFile());
    persona = std::stoll(row->name.substr(std::string("profile.list.row.").size()));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, row->name, [&] {
        return run.find("profile.entry.Edit_profile").has_value();
    }));
}

int64_t openEditor(AppRun& run)
{
    int64_t me = 0;
    openPersona(run, me);
    if (me) openEditorPage(run);
    return me;
}

bool sent(AppRun& run, const std::string& method, const std::string& path)
{
    for (const auto& r : run.webApi->ui().requests())
        if (r.method == method && r.target.find(path) != std::string::npos) return true;
    return false;
}

// The method and target of every request devservice's web API received, a line each.
std::string requestLines(AppRun& run)
{
    std::string out;
    for (const auto& r : run.webApi->ui().requests()) out += r.method + " " + r.target + "\n";
    return out;
}

// Eve, a service user in the demo account's address book whose profile cards are the given
// document; her account's id.
int64_t addEve(AppRun& run, const std::string& cards)
{
    const int64_t eve = run.webApi->createAccount("+12125550190", "Eve");
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(eve);
    user.login = "account:" + std::to_string(eve);
    user.firstName = "Eve";
    user.lastName = "Card";
    user.displayName = "Eve Card";
    user.phone = "+12125550190";
    EXPECT_EQ(run.chat->addUser(user, "eve-token"), user.id);
    run.webApi->ui().setProfileContent(eve, cards);
    DevService::Chat::ContactRecord record;
    record.firstName = "Eve";
    record.lastName = "Card";
    record.phones = {"+12125550190"};
    record.userId = user.id;
    run.chat->contacts().put(static_cast<uint64_t>(run.webApi->demoSubscriptionId()), record);
    return eve;
}

// Contacts → Eve Card: her contact card.
void openEvesCard(AppRun& run)
{
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "mwButton.contacts", [&] { return withTextNow(run, "rowTitle", "Eve Card"); }));
    // Her row where a probe written after the one that showed it still has it.
    std::optional<SignInRun::Control> row;
    for (int i = 0; i < 20; ++i) {
        row = withText(run, "rowTitle", "Eve Card");
        ASSERT_TRUE(row) << DesktopTest::readFile(run.probeFile());
        ASSERT_TRUE(SignInRun::freshControls(run)) << DesktopTest::readFile(run.probeFile());
        const auto now = withText(run, "rowTitle", "Eve Card");
        if (now && now->x == row->x && now->y == row->y) break;
    }
    run.click(*row);
    ASSERT_TRUE(run.waitFor("page.contactInfo")) << DesktopTest::readFile(run.probeFile());
}

} // namespace

TEST(ProfileCardsRun, AMemoCardIsStoredAsTheServiceExpectsAndItsDeletionToo)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    // Profile → Personas → the account's persona → Edit profile.
    int64_t me = 0;
    ASSERT_NO_FATAL_FAILURE(openPersona(run, me));
    ASSERT_NO_FATAL_FAILURE(openEditorPage(run));

    // + → Memo → caption and text → Save.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "ugcAddLink", [&] { return withTextNow(run, "menuText", "Memo"); }));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Memo"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcCaptionField"));
    run.type("About");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcMemoField"));
    run.type("Plumber in town");
    ASSERT_TRUE(run.waitForText("ugcCaptionField", "About")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-01-memo");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcSave"));
    ASSERT_TRUE(run.waitForAnyText("Plumber in town")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-02-editor");

    // Apply stores the cards.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "roundApply", [&] {
        auto stored = run.webApi->ui().profileContent(me);
        return stored && stored->find("Plumber in town") != std::string::npos;
    })) << run.log();
    EXPECT_EQ(*run.webApi->ui().profileContent(me),
              R"({"contents":[{"type":"memo","alignment":"full_width","caption":"About","memo":"Plumber in town"}]})");
    run.grab("e2e-profile-cards-03-saved");

    // The editor opened again reads the stored card; the card's menu deletes it, and apply stores
    // the empty list.
    ASSERT_TRUE(run.waitGone("profile.edit.cards")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(openEditorPage(run));
    ASSERT_TRUE(run.waitForAnyText("Plumber in town")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcMemo"));
    // The pointer over the card shows its "more" button, which opens the card's menu.
    ASSERT_TRUE(SignInRun::hoverUntilShown(run, [&] { return run.find("ugcMemo"); }, "ugcMore"))
        << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcMore"));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Delete"));
    ASSERT_TRUE(run.waitGone("ugcMemo")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "roundApply", [&] {
        auto stored = run.webApi->ui().profileContent(me);
        return stored && stored->find("Plumber in town") == std::string::npos;
    })) << run.log();
    EXPECT_EQ(*run.webApi->ui().profileContent(me), R"({"contents":[]})");
    run.stop();
}

TEST(ProfileCardsRun, ALinkWithItsSiteIconAndAnUploadedDocumentAreStoredInTheDraggedOrderAndTheRemovedFileIsDeleted)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    // The link needs a dotted host: the service's own loopback address.
    const std::string site = "https://127.0.0.1:" + std::to_string(run.server->port());
    const std::string document = run.dir + "/prices.txt";
    std::ofstream(document) << "Hourly rate: $80\n";
    const int64_t eve = addEve(run, R"({"contents":[]})");
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    const int64_t me = openEditor(run);
    ASSERT_NE(me, 0);

    // + → Link → caption and the address of devservice's page → Save: the card shows.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "ugcAddLink", [&] { return withTextNow(run, "menuText", "Link"); }));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Link"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcCaptionField"));
    run.type("Site");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcLinkField"));
    run.type(site + DevService::WebApi::UiRoutes::kLinkPage);
    ASSERT_TRUE(run.waitForText("ugcLinkField", "plumber.html")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-11-link");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcSave"));
    ASSERT_TRUE(run.waitFor("ugc.links")) << DesktopTest::readFile(run.probeFile()) << requestLines(run);

    // + → Document → caption → + Add document → the file dialog → Save: the file uploads.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "ugcAddLink", [&] { return withTextNow(run, "menuText", "Document"); }));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Document"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcCaptionField"));
    run.type("Price list");
    ASSERT_TRUE(run.waitForText("ugcCaptionField", "Price list")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcAddDocument"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::answerOpenDialog(run, "Open", document));
    ASSERT_TRUE(run.waitForText("ugcDocumentName", "prices.txt")) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-12-document");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickSettled(run, "ugcSave"));
    ASSERT_TRUE(run.waitFor("ugc.documents")) << DesktopTest::readFile(run.probeFile()) << run.log();
    EXPECT_TRUE(sent(run, "POST", "/storage/"));

    // A long press on the documents card's caption picks it up; dragged onto the link card's top
    // it takes the first place. Both cards are in full view first: an image reaching past the
    // editor's edge scrolls it under the held pointer, and the drop would land elsewhere.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcAddLink"));
    const auto caption = withText(run, "ugcCaption", "Price list");
    const auto links = run.waitFor("ugc.links");
    ASSERT_TRUE(caption && links) << DesktopTest::readFile(run.probeFile());
    const int x = caption->x + caption->w / 2;
    run.xdotool({"mousemove", std::to_string(x), std::to_string(caption->y + caption->h / 2), "mousedown", "1"});
    ASSERT_TRUE(run.waitFor("ugcDragImage")) << DesktopTest::readFile(run.probeFile());
    for (int y = caption->y; y > links->y + 3; y -= 20) run.xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    run.xdotool({"mousemove", std::to_string(x), std::to_string(links->y + 3)});
    // A hand holding a dragged card is never quite still: under load the program may take the last
    // motions while it is still laying the cards out for the drag, so the pointer keeps stirring a
    // pixel over the target until the card's place moves. The image reaching past the editor's
    // edge scrolls it, so the target is aimed at where the newest probe has it.
    int stir = 0;
    ASSERT_TRUE(run.waitUntil([&] {
        const auto d = run.find("ugcDragPlaceholder"), l = run.find("ugc.links");
        if (d && l && d->y < l->y) return true;
        const int y = (l ? l->y : links->y) + 3;
        run.xdotool({"mousemove", std::to_string(x + (++stir % 2)), std::to_string(y)});
        return false;
    })) << DesktopTest::readFile(run.probeFile());
    run.xdotool({"mouseup", "1"});
    ASSERT_TRUE(run.waitGone("ugcDragImage")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitUntil([&] {
        const auto d = run.find("ugc.documents"), l = run.find("ugc.links");
        return d && l && d->y < l->y;
    })) << DesktopTest::readFile(run.probeFile());
    run.grab("e2e-profile-cards-13-dragged");

    // Apply: devservice holds the cards in that order, the link with the site's icon as its preview,
    // the document as the storage keeps it.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickUntil(run, "roundApply", [&] {
        auto stored = run.webApi->ui().profileContent(me);
        return stored && stored->find("Price list") != std::string::npos;
    })) << run.log();
    const std::string stored = *run.webApi->ui().profileContent(me);
    const auto file = nlohmann::json::parse(stored)["contents"][0]["document_files"][0];
    const std::string id = file.value("id", "");
    ASSERT_FALSE(id.empty()) << stored;
    EXPECT_EQ(stored, R"({"contents":[{"type":"documents","alignment":"full_width","caption":"Price list",)"
                      R"("document_files":[{"id":")" + id + R"(","url":")" + file.value("url", "") +
                          R"(","name":"prices.txt","size":17}]},)"
                          R"({"type":"links","alignment":"full_width","caption":"Site","links":[{"link":")" +
                          site + DevService::WebApi::UiRoutes::kLinkPage + R"(","preview":")" + site +
                          DevService::WebApi::UiRoutes::kLinkIcon + R"("}],"display_preview":true}]})");
    // The link card shows the site's icon from devservice.
    EXPECT_TRUE(run.waitUntil([&] {
        return sent(run, "GET", DevService::WebApi::UiRoutes::kLinkIcon);
    })) << requestLines(run);
    run.grab("e2e-profile-cards-14-saved");

    // The editor again: the documents card's menu by a secondary click on its text → Delete →
    // apply: the service gets the file's DELETE and keeps the link card alone.
    ASSERT_TRUE(run.waitGone("profile.edit.cards")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(openEditorPage(run));
    ASSERT_TRUE(withText(run, "ugcCaption", "Price list")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugc.links"));
    // The click once the card under the pointer is the one shown: its "more" button shows.
    const auto priceList = [&]() -> std::optional<SignInRun::Control> {
        for (const auto& c : run.controls())
            if (c.name == "ugcCaption" && c.text.find("Price list") != std::string::npos) return c;
        return std::nullopt;
    };
    ASSERT_TRUE(SignInRun::hoverUntilShown(run, priceList, "ugcMore")) << DesktopTest::readFile(run.probeFile());
    run.xdotool({"click", "3"});
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Delete"));
    ASSERT_TRUE(run.waitGone("ugc.documents")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(
        SignInRun::clickUntil(run, "roundApply", [&] { return sent(run, "DELETE", "/storage/files/" + id); }))
        << run.log();
    ASSERT_TRUE(run.waitUntil([&] {
        auto s = run.webApi->ui().profileContent(me);
        return s && s->find("Price list") == std::string::npos;
    })) << run.log();
    EXPECT_EQ(*run.webApi->ui().profileContent(me),
              R"({"contents":[{"type":"links","alignment":"full_width","caption":"Site","links":[{"link":")" + site +
                  DevService::WebApi::UiRoutes::kLinkPage + R"(","preview":")" + site +
                  DevService::WebApi::UiRoutes::kLinkIcon + R"("}],"display_preview":true}]})");

    // The cards stored first, as another user's contact card shows them: the same cards, read-only.
    run.webApi->ui().setProfileContent(eve, stored);
    ASSERT_NO_FATAL_FAILURE(openEvesCard(run));
    EXPECT_TRUE(withText(run, "ugcCaption", "Price list")) << DesktopTest::readFile(run.probeFile()) << run.log();
    EXPECT_TRUE(withText(run, "ugcDocumentName", "prices.txt")) << DesktopTest::readFile(run.probeFile());
    EXPECT_TRUE(withText(run, "ugcLinkAddress", "/links/plumber.html")) << DesktopTest::readFile(run.probeFile());
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugc.links"));
    ASSERT_TRUE(withText(run, "ugcCaption", "Site")) << DesktopTest::readFile(run.probeFile());
    // Where the editor's card would show its "more" button once the program sees the pointer on it.
    const auto siteCard = [&]() -> std::optional<SignInRun::Control> {
        for (const auto& c : run.controls())
            if (c.name == "ugcCaption" && c.text.find("Site") != std::string::npos) return c;
        return std::nullopt;
    };
    EXPECT_FALSE(SignInRun::hoverUntilShown(run, siteCard, "ugcMore", 2)) << "no card menu on a contact card";
    run.grab("e2e-profile-cards-15-contact-card");
    run.stop();
}

// The desktop's opener is first found in a folder of the test's: a stand-in that records each
// address it is given.
class RecordingOpener {
public:
    RecordingOpener() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")
    {
        std::filesystem::create_directories(m_bin);
        const std::string opener = m_bin + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (m_bin + ":" + m_path).c_str(), 1);
    }
    ~RecordingOpener() { ::setenv("PATH", m_path.c_str(), 1); }
    std::string lines() const { return DesktopTest::readFile(opened); }

private:
    TestSupport::TempDir m_tmp{"tk-ugc-opener"};
    const std::string m_bin = m_tmp.path + "/bin";
    const std::string m_path;

public:
    const std::string opened = m_tmp.path + "/opened.txt";
};

TEST(ProfileCardsRun, PayMeOnAContactCardWhoseAccountTakesChargesOpensTheCheckout)
{
    RecordingOpener opener;
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const int64_t eve = addEve(run, R"({"contents":[{"type":"pay_me","alignment":"full_width","fixed":true,)"
                                    R"("fixed_amount":25,"variable_min":null,"variable_max":null,)"
                                    R"("variable_rec":null,"label":"Pay for plumbing","description":"Tap repair"}]})");
    run.webApi->setStripeAccount(eve, "charges_enabled", true);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    ASSERT_NO_FATAL_FAILURE(openEvesCard(run));
    const auto pay = withText(run, "ugcPayMe", "Pay for plumbing");
    ASSERT_TRUE(pay) << DesktopTest::readFile(run.probeFile()) << run.log();
    run.click(*pay);
    ASSERT_TRUE(run.waitFor("sendMoney")) << DesktopTest::readFile(run.probeFile()) << run.log();
    run.grab("e2e-profile-cards-21-send-money");
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("sendMoneyButton"));
    ASSERT_TRUE(run.waitUntil([&] { return !opener.lines().empty(); })) << run.log();
    EXPECT_EQ(opener.lines(), run.server->baseUrl() + "/stripe/checkout/transfer-1\n");
    EXPECT_TRUE(sent(run, "POST", "/tallik/stripe/connect/checkout?subscription_id=" + std::to_string(eve)))
        << requestLines(run);
    run.stop();
}

TEST(ProfileCardsRun, TheContactsCardsPickerShowsTheLetterOnTheFirstRowOfEachLetterOnly)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const auto owner = static_cast<uint64_t>(run.webApi->demoSubscriptionId());
    for (const auto& [first, last, phone] :
         {std::tuple{"Alex", "Smith", "+1 212 555 0100"}, std::tuple{"Anna", "Lee", "+1 212 555 0101"},
          std::tuple{"Bob", "Tel", "+1 212 555 0102"}}) {
        DevService::Chat::ContactRecord r;
        r.firstName = first;
        r.lastName = last;
        r.phones = {phone};
        run.chat->contacts().put(owner, r);
    }
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    ASSERT_NE(openEditor(run), 0);

    // + → Contacts → + Add contact: the picker of the contacts card.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(run, "ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcAddLink"));
    ASSERT_NO_FATAL_FAILURE(clickText(run, "menuText", "Contacts"));
    ASSERT_NO_FATAL_FAILURE(run.clickWhenShown("ugcAddContact"));
    ASSERT_TRUE(run.waitFor("ugcContactsPicker")) << DesktopTest::readFile(run.probeFile());
    ASSERT_TRUE(run.waitUntil([&] { return letterOf(run, "Bob Tel").has_value(); }))
        << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(letterOf(run, "Alex Smith"), "A") << DesktopTest::readFile(run.probeFile());
    EXPECT_EQ(letterOf(run, "Anna Lee"), "") << "a later row of the letter";
    EXPECT_EQ(letterOf(run, "Bob Tel"), "B");
    run.grab("e2e-profile-cards-06-contacts-picker");
    run.stop();
}
