// Links in message texts: the one check before an address opens, the log form of addresses, the
// service-link matcher, the spans of text runs and what a tap on a service link does.
#include "ChatScreenFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Chat/ChatViewController.h"
#include "Tallik/Chat/Links/LinkEntries.h"
#include "Tallik/Chat/Links/ServiceLinkActions.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Chat/Links/ServiceLinkMatcher.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Contacts/ContactInfoPage.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Tallik::Chat::Links;
using Tallik::Utils::UrlCheck;

struct UrlCase {
    const char* address;
    UrlCheck::Kind kind;
    std::optional<QString> opened;
};

TEST(UrlCheck, OnlyWebAddressesPassAndABareHostGetsHttps)
{
    const UrlCase cases[] = {
        {"https://example.com/a?b=1", UrlCheck::Kind::web, "https://example.com/a?b=1"},
        {"HTTP://Example.com", UrlCheck::Kind::web, "http://example.com"},
        {"www.example.com/path", UrlCheck::Kind::web, "https://www.example.com/path"},
        {"example.com:8080/x", UrlCheck::Kind::web, "https://example.com:8080/x"},
        {"  https://example.com  ", UrlCheck::Kind::web, "https://example.com"},
        {"", UrlCheck::Kind::web, std::nullopt},
        {"javascript:alert(1)", UrlCheck::Kind::web, std::nullopt},
        {"file:///etc/passwd", UrlCheck::Kind::web, std::nullopt},
        {"tallik://call/1", UrlCheck::Kind::web, std::nullopt},
        {"mailto:a@example.com", UrlCheck::Kind::web, std::nullopt},
        {"mailto:a@example.com", UrlCheck::Kind::mail, "mailto:a@example.com"},
        {"https://", UrlCheck::Kind::web, std::nullopt},
        {"https://exa mple.com", UrlCheck::Kind::web, std::nullopt},
        {"https://example.com/\nx", UrlCheck::Kind::web, std::nullopt},
        {"//example.com", UrlCheck::Kind::web, std::nullopt},
    };
    for (const UrlCase& c : cases) EXPECT_EQ(UrlCheck::checked(c.address, c.kind), c.opened) << c.address;
}

TEST(UrlCheck, LogsShowSchemeAndHostOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:secret@files.example.com/upload/abc?token=1#x", "https://files.example.com"},
        {"www.example.com/private/path", "https://www.example.com"},
        {"javascript:alert(document.cookie)", "javascript://"},
        {"mailto:someone@example.com?subject=hi", "mailto:example.com"},
        {"not a url at all", "(no scheme)"},
    };
    for (const auto& [address, logged] : cases) EXPECT_EQ(UrlCheck::forLog(address), logged) << address;
}

struct MatchCase {
    const char* address;
    const char* dial;
    const char* code;
};

TEST(ServiceLinkMatcher, UserAndMeetingLinksOfTheWebHostOnly)
{
    const ServiceLinkMatcher m("tallik.test");
    const MatchCase cases[] = {
        {"https://tallik.test/u/15551234567", "15551234567", ""},
        {"HTTPS://APP.TALLIK.TEST/u/42/call", "42", ""},
        {"http://www.tallik.test/u/42/chat?x=1", "42", ""},
        {"https://my.tallik.test/u/42#frag", "42", ""},
        {"https://meet.tallik.test/u/42", "", ""},
        {"https://tallik.test/u/", "", ""},
        {"https://tallik.test/u/12ab", "", ""},
        {"https://evil.test/u/42", "", ""},
        {"https://tallik.test.evil.test/u/42", "", ""},
        {"ftp://tallik.test/u/42", "", ""},
        {"https://tallik.test/m/abc-123", "", "abc-123"},
        {"https://meet.tallik.test/m/XyZ", "", "XyZ"},
        {"https://conf.tallik.test/m/q", "", "q"},
        {"https://other.tallik.test/m/q", "", ""},
        {"https://tallik.test/m/a/b", "", ""},
        {"https://tallik.test/m/", "", ""},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(m.dialNumber(c.address), c.dial) << c.address;
        EXPECT_EQ(m.isUserLink(c.address), QString(c.dial).size() > 0) << c.address;
        EXPECT_EQ(m.meetingCode(c.address), c.code) << c.address;
    }
    EXPECT_EQ(ServiceLinkMatcher::lastPathPart("https://tallik.test/u/42/call"), "call");
    EXPECT_EQ(ServiceLinkMatcher::lastPathPart("noslash"), "noslash");
}

