/*
 * Checks how a UiContext reaches native functions and passes text to them, with a fake library
 * recording the calls. A binding resolves its name on first use through the context's resolver,
 * and the wrappers in tkd and log build on those bindings. Text goes out as UTF-8 through numbered
 * scratch strings or the log's reusable buffer. Tests that use scratch strings or the log call
 * start() first. The last tests compare function pointer types only and call nothing.
 */
#include "FakeFixture.h"
#include "TKD/UiContext.h"

#include <dlfcn.h>
#include <map>
#include <set>
#include <string>
#include <type_traits>

using TKD::UiContext;

namespace {

// Counts lookups by name and hides the names in hidden.
struct CountingResolver {
    // Counts every request, including those for hidden names, because the increment comes before
    // the hidden check.
    std::map<std::string, int> lookups;
    std::set<std::string> hidden;
    // The returned function holds a pointer to this object, so the object must stay in place and
    // outlive each context that uses it. The tests declare it before the contexts, which are then
    // destroyed first.
    TKD::Resolver resolver()
    {
        return [this](const char* name) -> void* {
            ++lookups[name];
            if (hidden.count(name)) return nullptr;
            return ::dlsym(RTLD_DEFAULT, name);
        };
    }
};

} // namespace

// Two contexts with separate resolvers show that a resolved pointer belongs to one context and is
// not shared. Three rounds over two contexts make 6 native calls but only one lookup in each
// resolver, so the binding keeps the pointer and not the result.
TEST_F(FakeFixture, EachFunctionIsLookedUpOncePerContext)
{
    CountingResolver a, b;
    UiContext one(1, a.resolver());
    UiContext two(2, b.resolver());
    EXPECT_TRUE(a.lookups.empty()); // nothing at construction
    for (int i = 0; i < 3; ++i) {
        one.main.isQaBuild();
        two.main.isQaBuild();
    }
    EXPECT_EQ(a.lookups["tkd_isQaBuild"], 1);
    EXPECT_EQ(b.lookups["tkd_isQaBuild"], 1);
    EXPECT_EQ(a.lookups.size(), 1u);
    EXPECT_EQ(fake().count("tkd_isQaBuild"), 6u);
}

// A failed lookup is not remembered: two calls throw twice and ask the resolver twice. Asking
// bound() adds no lookup, which keeps the count at 2. The context stays usable for names that do
// resolve.
TEST_F(FakeFixture, AHiddenNameFailsEachCallAndOthersWork)
{
    CountingResolver r;
    r.hidden = {"tkd_webURL"};
    UiContext ctx(1, r.resolver());
    for (int i = 0; i < 2; ++i) {
        try {
            ctx.main.webURL();
            FAIL() << "no MissingExport";
        } catch (const TKD::MissingExport& e) {
            EXPECT_EQ(e.name(), "tkd_webURL");
        }
    }
    EXPECT_FALSE(ctx.main.webURL.bound());
    EXPECT_EQ(r.lookups["tkd_webURL"], 3 - 1);
    // The native result is an int, and 7 must read as true, so a comparison with 1 would not do.
    TKD_FAKE_ON(tkd_isQaBuild, [] { return 7; });
    EXPECT_TRUE(ctx.tkd.isQA());
    EXPECT_EQ(fake().count("tkd_webURL"), 0u); // never jumped through
}

TEST_F(FakeFixture, ScratchStringsCarryTexts)
{
    UiContext ctx(1);
    ctx.start();
    struct Case {
        QString text;
        std::string utf8;
    } cases[] = {{"", ""}, {"plain", "plain"}, {QString::fromUtf8("\xF0\x9F\x98\x80 x"), "\xF0\x9F\x98\x80 x"}};
    for (const Case& c : cases) {
        // Checks both directions: the fake's stored bytes show what was sent, and tmpStr1Val reads
        // the same scratch string back as a QString.
        auto* h = ctx.tkd.tmpStr1(c.text);
        ASSERT_NE(fake().text(h), nullptr);
        EXPECT_EQ(*fake().text(h), c.utf8);
        EXPECT_EQ(ctx.tkd.tmpStr1Val(), c.text);
    }
    // Five distinct strings, each keeping its own text.
    std::set<void*> handles;
    for (int k = 1; k <= 5; ++k) handles.insert(ctx.tkd.tmpStr(k, QString("t%1").arg(k)));
    EXPECT_EQ(handles.size(), 5u);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(*fake().text(ctx.tkd.scratch(k)), "t" + std::to_string(k));
    // Valid numbers are 1 to 5; 6 throws instead of reusing one of the others.
    EXPECT_THROW(ctx.tkd.tmpStr(6, "x"), std::out_of_range);
}

