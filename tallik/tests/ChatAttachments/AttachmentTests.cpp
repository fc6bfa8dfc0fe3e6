/*
 * Checks how attachment messages are laid out, drawn, opened, saved, dragged and refreshed. A test
 * wraps a message in an item, lays out its row and reads the element tree, while `uploads` and
 * `downloads` supply progress and fake() records native calls. A changed number reaches a built
 * view by a notice for its own message, followed by a layout that replaces the view's parts.
 * Pointers to those parts have to be fetched again after that. The object from state() outlives
 * the rebuilding, and menu actions, open dialogs and drags must outlive it too.
 */
#include "AttachmentsFixture.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Elements/ProgressRing.h"
#include "Tallik/Chat/Messages/AttachmentMessage.h"
#include "Tallik/Chat/Messages/AttachmentPicture.h"
#include "Tallik/Chat/Messages/QuoteMessage.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TallikUtils/MosaicLayout2.h"

#include "TKD/TkdDownloader.h"
#include "TKD/Zaz/ZazMsgQuote.h"
#include "TKDFake/NicFake.h"
#include "TKDFake/PlayersFake.h"
#include "UiSupport/PictureFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <QThreadPool>

#include <algorithm>
#include <numbers>

using namespace ChatAttachments;
using namespace Tallik::Chat::Messages;
using Tallik::Chat::Elements::ProgressRing;

namespace {
std::vector<std::string> logsAt(const char* level)
{
    return TKDFake::Core::instance().logTexts(level);
}
// Looks for a part of a text at one level only.
bool logged(const char* level, const std::string& text)
{
    for (const auto& l : logsAt(level))
        if (l.find(text) != std::string::npos) return true;
    return false;
}
// Looks at all levels, for the checks that a part of an address was not logged anywhere.
bool anyLogHas(const std::string& text)
{
    for (const auto& l : TKDFake::Core::instance().logs())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}
} // namespace

class SizeTextTable : public ::testing::TestWithParam<std::pair<int64_t, const char*>> {};

TEST_P(SizeTextTable, TruncatesToBytesKilobytesOrMegabytes)
{
    EXPECT_EQ(UIAttachment::size2str(GetParam().first), QString(GetParam().second));
}

// A unit is used from twice its size on: 2047 stays in bytes, 2048 becomes 2 KB. The rest of the
// division is dropped: 1048575 / 1024 is just under 1024 and gives 1023 KB, and 5000000 / 1048576
// is about 4.8 and gives 4 MB.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeTextTable,
                         ::testing::Values(std::pair<int64_t, const char*>{0, "0 B"},
                                           std::pair<int64_t, const char*>{2047, "2047 B"},
                                           std::pair<int64_t, const char*>{2048, "2 KB"},
                                           std::pair<int64_t, const char*>{1048575, "1023 KB"},
                                           std::pair<int64_t, const char*>{2097151, "2047 KB"},
                                           std::pair<int64_t, const char*>{2097152, "2 MB"},
                                           std::pair<int64_t, const char*>{5000000, "4 MB"}));

TEST_F(AttachmentsFixture, AMessageWithoutFilesShowsRemovedFile)
{
    auto i = item(attachmentMsg({}));
    Element& row = i->getWidget4Render();
    EXPECT_TRUE(hasText(row, "Removed file"));
    // Without files there is no attachment view at all, so viewOf gives null here.
    EXPECT_EQ(viewOf(*i), nullptr);
}

TEST_F(AttachmentsFixture, PicturesAndFilesAreSortedWithUnknownSizesCountingAs720By360)
{
    auto noSize = picture(0, 0);
    // The preview's size differs from the picture's, so the 400 x 300 expected below shows that
    // the mosaic goes by the preview.
    auto preview = picture(4000, 3000);
    preview.previewWidth = 400;
    preview.previewHeight = 300;
    auto i = item(attachmentMsg({file("a.pdf", 10), picture(800, 600), noSize, file("b.zip", 20), preview}));
    auto* v = viewOf(*i);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->files().size(), 2u);
    // The index is the position in the message, not in the sorted list: b.zip is the second file
    // but keeps 3.
    EXPECT_EQ(v->files()[0].index, 0);
    EXPECT_EQ(v->files()[1].index, 3);
    ASSERT_EQ(v->pictures().size(), 3u);
    EXPECT_TRUE(v->pictures()[0].hasSize);
    // The 720 x 360 used in its place does not set hasSize, so a picture of unknown size can still
    // be told from one that really has these measures.
    EXPECT_FALSE(v->pictures()[1].hasSize);
    EXPECT_EQ(v->pictureSizes()[0], QSizeF(800, 600));
    EXPECT_EQ(v->pictureSizes()[1], QSizeF(720, 360));
    EXPECT_EQ(v->pictureSizes()[2], QSizeF(400, 300));
}

TEST_F(AttachmentsFixture, TheMosaicPlacesEveryPictureAtItsLayoutRectangle)
{
    for (int n = 1; n <= 6; ++n) {
        std::vector<ZazMsgAttachmentItem> items;
        std::vector<QSizeF> sizes;
        for (int k = 0; k < n; ++k) {
            // Each picture has its own size and address, so one that lands in another's place is
            // noticed.
            items.push_back(picture(600 + 100 * k, 400 + 50 * k, QString("https://files.example.org/p/%1").arg(k)));
            sizes.emplace_back(600 + 100 * k, 400 + 50 * k);
        }
        auto i = item(attachmentMsg(items));
        i->getWidget4Render();
        auto* v = viewOf(*i);
        ASSERT_NE(v, nullptr);
        v->layout(600);
        // Computed with the same layout function and the same box, so this checks that the view
        // follows the mosaic, not the rules of the mosaic itself.
        const auto expected =
            TallikUtils::MosaicLayout2::layout(v->mosaicBox(600, UIAttachment::windowSize(ctx()).height()), sizes);
        auto pictures = all<AttachmentPicture>(*v);
        ASSERT_EQ(int(pictures.size()), n) << n;
        for (int k = 0; k < n; ++k) {
            const QRectF want = expected.items[size_t(k)].rect;
            EXPECT_EQ(pictures[size_t(k)]->url(), QString("https://files.example.org/p/%1").arg(k));
            EXPECT_EQ(pictures[size_t(k)]->size(), want.size()) << n << " " << k;
            // For a lone picture only the size is compared. Its position and the size of the whole
            // view are held to the mosaic from two pictures on.
            if (n > 1) {
                EXPECT_EQ(pictures[size_t(k)]->parent()->pos(), want.topLeft()) << n << " " << k;
            }
        }
        if (n > 1) {
            EXPECT_EQ(v->size(), expected.size) << n;
        }
    }
}

