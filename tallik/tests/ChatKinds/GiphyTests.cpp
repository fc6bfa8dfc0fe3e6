// Animated images: the record fetched once per id and run, the spinner until it comes, the picture
// at the record's size with rounded corners, frames at their own pace that stop off screen, and no log line
// of the GIF requests.
#include "KindsFixture.h"
#include "TestSupport/TestPaths.h"

#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/GiphyMessage.h"
#include "Tallik/Chat/Messages/GiphyStore.h"
#include "Tallik/Chat/Messages/GiphyWidget.h"

#include "TKD/Zaz/ZazGiphyMeta.h"

#include <QPainter>

using namespace ChatKinds;
using namespace ChatItems;
using namespace Tallik::Chat::Messages;
using Tallik::Chat::Elements::Element;

namespace {

// Hosts one element; whether it counts as inside the cache area is the test's.
class OneHost : public Tallik::Chat::Elements::ElementHost {
public:
    void requestRepaint(const Element&) override { ++repaints; }
    void requestRelayout(const Element&) override { ++relayouts; }
    QRectF globalRect(const Element& e) const override { return {e.rootPos(), e.size()}; }
    bool isInCacheArea(const Element&) const override { return inCache; }
    bool isOnScreen(const Element&) const override { return inCache && onScreen; }
    bool inCache = true, onScreen = true;
    int repaints = 0, relayouts = 0;
};

QImage render(const Element& e)
{
    QImage img(e.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    e.paint(p);
    return img;
}

} // namespace

class GiphyTest : public KindsFixture {
protected:
    std::shared_ptr<ZazMessage> gifMsg(const QString& id, uint64_t from = 2)
    {
        auto m = msg(ZazMsgType::giphy, at(2026, 3, 5, 9, 0, 0), from, "Giphy");
        TKD::Zaz::ZazGiphyMeta meta;
        meta.id = id;
        m->meta = meta;
        return m;
    }
};

TEST_F(GiphyTest, AnImageRecordIsFetchedOncePerRun)
{
    auto chat = makeChat();
    auto context = chatContext(chat);
    // Two views before the answer share one request.
    auto first = UIMessage::create(gifMsg("tk02"), context);
    auto second = UIMessage::create(gifMsg("tk02"), context);
    first->getWidget4Render();
    second->getWidget4Render();
    EXPECT_TRUE(gifs->to("/v1/gifs/tk02").empty()) << "not before the next turn";
    turns();
    ASSERT_EQ(gifs->to("/v1/gifs/tk02").size(), 1u);
    EXPECT_EQ(QUrlQuery(gifs->to("/v1/gifs/tk02")[0]).queryItemValue("api_key"), GifHost::kKey);
    serveAll();
    ASSERT_NE(ctx().single<GiphyStore>().find("tk02"), nullptr);
    // Later items and rebuilt rows take the record from the store.
    first->dropCache();
    first->getWidget4Render();
    auto third = UIMessage::create(gifMsg("tk02"), context);
    auto* view = all<GiphyWidget>(third->getWidget4Render()).front();
    EXPECT_TRUE(view->gif().has_value());
    EXPECT_EQ(gifs->to("/v1/gifs/tk02").size(), 1u);
    // Pictures are kept too.
    EXPECT_EQ(gifs->to("/media/gifs/tk02/200w.gif").size(), 1u);
    EXPECT_TRUE(view->hasPicture());
}

TEST_F(GiphyTest, TheSpinnerStandsUntilTheRecordThenThePictureTakesItsSizeWithRoundedCorners)
{
    OneHost host;
    GiphyWidget gif(ctx(), "tk01");
    gif.setHost(&host);
    EXPECT_EQ(gif.layout(600), QSizeF(100, 100));
    ASSERT_EQ(gif.children().size(), 1u);
    EXPECT_NE(dynamic_cast<Tallik::Chat::Elements::Spinner*>(gif.children().front().get()), nullptr);
    serveAll();
    EXPECT_GE(host.relayouts, 1);
    ASSERT_TRUE(gif.gif());
    const QSizeF natural = GiphyWidget::recordSize(*gif.gif());
    EXPECT_EQ(natural.width(), 200);
    EXPECT_EQ(gif.layout(600), natural);
    EXPECT_TRUE(gif.children().empty());
    ASSERT_TRUE(gif.hasPicture());
    // A narrower width scales it down, keeping the aspect.
    EXPECT_EQ(gif.layout(100), QSizeF(100, natural.height() / 2));
    gif.layout(600);
    const QImage img = render(gif);
    // The corners stay clear, the middle shows the picture.
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(img.width() - 2, img.height() - 2), qRgb(255, 255, 255));
    EXPECT_NE(img.pixel(8, 8), qRgb(255, 255, 255));
    img.save(QString(TK_BINARY_DIR) + "/grabs/kinds-giphy-widget.png");
}