// A QString may hold half of a surrogate pair, which has no valid UTF-8 form. Each lone half
// becomes U+FFFD, three bytes, while a proper pair becomes one four-byte character. In the fourth
// case x, a pair and a lone high half give 1 + 4 + 3 = 8 bytes. Scratch strings and the log must
// agree on this.
TEST_F(FakeFixture, UnpairedSurrogatesGoInAsReplacementCharacters)
{
    UiContext ctx(1);
    ctx.start();
    const QChar high(0xD83D), low(0xDE00);
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        QString text;
        std::string utf8;
    } cases[] = {
        {QString("a") + high, "a" + fffd},
        {QString(low) + "b", fffd + "b"},
        {QString(low) + high, fffd + fffd},
        {QString("x") + high + low + high, "x\xF0\x9F\x98\x80" + fffd},
        {QString(high) + low, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(*fake().text(ctx.tkd.tmpStr2(c.text)), c.utf8);
        ctx.log.error(c.text);
        EXPECT_EQ(fake().logTexts("error").back(), c.utf8);
        // The length counts UTF-8 bytes, not QString units.
        EXPECT_EQ(ctx.log.buffer().length(), int64_t(c.utf8.size()));
    }
}

TEST_F(FakeFixture, EmptyViewIsNotRead)
{
    // Address 1 cannot be read, so the test would crash if a view of length zero were
    // dereferenced.
    const char* bogus = reinterpret_cast<const char*>(0x1);
    EXPECT_TRUE(TKD::Tkd::str(tkd_EString{bogus, 0, 0}).isEmpty());
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. The invalid byte becomes U+FFFD and its neighbours survive.
    EXPECT_EQ(TKD::Tkd::str2("a\xFF"
                             "b",
                             3),
              QString::fromUtf8("a\xEF\xBF\xBD"
                                "b"));
}

// Growth goes to the size needed, 5000, and not to a doubled 8192. A shorter line afterwards keeps
// the same memory and only sets the length to 5, so the length must be passed along for the older
// bytes to stay out of the log.
TEST_F(FakeFixture, LogBufferGrowsExactlyAndIsReused)
{
    UiContext ctx(1);
    ctx.start();
    EXPECT_EQ(ctx.log.buffer().capacity(), 4096);
    const QString longLine(5000, u'x');
    ctx.log.info(longLine);
    EXPECT_EQ(ctx.log.buffer().capacity(), 5000);
    const char* buffer = ctx.log.buffer().data();
    ctx.log.warning("short");
    EXPECT_EQ(ctx.log.buffer().capacity(), 5000);
    EXPECT_EQ(ctx.log.buffer().length(), 5);
    EXPECT_EQ(ctx.log.buffer().data(), buffer);
    ASSERT_EQ(fake().logTexts("warning").size(), 1u);
    EXPECT_EQ(fake().logTexts("warning")[0], "short");
    EXPECT_EQ(fake().logTexts("info").back().size(), 5000u);
}

TEST_F(FakeFixture, OpenUrlPrefixesOnlyW)
{
    UiContext ctx(1);
    ctx.start();
    // The log names scheme and host only: paths and queries carry links and signatures.
    const struct {
        QString url;
        std::string opened;
        std::string logged;
    } cases[] = {{"www.example.org", "https://www.example.org", "https://www.example.org"},
                 {"Www.example.org", "https://Www.example.org", "https://Www.example.org"},
                 {"http://example.org", "http://example.org", "http://example.org"},
                 {"https://example.org/p/K8?sig=Z", "https://example.org/p/K8?sig=Z", "https://example.org"},
                 {"", "", "<0 bytes>"}};
    for (const auto& c : cases) {
        ctx.tkd.openUrl(c.url);
        ASSERT_NE(fake().last("tkd_openUrl"), nullptr);
        EXPECT_EQ(fake().last("tkd_openUrl")->args[0], "\"" + c.opened + "\"");
        EXPECT_EQ(fake().logTexts("event").back(), "Try open url [" + c.logged + "]");
    }
}

