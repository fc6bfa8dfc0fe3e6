// The maps pieces of a directions option: the static-map and web-page URLs, the cache name, and
// the map picture's trip through a temporary file that never stays behind.
#include "CallFlow/UploadFixture.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <map>

using Tallik::CallFlow::FlowMenuUtils;

class MapTests : public CallFlowSupport::UploadFixture {};

TEST_F(MapTests, MapUrls)
{
    const QString url = FlowMenuUtils::googleMapImageUrl(ctx(), "1 Main St, Springfield", 14);
    EXPECT_EQ(url.toStdString(), "https://maps.test/maps/api/staticmap?center=1%20Main%20St%2C%20Springfield"
                                 "&markers=color:red|1%20Main%20St%2C%20Springfield&zoom=14&size=800x480"
                                 "&key=AIzaTestKey_0123456789abcdefghijklmnopq");
    const std::pair<std::optional<int64_t>, const char*> zooms[] = {{std::nullopt, "&zoom=12&"},
                                                                    {0, "&zoom=1&"},
                                                                    {25, "&zoom=19&"},
                                                                    {19, "&zoom=19&"},
                                                                    {1, "&zoom=1&"}};
    for (auto [zoom, text] : zooms)
        EXPECT_TRUE(FlowMenuUtils::googleMapImageUrl(ctx(), "x", zoom).contains(text)) << text;
    EXPECT_EQ(FlowMenuUtils::nativeMapUrl(ctx(), "1 Main St").toStdString(), "https://maps.test/?q=1+Main+St");
    // The cache is keyed by a hash: no part of the URL, key included, names the file.
    const QString name = FlowMenuUtils::cacheName(url);
    EXPECT_FALSE(name.contains("AIza"));
    EXPECT_EQ(name.size(), 64 + 4);
    EXPECT_NE(name, FlowMenuUtils::cacheName(FlowMenuUtils::googleMapImageUrl(ctx(), "1 Main St, Springfield", 15)));
}

TEST_F(MapTests, TheTemporaryPictureIsRemovedAfterTheUpload)
{
    for (bool succeed : {true, false}) {
        std::optional<std::optional<QString>> result;
        FlowMenuUtils::storeMapPicture(ctx(), QByteArray("\x89PNG picture", 12),
                                      [&](const std::optional<QString>& url) { result = url; });
        const QStringList during = tmpFiles();
        ASSERT_EQ(during.size(), 1u) << succeed;
        EXPECT_TRUE(during[0].endsWith(".png"));
        const auto* started = TKDFake::Core::instance().last("tkd_rest_fu_start");
        ASSERT_TRUE(started);
        if (succeed)
            complete();
        else
            fail();
        settle();
        ASSERT_TRUE(result) << succeed;
        EXPECT_EQ(result->has_value(), succeed);
        if (succeed) {
            EXPECT_EQ(**result, "https://files.test/f/map");
        }
        EXPECT_TRUE(tmpFiles().isEmpty()) << succeed;
    }
}

TEST_F(MapTests, TheTemporaryPictureIsMadeExclusively)
{
    // A name already taken is never written over.
    TKD_FAKE_ON(tkd_genUUID, [](void*) {
        static const char id[] = "fixed";
        return tkd_EString{id, 5, 0};
    });
    QDir().mkpath(app.path() + "/tmp");
    QFile taken(app.path() + "/tmp/fixed.png");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("theirs");
    taken.close();
    EXPECT_FALSE(FlowMenuUtils::writeTempPicture(ctx(), "ours"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "theirs");
}

TEST_F(MapTests, TheMapDownloadCarriesTheKeyAndNoLogLineHoldsIt)
{
    std::optional<std::optional<QString>> result;
    FlowMenuUtils::storedMapImageUrl(ctx(), "1 Main St", 12, [&](const std::optional<QString>& url) { result = url; });
    settle();
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_NE(http().sent[0]->request.url.indexOf("key=AIzaTestKey_0123456789abcdefghijklmnopq"), -1);
    http().sent[0]->answer(200, "\x89PNG map");
    settle();
    ASSERT_TRUE(upload());
    complete();
    settle();
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(**result, "https://files.test/f/map");
    EXPECT_TRUE(tmpFiles().isEmpty());
    EXPECT_EQ(allLogs().find("AIzaTestKey"), std::string::npos) << allLogs();
    EXPECT_NE(allLogs().find("staticmap"), std::string::npos) << "the request is logged, its key masked";
}