TEST(LinkEntries, CardLinksFollowTheirContactCards)
{
    using TKD::Zaz::ZazContactsInfo;
    using Span = LinkEntries::Span;
    const TKD::Zaz::ZazTextEntry link{"https://tallik.test/u/42", LinkEntries::kLink, 0};
    const TKD::Zaz::ZazTextEntry other{"https://example.com", LinkEntries::kLink, 0};
    auto cards = [](bool shared, bool textProvided) {
        ZazContactsInfo info(shared, textProvided);
        info.contacts.push_back({"https://tallik.test/u/42", 42, "call", "Bob"});
        return std::optional<ZazContactsInfo>(info);
    };
    EXPECT_EQ(LinkEntries::classify(link, std::nullopt).span, Span::defaultUrl);
    EXPECT_EQ(LinkEntries::classify(link, cards(true, false)).span, Span::omitted);
    EXPECT_EQ(LinkEntries::classify(link, cards(true, true)).span, Span::defaultUrl);
    const auto drawn = LinkEntries::classify(link, cards(false, false));
    EXPECT_EQ(drawn.span, Span::tallikUrl);
    ASSERT_TRUE(drawn.card);
    EXPECT_EQ(drawn.card->name, "Bob");
    EXPECT_EQ(LinkEntries::classify(other, cards(true, false)).span, Span::defaultUrl);
    EXPECT_EQ(LinkEntries::classify({"@Bob", LinkEntries::kMention, 42}, std::nullopt).span, Span::mention);
    EXPECT_EQ(LinkEntries::classify({"hi", 1, 0}, std::nullopt).span, Span::plain);
}

TEST(LinkEntries, ACardLinkReadsAsItsActionAndName)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"call", "Bob", "Call to Bob"},
        {"chat", "Bob", "Text to Bob"},
        {"meet", "Bob", "Meeting with Bob"},
        {"wave", "Bob", "Bob"},
        {"call", "", "https://tallik.test/u/42/call"},
    };
    for (const auto& [action, name, text] : cases)
        EXPECT_EQ(LinkEntries::tallikUrlText(action, name, "https://tallik.test/u/42/call"), text) << action << name;
    EXPECT_EQ(LinkEntries::cardAction({"https://tallik.test/u/42/chat", 42, "", ""}), "chat");
}

class ServiceLinkTaps : public ChatScreenFixture {};

// A call or a meeting call from a link in a message starts only once the person says Yes.
TEST_F(ServiceLinkTaps, AUserLinkEndingInItsActionCallsOrMeetsTheNumberOnceThePersonSaysYes)
{
    struct Case {
        const char* link;
        const char* question;
        const char* started;
    };
    const Case cases[] = {
        {"https://tallik.test/u/15551234567/call", "Call 15551234567?",
         "Call start to 0 [15551234567] [15551234567] name []"},
        {"https://tallik.test/u/777/meet", "Join the meeting call 777?", "Call start to 0 [777] [777] name [] meet"},
    };
    for (const Case& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.link) + (yes ? " yes" : " no"));
            ServiceLinkActions::applyTallikLinkAction(ctx(), c.link, false);
            EXPECT_FALSE(logged("debug", c.started)) << "not before the answer";
            ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
            EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->text, c.question);
            Tallik::Widgets::TallikConfirmDialog::answer(ctx(), yes);
            EXPECT_EQ(logged("debug", c.started), yes);
            turn();
        }
    }
}

