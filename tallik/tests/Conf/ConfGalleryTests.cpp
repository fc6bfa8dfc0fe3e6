#include "ConfFixture.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Conf/ASWidget.h"
#include "Tallik/Conf/ConfInviteSlot.h"
#include "Tallik/Conf/SideBar.h"
#include "Tallik/Conf/VideoArea.h"
#include "Tallik/Conf/VideoGallery.h"
#include "Tallik/Conf/VideoSlot.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>

#include <functional>
#include <utility>

using Tallik::Conf::SideBar;
using Tallik::Conf::VideoGallery;
using Tallik::Conf::VideoSlot;

namespace ConfTest {

namespace {

class ConfGalleryTest : public ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        startWindow();
        call = &conference();
        for (uint32_t i = 0; i < 4; ++i) addParticipant(*call, 1 + i, kLocalCallId + i, "Person " + std::to_string(i));
        world->fireNewCall(*call);
        tick();
    }
    std::vector<VideoSlot*> tilesOf(QWidget& w) { return childrenOf<VideoSlot>(w, true); }
    // A gallery of 1200 x 400 shown with two slots, the user's own tile given ms.
    std::unique_ptr<VideoGallery> twoTiles(TKD::TkdMediaSettings* ms)
    {
        auto gallery = std::make_unique<VideoGallery>(*two, state(), ms);
        gallery->resize(1200, 400);
        gallery->show();
        setSlots(2);
        tick();
        return gallery;
    }
    // The user alone in the conference with an invitation link: the gallery shown at 1600 x 900.
    std::unique_ptr<VideoGallery> aloneWithLink(const std::string& url)
    {
        fakeInviteLink(url);
        call->participants.resize(1);
        auto gallery = std::make_unique<VideoGallery>(*two, state(), nullptr);
        gallery->resize(1600, 900);
        gallery->show();
        setSlots(1);
        tick();
        return gallery;
    }

    TKDFake::CallBridge::FakeCall* call = nullptr;
};

TEST_F(ConfGalleryTest, FourSlotsAt1600x900AreFour800x450TilesAskingFor360Lines)
{
    auto gallery = std::make_unique<VideoGallery>(*two, state(), nullptr);
    gallery->resize(1600, 900);
    setSlots(4);
    for (int i = 0; i < 4; ++i) colours[100 + i] = QColor::fromHsv(i * 80, 200, 220);
    tick();
    EXPECT_TRUE(gallery->isRows());
    const std::vector<VideoSlot*> tiles = tilesOf(*gallery);
    ASSERT_EQ(tiles.size(), 4u);
    for (VideoSlot* t : tiles) EXPECT_EQ(t->size(), QSize(800, 450));
    EXPECT_EQ(tiles[3]->pos(), QPoint(800, 450));
    EXPECT_EQ(callsOf("tkd_csb_setSlotsConfig").back(), (std::vector<std::string>{callsOf("tkd_csb_setSlotsConfig").back()[0], "0", "25", "360"}));
    EXPECT_TRUE(logged("event Set slots config to (false, 25, 360) for call " +
                       callsOf("tkd_csb_setSlotsConfig").back()[0] + " is: 5"));
    // 16:9 video in a 16:9 tile: no backdrop.
    const auto areas = childrenOf<Tallik::Conf::VideoArea>(*tiles[0]);
    ASSERT_EQ(areas.size(), 1u);
    const auto* area = areas[0];
    EXPECT_FALSE(area->hasBackdrop());
    gallery->show();
    grab(*gallery, "conf-gallery-four");
}

