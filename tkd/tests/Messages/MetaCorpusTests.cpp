// The metadata corpus (corpus/<kind>.json): every kind's keys, required, optional, null and
// mistyped, read through a loaded message; the same files seed injected messages elsewhere.
#include "MessageDescribe.h"
#include "MessageFixture.h"
#include "TestSupport/TestPaths.h"

#include <filesystem>
#include <fstream>

namespace {

using MessageDescribe::Json;

const std::filesystem::path kCorpus = std::filesystem::path(TK_SOURCE_DIR) / "tkd/tests/Messages/corpus";

std::string textOf(const Json& v)
{
    return v.is_string() ? v.get<std::string>() : v.dump();
}

} // namespace

class MetaCorpus : public MessageFixture {};

TEST_F(MetaCorpus, EveryCaseReadsAsExpected)
{
    size_t files = 0, cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        const Json corpus = Json::parse(in);
        for (const Json& c : corpus.at("cases")) {
            ++cases;
            const std::string label = entry.path().filename().string() + ": " + c.at("name").get<std::string>();
            SCOPED_TRACE(label);
            const size_t before = panics().size();
            FakeMessage m;
            m.type = 3;
            if (c.contains("meta")) m.meta = textOf(c["meta"]);
            if (c.contains("appMeta")) m.appMeta = textOf(c["appMeta"]);
            m.kind = c.value("recordKind", c.contains("meta") ? 3u : 0u);
            auto msg = load(std::move(m));
            const Json got = MessageDescribe::message(*msg);
            std::string where;
            EXPECT_TRUE(MessageDescribe::contains(got, c.at("expect"), where)) << where << "\n got " << got.dump();
            const auto all = panics();
            const std::vector<std::string> lines(all.begin() + long(before), all.end());
            if (c.contains("panic")) {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_EQ(lines[0].rfind(c["panic"].get<std::string>(), 0), 0u) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty()) << lines.front();
            }
        }
    }
    EXPECT_GE(files, 21u);
    EXPECT_GE(cases, 80u);
}

TEST_F(MetaCorpus, IdsAbove53BitsStayExact)
{
    const uint64_t big = (uint64_t(1) << 56) + 42;
    FakeMessage m;
    m.type = 3;
    m.appMeta = R"({"type":"mention-notify","from_uid":72057594037927978,"msg_id":9007199254740993})";
    auto msg = load(std::move(m));
    const auto* n = msg->metaAs<TKD::Zaz::ZazMentionNotify>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->fromUid, big);
    EXPECT_EQ(n->msgId, 9007199254740993);
}

// Every reader's panic line brackets the metadata text it names (logged by its length).
TEST_F(MetaCorpus, PanicLinesBracketTheMetadataText)
{
    struct Case {
        uint32_t type, kind;
        const char *meta, *appMeta, *line;
    };
    const Case cases[] = {
        {3, 3, R"({"type":"sticker"})", "", "TKD:: unsuported message meta type [sticker] in [<18 bytes>]"},
        {3, 3, "{", "", "TKD:: fail parse message meta [<1 bytes>]: "},
        {1, 0, "[1]", "", "TKD:: fail parse message meta [<3 bytes>]: object expected"},
        {3, 0, "", R"({"type":"sticker"})", "Unsuported app meta type sticker in [<18 bytes>]"},
        {3, 0, "", R"({"type":"chat-invite"})", "Fail parse app meta [<22 bytes>]: key \"status\": missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const size_t before = panics().size();
        FakeMessage m;
        m.type = c.type;
        m.kind = c.kind;
        m.meta = c.meta;
        m.appMeta = c.appMeta;
        load(std::move(m));
        const auto all = panics();
        ASSERT_EQ(all.size(), before + 1);
        const std::string& got = all.back();
        const std::string want = c.line;
        // Lines that end in a parser's own error text are compared up to it.
        if (want.back() == ' ')
            EXPECT_EQ(got.rfind(want, 0), 0u) << got;
        else
            EXPECT_EQ(got, want);
    }
}
