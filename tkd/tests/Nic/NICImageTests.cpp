#include "TKD/Nic/NICImage.h"

#include "NicFixture.h"
#include "TKD/Nic/IdleList.h"
#include "TKD/Nic/NICImages.h"

#include <algorithm>

using TKD::Nic::NICImage;
using TKD::Nic::NICImages;

TEST(NICImageTarget, CoversTheLargestClientAtTheRatioWithoutEnlarging)
{
    struct Case {
        const char* name;
        QSize source;
        std::vector<QSizeF> clients;
        double ratio;
        QSize expected;
    } cases[] = {
        {"88-pixel floor wins over 80", {1000, 500}, {{40, 40}}, 2, {176, 88}},
        {"never larger than the source", {100, 100}, {{200, 200}}, 1, {100, 100}},
        {"no clients: the floor", {1000, 1000}, {}, 1, {88, 88}},
        {"largest width and height of all", {1000, 1000}, {{300, 50}, {50, 200}}, 1, {300, 300}},
        {"tall source, wide view", {200, 1000}, {{150, 30}}, 1, {150, 750}},
        {"unknown source", {0, 0}, {{40, 40}}, 1, {0, 0}},
        {"source without height", {100, 0}, {{40, 40}}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NICImage::targetSize(c.source, c.clients, c.ratio), c.expected);
    }
}

namespace {

class NICImageTest : public NicFixture {
protected:
    std::shared_ptr<NICImage> shownAt(const QString& url, TestClient& client)
    {
        auto model = NICImage::getImage(*ctx, url);
        model->addClient(client);
        clock->advance(0);
        return model;
    }
};

} // namespace

TEST_F(NICImageTest, ViewOf40AtRatio2DecodesAThousandBy500SourceAt176By88)
{
    NICImage::setDevicePixelRatio(*ctx, 2);
    QImage source(1000, 500, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(format);
        const std::string url = std::string("https://a/1.") + format;
        bytes[url] = encode(source, format);
        TestClient view(40, 40);
        auto model = shownAt(QString::fromStdString(url), view);
        EXPECT_EQ(model->srcSize(), QSize(1000, 500));
        EXPECT_EQ(model->image().size(), QSize(176, 88));
        EXPECT_EQ(view.updates, 1);
        EXPECT_EQ(nativeOf(url)->unlocks, 1);
        const auto debug = logs("debug");
        EXPECT_NE(std::find(debug.begin(), debug.end(), "NIC: [https://a] image created 176 x 88"), debug.end())
            << "scheme and host only";
        model->removeClient(view);
    }
}

TEST_F(NICImageTest, TwoViewsShareOneModelAndALargerSecondViewRedecodes)
{
    bytes["u"] = png(1000, 1000);
    TestClient small(40, 40), large(300, 300);
    auto first = shownAt("u", small);
    EXPECT_EQ(first->image().size(), QSize(88, 88));
    auto second = NICImage::getImage(*ctx, "u");
    EXPECT_EQ(second, first);
    second->addClient(large);
    clock->advance(0);
    EXPECT_EQ(first->image().size(), QSize(300, 300));
    EXPECT_EQ(small.updates, 2);
    EXPECT_EQ(large.updates, 1);
    EXPECT_EQ(fake().count("tkd_nic_create"), 1u);
    EXPECT_EQ(fake().count("tkd_nic_data"), 2u);
}