TEST_F(AttachmentsFixture, MosaicBoxesOfQuotedCopiesAreSmaller)
{
    auto own = attachmentMsg({picture(800, 600)});
    auto quoted = attachmentMsg({picture(800, 600), picture(800, 600)});
    // A message with rootMsg set is treated as a copy quoted inside the message it points to.
    quoted->rootMsg = msg(ZazMsgType::quote, at(2026, 3, 5, 10, 0, 0), 2);
    // Differs from `quoted` only in having no rootMsg, so the step from 850 x 350 down to 500 x
    // 280 comes from the quoting and not from the number of pictures.
    auto two = attachmentMsg({picture(800, 600), picture(800, 600)});
    auto a = item(own), b = item(quoted), c = item(two);
    EXPECT_EQ(viewOf(*a)->mosaicBox(1000, 900), QSizeF(900, 350));
    EXPECT_EQ(viewOf(*c)->mosaicBox(1000, 900), QSizeF(850, 350));
    EXPECT_EQ(viewOf(*b)->mosaicBox(1000, 900), QSizeF(500, 280));
}

TEST_F(AttachmentsFixture, ALonePictureKeepsItsAspectAndIsNeverEnlarged)
{
    auto big = file("preview.pdf", 100);
    big.previewUri = "https://files.example.org/pv";
    big.previewWidth = 2000;
    big.previewHeight = 1000;
    // Fitting 2000 x 1000 into 500 x 400 allows a scale of 0.25 by width and 0.4 by height. The
    // smaller one is taken, which gives 500 x 250.
    EXPECT_EQ(UIAttachment::aloneSize(big, {500, 400}), QSizeF(500, 250));
    auto small = picture(300, 200);
    EXPECT_EQ(UIAttachment::aloneSize(small, {500, 400}), QSizeF(300, 200));
    // One side of 0 is enough for having no size at all, so a caller must be ready for an empty
    // result.
    EXPECT_FALSE(UIAttachment::aloneSize(picture(0, 10), {500, 400}).has_value());
}

TEST_F(AttachmentsFixture, APictureOfUnknownSizeIsDrawnAloneWithANinetyPixelSpinnerWithin720By360)
{
    auto i = item(attachmentMsg({picture(0, 0)}));
    Element& row = laidOut(*i, 1200);
    auto pictures = all<AttachmentPicture>(row);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0]->showsSpinner());
    EXPECT_DOUBLE_EQ(pictures[0]->spinner()->size().width(), 90);
    EXPECT_LE(pictures[0]->size().width(), 720);
    EXPECT_LE(pictures[0]->size().height(), 360);
    // 90 is the side in a roomy picture. In a box only 40 wide it comes down to 30, so the spinner
    // still fits.
    EXPECT_DOUBLE_EQ(AttachmentPicture::spinnerSide(QSizeF(40, 200)), 30);
}

TEST_F(AttachmentsFixture, APendingMessageShowsUploadRingsFromZeroAndItsPicturesHaveNoMenu)
{
    // No address yet, only a local path: this is a picture that is still to be uploaded.
    auto pic = picture(400, 300, "");
    pic.localPath = "/tmp/none.png";
    auto m = attachmentMsg({pic, file("notes.txt", 5000, "")}, 1);
    // This time value marks the message as still being sent. Without it a file that has reported
    // no upload would get no ring.
    m->time = ZazMessage::kPendingTime;
    // Only the second item has reported, 250 of 1000. The first has no entry and must show a ring
    // at 0 all the same.
    uploads[{m->impl, 1}] = {250, 1000};
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    auto rings = all<ProgressRing>(row);
    std::vector<double> values;
    for (auto* r : rings)
        if (r->value()) values.push_back(*r->value());
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0], 0.0);
    EXPECT_DOUBLE_EQ(values[1], 0.25);
    auto pictures = all<AttachmentPicture>(row);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0]->url().isEmpty());
    EXPECT_EQ(pictures[0]->localPath(), "/tmp/none.png");
    // No interaction at all, so there is neither a menu nor a click nor a drag on a picture that
    // is being sent.
    EXPECT_EQ(pictures[0]->parent()->interaction(), nullptr);
}

TEST_F(AttachmentsFixture, AMessageTheServiceTookShowsTheRingsOfItsUploadsWhileTheyRun)
{
    // A transaction message has its time stamp before its files are up.
    auto m = attachmentMsg({picture(400, 300), file("notes.txt", 5000)}, 1);
    uploads[{m->impl, 0}] = {400, 1000};
    // All 5000 bytes are up, yet the ring stays and shows 1.0. It goes when the upload is no
    // longer listed, not when it reaches its end.
    uploads[{m->impl, 1}] = {5000, 5000};
    auto i = item(m);
    const auto ringValues = [&](UIMessage& of) {
        std::vector<double> values;
        for (auto* r : all<ProgressRing>(laidOut(of, 900)))
            if (r->value()) values.push_back(*r->value());
        return values;
    };
    EXPECT_EQ(ringValues(*i), (std::vector<double>{0.4, 1.0}));

    // Once the uploads are done, no ring (a loading picture's spinner has no value).
    uploads.clear();
    // A new message and item, because the view built above would keep its rings until a notice
    // told it to look again.
    auto done = item(attachmentMsg({picture(400, 300), file("notes.txt", 5000)}, 1));
    EXPECT_TRUE(ringValues(*done).empty());
}

