/*
 * Checks how profile cards pass between their JSON text and card objects. The reading tests hand a
 * document to `read`, which deserializes it against a made-up owner, and compare the text that
 * `write` gives back, so one string covers the kept cards, the filled-in defaults and the key
 * order. Unusable entries fall out quietly, while a value of the wrong JSON type fails the whole
 * read. The remaining tests build cards directly and check identity, value sharing and the class
 * of each kind.
 */
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/ProfileCards/UserGeneratedContentSerializer.h"
#include "UiSupport/UiFixture.h"

using namespace Tallik::ProfileCards;
using TallikRest::Json;
using Kind = UserGeneratedContent::Kind;
using S = UserGeneratedContentSerializer;

namespace {

class Serializer : public UiSupport::UiFixture {
protected:
    // A service user owning the numbers +1 555 0100 and +1 555 0101.
    std::shared_ptr<TKD::Zaz::ZazContact> owner(int numbers = 2)
    {
        TKD::Zaz::ZazContactInfo info;
        info.userId = 7;
        for (int i = 0; i < numbers; ++i) {
            TKD::Zaz::ZazPhoneNumberInfo n;
            // The e164 form has neither plus nor spaces, and stored phone_numbers are matched in
            // this form: i = 1 gives "15550101". Keep `numbers` at ten or below, since a two-digit
            // i would make the number one digit longer.
            n.e164 = QString("1555010%1").arg(i);
            n.display = "+1 555 010" + QString::number(i);
            info.phoneNumbers.push_back(n);
        }
        TKD::Zaz::ZazContact::SyntheticFields fields;
        fields.userId = 7;
        fields.userInfo = info;
        return TKD::Zaz::ZazContact::synthetic(ctx(), fields);
    }
    // Without an owner the two-number one stands in. Exceptions from parsing or deserializing pass
    // straight through, which the EXPECT_THROW tests rely on.
    S::Read read(const std::string& text, std::shared_ptr<TKD::Zaz::ZazContact> o = nullptr)
    {
        return S::deserialize(o ? o : owner(), Json::parse(text), [this](uint64_t uid) {
            // Id 42 is the one user the lookup answers with an empty contact, so documents can
            // name an invalid user; other ids give a contact that carries just that id.
            if (uid == 42) return TKD::Zaz::ZazContact::empty(ctx());
            TKD::Zaz::ZazContact::SyntheticFields fields;
            fields.userId = uid;
            return TKD::Zaz::ZazContact::synthetic(ctx(), fields);
        });
    }
    static std::string write(const UgcList& cards) { return S::encode(S::serialize(cards)).toStdString(); }
};

} // namespace

