// The verification model: one notice per turn, the channel cache and its age, queries across a
// country change, the failures of code requests and checks, the captcha, and the end of a state.
#include "PnvFixture.h"
#include "Tallik/Pnv/PNVStateConvert.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Utils/CaptchaManager.h"
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/NationalNumbers.h"

#include <gtest/gtest.h>

using Tallik::Pnv::AuthChannelInfo;
using Tallik::Pnv::PNVState;
using Tallik::Pnv::PNVStateConvert;
using Tallik::Pnv::PNVStateLogin;
using TallikUtils::CallingCodes;

namespace {

// last() takes these create names to find a query of that kind. The counts and argument checks in
// this file use the matching _start names, which tells a started query from one that was merely
// created.
constexpr const char* kGac = "tkd_rest_gac_create";
constexpr const char* kRvc = "tkd_rest_rvc_create";
constexpr const char* kVcr = "tkd_rest_vcr_create";
constexpr const char* kCn = "tkd_rest_cn_create";

// Runs each test against a state on a clock that the test moves. Building the state already starts
// the channel query for US, so most tests begin by answering it; until then a query for another
// country has to wait. turn() lets a posted notice reach the listener. The state is held by its
// base class so that a test can put PNVStateConvert in the place of PNVStateLogin.
class PNVStateTest : public PnvSupport::PnvFixture {
protected:
    void SetUp() override
    {
        // The state is built from the fixture's ctx(), so the fixture comes up first; TearDown
        // goes in the opposite order.
        PnvFixture::SetUp();
        state = std::make_unique<PNVStateLogin>(ctx());
        // The listener belongs to this one state: a test that builds another and wants its notices
        // counted has to add it again.
        state->addListener([this] { ++notices; });
    }
    void TearDown() override
    {
        // Some tests have disposed the state by now, so dispose() has to bear a second call.
        if (state) state->dispose();
        state.reset();
        PnvFixture::TearDown();
    }
    // US with channels 1 and 2 and a ten-digit number.
    void readyUs(int32_t c0 = 1, int32_t c1 = 2, int32_t captcha = 0)
    {
        // This answers the query the constructor started. With captcha at 1, requestCode() runs a
        // captcha first and the code request waits for its token.
        answerChannels("US", c0, c1, captcha);
        state->setPhoneNumber("2025550123");
        turn();
    }
    TallikUtils::CallingCodesEntry entryOf(const QString& iso)
    {
        // front() needs at least one row, so iso has to be a country the table lists.
        return CallingCodes::instance().findEntriesByCountryIsoCode(iso).front();
    }