TEST_F(AttachmentsFixture, ProgressRingsAreTheGrowingIndicatorAndKeepTheirTurnAcrossRebuilds)
{
    auto m = attachmentMsg({picture(400, 300), file("notes.txt", 5000)});
    downloads[{m->impl, 0}] = {0, 2, 0};
    downloads[{m->impl, 1}] = {60000, 2, 0}; // more than announced: the ring shows 1
    auto i = item(m);
    RowHost host(900);
    host.setItems({i.get()});
    // The rings with a value (a loading picture's spinner has none).
    const auto rings = [&] {
        std::vector<ProgressRing*> out;
        for (auto* r : all<ProgressRing>(i->getWidget4Render()))
            if (r->value()) out.push_back(r);
        return out;
    };
    ASSERT_EQ(rings().size(), 2u);
    // Just under a whole turn, about 6.282 rad. The second ring is held at 1, so 60000 bytes of
    // 5000 give this sweep and no more.
    const double full = 2 * std::numbers::pi - 0.001;
    // A ring of 28 has the stroke 28 / 16 and shows 5 % of its arc at 0.
    EXPECT_DOUBLE_EQ(rings()[0]->painter().strokeWidth, 28.0 / 16);
    EXPECT_NEAR(rings()[0]->painter().arcSweep(), 0.05 * full, 1e-9);
    EXPECT_NEAR(rings()[1]->painter().arcSweep(), full, 1e-9);

    // The picture's ring turns; the full one stands still.
    host.grab();
    clock().advance(320);
    const double turned = rings()[0]->painter().rotation;
    EXPECT_GT(turned, 0);
    EXPECT_FALSE(rings()[1]->ticker().running());

    // A progress notice builds the view again: the new ring goes on from where the old one stood.
    downloads[{m->impl, 0}] = {30000, 2, 0};
    viewOf(*i)->onDownloadProgress(m->impl);
    host.relayout();
    ASSERT_EQ(rings().size(), 2u);
    // 30000 bytes of the 120000 announced for the picture.
    EXPECT_DOUBLE_EQ(*rings()[0]->value(), 0.25);
    // The clock has not moved since the angle was read, so it must be exactly the same. A ring
    // that began afresh would have lost the turn.
    EXPECT_DOUBLE_EQ(rings()[0]->painter().rotation, turned);
    grab(host, "chat_attachment_progress_rings");
}

TEST_F(AttachmentsFixture, DownloadsShowTheirFractionAndAFailureOnlyOverPictures)
{
    auto m = attachmentMsg({picture(400, 300), file("a.pdf", 1000)});
    // The first number is what has arrived, and the second is the state: an entry with 4 there is
    // shown as failed, one with 2 as running. The file's 400 of 1000 bytes give 0.4.
    downloads[{m->impl, 0}] = {0, 4, 0};
    downloads[{m->impl, 1}] = {400, 2, 0};
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    EXPECT_TRUE(hasText(row, "Download failed"));
    auto rings = all<ProgressRing>(row);
    std::vector<double> values;
    for (auto* r : rings)
        if (r->value()) values.push_back(*r->value());
    ASSERT_EQ(values.size(), 1u);
    EXPECT_DOUBLE_EQ(values[0], 0.4);

    // A file whose download failed shows nothing.
    downloads[{m->impl, 1}] = {0, 4, 0};
    // The entry changed after the view was built. Without the notice the layout would keep the old
    // ring.
    viewOf(*i)->onDownloadProgress(m->impl);
    row.layout(900);
    int withValue = 0;
    // Adds 1 for each ring that has a value, so spinners do not count.
    for (auto* r : all<ProgressRing>(row)) withValue += r->value().has_value();
    EXPECT_EQ(withValue, 0);
}

TEST_F(AttachmentsFixture, NoticesRebuildOnlyForTheirOwnMessage)
{
    auto m = attachmentMsg({file("a.pdf", 1000)});
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    EXPECT_TRUE(all<ProgressRing>(row).empty());
    downloads[{m->impl, 0}] = {500, 2, 0};
    auto* v = viewOf(*i);
    // The handle of another message. The view must ignore the notice although an entry for its own
    // message is waiting in `downloads`.
    v->onDownloadProgress(fake().make<TKDFake::Message>().handle());
    row.layout(900);
    EXPECT_TRUE(all<ProgressRing>(row).empty());
    // An upload notice is enough to bring up the download's ring, since either kind of notice
    // leads to a full rebuild from the current numbers.
    v->onUploadProgress(m->impl);
    row.layout(900);
    ASSERT_EQ(all<ProgressRing>(row).size(), 1u);
    EXPECT_DOUBLE_EQ(*all<ProgressRing>(row).front()->value(), 0.5);
}

TEST_F(AttachmentsFixture, TheMenuOfAFailedViewOffersTryAgainAndNoOpen)
{
    auto i = item(attachmentMsg({picture(400, 300)}));
    auto* v = viewOf(*i);
    const auto titles = [&] {
        std::vector<QString> out;
        for (const auto& e : v->attachmentMenuItems(0)) out.push_back(e.text);
        return out;
    };
    EXPECT_EQ(titles(), (std::vector<QString>{"Save as ...", "Save to Dropbox", "Open", "Reply", "Forward"}));
    // Set directly and without a layout: the menu is put together from the state at the moment it
    // is asked for.
    v->state()->loadFailed = true;
    EXPECT_EQ(titles(), (std::vector<QString>{"Try again", "Save as ...", "Save to Dropbox", "Reply", "Forward"}));
}

// The history builds the row again while its menu is open (a read mark, an edit): the entries
// chosen afterwards still act.
TEST_F(AttachmentsFixture, OpenAndTryAgainChosenAfterTheRowWasRebuiltStillAct)
{
    // Takes the entries by value and returns a copy of the action, which can thus be kept when the
    // list is gone. A missing entry gives an empty function, which the ASSERT_TRUE after the call
    // catches.
    const auto entry = [](std::vector<Tallik::Widgets::CMItem> items, const QString& text) {
        const auto e = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.text == text; });
        return e == items.end() ? std::function<void()>() : e->action;
    };
    {
        SCOPED_TRACE("Open");
        auto m = attachmentMsg({file("a.pdf", 10), file("b.pdf", 10)});
        auto i = item(m);
        const auto open = entry(viewOf(*i)->attachmentMenuItems(1), "Open");
        ASSERT_TRUE(open);
        // From here on the view that made the action is gone. The action has to reach the message
        // and the position without it.
        i->dropCache();
        laidOut(*i, 900);
        const size_t before = fake().count("tkd_zaz_cli_openAttachment");
        open();
        EXPECT_EQ(fake().count("tkd_zaz_cli_openAttachment"), before + 1);
        if (const auto* call = fake().last("tkd_zaz_cli_openAttachment")) {
            // The message and the position, 1 for b.pdf, must still be those the menu was opened
            // for.
            EXPECT_EQ(call->args[1], fake().describe(m->impl));
            EXPECT_EQ(call->args.back(), "1");
        }
    }
    {
        SCOPED_TRACE("Try again");
        auto i = item(attachmentMsg({picture(400, 300)}));
        laidOut(*i, 900);
        viewOf(*i)->state()->loadFailed = true;
        const auto retry = entry(viewOf(*i)->attachmentMenuItems(0), "Try again");
        ASSERT_TRUE(retry);
        i->dropCache();
        Element& row = laidOut(*i, 900);
        EXPECT_TRUE(all<AttachmentPicture>(row).empty()) << "the rebuilt row shows the error box";
        // The action clears the mark in the kept state, which the rebuilt view reads too. The
        // picture comes back with the layout that follows.
        retry();
        row.layout(900);
        EXPECT_FALSE(viewOf(*i)->state()->loadFailed);
        EXPECT_EQ(all<AttachmentPicture>(row).size(), 1u) << "the rebuilt row loads its picture again";
    }
}