// The gallery and the side bar share their tiles' life: kept while slots and size stay, new ones
// for other slots, and the media settings only on the user's own tile.
TEST_F(ConfGalleryTest, BothTileAreasKeepTheirTilesUntilTheSlotsChange)
{
    const auto settings = TKD::TkdMediaSettings::create(*two);
    TKD::TkdMediaSettings* ms = settings.get();
    struct Area {
        std::unique_ptr<QWidget> widget;
        size_t tiles;        // for three slots
        uint32_t firstCall;  // the call id of the first tile
    };
    Area areas[] = {{std::make_unique<VideoGallery>(*two, state(), ms), 3, kLocalCallId},
                    {std::make_unique<SideBar>(*two, state(), ms), 2, kLocalCallId + 1}};
    for (Area& a : areas) {
        a.widget->resize(1200, 200);
        a.widget->show();
    }
    setSlots(3);
    tick();
    for (Area& a : areas) {
        const std::vector<VideoSlot*> tiles = tilesOf(*a.widget);
        ASSERT_EQ(tiles.size(), a.tiles) << a.widget->objectName().toStdString();
        EXPECT_EQ(tiles[0]->inputs().participant.callId, a.firstCall);
        for (VideoSlot* t : tiles)
            EXPECT_EQ(t->inputs().ms, t->inputs().participant.callId == kLocalCallId ? ms : nullptr);
    }
    std::vector<std::vector<VideoSlot*>> before;
    for (Area& a : areas) before.push_back(tilesOf(*a.widget));
    changed = true; // a new frame, the same slots
    tick();
    for (size_t i = 0; i < std::size(areas); ++i)
        EXPECT_EQ(tilesOf(*areas[i].widget), before[i]) << areas[i].widget->objectName().toStdString();
    setSlots(4);
    tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tilesOf(*areas[0].widget).size(), 4u);
    EXPECT_EQ(tilesOf(*areas[1].widget).size(), 3u);
    for (Area& a : areas) a.widget.reset();
    settings->destroy();
}

TEST_F(ConfGalleryTest, TheMosaicTableAndTheOrientation)
{
    EXPECT_EQ(VideoGallery::mosaic(14), (std::vector<int>{3, 3, 3, 5}));
    EXPECT_EQ(VideoGallery::mosaic(10), (std::vector<int>{4, 4, 2}));
    // 14 slots: the rows of 3 are not centred (3/5 = 0.6); 10: the last line of 2 is (2/4 < 0.6).
    const VideoGallery::Pass fourteen = VideoGallery::layout(14, false, 1500, 1000, true);
    ASSERT_EQ(fourteen.tiles.size(), 14u);
    EXPECT_DOUBLE_EQ(fourteen.tiles[0].rect.width(), 500);
    const VideoGallery::Pass ten = VideoGallery::layout(10, false, 1600, 900, true);
    EXPECT_DOUBLE_EQ(ten.tiles[8].rect.width(), 400);
    EXPECT_DOUBLE_EQ(ten.tiles[8].rect.x(), 400);
    // Alone in a conference: one line of two, the second the invitation tile.
    const VideoGallery::Pass alone = VideoGallery::layout(1, true, 1600, 900, true);
    ASSERT_EQ(alone.tiles.size(), 2u);
    EXPECT_EQ(alone.tiles[1].slot, 1);
    // A tall area turns two slots into a column.
    EXPECT_FALSE(VideoGallery::layout(2, false, 600, 1000, true).rows);
    struct Aspect {
        double a, badness;
    };
    for (const Aspect& c : {Aspect{1.1, 0}, Aspect{16.0 / 9, 0}, Aspect{0.55, 0.5}, Aspect{3.2, (3.2 - 16.0 / 9) / 3.2}})
        EXPECT_NEAR(VideoGallery::badness(c.a), c.badness, 1e-9) << c.a;
}

// The invitation tile's link request fails: the tile waits, and the gallery's next pass asks for
// the link again; its answer shows the link in the same tile.
TEST_F(ConfGalleryTest, AFailedInviteLinkIsAskedForAgainAtTheNextPass)
{
    const std::string url = "https://meet.tallik.test/join/9a1b";
    auto gallery = aloneWithLink(url);
    const auto invites = [&gallery] { return childrenOf<Tallik::Conf::ConfInviteSlot>(*gallery); };
    ASSERT_EQ(invites().size(), 1u);
    Tallik::Conf::ConfInviteSlot* invite = invites()[0];
    ASSERT_EQ(inviteHandles.size(), 1u);
    const tkd_zaz_api_Link failed = inviteLinks.at(&inviteHandles.back());
    failed.onFailed(int32_t(failed.index), nullptr);
    EXPECT_TRUE(invite->link().isEmpty());
    EXPECT_EQ(invite->findChild<QWidget*>("confInviteLinkBox"), nullptr);

    setSlots(1, 640, 480); // the own video changes its size: a pass
    tick();
    ASSERT_EQ(inviteHandles.size(), 2u) << "the link is asked for again";
    ASSERT_TRUE(completeInviteLink());
    ASSERT_EQ(invites().size(), 1u);
    ASSERT_EQ(invites()[0], invite);
    EXPECT_EQ(invite->link().toStdString(), url);
    EXPECT_NE(invite->findChild<QWidget*>("confInviteLinkBox"), nullptr);
    grab(*gallery, "conf-gallery-invite-link-asked-again");

    // A pass while the link is known asks nothing more.
    setSlots(1, 320, 240);
    tick();
    EXPECT_EQ(inviteHandles.size(), 2u);
}