TEST_F(GiphyTest, AFailedFetchKeepsTheSpinnerAndTheNextViewAsksAgain)
{
    {
        GiphyWidget gif(ctx(), "tk03");
        turns();
        gifs->serve(500);
        turns();
        EXPECT_FALSE(gif.gif());
        EXPECT_EQ(gif.layout(600), QSizeF(100, 100));
    }
    EXPECT_EQ(ctx().single<GiphyStore>().find("tk03"), nullptr);
    GiphyWidget again(ctx(), "tk03");
    turns();
    EXPECT_EQ(gifs->to("/v1/gifs/tk03").size(), 2u);
    serveAll();
    EXPECT_TRUE(again.gif());
}

TEST_F(GiphyTest, FramesAdvanceAtTheirOwnPaceAndStopOffScreen)
{
    OneHost host;
    GiphyWidget gif(ctx(), "tk04");
    gif.setHost(&host);
    serveAll();
    ASSERT_TRUE(gif.hasPicture());
    gif.layout(600);
    render(gif);
    EXPECT_TRUE(gif.isPlaying());
    // A second in 4 ms steps, painting what is asked for: every repaint shows a new frame (no
    // repaint per 16 ms tick).
    const int before = host.repaints;
    int repaints = before, changes = 0, frame = gif.currentFrame();
    for (int t = 0; t < 1000; t += 4) {
        clock().advance(4);
        if (host.repaints == repaints) continue;
        repaints = host.repaints;
        render(gif);
        if (gif.currentFrame() != frame) ++changes;
        frame = gif.currentFrame();
    }
    const int asked = host.repaints - before;
    EXPECT_GT(changes, 0) << "the picture moves";
    EXPECT_EQ(asked, changes) << "one repaint per frame";
    EXPECT_LT(asked, 1000 / 16 / 2);
    // Off screen (out of the cache area, or a hidden window): it rests at the shown frame.
    host.onScreen = false;
    clock().advance(1000);
    EXPECT_FALSE(gif.isPlaying());
    const int stopped = gif.currentFrame();
    const int still = host.repaints;
    clock().advance(2000);
    EXPECT_EQ(host.repaints, still);
    EXPECT_EQ(gif.currentFrame(), stopped);
    // Back on screen, the next paint starts it again.
    host.onScreen = true;
    render(gif);
    EXPECT_TRUE(gif.isPlaying());
    clock().advance(1000);
    EXPECT_GT(host.repaints, still);
}

TEST_F(GiphyTest, ARebuiltItemGoesOnWithItsAnimationWhereItWas)
{
    OneHost host;
    auto item = UIMessage::create(gifMsg("tk06"), chatContext(makeChat()));
    const auto viewOf = [&] {
        Element& tree = item->getWidget4Render();
        tree.setHost(&host);
        tree.layout(600);
        return all<GiphyWidget>(tree).front();
    };
    GiphyWidget* view = viewOf();
    serveAll();
    ASSERT_TRUE(view->hasPicture());
    render(*view);
    // Played on to a frame past the first.
    for (int t = 0; t < 2000 && view->currentFrame() < 2; t += 4) {
        const int repaints = host.repaints;
        clock().advance(4);
        if (host.repaints != repaints) render(*view);
    }
    const int shown = view->currentFrame();
    ASSERT_GE(shown, 2);
    // A newer message arriving drops the item's tree: the new view shows the same frame, not the first.
    item->dropCache();
    view = viewOf();
    ASSERT_TRUE(view->hasPicture());
    EXPECT_EQ(view->currentFrame(), shown);
    render(*view).save(QString(TK_BINARY_DIR) + "/grabs/kinds-giphy-rebuilt.png");
    EXPECT_TRUE(view->isPlaying());
    const int repaints = host.repaints;
    for (int t = 0; t < 2000 && host.repaints == repaints; t += 4) clock().advance(4);
    render(*view);
    EXPECT_NE(view->currentFrame(), shown) << "and plays on from there";
}

TEST_F(GiphyTest, GifRequestsWriteNoLogLines)
{
    auto item = UIMessage::create(gifMsg("tk05"), chatContext(makeChat()));
    item->getWidget4Render();
    serveAll();
    GiphyWidget failed(ctx(), "zz99");
    serveAll();
    const std::string logs = allLogs();
    EXPECT_EQ(logs.find("tk05"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("zz99"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("gifs->example"), std::string::npos) << logs;
    EXPECT_EQ(logs.find(GifHost::kKey), std::string::npos) << logs;
}