TEST_F(AttachmentsFixture, SaveToDropboxChecksTheCloudAccountBeforeTheAttachmentIsFetched)
{
    auto i = item(attachmentMsg({file("Contract.pdf", 1000)}));
    std::function<void()> save;
    for (auto& e : viewOf(*i)->attachmentMenuItems(0))
        if (e.text == "Save to Dropbox") save = e.action;
    ASSERT_TRUE(save);
    i.reset(); // the choice outlives the item
    save();
    // The dialog and the loading flag are up at once, while the single request is still
    // unanswered.
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(TKL::Dropbox::DropBoxUtil::of(ctx()).dropBoxLoading());
    EXPECT_EQ(http().sent.size(), 1u);
}

TEST_F(AttachmentsFixture, AFailedPictureShowsTheErrorBoxAndItsClickRetries)
{
    auto i = item(attachmentMsg({picture(400, 300)}));
    Element& row = laidOut(*i, 900);
    auto pictures = all<AttachmentPicture>(row);
    ASSERT_EQ(pictures.size(), 1u);
    pictures[0]->fail();
    // The failure takes effect in two steps: the event loop has to run first, and then a layout
    // puts the error box in place of the picture.
    turn();
    row.layout(900);
    EXPECT_TRUE(viewOf(*i)->state()->loadFailed);
    EXPECT_TRUE(hasText(row, "Couldn\u2019t load the file. Please try again"));
    EXPECT_TRUE(all<AttachmentPicture>(row).empty());
    // The view's box offers only the menu; the error box retries.
    Element* box = nullptr;
    // The error box is recognised by having a click handler and by its size of 220 x 190.
    walk(row, [&](Element& e) {
        if (e.interaction() && e.interaction()->onClick && e.size() == QSizeF(220, 190)) box = &e;
    });
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->parent(), nullptr);
    // The click only clears the failed state; the layout after it builds the picture again.
    box->interaction()->onClick();
    row.layout(900);
    EXPECT_FALSE(viewOf(*i)->state()->loadFailed);
    EXPECT_EQ(all<AttachmentPicture>(row).size(), 1u);
}

TEST_F(AttachmentsFixture, APictureTheImageCacheFailsToLoadShowsTheErrorBoxAndTheClickLoadsItAgain)
{
    // No bytes are stored for the address, so the load stays open until the test makes it fail.
    std::map<std::string, std::string> bytes;
    TKDFake::Nic::ImageCache cache(bytes);
    // The part after the question mark must stay out of the log, which is checked below at all
    // levels.
    const std::string url = "https://files.example.org/p/gone.png?sig=s3cret";
    auto i = item(attachmentMsg({picture(400, 300, QString::fromStdString(url))}));
    RowHost host(900);
    host.setItems({i.get()});
    host.grab();
    ASSERT_EQ(all<AttachmentPicture>(i->getWidget4Render()).size(), 1u);
    EXPECT_TRUE(all<AttachmentPicture>(i->getWidget4Render()).front()->showsSpinner());
    // The result 1 says that one load of this address was waiting and has been told.
    EXPECT_EQ(cache.fail(url), 1);
    turn();
    host.relayout();
    // Still usable after the relayout further down, which replaces parts inside the row but not
    // the row element.
    Element& row = i->getWidget4Render();
    EXPECT_TRUE(viewOf(*i)->state()->loadFailed);
    EXPECT_TRUE(hasText(row, "Couldn\u2019t load the file. Please try again"));
    EXPECT_TRUE(all<AttachmentPicture>(row).empty());
    EXPECT_FALSE(anyLogHas("s3cret"));
    grab(host, "chat_attachment_picture_failed");

    // A click on the error box asks the cache again for the same address.
    Element* box = nullptr;
    walk(row, [&](Element& e) {
        if (e.interaction() && e.interaction()->onClick && e.size() == QSizeF(220, 190)) box = &e;
    });
    ASSERT_NE(box, nullptr);
    const auto bridge = cache.bridgesOf(url);
    ASSERT_EQ(bridge.size(), 1u);
    // The retry goes through the bridge that is already there, so it is seen as one unlock more
    // than before and as the bridge's failed mark being cleared.
    const int unlocks = bridge[0]->unlocks;
    box->interaction()->onClick();
    host.relayout();
    EXPECT_FALSE(viewOf(*i)->state()->loadFailed);
    EXPECT_EQ(all<AttachmentPicture>(row).size(), 1u);
    EXPECT_EQ(bridge[0]->unlocks, unlocks + 1);
    EXPECT_FALSE(bridge[0]->failed);
}

TEST_F(AttachmentsFixture, OpeningAPictureDownloadsItBoundedByItsAnnouncedSize)
{
    // Only the address is used, as a handle that is not null. Being static, it can be returned by
    // a lambda without captures.
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    auto i = item(attachmentMsg({picture(400, 300)}));
    viewOf(*i)->_openAttachment(0);
    const auto* bound = fake().last("tkd_dnl_setMaxSize");
    ASSERT_NE(bound, nullptr);
    // The limit handed to the native downloader is the size the message announces for its picture,
    // 120000 bytes.
    EXPECT_EQ(bound->args.back(), "120000");
    EXPECT_NE(fake().last("tkd_dnl_start"), nullptr);
}

TEST_F(AttachmentsFixture, APictureOpensOnceFetchedAlsoWhenTheHistoryRebuiltItsItemMeanwhile)
{
    TKDFake::Players::NativePlayers native;
    native.path = "/tmp/dl/full.png";
    auto i = item(attachmentMsg({picture(400, 300)}));
    viewOf(*i)->_openAttachment(0);
    // A read mark rebuilds the row while the picture downloads: the item it was clicked in is gone.
    i.reset();
    // Reported as complete, 120000 of 120000 bytes. The continuation must have kept what it needs,
    // since neither the item nor its view can be asked.
    native.downloadReports(TKD::TkdDownloader::kFinished, 120000, 120000);
    turn();
    ASSERT_EQ(fake().count("tkd_openFile"), 1u);
    EXPECT_NE(fake().last("tkd_openFile")->args[0].find(native.path), std::string::npos)
        << fake().last("tkd_openFile")->args[0];
}