TEST_F(Serializer, ReadingDropsCardsWithNothingUsable)
{
    // A few rows traced: 12.5 is written back as 12 and -12.9 as -12, not -13, because amounts are
    // cut rather than rounded. A size of -5 reads as 0, and 0 is left out on writing. In the
    // contacts row user 0 keeps its vCard but loses the id, while user 42 drops out although it
    // has a vCard. Of the phone lists, ["15550101","999","15550101"] keeps both matches, and the
    // list holding just "999" takes its card with it.
    struct Case {
        const char* name;
        std::string document;
        std::string written; // the kept cards written back
    } cases[] = {
        {"null, unknown kind and a bare memo", R"({"contents":[null,{"type":"nope"},{"type":"memo","memo":"m"}]})",
         R"({"contents":[{"type":"memo","alignment":"half_width","caption":"","memo":"m"}]})"},
        {"an empty link is skipped, the preview stays with its link",
         R"({"contents":[{"type":"links","links":[{"link":""},{"link":"https://a","preview":"P"}]}]})",
         R"({"contents":[{"type":"links","alignment":"half_width","caption":"","links":[{"link":"https://a","preview":"P"}],"display_preview":false}]})"},
        {"a documents card whose only file has no id is dropped",
         R"({"contents":[{"type":"documents","document_files":[{"id":"","url":"https://f"}]}]})", R"({"contents":[]})"},
        {"alignment in capitals is half width", R"({"contents":[{"type":"memo","alignment":"FULL_WIDTH","memo":"m"}]})",
         R"({"contents":[{"type":"memo","alignment":"half_width","caption":"","memo":"m"}]})"},
        {"a negative size reads 0; size 0 and no name write only id and url",
         R"({"contents":[{"type":"pictures","alignment":"full_width","picture_files":[null,{"id":"p1","url":"https://p","size":-5}],"display_stacked":true}]})",
         R"({"contents":[{"type":"pictures","alignment":"full_width","caption":"","picture_files":[{"id":"p1","url":"https://p"}],"display_stacked":true}]})"},
        {"real amounts are cut towards zero",
         R"({"contents":[{"type":"pay_me","fixed_amount":12.5,"variable_min":500.0}]})",
         R"({"contents":[{"type":"pay_me","alignment":"half_width","fixed":null,"fixed_amount":12,"variable_min":500,"variable_max":null,"variable_rec":null,"label":null,"description":null}]})"},
        {"real amounts when all are real",
         R"({"contents":[{"type":"pay_me","fixed_amount":-12.9,"variable_max":1000.0,"fixed":true}]})",
         R"({"contents":[{"type":"pay_me","alignment":"half_width","fixed":true,"fixed_amount":-12,"variable_min":null,"variable_max":1000,"variable_rec":null,"label":null,"description":null}]})"},
        {"a null label takes the caption", R"({"contents":[{"type":"pay_me","label":null,"caption":"Tip"}]})",
         R"({"contents":[{"type":"pay_me","alignment":"half_width","fixed":null,"fixed_amount":null,"variable_min":null,"variable_max":null,"variable_rec":null,"label":"Tip","description":null}]})"},
        {"user id 0 with a vCard is a vCard entry; an invalid user drops its entry",
         R"({"contents":[{"type":"contacts","contacts":[{"user_id":0,"vcf_file":{"id":"v1","url":"https://v","name":"a.vcf","size":9}},{"user_id":42,"vcf_file":{"id":"v2","url":"https://w"}},{"user_id":5}]}]})",
         R"({"contents":[{"type":"contacts","alignment":"half_width","caption":"","contacts":[{"vcf_file":{"id":"v1","url":"https://v","name":"a.vcf","size":9}},{"user_id":5}],"display_stacked":false}]})"},
        {"numbers the owner no longer has are skipped, repeats kept",
         R"({"contents":[{"type":"my_phone_numbers","phone_numbers":["15550101","999","15550101"]},{"type":"my_phone_numbers","phone_numbers":["999"]}]})",
         R"({"contents":[{"type":"my_phone_numbers","alignment":"half_width","phone_numbers":["15550101","15550101"]}]})"},
        {"no contents", R"({})", R"({"contents":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const S::Read r = read(c.document);
        // The comparison is on exact text, so a changed default, key order or spacing shows up
        // here as well as a wrongly kept card.
        EXPECT_EQ(write(r.cards), c.written);
    }
}

TEST_F(Serializer, AValueOfTheWrongTypeAnywhereFailsTheWholeRead)
{
    // The first four rows set a good memo beside the bad value to show that nothing partial is
    // returned. A null is an error inside links, although the test above skips it in contents and
    // picture_files. Pay-me amounts may not mix forms either: 12.5 beside the integer 500 throws,
    // whereas 12.5 beside 500.0 reads.
    const char* const cases[] = {
        R"({"contents":["x",{"type":"memo","memo":"ok"}]})",
        R"({"contents":[{"type":"memo","memo":"ok"},{"type":7,"memo":"m"}]})",
        R"({"contents":[{"type":"memo","memo":"ok"},{"type":"memo","memo":"m","caption":5}]})",
        R"({"contents":[{"type":"memo","memo":"ok"},{"type":"links","links":["a"]}]})",
        R"({"contents":[{"type":"links","links":[null,{"link":"https://a"}]}]})",
        R"({"contents":[{"type":"documents","document_files":["f"]}]})",
        R"({"contents":[{"type":"contacts","contacts":[3]}]})",
        R"({"contents":[{"type":"pictures","picture_files":[],"display_stacked":"yes"}]})",
        R"({"contents":[{"type":"pay_me","fixed_amount":12.5,"variable_min":500}]})",
        R"({"contents":[{"type":"pay_me","fixed_amount":"12"}]})",
        R"({"contents":[{"type":"my_phone_numbers","phone_numbers":[15550100]}]})",
    };
    for (const char* doc : cases) {
        SCOPED_TRACE(doc);
        EXPECT_THROW(read(doc), TallikRest::JsonTypeError);
    }
}

TEST_F(Serializer, AWholeDocumentRoundTripsKeysInTheirOrder)
{
    // The text must already be in written form: no spaces, every default spelled out, keys in the
    // writer's order. The \n in the memo is a JSON escape inside a raw string, so reading turns it
    // into a line break and writing has to escape it again.
    const std::string doc =
        R"({"contents":[{"type":"links","alignment":"full_width","caption":"Web","links":[{"link":"https://a.test"},{"link":"https://b.test","preview":"B"}],"display_preview":true},)"
        R"({"type":"memo","alignment":"half_width","caption":"Hi","memo":"Line 1\nLine 2"},)"
        R"({"type":"documents","alignment":"half_width","caption":"Docs","document_files":[{"id":"d1","url":"https://s/d1","name":"cv.pdf","size":1234}]},)"
        R"({"type":"my_phone_numbers","alignment":"half_width","phone_numbers":["15550100"]},)"
        R"({"type":"pay_me","alignment":"half_width","fixed":false,"fixed_amount":null,"variable_min":500,"variable_max":10000,"variable_rec":500,"label":"Tip","description":"Thanks"}]})";
    EXPECT_EQ(write(read(doc).cards), doc);
    // The root has to be an object and contents an array. A missing contents key is different: it
    // reads as an empty list.
    EXPECT_THROW(read(R"([1])"), TallikRest::JsonTypeError);
    EXPECT_THROW(read(R"({"contents":{}})"), TallikRest::JsonTypeError);
}

TEST_F(Serializer, PlaceholdersAreNotWrittenAndCardsKeepTheirIdentity)
{
    auto memo = UserGeneratedContent::memo(UserGeneratedContentAlignment::halfWidth, {"", "m"});
    const UgcList cards = {UserGeneratedContent::newCard(UserGeneratedContentAlignment::halfWidth, owner()), memo,
                           UserGeneratedContent::empty()};
    EXPECT_EQ(S::serialize(cards)["contents"].size(), 1u);
    // The list form skips placeholders, but serializing a single one throws, so a caller of
    // `serializeCard` has to leave placeholders out first.
    EXPECT_THROW(S::serializeCard(*cards[0]), std::logic_error);
    // Asking for the width a card already has returns the same pointer, so comparing pointers
    // tells whether anything changed.
    EXPECT_EQ(memo->updateAlignment(UserGeneratedContentAlignment::halfWidth), memo);
    auto full = memo->updateAlignment(UserGeneratedContentAlignment::fullWidth);
    EXPECT_NE(full, memo);
    EXPECT_EQ(&full->memoValue(), &memo->memoValue()) << "the value is shared";
    EXPECT_EQ(memo->flags(), 15);
    // Both cards hold an empty number list and differ just in how many numbers the owner has. The
    // flags still differ, 14 for one number and 15 for two, so they follow the owner and not the
    // card's own list.
    auto one = UserGeneratedContent::myPhoneNumbers(UserGeneratedContentAlignment::halfWidth, {}, owner(1));
    auto two = UserGeneratedContent::myPhoneNumbers(UserGeneratedContentAlignment::halfWidth, {}, owner(2));
    EXPECT_EQ(one->flags(), 14);
    EXPECT_EQ(two->flags(), 15);
    EXPECT_EQ(cards[0]->flags(), 17);
    EXPECT_EQ(cards[2]->flags(), 16);
    // The second argument switches to indented output, two spaces a level; `write` leaves it out
    // and gets the compact form.
    EXPECT_EQ(S::encode(Json::parse(R"({"a":[1]})"), true).toStdString(), "{\n  \"a\": [\n    1\n  ]\n}");
}

// Each kind is its own class; a change of width keeps the class and shares the value.
TEST_F(Serializer, EachKindIsItsOwnClassAndKeepsItAcrossAWidthChange)
{
    using A = UserGeneratedContentAlignment;
    using Check = std::function<bool(const UserGeneratedContent&)>;
    // The pointer argument exists to carry the type T into the lambda and is never dereferenced,
    // so the table can pass typed nulls.
    auto is = []<class T>(T*) {
        return Check([](const UserGeneratedContent& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    };
    UserGeneratedContentMemoValue memo{"", "Hello"};
    // The numbers, pay-me and new cards get a null owner: making and widening a card must work
    // without one.
    const std::vector<std::pair<UserGeneratedContent::Ptr, Check>> cases = {
        {UserGeneratedContent::links(A::halfWidth, {}), is((UserGeneratedContentLinks*)nullptr)},
        {UserGeneratedContent::documents(A::halfWidth, {}), is((UserGeneratedContentDocuments*)nullptr)},
        {UserGeneratedContent::pictures(A::halfWidth, {}), is((UserGeneratedContentPictures*)nullptr)},
        {UserGeneratedContent::memo(A::halfWidth, memo), is((UserGeneratedContentMemo*)nullptr)},
        {UserGeneratedContent::contacts(A::halfWidth, {}), is((UserGeneratedContentContacts*)nullptr)},
        {UserGeneratedContent::myPhoneNumbers(A::halfWidth, {}, nullptr), is((UserGeneratedContentMyPhoneNumbers*)nullptr)},
        {UserGeneratedContent::payMe(A::halfWidth, {}, nullptr), is((UserGeneratedContentPayMe*)nullptr)},
        {UserGeneratedContent::newCard(A::halfWidth, nullptr), is((UserGeneratedContentNew*)nullptr)},
        {UserGeneratedContent::empty(A::halfWidth), is((UserGeneratedContentEmpty*)nullptr)},
    };
    for (const auto& [card, check] : cases) {
        SCOPED_TRACE(static_cast<int>(card->kind()));
        EXPECT_TRUE(check(*card));
        EXPECT_EQ(card->updateAlignment(A::halfWidth), card);
        const auto wide = card->updateAlignment(A::fullWidth);
        EXPECT_NE(wide, card);
        EXPECT_TRUE(check(*wide));
        EXPECT_EQ(wide->alignment(), A::fullWidth);
        EXPECT_EQ(wide->kind(), card->kind());
    }
    const auto m = UserGeneratedContent::memo(A::halfWidth, memo);
    const auto widened = m->updateAlignment(A::fullWidth);
    // `value()` belongs to the memo class and `memoValue()` is called through the base, so equal
    // addresses show that both lead to one object and that widening did not copy it.
    const auto* wide = dynamic_cast<const UserGeneratedContentMemo*>(widened.get());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(&wide->value(), &m->memoValue()) << "the value is shared";
}