    std::unique_ptr<PNVState> state;
    int notices = 0;
};

TEST_F(PNVStateTest, StartsOnTheDefaultCountryAndAsksForItsChannels)
{
    ASSERT_TRUE(state->callingCodeEntry());
    EXPECT_EQ(state->callingCodeEntry()->countryIsoCode(), "US");
    EXPECT_EQ(state->countryCode(), QString("1"));
    // The constructor sends this query by itself. Argument 1 is the country; text arguments are
    // compared in their quoted form, numbers without quotes.
    EXPECT_EQ(count("tkd_rest_gac_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_gac_start").at(1), quoted("US"));
    EXPECT_FALSE(state->isAbleStart()) << "no channels yet";
    EXPECT_TRUE(state->isNumberInputStep());
}

TEST_F(PNVStateTest, ManyChangesInOneTurnGiveOneNoticeAndUnchangedValuesNone)
{
    for (int i = 0; i < 10; ++i) state->setPhoneNumber(QString::number(1000 + i));
    EXPECT_EQ(notices, 0) << "never from inside a setter";
    turn();
    EXPECT_EQ(notices, 1);
    // 1009 is the value the loop ended on, 1 is already the code of the US entry, and the entry is
    // set to itself. None of the three may post an update, so the count stays at 1.
    state->setPhoneNumber("1009");
    state->setCountryCode("1");
    state->setCallingCode(*state->callingCodeEntry());
    turn();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(state->isUpdatePosted());
}

TEST_F(PNVStateTest, CallingCodesResolveToEntriesOrClearTheCountry)
{
    // The open US query has to be answered first, or the change to GB could not start its own.
    answerChannels("US", 1);
    state->setCountryCode("44");
    EXPECT_EQ(state->callingCodeEntry()->countryIsoCode(), "GB");
    answerChannels("GB", 1);
    // The plus sign is accepted. US was answered above, so its channels are there at once without
    // a new query.
    state->setCountryCode("+1");
    EXPECT_EQ(state->callingCodeEntry()->countryIsoCode(), "US") << "a shared code picks the US row";
    EXPECT_TRUE(state->channelInfo()) << "US is cached";
    const size_t queries = count("tkd_rest_gac_start");
    state->setCountryCode("999");
    EXPECT_FALSE(state->callingCodeEntry());
    EXPECT_FALSE(state->nationalNumberEntry());
    EXPECT_FALSE(state->channelInfo());
    // An unknown code leaves no country to ask for, so the number of queries stands still.
    EXPECT_EQ(count("tkd_rest_gac_start"), queries);
    // The typed code survives without an entry; with no number entered it is the whole full
    // number.
    EXPECT_EQ(state->fullNumber(), "999");
}

TEST_F(PNVStateTest, ACountryWithoutANumberRuleTakesOneToFifteenDigits)
{
    // A country the national-number table does not list.
    std::optional<TallikUtils::CallingCodesEntry> without;
    // Takes the first country that has a calling code but no national-number row. The assertion
    // after the loop stops the test if the tables ever leave no such country.
    for (const auto& e : CallingCodes::instance().entries())
        if (!TallikUtils::NationalNumbers::instance().findEntryByCountryIsoCode(e.countryIsoCode())) {
            without = e;
            break;
        }
    ASSERT_TRUE(without);
    answerChannels("US", 1);
    state->setCallingCode(*without);
    answerChannels(without->countryIsoCode().toStdString(), 1);
    // The state still offers an entry here, so callers need no special case for a country without
    // a row of its own.
    ASSERT_TRUE(state->nationalNumberEntry());
    struct Case {
        QString number;
        bool able;
    };
    // The lengths 0, 1, 15 and 16 stand on both sides of the two limits.
    for (const Case& c :
         {Case{"", false}, Case{"5", true}, Case{"123456789012345", true}, Case{"1234567890123456", false}}) {
        state->setPhoneNumber(c.number);
        EXPECT_EQ(state->isAbleStart(), c.able) << c.number.toStdString();
    }
}

TEST_F(PNVStateTest, AnAnswerIsFreshForExactlyTenMinutes)
{
    struct Case {
        uint64_t age;
        bool expired;
    };
    for (const Case& c : {Case{0, false}, Case{599999, false}, Case{600000, false}, Case{600001, true}}) {
        // The last value is the time of the answer, 1000. An age of 600000 asks isExpired(601000),
        // which is still false; 601001 is the first time that counts as expired, so the comparison
        // is strictly greater.
        const AuthChannelInfo info{TKD::Rest::TkdAuthChannelInfo{}, std::nullopt, 1000};
        EXPECT_EQ(info.isExpired(1000 + c.age), c.expired) << c.age;
    }
}

TEST_F(PNVStateTest, TheTimerFetchesAgainOnlyAfterTenMinutes)
{
    answerChannels("US", 1);
    EXPECT_EQ(count("tkd_rest_gac_start"), 1u);
    // A tick at exactly 600,000 ms finds the answer still fresh. The timer runs on a 5000 ms grid,
    // so the refetch comes with the tick at 605,000.
    clock().advance(600000);
    EXPECT_EQ(count("tkd_rest_gac_start"), 1u) << "600,000 ms is still fresh";
    clock().advance(5000);
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u) << "the next tick after expiry";
    answerChannels("US", 1);
    // While a code request exists, the timer leaves the channels alone.
    state->setPhoneNumber("2025550123");
    // The request is left unanswered on purpose: its mere existence holds the timer back, even
    // though the channels expire during the next 700,000 ms.
    state->requestCode();
    clock().advance(700000);
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u);
}