TEST_F(AttachmentsFixture, EachLoadOfAMessagePartTellsTheNativeSideWhatItsAddressIs)
{
    // The native side holds attachment, preview and contact-card bytes to the storage by kind.
    std::map<std::string, std::string> bytes;
    TKDFake::Nic::ImageCache cache(bytes);
    const QString full = "https://files.example.org/p/full.png";
    const QString small = "https://files.example.org/p/small.png";
    ZazMsgAttachmentItem withPreview = picture(400, 300, full);
    withPreview.previewUri = small;
    withPreview.previewWidth = 200;
    withPreview.previewHeight = 150;
    // `a` has no preview and draws the full address, while `b` draws that of its preview. The two
    // loads can therefore be told apart by address.
    auto a = item(attachmentMsg({picture(400, 300, full)}));
    auto b = item(attachmentMsg({withPreview}));
    RowHost host(900);
    host.setItems({a.get(), b.get()});
    host.grab();
    const struct {
        const char* name;
        std::string url;
        std::vector<int32_t> kinds;
    } pictures[] = {
        {"the picture", full.toStdString(), {TKD_URL_ATTACHMENT}},
        {"its preview", small.toStdString(), {TKD_URL_PREVIEW}},
    };
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> kinds;
        for (const auto* bridge : cache.bridgesOf(c.url)) kinds.push_back(bridge->kind);
        // Compared as a list, so a second bridge for the same address would fail as well as a
        // wrong kind.
        EXPECT_EQ(kinds, c.kinds);
    }

    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    // Opening goes through the downloader instead of the image cache, so the kind has to be given
    // on this way too.
    viewOf(*a)->_openAttachment(0);
    const auto* kind = fake().last("tkd_dnl_setKind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->args.back(), std::to_string(TKD_URL_ATTACHMENT));
}

TEST_F(AttachmentsFixture, OpeningAFileAsksTheClientWithItsPositionAndLogsOnlySchemeAndHost)
{
    auto m = attachmentMsg({file("a.pdf", 10), file("b.pdf", 10)});
    auto i = item(m);
    viewOf(*i)->_openAttachment(1);
    const auto* call = fake().last("tkd_zaz_cli_openAttachment");
    ASSERT_NE(call, nullptr);
    // The client is asked by position in the message, 1 for the second file.
    EXPECT_EQ(call->args.back(), "1");
    // Path and query are cut off before the address is logged. The next check makes sure that they
    // do not appear at another level either.
    EXPECT_TRUE(logged("debug", "Try open attachment [https://files.example.org] ..."));
    EXPECT_FALSE(anyLogHas("s3cret"));
}

TEST_F(AttachmentsFixture, AQuotedCopyAddressesItsQuotingMessagePastOneMillion)
{
    auto quote = msg(ZazMsgType::quote, at(2026, 3, 5, 10, 0, 0), 2);
    auto m = attachmentMsg({file("a.pdf", 10), file("b.pdf", 10)});
    m->rootMsg = quote;
    auto i = item(m);
    auto* v = viewOf(*i);
    // In a quoted copy the native side is addressed by the quoting message, with 1000000 added to
    // the position: item 1 becomes 1000001 and item 0 becomes 1000000. Without the offset these
    // would read as attachments of the quoting message itself.
    EXPECT_EQ(v->address(1), std::make_pair(quote->impl, int32_t(1000001)));
    v->_openAttachment(1);
    const auto* open = fake().last("tkd_zaz_cli_openAttachment");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->args.back(), "1000001");
    EXPECT_EQ(open->args[1], fake().describe(quote->impl));
    v->_saveAttachment(0);
    const auto* save = fake().last("tkd_zaz_cli_saveAttachment");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->args[1], fake().describe(quote->impl));
    EXPECT_EQ(save->args[2], "1000000");
}

TEST_F(AttachmentsFixture, TheFilesAReplyCarriesOpenAndSaveOnTheReplyItself)
{
    auto reply = msg(ZazMsgType::quote, at(2026, 3, 5, 10, 0, 0), 2, "see the files");
    TKD::Zaz::ZazMsgQuote q;
    q.fromName = "Ann";
    // These files belong to the reply's own quote data, and no rootMsg is set. They are therefore
    // addressed by the reply itself and without the offset of a quoted copy: position 1 stays 1.
    q.files = TKD::Zaz::ZazMsgAttachment{};
    q.files->items = {file("a.pdf", 10), file("b.pdf", 10)};
    reply->meta = q;
    auto i = item(reply);
    auto* v = viewOf(*i);
    ASSERT_NE(v, nullptr);
    // The reply's own accessor and the fixture's search must lead to the same view.
    EXPECT_EQ(static_cast<Tallik::Chat::Messages::QuoteMessage&>(*i).attachmentView(), v);
    EXPECT_EQ(v->address(1), std::make_pair(reply->impl, int32_t(1)));
    v->_openAttachment(1);
    const auto* open = fake().last("tkd_zaz_cli_openAttachment");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->args[1], fake().describe(reply->impl));
    EXPECT_EQ(open->args.back(), "1");
    v->_saveAttachment(0);
    const auto* save = fake().last("tkd_zaz_cli_saveAttachment");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->args[2], "0");
}