TEST_F(ConfGalleryTest, AloneInAConferenceTheSecondTileInvites)
{
    call->participants.resize(1);
    auto gallery = std::make_unique<VideoGallery>(*two, state(), nullptr);
    gallery->resize(1600, 900);
    setSlots(1);
    tick();
    EXPECT_EQ(tilesOf(*gallery).size(), 1u);
    ASSERT_EQ(childrenOf<Tallik::Conf::ConfInviteSlot>(*gallery).size(), 1u);
    gallery->show();
    QApplication::processEvents();
    // The texts take the tile's width: the first keeps its two lines, the last is one line.
    for (const auto& [name, lines] : {std::pair<QString, int>{"confInviteAlone", 2}, {"confInviteManually", 1}}) {
        auto* label = gallery->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name.toStdString();
        EXPECT_LT(label->height(), (lines + 1) * label->fontMetrics().lineSpacing()) << name.toStdString();
    }
    grab(*gallery, "conf-gallery-alone");
}

// The invitation tile outlives the passes that keep one: a resize, or the own video coming, leaves
// its copied mark on; a second participant takes its place.
TEST_F(ConfGalleryTest, TheInvitationTileKeepsItsCopiedMarkThroughResizesAndVideoChanges)
{
    const std::string url = "https://meet.tallik.test/join/4f6c";
    auto gallery = aloneWithLink(url);
    const auto invites = [&gallery] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return childrenOf<Tallik::Conf::ConfInviteSlot>(*gallery);
    };
    ASSERT_EQ(invites().size(), 1u);
    Tallik::Conf::ConfInviteSlot* invite = invites()[0];
    ASSERT_TRUE(completeInviteLink());
    ASSERT_EQ(invite->link().toStdString(), url);
    invite->copy();
    clock->advance(Tallik::Conf::ConfInviteSlot::kCheckFadeMs);
    ASSERT_TRUE(invite->isCopied());

    gallery->resize(1400, 800);
    ASSERT_EQ(invites().size(), 1u);
    EXPECT_TRUE(invites()[0]->isCopied());
    ASSERT_EQ(invites()[0], invite);
    ASSERT_NE(gallery->inviteTile(), nullptr);
    EXPECT_EQ(gallery->inviteTile()->geometry(), QRect(700, 0, 700, 800));
    EXPECT_TRUE(invite->isVisible());
    EXPECT_GT(invite->checkOpacity(), 0.9);

    setSlots(1, 640, 480); // the own video changes its size
    tick();
    ASSERT_EQ(invites().size(), 1u);
    EXPECT_TRUE(invites()[0]->isCopied());
    ASSERT_EQ(invites()[0], invite);
    grab(*gallery, "conf-gallery-alone-resized-copied");

    addParticipant(*call, 9, kLocalCallId + 1, "Second");
    setSlots(2);
    tick();
    EXPECT_TRUE(invites().empty());
    EXPECT_EQ(gallery->inviteTile(), nullptr);
}