TEST_F(ServiceLinkTaps, AChatLinkOpensTheChatForItsNumberAndABareOneShowsTheContactPage)
{
    ServiceLinkActions::applyTallikLinkAction(ctx(), "https://tallik.test/u/4242/chat", false);
    EXPECT_TRUE(logged("debug", "Try open chat for number [4242] my uid = 0"));
    contacts[77] = {.userId = 77, .name = "Bob Stone", .callNumber = ""};
    nlc["4242"] = tkd_zaz_NLCEntry{77, 0, 0, {}, 1, 0};
    auto& pages = Tallik::Chat::ChatViewController::instance(ctx());
    ServiceLinkActions::applyTallikLinkAction(ctx(), "https://tallik.test/u/4242", true);
    EXPECT_EQ(pages.pages().size(), 1u) << "a search context opens no page";
    ServiceLinkActions::applyTallikLinkAction(ctx(), "https://tallik.test/u/4242", false);
    ASSERT_EQ(pages.pages().size(), 2u);
    auto* page = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages.currentPage().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->contact()->userId(), 77u);
    EXPECT_EQ(page->contact()->displayName(), "Bob Stone");
}

TEST_F(ServiceLinkTaps, AChatLinkOfAKnownNumberSelectsThePrivateChatWithItsUser)
{
    std::vector<std::string> asked;
    TKD_FAKE_ON(tkd_zaz_cli_privateChat, [&asked](void*, uint64_t persona, uint64_t user) -> void* {
        asked.push_back(std::to_string(persona) + ":" + std::to_string(user));
        return nullptr;
    });
    nlc["15551234567"] = tkd_zaz_NLCEntry{77, 0, 0, {}, 1, 0};
    ServiceLinkActions::applyTallikLinkAction(ctx(), "https://tallik.test/u/15551234567/chat", false);
    EXPECT_EQ(asked, std::vector<std::string>{"0:77"});
    EXPECT_TRUE(logged("debug", "Try open chat for number [*******4567] my uid = 0")) << "the number masked";
}

TEST_F(ServiceLinkTaps, ACardWithoutANameTakesItsContactsNameElseShowsItsAddress)
{
    contacts[42] = {.userId = 42, .name = "Bob Stone", .callNumber = ""};
    EXPECT_EQ(ServiceLinkActions::cardText(ctx(), {"https://tallik.test/u/42/call", 42, "", ""}), "Call to Bob Stone");
    EXPECT_EQ(ServiceLinkActions::cardText(ctx(), {"https://tallik.test/u/42", 42, "chat", "Ann"}), "Text to Ann");
    EXPECT_EQ(ServiceLinkActions::cardText(ctx(), {"https://tallik.test/u/43/call", 43, "", ""}),
              "https://tallik.test/u/43/call");
}

TEST_F(ServiceLinkTaps, ALinkWithoutADialNumberIsLoggedByItsHostOnlyAndDoesNothing)
{
    ServiceLinkActions::applyTallikLinkAction(ctx(), "https://evil.test/u/secret-path?token=1", false, "call");
    EXPECT_TRUE(logged("panic", "Can't parse dial number from url https://evil.test"));
    EXPECT_EQ(allLogs().find("secret-path"), std::string::npos);
    EXPECT_EQ(allLogs().find("Call start"), std::string::npos);
}

TEST_F(ServiceLinkTaps, AnOrdinaryLinkOpensCheckedAndARefusedOneNever)
{
    ServiceLinkActions::openDefaultUrl(ctx(), "www.example.com/private?q=1", false, nullptr);
    ASSERT_EQ(fake().count("tkd_openUrl"), 1u);
    EXPECT_NE(fake().last("tkd_openUrl")->args.at(0).find("https://www.example.com/private?q=1"), std::string::npos);
    EXPECT_TRUE(logged("event", "Try open url [https://www.example.com]"));
    ServiceLinkActions::openDefaultUrl(ctx(), "javascript:alert(1)", false, nullptr);
    EXPECT_EQ(fake().count("tkd_openUrl"), 1u);
    EXPECT_TRUE(logged("event", "Refused to open url [javascript://]"));
    EXPECT_EQ(allLogs().find("private"), std::string::npos);
}