TEST_F(AttachmentsFixture, OpenAndSaveOfANilMessageAreLoggedAndDoNothing)
{
    auto m = attachmentMsg({file("a.pdf", 10)});
    // Such a message can still be drawn, but there is no native object that an open or a save
    // could be asked for.
    m->impl = nullptr;
    auto i = item(m);
    viewOf(*i)->_openAttachment(0);
    viewOf(*i)->_saveAttachment(0);
    EXPECT_TRUE(logged("panic", "Fail open attachment for nil message"));
    // The line names the picked path, so the save is given up only after the dialog has answered.
    EXPECT_TRUE(logged("panic", "Fail save attachment /tmp/saved/report.pdf for nil message"));
    EXPECT_EQ(fake().count("tkd_zaz_cli_openAttachment"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_cli_saveAttachment"), 0u);
}

TEST_F(AttachmentsFixture, SavingSuggestsTheFileNameAndHandsThePickedPath)
{
    auto m = attachmentMsg({file("report.pdf", 10)});
    auto i = item(m);
    // The fixture answers the save dialog with savePath and notes the name that was offered.
    viewOf(*i)->_saveAttachment(0);
    ASSERT_EQ(suggestedNames.size(), 1u);
    EXPECT_EQ(suggestedNames[0], "report.pdf");
    const auto* save = fake().last("tkd_zaz_cli_saveAttachment");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->args[2], "0");
    EXPECT_TRUE(logged("debug", "Save attachment [https://files.example.org] to [/tmp/saved/report.pdf]"));
    EXPECT_FALSE(anyLogHas("s3cret"));

    // With no path the dialog answers as if it had been cancelled. The count must stay at 1, the
    // save made before.
    savePath.reset();
    viewOf(*i)->_saveAttachment(0);
    EXPECT_EQ(fake().count("tkd_zaz_cli_saveAttachment"), 1u);
}

TEST_F(AttachmentsFixture, ASaveAnsweredAfterTheItemWasRebuiltStillSavesToThePickedPath)
{
    std::function<void(std::optional<QString>)> answer;
    // Keeps the dialog's callback instead of answering, so that the item can be dropped while the
    // dialog is open.
    ctx().single<Tallik::Utils::OpenFileDialog>().picker = [&](const QString&, auto done) { answer = std::move(done); };
    auto m = attachmentMsg({file("report.pdf", 10)});
    auto i = item(m);
    viewOf(*i)->_saveAttachment(0);
    // The pending answer must hold the message and the position by itself from now on.
    i.reset();
    ASSERT_TRUE(answer);
    answer(QString("/tmp/saved/report.pdf"));
    const auto* save = fake().last("tkd_zaz_cli_saveAttachment");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->args[1], fake().describe(m->impl));
    EXPECT_EQ(save->args[2], "0");
    EXPECT_TRUE(logged("debug", "Save attachment [https://files.example.org] to [/tmp/saved/report.pdf]"));
}

TEST_F(AttachmentsFixture, SaveAsChosenFromTheMenuAfterTheItemWasRebuiltStillOpensTheDialogAndSaves)
{
    QString offered;
    std::function<void(std::optional<QString>)> answer;
    ctx().single<Tallik::Utils::OpenFileDialog>().picker = [&](const QString& name, auto done) {
        offered = name;
        answer = std::move(done);
    };
    auto m = attachmentMsg({file("report.pdf", 10)});
    auto i = item(m);
    auto items = viewOf(*i)->attachmentMenuItems(0);
    i.reset(); // the history rebuilt the row while the menu was open
    const auto save = std::find_if(items.begin(), items.end(), [](const auto& e) { return e.text == "Save as ..."; });
    ASSERT_NE(save, items.end());
    ASSERT_TRUE(save->action);
    // Even the opening of the dialog comes after the item has gone here, so the suggested name has
    // to travel with the action too.
    save->action();
    ASSERT_TRUE(answer) << "the save dialog opens";
    EXPECT_EQ(offered, "report.pdf");
    answer(QString("/tmp/saved/report.pdf"));
    const auto* call = fake().last("tkd_zaz_cli_saveAttachment");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args[1], fake().describe(m->impl));
}