// Copy and the copied mark's reset 5 s later change the invitation tile in place: a selection in
// the link and the "Copy" under the pointer stay.
TEST_F(ConfGalleryTest, TheInvitationTileKeepsItsLinkSelectionAndCopyAcrossCopyAndItsReset)
{
    auto gallery = aloneWithLink("https://meet.tallik.test/join/77aa");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto invites = childrenOf<Tallik::Conf::ConfInviteSlot>(*gallery);
    ASSERT_EQ(invites.size(), 1u);
    Tallik::Conf::ConfInviteSlot* invite = invites[0];
    ASSERT_TRUE(completeInviteLink());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QLabel> link = invite->findChild<QLabel*>("confInviteLink");
    QPointer<QWidget> copy = invite->findChild<QWidget*>("confInviteCopy");
    ASSERT_TRUE(link && copy) << invite->link().toStdString() << " " << bool(link) << bool(copy);
    link->setSelection(8, 4);
    ASSERT_EQ(link->selectedText(), "meet");

    invite->copy();
    clock->advance(Tallik::Conf::ConfInviteSlot::kCheckFadeMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(invite->isCopied());
    EXPECT_GT(invite->checkOpacity(), 0.9);
    clock->advance(Tallik::Conf::ConfInviteSlot::kCopiedMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(invite->isCopied());
    ASSERT_TRUE(link && copy);
    EXPECT_EQ(invite->findChild<QLabel*>("confInviteLink"), link.data());
    EXPECT_EQ(link->selectedText(), "meet");
    EXPECT_TRUE(copy->isVisible());
    grab(*gallery, "conf-gallery-alone-copy-reset");
}

// A tile names its slot's owner only: one made before the owner's participant was known takes it
// when it comes, a slot of no known owner (0) is not the member without a conference leg, and the
// own tile says "(you)" once the own call id is known.
TEST_F(ConfGalleryTest, ATileNamesItsSlotsOwnerOnceKnownAndNoOtherParticipant)
{
    const auto nameOf = [](VideoSlot& tile) {
        for (auto* l : Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(tile))
            if (l->objectName() == "confNameTagText" || l->objectName() == "confCardName")
                return l->text().toStdString();
        return std::string();
    };
    addParticipant(*call, 5, 0, "Member");
    call->state.voipSessionId = 0;
    call->fireStateChanged();
    auto gallery = std::make_unique<VideoGallery>(*two, state(), nullptr);
    gallery->resize(1500, 400);
    gallery->show();
    slots = {tkd_cvv_SlotInfo{100, kLocalCallId, 640, 360, 0}, tkd_cvv_SlotInfo{101, 20, 640, 360, 0},
             tkd_cvv_SlotInfo{102, 0, 640, 360, 0}};
    changed = true;
    tick();
    const std::vector<VideoSlot*> tiles = tilesOf(*gallery);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(nameOf(*tiles[0]), "Person 0");
    EXPECT_EQ(nameOf(*tiles[1]), "") << "an owner not yet known has no audio to lack";
    EXPECT_EQ(nameOf(*tiles[2]), "") << "not the member of call id 0";

    call->state.voipSessionId = kLocalCallId;
    call->fireStateChanged();
    addParticipant(*call, 6, 20, "Guest");
    call->link()->onParticipantAdded(call->index(), 6, nullptr);
    EXPECT_EQ(tilesOf(*gallery), tiles) << "the same tiles";
    EXPECT_EQ(nameOf(*tiles[0]), "Person 0 (you)");
    EXPECT_EQ(nameOf(*tiles[1]), "Guest");
    EXPECT_EQ(tiles[1]->inputs().participant.participantId, 6u);
    EXPECT_EQ(nameOf(*tiles[2]), "");
    grab(*gallery, "conf-gallery-owners");
}

// A long name fades at its end while its label stays whole, on a tile with video and on one without.
TEST_F(ConfGalleryTest, ALongNameFadesAndItsLabelStaysWhole)
{
    call->participants.erase(call->participants.begin()); // the own participant, named anew
    addParticipant(*call, 5, kLocalCallId, "Bartholomew Alexander Konstantinopoulos-Wetherington the Third");
    call->fireStateChanged();
    auto gallery = std::make_unique<VideoGallery>(*two, state(), nullptr);
    gallery->resize(640, 200);
    gallery->show();
    slots = {tkd_cvv_SlotInfo{100, kLocalCallId, 640, 360, 0}, tkd_cvv_SlotInfo{0, kLocalCallId, 0, 0, 0}};
    changed = true;
    tick();
    const std::vector<VideoSlot*> tiles = tilesOf(*gallery);
    ASSERT_EQ(tiles.size(), 2u);
    for (const char* name : {"confNameTagText", "confCardName"}) {
        SCOPED_TRACE(name);
        Tallik::Widgets::FadeText* line = nullptr;
        for (VideoSlot* tile : tiles)
            for (auto* f : Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(tile, name)) line = f;
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->text().endsWith(" (you)")) << line->text().toStdString();
        EXPECT_LT(line->width(), line->sizeHint().width()) << "too long for the tile: it fades";
    }
    // The whole name tag keeps within a - 75z of its tile, also with the mute control after it.
    for (VideoSlot* tile : tiles) {
        QWidget* tag = tile->findChild<QWidget*>("confNameTag");
        if (!tag) continue;
        const double a = tile->width() - 6, b = tile->height() - 6;
        const double z = VideoSlot::scaleFor(a, b);
        EXPECT_LE(tag->width(), a - 75 * z);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(tile, &enter);
        QApplication::processEvents();
        tag = tile->findChild<QWidget*>("confNameTag");
        ASSERT_NE(tag, nullptr);
        ASSERT_NE(tag->findChild<QWidget*>("confMuteIcon"), nullptr) << "the hover shows the mute control";
        EXPECT_LE(tag->width(), a - 75 * z) << "with the mute control";
    }
    grab(*gallery, "conf-gallery-long-name");
}

// The pointer coming and going changes the name tag's mute control, not the video under it: the
// tile's frame and its video area stay the same widgets; a new video size makes them anew.
TEST_F(ConfGalleryTest, AHoverChangesTheControlsAndKeepsTheVideo)
{
    auto gallery = twoTiles(nullptr);
    const std::vector<VideoSlot*> tiles = tilesOf(*gallery);
    ASSERT_EQ(tiles.size(), 2u);
    VideoSlot& tile = *tiles[1];
    ASSERT_TRUE(tile.hasVideo());
    const auto frameOf = [&tile] { return tile.findChild<QWidget*>("confTileFrame"); };
    const auto muteShown = [&tile] {
        QWidget* tag = tile.findChild<QWidget*>("confNameTag");
        return tag && !tag->isHidden() && tag->findChild<QWidget*>("confMuteIcon");
    };
    const QPointer<QWidget> frame = frameOf();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->children().isEmpty());
    const QPointer<QObject> video = frame->children().first();
    ASSERT_FALSE(muteShown());

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&tile, &enter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(muteShown()) << "the hover shows the mute control";
    EXPECT_EQ(frameOf(), frame.data());
    EXPECT_TRUE(video) << "the video area stays";
    grab(*gallery, "conf-gallery-hover-kept-video");

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(muteShown());
    EXPECT_EQ(frameOf(), frame.data());
    EXPECT_TRUE(video);

    setSlots(2, 1280, 720);
    tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(frameOf(), nullptr);
    EXPECT_FALSE(frame) << "another video size is another video area";
}

