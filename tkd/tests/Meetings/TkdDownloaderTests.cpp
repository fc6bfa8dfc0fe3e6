#include "TKD/TkdDownloader.h"

#include "MeetingsFixture.h"

using TKD::TkdDownloader;

namespace {

class DownloaderTest : public MeetingsFixture {
protected:
    void SetUp() override
    {
        MeetingsFixture::SetUp();
        refIds.script<decltype(&::tkd_dnl_setRefId), decltype(&::tkd_dnl_refId)>("tkd_dnl_setRefId", "tkd_dnl_refId");
        TKD_FAKE_ON(tkd_dnl_create, [this](void*) -> void* { return &natives[made++]; });
        TKD_FAKE_ON(tkd_dnl_setLink, [this](void* h, const tkd_dnl_Link* l) {
            refIds.set(h, int32_t(l->index));
            link = *l;
        });
        TKD_FAKE_ON(tkd_dnl_status, [this](void*) { return status; });
        TKD_FAKE_ON(tkd_dnl_dstPath, [this](void*) { return TKDFake::Meetings::view(path); });
    }

    TKDFake::Meetings::RefIds refIds;
    int natives[8] = {};
    int made = 0;
    tkd_dnl_Link link{};
    tkd_dnl_Status status{};
    std::string path = "/tmp/dl/voicemail.mp3";
};

} // namespace

TEST_F(DownloaderTest, ProgressAndEndStatesFollowTheLastStatus)
{
    struct Case {
        int64_t expected, received;
        uint32_t state;
        double progress;
        bool finished, failed;
    } cases[] = {
        {0, 100, 3, 0.0, false, false},      {-1, 100, 3, 0.0, false, false},    {1000, 500, 3, 0.5, false, false},
        {1000, 1000, 200, 1.0, true, false}, {1000, 10, 500, 0.01, false, true},
    };
    auto d = TkdDownloader::create(*ctx);
    EXPECT_EQ(d->progress(), 0.0) << "no status yet";
    EXPECT_FALSE(d->isFinished());
    for (const Case& c : cases) {
        status = {c.expected, c.received, c.state, 0};
        int told = 0;
        const int id = d->addListener([&] { ++told; });
        link.onChanged(int32_t(link.index));
        d->removeListener(id);
        EXPECT_EQ(told, 1);
        EXPECT_DOUBLE_EQ(d->progress(), c.progress);
        EXPECT_EQ(d->isFinished(), c.finished);
        EXPECT_EQ(d->isFailed(), c.failed);
    }
    EXPECT_EQ(d->filePath(), QString("/tmp/dl/voicemail.mp3"));
}

TEST_F(DownloaderTest, DisposingTheFirstOfThreeMovesTheThirdIntoItsPlace)
{
    auto a = TkdDownloader::create(*ctx);
    auto b = TkdDownloader::create(*ctx);
    auto c = TkdDownloader::create(*ctx);
    const tkd_dnl_Link shared = link;
    int heardC = 0;
    c->addListener([&] { ++heardC; });
    auto* nativeA = a->handle();
    a->dispose();
    EXPECT_EQ(refIds.get(c->handle()), 0);
    EXPECT_EQ(refIds.get(nativeA), -1);
    EXPECT_EQ(fake().count("tkd_dnl_destroy"), 1u);
    EXPECT_EQ(a->handle(), nullptr);

    shared.onChanged(0);
    EXPECT_EQ(heardC, 1);
    const size_t logs = fake().logs().size();
    shared.onChanged(2);
    shared.onChanged(-1);
    EXPECT_EQ(fake().logs().size(), logs) << "ignored without a line";
}

TEST_F(DownloaderTest, DisposedDownloaderDoesNothing)
{
    auto d = TkdDownloader::create(*ctx);
    d->start("https://files.example.com/a.mp3");
    EXPECT_EQ(fake().last("tkd_dnl_start")->args[1], "\"https://files.example.com/a.mp3\"");
    d->dispose();
    const size_t calls = fake().calls().size();
    d->start("https://files.example.com/b.mp3");
    d->refresh();
    EXPECT_TRUE(d->filePath().isEmpty());
    d->dispose();
    EXPECT_EQ(fake().calls().size(), calls);
}