TEST_F(PNVStateTest, AnExpiredCountryIsFetchedAgainWhenItBecomesCurrent)
{
    answerChannels("US", 1);
    state->setCallingCode(entryOf("GB"));
    answerChannels("GB", 1);
    state->setCallingCode(entryOf("US"));
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u) << "fresh US comes from the cache";
    state->setCallingCode(entryOf("GB"));
    // Both answers are now 600,001 ms old. The last tick fell at 600,000, when GB was still fresh,
    // so the timer has not asked for GB and the third query below can only be the one for US.
    clock().advance(600001);
    state->setCallingCode(entryOf("US"));
    EXPECT_EQ(count("tkd_rest_gac_start"), 3u);
    EXPECT_TRUE(state->channelInfo()) << "the old answer stands meanwhile";
}

TEST_F(PNVStateTest, ACountryChangeDuringAQueryAsksForTheNewCountryAfterTheOldAnswer)
{
    // The US query from the constructor is still open, so the state merely remembers that GB is
    // now current.
    state->setCallingCode(entryOf("GB"));
    EXPECT_EQ(count("tkd_rest_gac_start"), 1u) << "no second query while one runs";
    EXPECT_FALSE(state->channelInfo());
    answerChannels("US", 1, 2);
    EXPECT_FALSE(state->channelInfo()) << "the answer for US is not GB's";
    // The end of the US query is what lets the one for GB start.
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u);
    answerChannels("GB", 2);
    ASSERT_TRUE(state->channelInfo());
    EXPECT_EQ(state->channelInfo()->info->channels, std::vector<int32_t>{2});
    // The late US answer was filed under its own country, with both channels in the order they
    // were offered.
    state->setCallingCode(entryOf("US"));
    EXPECT_EQ(state->channelInfo()->info->channels, (std::vector<int32_t>{1, 2})) << "US was cached meanwhile";
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u);
}

TEST_F(PNVStateTest, QueryFailuresKeepEarlierChannelsUnlessTheServiceAnswered)
{
    struct Case {
        int type;
        bool keepsData;
    };
    // Types 1 to 3 leave the stored channels in place; type 4 replaces them with the error, so
    // info and error are not both set.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.type);
        // Each round first stores good channels, so that the failure has something to keep or to
        // replace.
        state->refreshChannelsInfo();
        answerChannels("US", 1);
        // Rounds up to the first tick after expiry: 600001 % 5000 is 1, so this is 600001 + 5000 -
        // 1 = 605000.
        clock().advance(600001 + 5000 - 600001 % 5000);
        auto* query = last(kGac);
        ASSERT_TRUE(live(query));
        fail(query, c.type, 7);
        ASSERT_TRUE(state->channelInfo());
        EXPECT_EQ(state->channelInfo()->info.has_value(), c.keepsData);
        EXPECT_EQ(state->channelInfo()->error.has_value(), !c.keepsData);
    }
    // Without earlier data any failure becomes the answer.
    state->refreshChannelsInfo();
    fail(last(kGac), 1, 0);
    ASSERT_TRUE(state->channelInfo() && state->channelInfo()->error);
    EXPECT_EQ(state->channelInfo()->error->type, 1);
    EXPECT_TRUE(warnings().empty()) << "a failed query shows no dialog";
}

TEST_F(PNVStateTest, AFailureForACountryNoLongerCurrentChangesNothing)
{
    state->setCallingCode(entryOf("GB"));
    // For the current country a failure of type 4 would be stored as the answer. This one belongs
    // to US while GB is current, so GB stays without an answer, not with a wrong error.
    fail(last(kGac), 4, 3);
    EXPECT_FALSE(state->channelInfo());
    EXPECT_EQ(count("tkd_rest_gac_start"), 2u) << "GB asked for right after";
}