// The fake is installed after start() and its value is still seen, so the directory is read on
// first use. Both paths then share that one read. The suffix is appended as it is, even after a
// trailing backslash.
TEST_F(FakeFixture, CachedGettersReadOnce)
{
    UiContext ctx(1);
    ctx.start();
    static const char dir[] = "C:\\data\\";
    TKD_FAKE_ON(tkd_appDir, [] { return tkd_EString{dir, int32_t(sizeof dir - 1), 0}; });
    EXPECT_EQ(ctx.tkd.tmpDir(), QString("C:\\data\\/tmp"));
    EXPECT_EQ(ctx.tkd.varDir(), QString("C:\\data\\/var"));
    EXPECT_EQ(fake().count("tkd_appDir"), 1u);
    EXPECT_FALSE(ctx.tkd.isQA());
    TKD_FAKE_ON(tkd_isQaBuild, [] { return 1; });
    EXPECT_FALSE(ctx.tkd.isQA()); // read once
}

TEST_F(FakeFixture, CopyBufferOfEmptyBlock)
{
    UiContext ctx(1);
    ctx.start();
    auto* h = ctx.tkd.copyBuffer(QByteArray());
    ASSERT_NE(fake().text(h), nullptr);
    EXPECT_TRUE(fake().text(h)->empty());
    auto* h2 = ctx.tkd.copyBuffer(QByteArray("abc"));
    EXPECT_EQ(*fake().text(h2), "abc");
}

// Id 1 gets the fixed name UX, another id gets DW and its number. The last log entry is read
// without logging here, so start() itself must write a line, under the new name.
TEST_F(FakeFixture, InitNamesTheThread)
{
    for (const auto& [id, name] : {std::pair{1, "UX"}, std::pair{7, "DW 7"}}) {
        UiContext ctx(id);
        ctx.start();
        EXPECT_EQ(fake().threadName(), name);
        EXPECT_EQ(fake().logs().back().thread, name);
    }
}

// The windows' instances share one thread: a line written without a host entry (a timer, a widget
// event) still carries the name of the instance that writes it.
TEST_F(FakeFixture, EachInstanceLogsUnderItsOwnNameOnTheSharedThread)
{
    UiContext seven(7);
    seven.start();
    UiContext main(1);
    main.start();
    ASSERT_EQ(fake().threadName(), "UX");
    const struct {
        TKD::TkdLog* log;
        const char* text;
        const char* thread;
    } lines[] = {{&seven.log, "seven", "DW 7"}, {&seven.log, "seven again", "DW 7"}, {&main.log, "main", "UX"},
                 {&seven.log, "seven last", "DW 7"}};
    for (const auto& l : lines) {
        l.log->info(l.text);
        ASSERT_EQ(fake().logs().back().text, l.text);
        EXPECT_EQ(fake().logs().back().thread, l.thread) << l.text;
    }
    // Named again only when another instance wrote in between.
    EXPECT_EQ(fake().count("tkd_log_setThreadName"), 2u + 3u);
}

// The comparison covers the whole pointer type, noexcept included, so a signed count or a dropped
// noexcept fails. Checking at run time lets the failure name the function.
TEST(BindingSignatures, LogBindingsPassAnUnsigned32BitByteCount)
{
    using LogFn = void (*)(const char*, uint32_t) noexcept;
    const std::pair<const char*, bool> cases[] = {
        {"tkd_log_debug", std::is_same_v<decltype(&::tkd_log_debug), LogFn>},
        {"tkd_log_info", std::is_same_v<decltype(&::tkd_log_info), LogFn>},
        {"tkd_log_event", std::is_same_v<decltype(&::tkd_log_event), LogFn>},
        {"tkd_log_warning", std::is_same_v<decltype(&::tkd_log_warning), LogFn>},
        {"tkd_log_error", std::is_same_v<decltype(&::tkd_log_error), LogFn>},
        {"tkd_log_panic", std::is_same_v<decltype(&::tkd_log_panic), LogFn>},
        {"tkd_log_setThreadName", std::is_same_v<decltype(&::tkd_log_setThreadName), LogFn>},
    };
    for (const auto& [name, same] : cases) EXPECT_TRUE(same) << name;
}

TEST(BindingSignatures, FaviconCountsAreSigned32Bit)
{
    using CountFn = int32_t (*)(tkd_fav*) noexcept;
    const std::pair<const char*, bool> cases[] = {
        {"tkd_fav_getState", std::is_same_v<decltype(&::tkd_fav_getState), CountFn>},
        {"tkd_fav_getImagesSize", std::is_same_v<decltype(&::tkd_fav_getImagesSize), CountFn>},
    };
    for (const auto& [name, same] : cases) EXPECT_TRUE(same) << name;
}

TEST(BindingSignatures, TheUploadProgressIsAnUnsignedCountOfThousandths)
{
    using ProgressFn = uint32_t (*)(tkd_rest*) noexcept;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((std::is_same_v<decltype(&::tkd_rest_fu_progress), ProgressFn>));
}