TEST_F(NICImageTest, NeedScaleWhenNeitherSideIsWithinFourPixels)
{
    bytes["u"] = png(100, 100);
    TestClient view(200, 200);
    auto model = shownAt("u", view);
    ASSERT_EQ(model->image().size(), QSize(100, 100));
    struct Case {
        double w, h;
        bool needScale;
    } cases[] = {{200, 200, true}, {98, 60, false}, {60, 104, false}, {100, 100, false}, {95, 95, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(model->isNeedScale(c.w, c.h), c.needScale);
    }
}

TEST_F(NICImageTest, DataArrivingThroughTheLinkReachesItsModel)
{
    TestClient view(40, 40);
    auto model = shownAt("late", view);
    EXPECT_TRUE(model->image().isNull());
    EXPECT_EQ(logs("debug").back(), "Image [<4 bytes>] data not ready");
    Native* n = nativeOf("late");
    n->bytes = png(64, 64);
    tkd_nic_Data data{};
    data.data = reinterpret_cast<const uint8_t*>(n->bytes.data());
    data.size = uint32_t(n->bytes.size());
    data.unused = 0xFFFFFFFFu;
    n->link.onData(int32_t(n->link.index), data);
    EXPECT_TRUE(model->isPendingApply());
    n->link.onData(int32_t(n->link.index), data);
    EXPECT_EQ(logs("warning"), (std::vector<std::string>{"NIC: [<4 bytes>] image have pending apply"}));
    clock->advance(0);
    EXPECT_EQ(model->image().size(), QSize(64, 64));
    EXPECT_EQ(view.updates, 1);

    n->link.onData(7, data);
    EXPECT_EQ(logs("panic"), (std::vector<std::string>{"NICImage 7 not found"}));
}

TEST_F(NICImageTest, UndecodableBytesLogAnErrorAndKeepNoPicture)
{
    bytes["bad"] = std::string("\x89PNG\r\n\x1a\n garbage", 17);
    TestClient view(40, 40);
    auto model = shownAt("bad", view);
    EXPECT_TRUE(model->image().isNull());
    ASSERT_EQ(logs("error").size(), 1u);
    EXPECT_EQ(logs("error")[0].rfind("NIC: Fail decode image [<3 bytes>]: ", 0), 0u);
    EXPECT_EQ(view.updates, 0);
    EXPECT_FALSE(model->isPendingApply());
    EXPECT_TRUE(model->isFailed());
    EXPECT_EQ(view.failures, 1);
}

TEST_F(NICImageTest, AnEmptyRecordFailsTheModelOnceAndAViewAttachingLaterLoadsAgain)
{
    TestClient view(40, 40), other(40, 40);
    auto model = shownAt("https://peer.example/gone.png", view);
    Native* n = nativeOf("https://peer.example/gone.png");
    n->link.onData(int32_t(n->link.index), tkd_nic_Data{});
    n->link.onData(int32_t(n->link.index), tkd_nic_Data{});
    clock->advance(0);
    EXPECT_TRUE(model->isFailed());
    EXPECT_EQ(view.failures, 1) << "one failure look per failure";
    EXPECT_FALSE(model->isPendingApply()) << "nothing to decode";
    const auto errors = logs("error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "NIC: [https://peer.example] image load failed");
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& t) { return t.find("Fail decode") != std::string::npos; }),
              0);

    // A view attaching to the failed model gives the request back and asks again.
    const int unlocks = n->unlocks;
    const size_t asked = fake().count("tkd_nic_data");
    model->addClient(other);
    EXPECT_FALSE(model->isFailed());
    EXPECT_EQ(n->unlocks, unlocks + 1);
    EXPECT_EQ(fake().count("tkd_nic_data"), asked + 1);
    n->bytes = png(64, 64);
    tkd_nic_Data data{};
    data.data = reinterpret_cast<const uint8_t*>(n->bytes.data());
    data.size = uint32_t(n->bytes.size());
    n->link.onData(int32_t(n->link.index), data);
    clock->advance(0);
    EXPECT_EQ(model->image().size(), QSize(64, 64));
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(other.updates, 1);
    EXPECT_EQ(other.failures, 0);
    // A later failed reload leaves the decoded picture shown.
    n->link.onData(int32_t(n->link.index), tkd_nic_Data{});
    EXPECT_FALSE(model->isFailed());
    EXPECT_FALSE(model->image().isNull());
    EXPECT_EQ(view.failures + other.failures, 1);
}

TEST_F(NICImageTest, ARecordTheCacheReportsFailedIsAFailureToo)
{
    TestClient view(40, 40);
    auto model = shownAt("u", view);
    Native* n = nativeOf("u");
    TKD_FAKE_ON(tkd_nic_failed, [n](void* h) -> int32_t { return h == n ? 1 : 0; });
    // Bytes that would decode: only the cache's answer makes this a failure.
    n->bytes = png(64, 64);
    tkd_nic_Data data{};
    data.data = reinterpret_cast<const uint8_t*>(n->bytes.data());
    data.size = uint32_t(n->bytes.size());
    n->link.onData(int32_t(n->link.index), data);
    clock->advance(0);
    EXPECT_TRUE(model->isFailed());
    EXPECT_TRUE(model->image().isNull());
    EXPECT_EQ(view.failures, 1);
}