TEST_F(PNVStateTest, CodeRequestsUseTheFirstChannelOnceAndResendReplacesThem)
{
    state->requestCode();
    EXPECT_EQ(count("tkd_rest_rvc_start"), 0u) << "not able to start";
    // Channel 2 is offered first, so the 2 in the arguments shows that the order of the offer
    // decides, not the lower number.
    readyUs(2, 1);
    state->requestCode();
    ASSERT_EQ(count("tkd_rest_rvc_start"), 1u);
    const auto args = argsOf("tkd_rest_rvc_start");
    EXPECT_EQ(args.at(1), "2");
    EXPECT_EQ(args.at(2), quoted("US"));
    EXPECT_EQ(args.at(3), quoted("12025550123"));
    // Argument 4 is the captcha token, empty because these channels ask for no captcha.
    EXPECT_EQ(args.at(4), quoted(""));
    EXPECT_TRUE(state->isNumberInputStep()) << "a first request keeps the number step";
    // A second call while a request exists does nothing; replacing it takes the resend flag set to
    // true, as further down.
    state->requestCode();
    EXPECT_EQ(count("tkd_rest_rvc_start"), 1u);
    // Time passes between sending and answer, which shows that codeRequestedAt() is the time of
    // the answer.
    clock().advance(1234);
    complete(last(kRvc));
    EXPECT_EQ(state->codeRequestedAt(), clock().now());
    EXPECT_FALSE(state->isNumberInputStep());
    clock().advance(59900);
    EXPECT_EQ(state->codeAgeMSec(), 59900);
    state->requestCode(1, true);
    EXPECT_EQ(count("tkd_rest_rvc_start"), 2u);
    EXPECT_EQ(argsOf("tkd_rest_rvc_start").at(1), "1");
    EXPECT_FALSE(state->isNumberInputStep()) << "a resend under way keeps the code step";
    // A failed resend does not fall back on the code sent earlier: the user is taken to the number
    // step.
    fail(last(kRvc), 1, 0);
    EXPECT_TRUE(state->isNumberInputStep());
}

// One failed code request and what must be left of it. The dialog is the text as warnings() gives
// it: title, message and button joined by " | ". With requestKept the failed request stays on the
// state; otherwise it is dropped.
struct NumberErrorCase {
    int32_t numberError;
    int type;
    int code;
    std::string dialog; // empty: none
    bool numberCleared;
    bool requestKept;
};

// By its number error: the default printer reads the padding bytes too.
void PrintTo(const NumberErrorCase& c, std::ostream* os)
{
    *os << "number error " << c.numberError;
}

// Deriving from PNVStateTest gives each row a new state, so no dialog or number carries over from
// the row before.
class PNVStateNumberErrorTest : public PNVStateTest, public ::testing::WithParamInterface<NumberErrorCase> {};

TEST_P(PNVStateNumberErrorTest, ShowsTheDialogOfTheFailureAndDropsWhatItShould)
{
    const NumberErrorCase& c = GetParam();
    readyUs();
    state->requestCode();
    // The number error has to be in place before fail(), because the state handles the failure
    // from there on.
    m_phoneNumberError = c.numberError;
    fail(last(kRvc), c.type, c.code);
    turn();
    const auto shown = warnings();
    if (c.dialog.empty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front(), c.dialog);
        if (c.numberError == 3) grab(*root(), "pnv_dialog_not_mobile");
    }
    EXPECT_EQ(state->phoneNumber().isEmpty(), c.numberCleared);
    EXPECT_EQ(state->requestVerificationCode() != nullptr, c.requestKept);
    EXPECT_TRUE(state->isNumberInputStep());
    if (c.numberCleared) {
        // An emptied number also takes away the ability to start, so the same number cannot be
        // sent again by accident.
        EXPECT_FALSE(state->isAbleStart());
    }
}