TEST(ConfSlotGeometry, FitEnlargementAndScales)
{
    EXPECT_EQ(VideoSlot::calcTextureSize(400, 225, 640, 480), QSizeF(300, 225));
    EXPECT_EQ(VideoSlot::calcTextureSize(400, 225, 0, 480), QSizeF(400, 225));
    EXPECT_EQ(VideoSlot::enlargedSize(400, 225, 300, 225), QSizeF(375, 281.25));
    EXPECT_EQ(VideoSlot::enlargedSize(400, 225, 400, 225), QSizeF(400, 225));
    EXPECT_DOUBLE_EQ(VideoSlot::scaleFor(300, 150), 150.0 / 180);
    EXPECT_DOUBLE_EQ(VideoSlot::scaleFor(0, 150), 1);
    EXPECT_EQ(VideoSlot::speakingColor(0), 0u);
    EXPECT_EQ(VideoSlot::speakingColor(4), 0x8000FF00u);
    EXPECT_EQ(VideoSlot::speakingColor(12), 0xB3F0FF00u);
    EXPECT_EQ(VideoSlot::videoHeightFor(800, 450), 360);
    EXPECT_EQ(VideoSlot::videoHeightFor(400, 450), 180);
    EXPECT_EQ(VideoSlot::videoHeightFor(1600, 900), 720);
}