TEST_F(AttachmentsFixture, ADragStartsAfterThirtyPixelsAndHandsItsPictureOnTheNextTurn)
{
    auto m = attachmentMsg({picture(400, 300)});
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    auto* pic = all<AttachmentPicture>(row).front();
    // A point inside the picture, in the coordinates of the root element, which the dispatcher
    // takes.
    const QPointF start = pic->rootPos() + QPointF(20, 20);
    Tallik::Chat::Elements::PointerDispatcher d;
    d.setRoot(&row);
    d.move(start, false);
    d.press(start, Qt::LeftButton, start);
    // The distance is measured from the press, not from the last move: 29 is still short of the
    // limit, and the next move adds just 2 but stands at 31 and starts the drag.
    d.move(start + QPointF(29, 0), true);
    EXPECT_FALSE(d.dragging());
    EXPECT_FALSE(viewOf(*i)->state()->dragInfo.has_value());
    d.move(start + QPointF(31, 0), true);
    EXPECT_TRUE(d.dragging());
    EXPECT_TRUE(viewOf(*i)->state()->dragInfo.has_value());
    // The state knows of the drag at once, but the picture is handed over on the next turn of the
    // event loop. Until then a release can still call it off.
    EXPECT_EQ(fake().count("tkd_setDragImage"), 0u);
    turn();
    EXPECT_EQ(fake().count("tkd_setDragImage"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cli_tryStartDragAttachment"), 1u);
    // Cleared by the hand-over; from here on the system runs the drag.
    EXPECT_FALSE(viewOf(*i)->state()->dragInfo.has_value());
    const auto* img = fake().last("tkd_setDragImage");
    // 400 x 300 scaled by 0.32 gives 128 x 96, so the aspect is kept.
    EXPECT_EQ(img->args[1], "128");
    EXPECT_EQ(img->args[2], "96");
    // A stop after the hand-over changes nothing.
    viewOf(*i)->_onDragStop(0);
    EXPECT_FALSE(logged("panic", "Stop system drag operation too!"));
}

TEST_F(AttachmentsFixture, ReleasingBeforeTheDragPictureIsReadyCancelsTheDrag)
{
    auto m = attachmentMsg({file("a.pdf", 10)});
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    auto* v = viewOf(*i);
    Element* region = nullptr;
    // Takes the first element that can be dragged, which is the row of the only file.
    walk(row, [&](Element& e) {
        if (!region && e.interaction() && e.interaction()->onDragStart) region = &e;
    });
    ASSERT_NE(region, nullptr);
    region->interaction()->onDragStart();
    // Comes before the event loop has run, so the drag is ended while its picture is still waiting
    // for the hand-over.
    v->_onDragStop(0);
    EXPECT_TRUE(logged("panic", "Stop system drag operation too!"));
    turn();
    EXPECT_EQ(fake().count("tkd_setDragImage"), 0u);
    // The drag picture's buffer already exists when the drag is called off. As no hand-over takes
    // it, it has to be released here.
    EXPECT_EQ(fake().count("tkd_destroyBuffer"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cli_tryStartDragAttachment"), 0u);
}

// The history builds the row again (a read mark, an edit) between the drag start and the
// picture's turn: the drag goes on from the kept state.
TEST_F(AttachmentsFixture, ADragStartedBeforeTheRowIsRebuiltStillHandsItsPictureOver)
{
    for (const bool quoted : {false, true}) {
        SCOPED_TRACE(quoted ? "quoted copy" : "own files");
        auto m = attachmentMsg({file("a.pdf", 10)});
        auto quote = msg(ZazMsgType::quote, at(2026, 3, 5, 10, 0, 0), 2);
        if (quoted) m->rootMsg = quote;
        auto i = item(m);
        Element* region = nullptr;
        walk(laidOut(*i, 900), [&](Element& e) {
            if (!region && e.interaction() && e.interaction()->onDragStart) region = &e;
        });
        ASSERT_NE(region, nullptr);
        // The fake keeps its calls over both rounds, so each round counts from where it started.
        const size_t images = fake().count("tkd_setDragImage");
        const size_t drags = fake().count("tkd_zaz_cli_tryStartDragAttachment");
        const size_t released = fake().count("tkd_destroyBuffer");
        region->interaction()->onDragStart();
        ASSERT_TRUE(viewOf(*i)->state()->dragInfo.has_value());
        // Builds the row anew while the drag picture waits. The drag information must survive,
        // because the hand-over on the next turn reads it.
        i->dropCache();
        laidOut(*i, 900);
        turn();
        // Unlike after a cancelled drag, the buffer is not released here, as it goes over to the
        // system with the picture.
        EXPECT_EQ(fake().count("tkd_destroyBuffer"), released);
        EXPECT_EQ(fake().count("tkd_setDragImage"), images + 1);
        ASSERT_EQ(fake().count("tkd_zaz_cli_tryStartDragAttachment"), drags + 1);
        const auto* drag = fake().last("tkd_zaz_cli_tryStartDragAttachment");
        EXPECT_EQ(drag->args[1], fake().describe(quoted ? quote->impl : m->impl));
        // The same offset as for opening: item 0 of a quoted copy is addressed as 1000000 on the
        // quoting message.
        EXPECT_EQ(drag->args.back(), quoted ? "1000000" : "0");
        EXPECT_FALSE(viewOf(*i)->state()->dragInfo.has_value());
    }
}

TEST_F(AttachmentsFixture, AnEditedMessageWithTextShowsItBelowTheFilesWithTheEditMark)
{
    auto m = attachmentMsg({file("a.pdf", 10)}, 2, "See the attached report");
    m->flags = ZazMessage::kFlagEdited;
    auto i = item(m);
    Element& row = i->getWidget4Render();
    EXPECT_TRUE(hasText(row, "See the attached report"));
    int marks = 0;
    // Each icon with this name adds 1, so a mark drawn twice would fail too.
    for (auto* icon : all<Tallik::Chat::Elements::Icon>(row)) marks += icon->name() == "assets/img/edited.svg";
    EXPECT_EQ(marks, 1);
}

TEST_F(AttachmentsFixture, ALaidOutViewKeepsItsPartsUntilANoticeOrANewMosaicBox)
{
    // One case is a lone picture of unknown size, the other a picture together with a file, since
    // a view lays these out differently.
    for (auto pictures : {std::vector<ZazMsgAttachmentItem>{picture(0, 0)},
                          std::vector<ZazMsgAttachmentItem>{picture(800, 600), file("a.pdf", 10)}}) {
        auto i = item(attachmentMsg(pictures));
        i->getWidget4Render();
        auto* v = viewOf(*i);
        v->layout(700);
        // A mark on the built part tells whether a layout built it again.
        Tallik::Chat::Elements::Interaction mark;
        mark.tooltip = "kept";
        v->children().front()->setInteraction(mark);
        const auto marked = [&] {
            auto* act = v->children().front()->interaction();
            return act && act->tooltip == "kept";
        };
        v->layout(700);
        EXPECT_TRUE(marked());
        // No number has changed, but the notice alone makes the next layout build the parts again,
        // and the mark goes with the old one.
        v->onDownloadProgress(i->message->impl);
        v->layout(700);
        EXPECT_FALSE(marked());
    }
}

// The pictures' boxes are parts of the window's size: a window made lower shrinks a file's
// preview at the same width of the history.
TEST_F(AttachmentsFixture, ANewWindowSizeFitsThePreviewsAgainAtTheSameWidth)
{
    QWidget window;
    window.resize(1280, 900);
    Tallik::Widgets::OverlayRoot::set(ctx(), &window);
    auto doc = file("preview.pdf", 100);
    doc.previewUri = "https://files.example.org/pv";
    doc.previewWidth = 2000;
    doc.previewHeight = 1000;
    auto i = item(attachmentMsg({doc}));
    i->getWidget4Render();
    auto* v = viewOf(*i);
    // Lays out at the same width each time, so a different result can only come from the window.
    // An empty size means that no preview was drawn.
    const auto previewSize = [v] {
        v->layout(700);
        const auto pictures = all<Tallik::Chat::Messages::AttachmentPicture>(*v);
        return pictures.empty() ? QSizeF() : pictures.front()->size();
    };
    // The box is 640 x (900 - 200) x 0.55 = 385: the preview is 640 x 320.
    EXPECT_EQ(previewSize(), QSizeF(640, 320));
    // Only the height changes. The box is now (500 - 200) x 0.55 = 165 high, which is less than
    // the 320 the preview had.
    window.resize(1280, 500);
    // 640 x 165: scaled by 0.165.
    EXPECT_EQ(previewSize(), QSizeF(330, 165));
    RowHost host(700);
    host.setItems({i.get()});
    grab(host, "chat_attachment_preview_lower_window");
    // The window is a local of this test, so the context has to let go of it before it is
    // destroyed.
    Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
}

namespace {
// The clickable region of an item's file row or picture box, by its position in the view.
Element* regionAt(Element& row, size_t n)
{
    std::vector<Element*> regions;
    walk(row, [&](Element& e) {
        if (e.interaction() && e.interaction()->onClick && e.interaction()->onDragStart) regions.push_back(&e);
    });
    return n < regions.size() ? regions[n] : nullptr;
}
} // namespace

// A download notice of another file rebuilds the view under the pointer; the press goes on.
TEST_F(AttachmentsFixture, APressBeganBeforeANoticeClicksOnRelease)
{
    auto m = attachmentMsg({file("a.pdf", 1000), file("b.pdf", 1000)});
    downloads[{m->impl, 1}] = {100, 2, 0};
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    Element* region = regionAt(row, 0);
    ASSERT_NE(region, nullptr);
    // A new region may take the old one's address: a token that only the old one holds tells
    // whether it went.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> old = token;
    // The new handler still runs the old one and holds a copy of the token. Once the local copy is
    // reset, this handler has the last one, so `old` expires together with the region.
    region->interaction()->onHover = [hover = region->interaction()->onHover, token](bool inside) {
        if (hover) hover(inside);
    };
    token.reset();
    const QPointF at = region->rootPos() + QPointF(10, 10);
    Tallik::Chat::Elements::PointerDispatcher d;
    d.setRoot(&row);
    d.move(at, false);
    d.press(at, Qt::LeftButton, at);

    // The numbers of b.pdf change, but the whole view is rebuilt, so the region of a.pdf under the
    // press is replaced as well.
    downloads[{m->impl, 1}] = {600, 2, 0};
    viewOf(*i)->onDownloadProgress(m->impl);
    d.reset(); // the owner's answer to the relayout the notice asks for
    row.layout(900);
    ASSERT_TRUE(old.expired()) << "the region under the press was drawn anew";
    ASSERT_NE(regionAt(row, 0), nullptr);

    // The element that was pressed no longer exists. The click has to reach the region now at the
    // same place, and position 0 below shows that it is still a.pdf.
    d.release(at, Qt::LeftButton);
    const auto* call = fake().last("tkd_zaz_cli_openAttachment");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args.back(), "0");
}

TEST_F(AttachmentsFixture, APressBeganBeforeANoticeStartsItsDragAndAReleaseBeforeThePictureCancelsIt)
{
    auto m = attachmentMsg({file("a.pdf", 1000), file("b.pdf", 1000)});
    downloads[{m->impl, 1}] = {100, 2, 0};
    auto i = item(m);
    Element& row = laidOut(*i, 900);
    const QPointF at = regionAt(row, 0)->rootPos() + QPointF(10, 10);
    Tallik::Chat::Elements::PointerDispatcher d;
    d.setRoot(&row);
    d.move(at, false);
    d.press(at, Qt::LeftButton, at);

    // Does what the owner of a dispatcher does on a notice: rebuild, reset, lay out. The reset
    // must not lose the press or the drag that is under way.
    const auto notice = [&] {
        viewOf(*i)->onDownloadProgress(m->impl);
        d.reset();
        row.layout(900);
    };
    notice();
    // 31 pixels from a press that was made before the rebuild, so the dispatcher must have kept
    // the starting point.
    d.move(at + QPointF(0, 31), true);
    EXPECT_TRUE(d.dragging());
    ASSERT_TRUE(viewOf(*i)->state()->dragInfo.has_value());
    EXPECT_EQ(viewOf(*i)->state()->dragInfo->index, 0);

    // Another notice while the button is held, then the release before the picture's turn.
    notice();
    // The drag began in a region that has since been replaced, so the stop must find it through
    // the kept state.
    d.release(at + QPointF(0, 31), Qt::LeftButton);
    EXPECT_TRUE(logged("panic", "Stop system drag operation too!"));
    turn();
    EXPECT_EQ(fake().count("tkd_setDragImage"), 0u);
    EXPECT_EQ(fake().count("tkd_destroyBuffer"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cli_tryStartDragAttachment"), 0u);
    // A release that ends a drag is not a click, so nothing is opened.
    EXPECT_EQ(fake().count("tkd_zaz_cli_openAttachment"), 0u);
}

// Upload notices rebuild a message being sent; its pictures keep drawing their local files.
TEST_F(AttachmentsFixture, APictureBeingSentDrawsItsFileAtOnceAfterAnUploadNotice)
{
    QTemporaryDir dir;
    auto lone = picture(0, 0, ""); // unknown size: laid out by its file
    lone.localPath = UiSupport::pictureFile(dir.filePath("lone.png"), 400, 300, QColor(0x2E7D32));
    auto m = attachmentMsg({lone, file("notes.txt", 5000, "")}, 1);
    m->time = ZazMessage::kPendingTime;
    uploads[{m->impl, 0}] = {100, 1000};
    auto i = item(m);
    RowHost host(900);
    host.setItems({i.get()});
    host.grab();
    // The file is read on the global thread pool and its result comes back as a posted event. Both
    // have to be worked off before the relayout can use the picture's size.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    host.relayout();
    auto* first = all<AttachmentPicture>(i->getWidget4Render()).front();
    ASSERT_FALSE(first->shown().isNull());
    const QSizeF drawn = first->size();
    EXPECT_EQ(drawn, QSizeF(400, 300)); // unscaled: the file's own size

    uploads[{m->impl, 0}] = {700, 1000};
    viewOf(*i)->onUploadProgress(m->impl);
    host.relayout();
    // There is no wait for the pool this time: the rebuilt picture must have its image and size
    // right after the relayout, or it would jump back to the spinner at each upload notice.
    auto pictures = all<AttachmentPicture>(i->getWidget4Render());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures[0]->shown().isNull());
    EXPECT_EQ(pictures[0]->size(), drawn);
    grab(host, "chat_attachment_upload_notice");
}

TEST_F(AttachmentsFixture, ALoadingPicturesSpinnerGoesOnTurningAcrossANotice)
{
    auto m = attachmentMsg({picture(400, 300), file("a.pdf", 1000)});
    downloads[{m->impl, 1}] = {100, 2, 0};
    auto i = item(m);
    RowHost host(900);
    host.setItems({i.get()});
    // Looks the spinner up anew on each call, as a rebuild replaces it. Null means that there is
    // no picture or that it is not loading.
    const auto spinner = [&] {
        auto pictures = all<AttachmentPicture>(i->getWidget4Render());
        return pictures.empty() || !pictures[0]->showsSpinner() ? nullptr : pictures[0]->spinner();
    };
    ASSERT_NE(spinner(), nullptr);
    host.grab();
    clock().advance(320);
    // A copy on purpose, since the spinner it is read from goes away with the rebuild.
    const auto before = spinner()->painter();
    EXPECT_GT(before.rotation, 0);

    downloads[{m->impl, 1}] = {600, 2, 0};
    viewOf(*i)->onDownloadProgress(m->impl);
    host.relayout();
    ASSERT_NE(spinner(), nullptr);
    const auto after = spinner()->painter();
    // The clock stands still between the two readings, so the angle and both ends of the arc must
    // match exactly. A spinner that started again would differ.
    EXPECT_DOUBLE_EQ(after.rotation, before.rotation);
    EXPECT_DOUBLE_EQ(after.head, before.head);
    EXPECT_DOUBLE_EQ(after.tail, before.tail);
    grab(host, "chat_attachment_spinner_notice");
}