// The first three rows share type 4 and code 3, so the number error alone picks their text, and
// they clear the number. With number error 0 the failure code decides: 11 shows a dialog but keeps
// the number, while 424242 has no dialog, and the request stays with its failure.
INSTANTIATE_TEST_SUITE_P(
    Failures, PNVStateNumberErrorTest,
    ::testing::Values(
        NumberErrorCase{
            2, 4, 3,
            "Wrong number | The number you entered is already used in Tallik. Please enter a new one. | Enter new number",
            true, false},
        NumberErrorCase{
            3, 4, 3,
            "Invalid number | Please enter a valid mobile phone number. Landline and VoIP numbers may not be "
            "used. | Enter new number",
            true, false},
        NumberErrorCase{
            9, 4, 3,
            "Invalid number | The number seems to be invalid, please check the number and try again. | Enter "
            "new number",
            true, false},
        NumberErrorCase{0, 4, 11, "VPN Detected | Please disconnect any VPN and try again. | OK", false, false},
        NumberErrorCase{0, 4, 424242, "", false, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(PNVStateTest, AStandardErrorOfTheCodeRequestShowsItsDialogAndDropsTheRequest)
{
    readyUs();
    state->requestCode();
    fail(last(kRvc), 4, 13);
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_FALSE(state->requestVerificationCode());
}

TEST_F(PNVStateTest, ACancelledCaptchaShowsItsFailureAndSendsNothing)
{
    readyUs(1, 2, 1);
    state->requestCode();
    // The manager is shared per context, so this is the same one the state has just started.
    auto& captcha = Tallik::Utils::CaptchaManager::shared(ctx());
    ASSERT_TRUE(captcha.isRunning());
    captcha.cancel();
    turn();
    EXPECT_EQ(count("tkd_rest_rvc_start"), 0u);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings().front(),
              "Verification failed | Captcha verification failed, please try again later. | Continue");
}

TEST_F(PNVStateTest, ACaptchaAnswerAfterDisposeIsDropped)
{
    readyUs(1, 2, 1);
    state->requestCode();
    auto& captcha = Tallik::Utils::CaptchaManager::shared(ctx());
    ASSERT_TRUE(captcha.isRunning());
    // The object itself lives on until TearDown; what is tested is that a disposed state ignores
    // the captcha's result, which would otherwise bring a dialog.
    state->dispose();
    captcha.cancel();
    turn();
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(count("tkd_rest_rvc_start"), 0u);
}

TEST_F(PNVStateTest, APhoneChallengeSendsTheCheckAtOnceWithTheCallsSession)
{
    readyUs(3);
    state->requestCode();
    // Both values are set before complete(), since the check is sent while the answer is being
    // handled. The session comes back as argument 1 of the check; the code in argument 3 stays
    // empty because nothing was typed.
    m_challengeCode = "42";
    m_challengeSession = "cs-9";
    complete(last(kRvc));
    ASSERT_EQ(count("tkd_rest_vcr_start"), 1u);
    const auto args = argsOf("tkd_rest_vcr_start");
    EXPECT_EQ(args.at(1), quoted("cs-9"));
    EXPECT_EQ(args.at(2), quoted("12025550123"));
    EXPECT_EQ(args.at(3), quoted(""));
    EXPECT_EQ(state->requestVerificationCode()->challengeCode(), "42");
}

TEST_F(PNVStateTest, TypedCodesAreCheckedAndNeverLogged)
{
    readyUs();
    state->requestCode();
    complete(last(kRvc));
    EXPECT_EQ(count("tkd_rest_vcr_start"), 0u) << "channel 1 waits for the typed code";
    state->verifyCode("583920");
    ASSERT_EQ(count("tkd_rest_vcr_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_vcr_start").at(3), quoted("583920"));
    EXPECT_EQ(state->checkCode(), "583920");
    // The state keeps a failed check together with its error until someone drops it; in the code
    // step the view does so once it has shown the error.
    fail(last(kVcr), 4, 10);
    EXPECT_TRUE(state->checkRequest()->error());
    EXPECT_EQ(allLogs().find("583920"), std::string::npos);
}

TEST_F(PNVStateTest, StartOverEmptiesTheNumberAndDropsBothRequests)
{
    readyUs();
    state->requestCode();
    complete(last(kRvc));
    state->verifyCode("123456");
    // Kept here because checkRequest() is null after startOver(), and the test still has to see
    // that the query itself has ended.
    auto* check = last(kVcr);
    state->startOver();
    EXPECT_TRUE(state->phoneNumber().isEmpty());
    EXPECT_FALSE(state->requestVerificationCode());
    EXPECT_FALSE(state->checkRequest());
    EXPECT_FALSE(live(check));
    EXPECT_TRUE(state->isNumberInputStep());
}

TEST_F(PNVStateTest, DisposeLeavesNoTimerListenerOrRequest)
{
    state->dispose();
    turn();
    // Counted with no state alive, this is the level that the second dispose() has to return to.
    const size_t timers = clock().active();
    state = std::make_unique<PNVStateLogin>(ctx());
    state->addListener([this] { ++notices; });
    EXPECT_GT(clock().active(), timers);
    readyUs();
    state->requestCode();
    complete(last(kRvc));
    state->verifyCode("123456");
    auto* check = last(kVcr);
    // Leaves an update posted but not delivered, so that dispose() has a pending notice to drop as
    // well.
    state->setPhoneNumber("1");
    state->dispose();
    EXPECT_EQ(clock().active(), timers);
    EXPECT_FALSE(live(check)) << "the check goes with the state";
    EXPECT_FALSE(state->checkRequest());
    EXPECT_FALSE(state->requestVerificationCode());
    const int before = notices;
    state->postUpdate();
    // 10,000 ms would cover two ticks of the 5000 ms timer, besides any update posted after
    // dispose().
    clock().advance(10000);
    EXPECT_EQ(notices, before);
}

TEST_F(PNVStateTest, AddingANumberThatIsInUseOffersToStartOver)
{
    // The assignment builds the new state before it destroys the old one, so the old one is ended
    // first and its timer does not run beside the new one.
    state->dispose();
    state = std::make_unique<PNVStateConvert>(ctx());
    readyUs();
    state->requestCode();
    complete(last(kRvc));
    state->verifyCode("654321");
    // The converting state sends the typed code with its own query instead of the plain check; the
    // code is argument 3 in both.
    ASSERT_EQ(count("tkd_rest_cn_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_cn_start").at(3), quoted("654321"));
    fail(last(kCn), 4, 5);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(
        warnings().front(),
        "Wrong number | The number you entered is already used in Tallik. Please enter a new one. | Enter new number");
    // Unlike a refusal of the code request, which clears the number at once, this one keeps number
    // and request until the button is pressed.
    EXPECT_FALSE(state->phoneNumber().isEmpty());
    pressWarning();
    EXPECT_TRUE(state->phoneNumber().isEmpty());
    EXPECT_FALSE(state->requestVerificationCode());
}

TEST_F(PNVStateTest, AddingANumberByPhoneChallengeStartsTheConversionAtOnce)
{
    state->dispose();
    state = std::make_unique<PNVStateConvert>(ctx());
    readyUs(3);
    state->requestCode();
    // The session alone is set here; it arrives as argument 1 of the conversion, again with an
    // empty code.
    m_challengeSession = "cs-2";
    complete(last(kRvc));
    ASSERT_EQ(count("tkd_rest_cn_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_cn_start").at(1), quoted("cs-2"));
    EXPECT_EQ(argsOf("tkd_rest_cn_start").at(3), quoted(""));
}

} // namespace

namespace {

TEST_F(PNVStateTest, ASolvedCaptchaSendsItsTokenWithTheCodeRequest)
{
    readyUs(1, 2, 1);
    state->requestCode();
    EXPECT_EQ(count("tkd_rest_rvc_start"), 0u);
    // The first HTTP request creates the captcha session. The second is the poll sent kPollMs
    // later, and its answer carries the token T1. The code request goes out after that, with the
    // token as argument 4.
    ASSERT_EQ(http().sent.size(), 1u);
    http().sent.back()->answer(200, R"({"retcode":0,"captcha_session":{"id":"s1","url":"https://captcha.test/s1"}})");
    clock().advance(Tallik::Utils::CaptchaManager::kPollMs);
    ASSERT_EQ(http().sent.size(), 2u);
    http().sent.back()->answer(200, R"({"retcode":0,"captcha_session":{"id":"s1","g-recaptcha-response-data":"T1"}})");
    ASSERT_EQ(count("tkd_rest_rvc_start"), 1u);
    EXPECT_EQ(argsOf("tkd_rest_rvc_start").at(4), quoted("T1"));
    EXPECT_TRUE(warnings().empty());
}

} // namespace