TEST(ConfSideBarPlan, TilesThatFit)
{
    const SideBar::Plan wide = SideBar::plan(4, 1000, 100);
    EXPECT_EQ(wide.wanted, 10);
    EXPECT_EQ(wide.shown, 3);
    EXPECT_DOUBLE_EQ(wide.tileWidth, 100.0 * 16 / 9);
    EXPECT_EQ(SideBar::plan(2, 1000, 100).shown, 1);
    EXPECT_EQ(SideBar::plan(5, 100, 300).wanted, 1);
    EXPECT_EQ(SideBar::plan(1, 1000, 100).wanted, 0);
}


// Records the region of each paint a widget gets.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// A speaker's level change repaints the band of the tile's speaking border, not the video under
// the rest of it; the border then shows the level's colour.
TEST_F(ConfGalleryTest, ASpeakingLevelChangeRepaintsOnlyTheBorderBand)
{
    uint64_t words[1] = {0};
    TKD_FAKE_ON(tkd_csb_asnRefresh, [](void*) -> int32_t { return 1; });
    TKD_FAKE_ON(tkd_csb_asnSize, [](void*) -> uint32_t { return 1; });
    TKD_FAKE_ON(tkd_csb_asnData, [&words](void*) -> const uint64_t* { return words; });
    VideoGallery gallery(*two, state(), nullptr);
    gallery.resize(1600, 900);
    setSlots(4);
    for (int i = 0; i < 4; ++i) colours[100 + i] = QColor(0x3050A0);
    tick();
    gallery.show();
    QCoreApplication::processEvents();
    const std::vector<VideoSlot*> tiles = tilesOf(gallery);
    ASSERT_EQ(tiles.size(), 4u);
    const auto areas = childrenOf<Tallik::Conf::VideoArea>(*tiles[1]);
    ASSERT_EQ(areas.size(), 1u);
    PaintRegions painted;
    areas[0]->installEventFilter(&painted);

    words[0] = uint64_t(8) << 32 | (kLocalCallId + 1);
    tick(200);
    ASSERT_EQ(tiles[1]->speakingLevel(), 8u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.regions.empty(); }, 5000));
    QRegion all;
    for (const QRegion& r : painted.regions) all += r;
    EXPECT_FALSE(all.contains(areas[0]->rect().center())) << "the video under the border stays";
    EXPECT_TRUE(all.contains(QPoint(1, areas[0]->height() / 2))) << "the border's line is repainted";
    const QImage shot = tiles[1]->grab().toImage();
    const QRgb line = shot.pixel(3, shot.height() / 2);
    EXPECT_GT(qGreen(line), qBlue(line)) << "the level's green over the blue video";
}

// A media-settings notice or new inputs that change nothing the tile shows (the automatic level
// moving the microphone's volume, a pass with the same slot) keep the own tile's contents: the
// noise-reduction control under the pointer and the video stay; leaving the tile draws it anew.
TEST_F(ConfGalleryTest, NoticesThatChangeNothingShownKeepTheOwnTilesControlsAndVideo)
{
    const auto settings = TKD::TkdMediaSettings::create(*two);
    const auto twoShown = twoTiles(settings.get());
    VideoGallery& gallery = *twoShown;
    const QPointer<VideoSlot> own = tilesOf(gallery)[0];
    ASSERT_TRUE(own);
    ASSERT_EQ(own->inputs().ms, settings.get());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(own, &enter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto shown = [&own](const QString& name) -> QWidget* {
        for (QWidget* w : own->findChildren<QWidget*>(name))
            if (!w->isHidden()) return w;
        return nullptr;
    };
    QPointer<QWidget> frame = shown("confTileFrame");
    QPointer<QWidget> krisp = shown("confKrispOff") ? shown("confKrispOff") : shown("confKrispOn");
    QPointer<QWidget> video = Tallik::Widgets::childOf<Tallik::Conf::VideoArea>(own);
    ASSERT_TRUE(frame && krisp && video);

    own->onMSStateChanged();
    own->setInputs(own->inputs());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame && krisp && video);
    EXPECT_TRUE(krisp && !krisp->isHidden());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(own, &leave);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(krisp) << "the pointer gone, the tile is drawn without its controls";
    EXPECT_EQ(shown("confKrispOff"), nullptr);
    grab(gallery, "conf-gallery-own-tile-kept");
}

