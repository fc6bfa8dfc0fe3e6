#include "FakeFixture.h"
#include "TKD/FFIInstances.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazContactsFilter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A model whose twin's reference id is a plain field.
struct Model {
    explicit Model(int n) : name(n) {}
    int name;
    int refId = -1;
    void* native = reinterpret_cast<void*>(0x1000);
    int getRefId() const { return refId; }
    void setRefId(int id) { refId = id; }
    TKDFake::Handle handle() const { return TKDFake::Handle{native}; }
};

std::vector<std::shared_ptr<Model>> fill(TKD::FFIInstances<Model>& list, int n)
{
    std::vector<std::shared_ptr<Model>> out;
    for (int i = 0; i < n; ++i) {
        auto m = std::make_shared<Model>(i);
        m->setRefId(list.add(m));
        out.push_back(m);
    }
    return out;
}

} // namespace

TEST(FFIInstances, SwapRemove)
{
    struct Case {
        int size;
        int removed;
        std::vector<int> after; // names by index
    } cases[] = {{1, 0, {}}, {3, 0, {2, 1}}, {3, 2, {0, 1}}, {3, 1, {0, 2}}};
    for (const Case& c : cases) {
        TKD::FFIInstances<Model> list;
        auto models = fill(list, c.size);
        list.remove(*models[size_t(c.removed)]);
        EXPECT_EQ(models[size_t(c.removed)]->refId, -1);
        ASSERT_EQ(list.count(), int(c.after.size()));
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(list.tryByRef(int64_t(i))->name, c.after[i]);
            EXPECT_EQ(list.tryByRef(int64_t(i))->refId, int(i));
        }
        EXPECT_EQ(list.tryByRef(-1), nullptr);
        EXPECT_EQ(list.tryByRef(list.count()), nullptr);
    }
}

TEST(FFIInstances, NotFoundText)
{
    TKD::FFIInstances<Model> list;
    fill(list, 2);
    EXPECT_EQ(list.notFound("Chat", 2), QString("Chat 2 not found, have 2 instances"));
}

namespace {

struct NoSetter {
    int getRefId() const { return 0; }
};
struct TextId {
    QString getRefId() const { return {}; }
    void setRefId(int) {}
};

template <class M>
void expectNilTwinIsMinusOneAndUnwritten(TKD::UiContext& ctx, const char* setter)
{
    M model(ctx, nullptr);
    EXPECT_EQ(model.getRefId(), -1) << setter;
    model.setRefId(3);
    EXPECT_EQ(TKDFake::Core::instance().count(setter), 0u);
}

} // namespace

TEST_F(FakeFixture, InstanceListsHoldFFIObjects)
{
    static_assert(TKD::FFIObject<Model>);
    static_assert(TKD::FFIObject<TKD::Zaz::ZazChat>);
    static_assert(TKD::FFIObject<TKD::Zaz::ZazContactsFilter>);
    static_assert(TKD::FFIObject<TKD::TkdCallSessionImpl>);
    static_assert(!TKD::FFIObject<NoSetter>);
    static_assert(!TKD::FFIObject<TextId>);
    TKD::UiContext ctx(1);
    ctx.start();
    expectNilTwinIsMinusOneAndUnwritten<TKD::Zaz::ZazChat>(ctx, "tkd_zaz_chat_setRefId");
    expectNilTwinIsMinusOneAndUnwritten<TKD::Zaz::ZazContactsFilter>(ctx, "tkd_zaz_cnf_setRefId");
    expectNilTwinIsMinusOneAndUnwritten<TKD::TkdCallSessionImpl>(ctx, "tkd_csb_setRefId");
}

TEST_F(FakeFixture, CollectorReleasesGoneModelsInOnePass)
{
    TKD::UiContext ctx(1);
    ctx.start();
    auto a = std::make_shared<Model>(0);
    auto b = std::make_shared<Model>(1);
    auto c = std::make_shared<Model>(2);
    a->native = reinterpret_cast<void*>(0xA);
    b->native = reinterpret_cast<void*>(0xB);
    c->native = reinterpret_cast<void*>(0xC);
    ctx.gc.addContact(a);
    ctx.gc.addContact(b);
    ctx.gc.addContact(c);
    ctx.gc.addContact(a, false);
    EXPECT_EQ(fake().count("tkd_zaz_cnt_addRef"), 3u);
    a.reset();
    ctx.gc.doGC();
    EXPECT_EQ(fake().count("tkd_zaz_cnt_release"), 2u); // registered twice, released twice
    EXPECT_EQ(ctx.gc.contactHandles(),
              (std::vector<tkd_zaz_cnt*>{reinterpret_cast<tkd_zaz_cnt*>(0xC), reinterpret_cast<tkd_zaz_cnt*>(0xB)}));
    EXPECT_EQ(fake().logTexts("debug").back(), "Remain 2 active contacts objects");
}

TEST_F(FakeFixture, CollectorMessagesAndReportPacing)
{
    TKD::UiContext ctx(1);
    ctx.start();
    auto m = std::make_shared<Model>(0);
    ctx.gc.addMessage(m);
    ctx.gc.addMessage(m); // a reply registers twice
    auto none = std::make_shared<Model>(1);
    none->native = nullptr;
    ctx.gc.addMessage(none);
    ctx.gc.addContact(none);
    EXPECT_EQ(ctx.gc.messageCount(), 2u);
    EXPECT_EQ(ctx.gc.contactCount(), 0u);
    EXPECT_EQ(fake().logTexts("debug").back(), "GC.addContact ignore invalid contact");
    m.reset();
    ctx.gc.doGC();
    EXPECT_EQ(fake().count("tkd_zaz_msg_release"), 2u);
    EXPECT_EQ(ctx.gc.messageCount(), 0u);
    size_t reports = 0;
    for (int pass = 0; pass < 101; ++pass) ctx.gc.doGC();
    for (const std::string& t : fake().logTexts("debug")) reports += t.rfind("Remain ", 0) == 0;
    EXPECT_EQ(reports, 2u); // the first pass and the 102nd
}

TEST_F(FakeFixture, CollectorPassEveryFiveSecondsOneTimer)
{
    auto clock = std::make_unique<TKD::ManualScheduler>();
    TKD::ManualScheduler& scheduler = *clock;
    TKD::UiContext ctx(1, TKD::UiContext::processResolver(), std::move(clock));
    ctx.start();
    ctx.gc.init(); // again: no second timer
    EXPECT_EQ(scheduler.active(), 1u);
    auto passes = [&] { return fake().logTexts("debug").size(); };
    scheduler.advance(4999);
    EXPECT_EQ(passes(), 0u);
    scheduler.advance(1);
    EXPECT_EQ(passes(), 1u); // the first pass reports
}

TEST(ManualScheduler, RunsDueTimersInTimeOrder)
{
    TKD::ManualScheduler s;
    std::vector<std::string> ran;
    s.every(300, [&] { ran.push_back("e" + std::to_string(s.now())); });
    const auto once = s.after(500, [&] { ran.push_back("o" + std::to_string(s.now())); });
    s.after(0, [&] { ran.push_back("z" + std::to_string(s.now())); });
    s.advance(700);
    EXPECT_EQ(ran, (std::vector<std::string>{"z0", "e300", "o500", "e600"}));
    s.cancel(once);
    EXPECT_EQ(s.active(), 1u);
}