TEST_F(ServiceLinkTaps, TwoTapsOnAMeetingLinkStartOneLookUpAndTheLastItemIsRebuilt)
{
    int handle = 0;
    TKD_FAKE_ON(tkd_zaz_api_ulr_create, [&handle](void*, void*) -> void* { return &handle; });
    int first = 0, second = 0;
    const QString link = "https://meet.tallik.test/m/abc";
    EXPECT_TRUE(ServiceLinkActions::tryProcessMLink(ctx(), link, [&first] { ++first; }));
    EXPECT_TRUE(ServiceLinkActions::tryProcessMLink(ctx(), link, [&second] { ++second; }));
    EXPECT_EQ(fake().count("tkd_zaz_api_ulr_create"), 1u);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(ServiceLinkActions::isPending(ctx(), link));
    EXPECT_TRUE(ServiceLinkActions::takePending(ctx(), link, [&second] { ++second; }));
    ServiceLinkActions::clearPendingURL(ctx(), link);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ServiceLinkActions::isPending(ctx(), link));
    EXPECT_FALSE(ServiceLinkActions::tryProcessMLink(ctx(), "https://example.com/m/abc", nullptr));
    turn();
}

TEST_F(ServiceLinkTaps, AResolvedMeetingLinkMeetsItsUserAndAFailedOneOpensInTheBrowser)
{
    TKDFake::Request* request = nullptr;
    TKD_FAKE_ON(tkd_zaz_api_ulr_create, [this, &request](void*, void*) -> void* {
        request = &fake().make<TKDFake::Request>();
        return request->handle();
    });
    TKD_FAKE_ON(tkd_zaz_api_ulr_result, [](void*) { return tkd_zaz_ULRResult{77, 9, 0, 0}; });
    tkd_zaz_api_Link apiLink{};
    TKD_FAKE_ON(tkd_zaz_api_setLink, [&apiLink](void*, const tkd_zaz_api_Link* l) { apiLink = *l; });
    const QString link = "https://meet.tallik.test/m/secret-code";
    int rebuilt = 0;
    ASSERT_TRUE(ServiceLinkActions::tryProcessMLink(ctx(), link, [&rebuilt] { ++rebuilt; }));
    ASSERT_NE(request, nullptr);
    apiLink.onCompleted(apiLink.index);
    EXPECT_EQ(rebuilt, 2) << "rebuilt when the look-up starts and when it ends";
    EXPECT_FALSE(ServiceLinkActions::isPending(ctx(), link));
    EXPECT_TRUE(logged("debug", "User lookup response for [https://meet.tallik.test]: 0, 77, 9"));
    EXPECT_FALSE(logged("debug", "Call start to 77 [ac:***] [] name [] meet")) << "not before the answer";
    ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->text, "Join this meeting call?");
    Tallik::Widgets::TallikConfirmDialog::answer(ctx(), true);
    EXPECT_TRUE(logged("debug", "Call start to 77 [ac:***] [] name [] meet"));
    EXPECT_EQ(allLogs().find("secret-code"), std::string::npos);
    turn();

    request = nullptr;
    ASSERT_TRUE(ServiceLinkActions::tryProcessMLink(ctx(), link, nullptr));
    ASSERT_NE(request, nullptr);
    int error = 0;
    apiLink.onFailed(apiLink.index, TKDFake::Handle{&error});
    EXPECT_EQ(fake().count("tkd_openUrl"), 1u);
    EXPECT_FALSE(ServiceLinkActions::isPending(ctx(), link));
    turn();
}

} // namespace