// A pass with new slots or a new size gives the tiles it finds their new inputs: the user's own
// tile stays the pointer's, its noise-reduction control shown and its pulse running; the
// active-speaker view keeps its tile the same way. Only tiles no slot needs go.
TEST_F(ConfGalleryTest, ANewPassKeepsItsTilesWithTheirHoverAndPulse)
{
    TKD_FAKE_ON(tkd_csb_isHaveNoise, [](void*) -> int32_t { return 1; });
    const auto settings = TKD::TkdMediaSettings::create(*two);
    const auto twoShown = twoTiles(settings.get());
    VideoGallery& gallery = *twoShown;
    const std::vector<VideoSlot*> before = tilesOf(gallery);
    ASSERT_EQ(before.size(), 2u);
    const QPointer<VideoSlot> own = before[0];
    ASSERT_EQ(own->inputs().ms, settings.get());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(own, &enter);
    tick(50);
    ASSERT_TRUE(own->isNoisePulsing());
    const auto krispShown = [](VideoSlot& tile) {
        for (const char* name : {"confKrispOn", "confKrispOff"})
            for (QWidget* w : tile.findChildren<QWidget*>(name))
                if (!w->isHidden()) return true;
        return false;
    };
    ASSERT_TRUE(krispShown(*own));

    struct Step {
        const char* what;
        std::function<void()> run;
        size_t tiles;
        QSize ownSize;
    };
    const Step steps[] = {
        {"a new video size", [this] { setSlots(2, 1280, 720); }, 2, QSize(600, 400)},
        {"a new size", [&gallery] { gallery.resize(1000, 400); }, 2, QSize(500, 400)},
        {"a third slot", [this] { setSlots(3, 1280, 720); }, 3, QSize(500, 200)},
        {"one slot fewer", [this] { setSlots(2, 1280, 720); }, 2, QSize(500, 400)},
    };
    for (const Step& step : steps) {
        step.run();
        tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<VideoSlot*> tiles = tilesOf(gallery);
        ASSERT_EQ(tiles.size(), step.tiles) << step.what;
        ASSERT_TRUE(own) << step.what;
        ASSERT_EQ(tiles[0], own.data()) << step.what;
        EXPECT_EQ(tiles[1], before[1]) << step.what;
        EXPECT_EQ(own->size(), step.ownSize) << step.what;
        EXPECT_TRUE(own->isHover()) << step.what;
        EXPECT_TRUE(krispShown(*own)) << step.what;
        EXPECT_EQ(own->inputs().videoWidth, 1280) << step.what;
    }
    // The pulse's poll went on with the tile: it is running, or the next poll starts it again.
    tick(50);
    EXPECT_TRUE(own->isNoisePulsing());
    grab(gallery, "conf-gallery-kept-tiles");
    // The slots change owners: the first tile is another participant's now, without the pulse.
    std::swap(slots[0].callId, slots[1].callId);
    changed = true;
    tick();
    EXPECT_EQ(own->inputs().ms, nullptr);
    EXPECT_FALSE(own->isNoisePulsing());
    EXPECT_EQ(tilesOf(gallery)[1]->inputs().ms, settings.get());

    {
        Tallik::Conf::ASWidget as(*two, state());
        as.resize(800, 450);
        as.show();
        ASSERT_NE(as.tile(), nullptr);
        const QPointer<VideoSlot> speaker = as.tile();
        QApplication::sendEvent(speaker, &enter);
        setSlots(2, 640, 360);
        tick();
        as.resize(900, 500);
        ASSERT_TRUE(speaker);
        ASSERT_EQ(as.tile(), speaker.data());
        EXPECT_TRUE(speaker->isHover());
        EXPECT_EQ(speaker->size(), QSize(900, 500));
        EXPECT_EQ(speaker->inputs().videoWidth, 640);
    }
    settings->destroy();
}

} // namespace

} // namespace ConfTest