TEST_F(NICImageTest, SmallIdlePicturesOverBudgetAreDestroyedOldestFirstFiftyMsLater)
{
    const int n = 74; // 74 x 4096 pixels > 300000
    std::vector<std::unique_ptr<TestClient>> views;
    for (int i = 0; i < n; ++i) {
        const QString url = QString("avatar/%1").arg(i);
        bytes[url.toStdString()] = png(64, 64);
        views.push_back(std::make_unique<TestClient>(40, 40));
        shownAt(url, *views.back());
    }
    auto& images = ctx->single<NICImages>();
    for (int i = 0; i < n; ++i) NICImage::getImage(*ctx, QString("avatar/%1").arg(i))->removeClient(*views[size_t(i)]);
    EXPECT_EQ(images.idleList1.total(), int64_t(n) * 4096);
    EXPECT_EQ(images.idleList2.size(), 0u);
    EXPECT_TRUE(images.idleList1.isTrimScheduled());
    clock->advance(49);
    EXPECT_EQ(fake().count("tkd_nic_destroy"), 0u);
    clock->advance(1);
    EXPECT_EQ(fake().count("tkd_nic_destroy"), 1u);
    EXPECT_EQ(images.idleList1.total(), int64_t(n - 1) * 4096);
    EXPECT_EQ(images.map.count("avatar/0"), 0u);
    EXPECT_EQ(images.instances.count(), n - 1);
    // The last registered model took the freed place.
    EXPECT_EQ(refIds.get(nativeOf("avatar/73")), 0);

    NICImage::getImage(*ctx, "avatar/0");
    EXPECT_EQ(fake().count("tkd_nic_create"), size_t(n + 1)) << "a later request makes a new model";
}

TEST_F(NICImageTest, LargePicturesGoToTheLargeList)
{
    bytes["photo"] = png(400, 300);
    TestClient view(400, 300);
    auto model = shownAt("photo", view);
    model->removeClient(view);
    auto& images = ctx->single<NICImages>();
    EXPECT_EQ(images.idleList2.total(), 120000);
    EXPECT_EQ(model->idleList(), &images.idleList2);
    EXPECT_FALSE(images.idleList2.isTrimScheduled());
}

TEST_F(NICImageTest, ClientComingBackBeforeTheTrimLeavesTheIdleListWithItsPicture)
{
    bytes["u"] = png(64, 64);
    TestClient view(40, 40);
    auto model = shownAt("u", view);
    model->removeClient(view);
    ASSERT_NE(model->idleList(), nullptr);
    model->addClient(view);
    EXPECT_EQ(model->idleList(), nullptr);
    EXPECT_EQ(ctx->single<NICImages>().idleList1.total(), 0);
    EXPECT_FALSE(model->image().isNull());
    EXPECT_EQ(fake().count("tkd_nic_data"), 1u) << "same size: no new decode";
}

TEST_F(NICImageTest, DataForAnIdlePictureIsGivenBackUndecodedAndTheModelStaysParked)
{
    bytes["u"] = png(64, 64);
    TestClient view(40, 40);
    auto model = shownAt("u", view);
    model->removeClient(view);
    Native* n = nativeOf("u");
    ASSERT_EQ(n->unlocks, 1);
    tkd_nic_Data data{};
    data.data = reinterpret_cast<const uint8_t*>(n->bytes.data());
    data.size = uint32_t(n->bytes.size());
    n->link.onData(int32_t(n->link.index), data);
    clock->advance(0);
    EXPECT_EQ(n->unlocks, 2) << "the cache gets its bytes back";
    EXPECT_FALSE(model->isPendingApply());
    EXPECT_EQ(model->idleList(), &ctx->single<NICImages>().idleList1);
    EXPECT_EQ(ctx->single<NICImages>().idleList1.total(), 4096);
    const auto debug = logs("debug");
    EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                            [](const std::string& t) { return t.find("image created") != std::string::npos; }),
              1);
}
