/*
 * Follows a file from its name to a sent message, and reads attachments back out of received ones.
 * The extension decides kind and icon; prepareNow measures an image and may write a scaled
 * preview; addToSMR then puts the result into the native request, whose recorded arguments are
 * compared. The plain rules are tested as tables, while the preview tests write real images into a
 * temporary directory that the fake reports as the application's own. prepare does the same work
 * as prepareNow but answers through a callback on a later scheduler turn.
 */
#include "MessageFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazExternalFileAttachment.h"
#include "TKD/Zaz/ZazMEAContact.h"
#include "TKD/Zaz/ZazMEAPoll.h"
#include "TKD/Zaz/ZazMEARegularFile.h"
#include "TKD/Zaz/ZazRegularFileAttachment.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <string>

using TKD::Zaz::ZazMsgAttachment;
using TKD::Zaz::ZazMsgAttachmentItem;
using TKD::Zaz::ZazMsgAttachmentType;
using TKD::Zaz::ZazRegularFileAttachment;

// Case does not matter, and only the part after the last slash is looked at. "archive.tar.gz" goes
// by "gz" alone, which is no archive kind here, so it is a plain file. A name that merely begins
// with a dot (".png") or ends with one ("a.") has no extension.
TEST(AttachmentKinds, ByExtensionOfTheLastComponent)
{
    using T = ZazMsgAttachmentType;
    const std::pair<const char*, T> cases[] = {
        {"Photo.JPG", T::image},
        {"a.jpeg", T::image},
        {"a.webp", T::image},
        {"clip.MPEG", T::video},
        {"a.swf", T::video},
        {"song.mp3", T::audio},
        {"deck.pptm", T::mspowerpoint},
        {"a.docx", T::msword},
        {"a.xlsm", T::msexcel},
        {"a.pdf", T::pdf},
        {"notes.txt", T::text},
        {"a.rar", T::archive},
        {"archive.tar.gz", T::file},
        {"card.vcf", T::contact},
        {"README", T::file},
        {".png", T::file},
        {"dir.png/README", T::file},
        {"/home/u/x.zip", T::archive},
        {"", T::file},
        {"a.", T::file},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(ZazMsgAttachmentItem::decodeFileType(name), kind) << name;
    EXPECT_EQ(TKD::Zaz::toString(T::msexcel), "ZazMsgAttachmentType.msexcel");
    EXPECT_TRUE(ZazMsgAttachmentItem::isFileImage("x.gif"));
    EXPECT_FALSE(ZazMsgAttachmentItem::isFileImage("x.pdf"));
}

TEST(AttachmentKinds, Icons)
{
    // A contact card has its own kind but no icon of its own, so "card.vcf" shows the same picture
    // as a file of unknown kind.
    const std::pair<const char*, const char*> cases[] = {
        {"card.vcf", "file-unknown"}, {"deck.pptx", "file-powerpoint"}, {"README", "file-unknown"},
        {"a.png", "file-image"},      {"a.mp4", "file-video"},          {"a.wav", "file-audio"},
        {"a.doc", "file-word"},       {"a.xls", "file-excel"},          {"a.pdf", "file-acrobat"},
        {"a.txt", "file-text"},       {"a.zip", "file-archive"}};
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(ZazMsgAttachmentItem::getFileIcon(name), QString("assets/img/%1.svg").arg(icon)) << name;
}

TEST(AttachmentKinds, IconMapHasAnEntryPerShownKind)
{
    using T = ZazMsgAttachmentType;
    const std::map<T, const char*> expected = {{T::file, "file-unknown"},
                                               {T::image, "file-image"},
                                               {T::video, "file-video"},
                                               {T::audio, "file-audio"},
                                               {T::mspowerpoint, "file-powerpoint"},
                                               {T::msword, "file-word"},
                                               {T::msexcel, "file-excel"},
                                               {T::pdf, "file-acrobat"},
                                               {T::text, "file-text"},
                                               {T::archive, "file-archive"}};
    // The equal size rules out extra entries, and the loop rules out missing or wrong ones;
    // together they pin the whole map.
    ASSERT_EQ(ZazMsgAttachmentItem::fileIcons.size(), expected.size());
    for (const auto& [kind, icon] : expected)
        EXPECT_EQ(ZazMsgAttachmentItem::fileIcons.at(kind), QString("assets/img/%1.svg").arg(icon))
            << toString(kind).toStdString();
    // These two kinds have no entry, so code that looks up an icon needs a fallback: at() would
    // throw for a contact.
    EXPECT_EQ(ZazMsgAttachmentItem::fileIcons.count(T::unknown), 0u);
    EXPECT_EQ(ZazMsgAttachmentItem::fileIcons.count(T::contact), 0u);
}

TEST(AttachmentKinds, SizeTexts)
{
    const int64_t k = 1024;
    // Exactly 1024 reads "1 Kb" without a decimal, while 1025 reads "1.0 Kb" and 1536 / 1024 gives
    // "1.5 Kb". The unit changes at the power itself: one byte below a megabyte is still counted
    // in Kb and rounds up to "1024.0 Kb". Gb is the last unit, so 1024 of them stay "1024.0 Gb".
    // Zero and negative sizes give an empty text.
    const std::pair<int64_t, const char*> cases[] = {{0, ""},
                                                     {1, "1 b"},
                                                     {1000, "1000 b"},
                                                     {1023, "1023 b"},
                                                     {1024, "1 Kb"},
                                                     {1025, "1.0 Kb"},
                                                     {1536, "1.5 Kb"},
                                                     {k * k - 1, "1024.0 Kb"},
                                                     {k * k, "1.0 Mb"},
                                                     {5 * k * k, "5.0 Mb"},
                                                     {k * k * k, "1.0 Gb"},
                                                     {k * k * k * k, "1024.0 Gb"},
                                                     {-5, ""}};
    for (const auto& [size, text] : cases) EXPECT_EQ(ZazMsgAttachmentItem::getFileSize(size), text) << size;
}

TEST(AttachmentPreview, SizeOnlyForLargeImages)
{
    // The file must have more than 307200 bytes: that size gives none, one byte more gives a
    // preview. Pixels count too, since 800 x 600 gets none even at 5,000,000 bytes. The result
    // fits into 640 x 360 with its proportions kept: 1000 x 500 shrinks by 0.64 to 640 x 320, and
    // 500 x 1500 by 0.24 to 120 x 360. A size of 0 x 0 gives none, so nothing is divided by zero.
    struct Case {
        int w, h;
        int64_t bytes;
        std::optional<QSize> want;
    } cases[] = {{1000, 500, 400000, QSize(640, 320)}, {1000, 600, 200000, std::nullopt},
                 {800, 600, 5000000, std::nullopt},    {500, 1500, 1000000, QSize(120, 360)},
                 {1000, 500, 307200, std::nullopt},    {4000, 3000, 307201, QSize(480, 360)},
                 {0, 0, 1000000, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ZazRegularFileAttachment::previewSize(c.w, c.h, c.bytes), c.want)
            << c.w << "x" << c.h << " " << c.bytes;
}

// An image waits until it has a preview path; a document has nothing to wait for and is ready at
// once.
TEST_F(MessageFixture, AttachmentReadyToSend)
{
    ZazRegularFileAttachment image(*ctx, "/x/a.png");
    EXPECT_FALSE(image.isReady2Send());
    image.previewPath = "/tmp/p.png";
    EXPECT_TRUE(image.isReady2Send());
    EXPECT_TRUE(ZazRegularFileAttachment(*ctx, "/x/a.pdf").isReady2Send());
}

// Gives each test a fresh temporary directory as the application directory, with the "tmp" folder
// where previews are written.
class AttachmentFiles : public MessageFixture {
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("tmp");
        // Kept as a member because the fake hands out a pointer into this string; a local one
        // would be gone by the time the pointer is read.
        appDir = dir.path().toStdString();
        TKD_FAKE_ON(tkd_appDir, [this] { return tkd_EString{appDir.data(), int32_t(appDir.size()), 0}; });
    }
    // A flat image: large as BMP, small as PNG.
    QString imageFile(const char* name, int w, int h, const char* format)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        // The format is given explicitly and need not match the name, which lets tests write BMP
        // data under a .jpg or .png name.
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    QTemporaryDir dir;
    std::string appDir;
};

TEST_F(AttachmentFiles, LargeImageGetsAPngPreview)
{
    const QString path = imageFile("big.jpg", 1000, 500, "BMP"); // 2,000,054 bytes, read by content
    // Guards the premise of the test: a file of 307200 bytes or less would get no preview, and the
    // failure below would mislead.
    ASSERT_GT(QFileInfo(path).size(), 400000);
    QString error;
    const auto r = ZazRegularFileAttachment(*ctx, path).prepareNow(error);
    ASSERT_TRUE(r) << error.toStdString();
    EXPECT_EQ(r->width, 1000);
    EXPECT_EQ(r->height, 500);
    EXPECT_EQ(r->previewWidth, 640);
    EXPECT_EQ(r->previewHeight, 320);
    // Previews are numbered, and the number rises with the next one even for the same source, so
    // the second does not overwrite the first.
    EXPECT_EQ(r->previewPath, dir.filePath("tmp/preview_r1.png"));
    // Reads the written file back, which shows that it really is a PNG of the scaled size and not
    // just a path and two numbers in the result.
    QImageReader reader(r->previewPath);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(640, 320));
    EXPECT_TRUE(r->isReady2Send());

    // Each preview has its own file.
    const auto again = ZazRegularFileAttachment(*ctx, path).prepareNow(error);
    EXPECT_EQ(again->previewPath, dir.filePath("tmp/preview_r2.png"));
}

// Each image meets one of the two conditions only. The BMP is heavy in bytes but has just 800 x
// 600 pixels; the PNG has pixels enough, but a single colour packs into a small file. Preparing
// succeeds for both, with the size measured and no preview.
TEST_F(AttachmentFiles, SmallOrCompressedImagesGoWithout)
{
    struct Case {
        const char* name;
        int w, h;
        const char* format;
    } cases[] = {{"small.bmp", 800, 600, "BMP"}, {"flat.png", 1000, 500, "PNG"}};
    for (const Case& c : cases) {
        const QString path = imageFile(c.name, c.w, c.h, c.format);
        QString error;
        const auto r = ZazRegularFileAttachment(*ctx, path).prepareNow(error);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->width, c.w);
        EXPECT_TRUE(r->previewPath.isEmpty()) << c.name;
        EXPECT_EQ(r->previewWidth, 0);
    }
}

TEST_F(AttachmentFiles, PrepareFailsForUnreadableOrNoImage)
{
    QString error;
    EXPECT_FALSE(ZazRegularFileAttachment(*ctx, dir.filePath("missing.png")).prepareNow(error));
    EXPECT_FALSE(error.isEmpty());
    // The name claims an image and the content is plain text, so the failure comes from reading
    // the file and not from its extension.
    QFile text(dir.filePath("fake.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    // Cleared, so that the text of the first failure cannot satisfy the second check.
    error.clear();
    EXPECT_FALSE(ZazRegularFileAttachment(*ctx, text.fileName()).prepareNow(error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(AttachmentFiles, PreviewThatCannotBeWrittenIsNone)
{
    // With the folder gone, writing the preview must fail. rmdir removes empty directories only,
    // so this has to come before any preview is made.
    QDir(dir.path()).rmdir("tmp");
    const QString path = imageFile("big.png", 1000, 500, "BMP"); // read by content
    QString error;
    const auto r = ZazRegularFileAttachment(*ctx, path).prepareNow(error);
    // A lost preview does not make the preparation fail: the result is there, but without a
    // preview path the image does not count as ready, and one error is logged.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->previewPath.isEmpty());
    EXPECT_FALSE(r->isReady2Send());
    EXPECT_EQ(fake().logTexts("error").size(), 1u);
}

TEST_F(AttachmentFiles, PrepareCompletesOnALaterTurn)
{
    auto manual = std::make_unique<TKD::ManualScheduler>();
    // Taken before the move below, which leaves the unique pointer empty. The context then owns
    // the scheduler, so this reference is good as long as the context lives.
    TKD::ManualScheduler& clock = *manual;
    TKD::UiContext other(2, TKD::UiContext::processResolver(), std::move(manual));
    other.start();
    const QString path = imageFile("small.bmp", 10, 10, "BMP");
    std::shared_ptr<TKD::Zaz::ZazSendAttachmentInfo> got;
    bool done = false;
    // The attachment is a temporary that is gone at the end of this statement, while the answer
    // comes later. The pending work must therefore not depend on it.
    ZazRegularFileAttachment(other, path).prepare(
        [&](std::shared_ptr<TKD::Zaz::ZazSendAttachmentInfo> r, const QString&) {
            got = std::move(r);
            done = true;
        });
    // The callback must not run inside prepare itself; advancing by zero then delivers it without
    // moving the time.
    EXPECT_FALSE(done);
    clock.advance(0);
    ASSERT_TRUE(done);
    // The callback hands over the base type, so the cast also checks which kind of attachment came
    // back.
    auto* prepared = dynamic_cast<ZazRegularFileAttachment*>(got.get());
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->width, 10);
}

TEST_F(MessageFixture, NativeAttachmentItems)
{
    // Type 3 with kind 2 makes a message whose meta is a ZazMsgAttachment. Without files the meta
    // is still there, with an empty list.
    FakeMessage none;
    none.type = 3;
    none.kind = 2;
    auto empty = load(none);
    const auto* a = empty->metaAs<ZazMsgAttachment>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status, 1u);
    EXPECT_TRUE(a->items.empty());
    EXPECT_FALSE(empty->isHavePSTNContacts());

    FakeMessage m = none;
    m.atmStatus = 6;
    // Each number and text differs from the others, so two fields swapped in the copy would show.
    // The .vcf name makes the item a contact, and through it the whole message answers yes to
    // isHavePSTNContacts.
    FakeAtmFile f("card.vcf");
    f.url = "https://f/1";
    f.localPath = "/home/u/card.vcf";
    f.size = 12345;
    f.width = 3;
    f.height = 4;
    f.previewUrl = "https://f/1p";
    f.previewLocalPath = "/tmp/p";
    f.previewWidth = 1;
    f.previewHeight = 2;
    m.files = {f, FakeAtmFile("b.png")};
    auto msg = load(m);
    a = msg->metaAs<ZazMsgAttachment>();
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->status, 6u);
    const ZazMsgAttachmentItem& i = a->items[0];
    EXPECT_EQ(i.type, ZazMsgAttachmentType::contact);
    EXPECT_EQ(i.publishUri, "https://f/1");
    EXPECT_EQ(i.localPath, "/home/u/card.vcf");
    EXPECT_EQ(i.size, 12345);
    EXPECT_EQ(i.width, 3);
    EXPECT_EQ(i.height, 4);
    EXPECT_EQ(i.previewUri, "https://f/1p");
    EXPECT_EQ(i.previewLocalPath, "/tmp/p");
    EXPECT_EQ(i.previewWidth, 1);
    EXPECT_EQ(i.previewHeight, 2);
    EXPECT_EQ(a->items[1].type, ZazMsgAttachmentType::image);
    EXPECT_TRUE(msg->isHavePSTNContacts());
    EXPECT_EQ(fake().count("tkd_zaz_atm_destroy"), 2u);

    // Read as a signed number this is -2147483647. The loop over items must not run at all, so the
    // count of item calls stays at the 2 made for the message above.
    m.atmCount = 0x80000001u; // negative as a signed count
    EXPECT_TRUE(load(m)->metaAs<ZazMsgAttachment>()->items.empty());
    EXPECT_EQ(fake().count("tkd_zaz_atm_item"), 2u);
}

TEST_F(MessageFixture, OutgoingAttachmentsFillTheRequest)
{
    int request = 0;
    ZazRegularFileAttachment r(*ctx, "/home/u/a.png");
    r.width = 1000;
    r.height = 500;
    r.previewPath = "/tmp/p.png";
    r.previewWidth = 640;
    r.previewHeight = 320;
    r.addToSMR(*ctx, TKDFake::Handle{&request});
    const auto* call = fake().last("tkd_zaz_smr_addAttachment");
    ASSERT_NE(call, nullptr);
    // args[0] is filled in from the call itself, so the comparison is about the arguments after
    // the request.
    EXPECT_EQ(call->args, (std::vector<std::string>{call->args[0], "\"/home/u/a.png\"", "1000", "500", "\"/tmp/p.png\"",
                                                    "640", "320"}));

    TKD::Zaz::ZazExternalFileAttachment e;
    e.url = "https://cloud/x";
    e.name = "x.jpg";
    // Needs more than 32 bits: cut short, 2^40 + 3 would arrive as 3.
    e.size = (int64_t(1) << 40) + 3;
    e.isImage = true;
    e.addToSMR(*ctx, TKDFake::Handle{&request});
    call = fake().last("tkd_zaz_smr_addExternalFile");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args, (std::vector<std::string>{call->args[0], "\"https://cloud/x\"", "\"x.jpg\"",
                                                    std::to_string((uint64_t(1) << 40) + 3), "1", "0", "0"}));
}

// Both classes go through the same base interface, as the send task uses it. The task is ready
// when its attachment is: the image without a preview is not, while the document and the cloud
// file are.
TEST_F(MessageFixture, OutgoingFilesAreSendAttachments)
{
    auto image = std::make_shared<ZazRegularFileAttachment>(*ctx, "/home/u/a.png");
    auto pdf = std::make_shared<ZazRegularFileAttachment>(*ctx, "/home/u/b.pdf");
    pdf->width = 7;
    auto cloud = std::make_shared<TKD::Zaz::ZazExternalFileAttachment>();
    cloud->url = "https://cloud/c";
    cloud->name = "c.jpg";
    cloud->size = 99;
    cloud->isImage = true;
    struct Row {
        std::shared_ptr<TKD::Zaz::ZazSendAttachmentInfo> item;
        bool ready, external;
        const char* describe;
        const char* call;
        std::vector<std::string> args; // after the request
    } rows[] = {
        {image, false, false, "/home/u/a.png", "tkd_zaz_smr_addAttachment",
         {"\"/home/u/a.png\"", "0", "0", "\"\"", "0", "0"}},
        {pdf, true, false, "/home/u/b.pdf", "tkd_zaz_smr_addAttachment",
         {"\"/home/u/b.pdf\"", "7", "0", "\"\"", "0", "0"}},
        {cloud, true, true, "cloud file c.jpg", "tkd_zaz_smr_addExternalFile",
         {"\"https://cloud/c\"", "\"c.jpg\"", "99", "1", "0", "0"}},
    };
    int request = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.describe);
        TKD::Zaz::ZazSendMsgTask task(*ctx);
        task.attachments.push_back(r.item);
        EXPECT_EQ(task.isReady2Send(), r.ready);
        EXPECT_EQ(task.attachments[0]->isExternal(), r.external);
        EXPECT_EQ(task.attachments[0]->describe(), r.describe);
        // Calls pile up over the rows, and the first two use the same native function, so each row
        // compares with the count just before it.
        const size_t before = fake().count(r.call);
        task.attachments[0]->addToSMR(*ctx, TKDFake::Handle{&request});
        ASSERT_EQ(fake().count(r.call), before + 1);
        const auto& args = fake().last(r.call)->args;
        EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end()), r.args);
    }
}

TEST_F(MessageFixture, EditorAttachmentsPutThemselvesIntoTheSendTask)
{
    auto chat = std::make_shared<TKD::Zaz::ZazChat>(*ctx, nullptr);
    struct Case {
        const char* name;
        QString text;
        QString expectedText;
        bool textProvided;
    };
    // The question fills the message text only when the user wrote none. text_provided records
    // which it was: false with "Lunch?" taken over, true with "See you" kept.
    for (const Case& c : {Case{"empty text takes the question", "", "Lunch?", false},
                          Case{"own text stays", "See you", "See you", true}}) {
        TKD::Zaz::ZazSendMsgTask task(*ctx);
        task.text = c.text;
        TKD::Zaz::ZazMEAPoll poll("Lunch?", {"Pizza", "Soup"}, false);
        poll.addToSendMessageTask(task, *chat, nullptr);
        EXPECT_EQ(task.text, c.expectedText) << c.name;
        const auto meta = nlohmann::json::parse(task.appMeta.toStdString());
        EXPECT_EQ(meta.at("type"), "poll") << c.name;
        EXPECT_EQ(meta.at("text_provided"), c.textProvided) << c.name;
    }

    TKD::Zaz::ZazSendMsgTask task(*ctx);
    TKD::Zaz::ZazMEARegularFile file(*ctx, "/home/u/a.pdf");
    file.addToSendMessageTask(task, *chat, nullptr);
    ASSERT_EQ(task.attachments.size(), 1u);
    auto* regular = dynamic_cast<ZazRegularFileAttachment*>(task.attachments[0].get());
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->path, "/home/u/a.pdf");
    // Adding a file to the task does not prepare it: just the path is set, and measuring and
    // preview come later.
    EXPECT_TRUE(regular->previewPath.isEmpty());
    EXPECT_EQ(regular->width, 0);

    auto contact = TKD::Zaz::ZazContact::empty(*ctx);
    TKD::Zaz::ZazMEAContact card(contact);
    card.addToSendMessageTask(task, *chat, nullptr);
    // The card goes to sharedContacts. The same task is used again, so the one attachment counted
    // below is the PDF from before.
    ASSERT_EQ(task.sharedContacts.size(), 1u);
    EXPECT_EQ(task.sharedContacts[0], contact);
    EXPECT_EQ(task.attachments.size(), 1u) << "a contact card is no file attachment";
}

TEST_F(MessageFixture, DownloaderInfoGivesStateAndBytesDone)
{
    int native = 0;
    int message = 0;
    TKD_FAKE_ON(tkd_zaz_cli_downloaderInfo, [](void*, void*, int32_t) {
        tkd_zaz_DownloaderInfo d{};
        // Needs more than 32 bits: cut short, 2^33 + 5 would arrive as 5.
        d.bytesReceived = (uint64_t(1) << 33) + 5;
        d.state = 2;
        return d;
    });
    TKD::Zaz::ZazClient client(*ctx, TKDFake::Handle{&native});
    const TKD::Zaz::ZazDownloaderInfo info = client.downloaderInfo(TKDFake::Handle{&message}, 0);
    EXPECT_EQ(info.state, uint32_t(TKD::Zaz::ZazDownloaderInfo::Downloading));
    EXPECT_EQ(info.bytesDone, (uint64_t(1) << 33) + 5);
    // The fake answers state 2 for whatever message it is given, so the zeros show that a null
    // message gets an empty answer instead of the native one.
    const TKD::Zaz::ZazDownloaderInfo none = client.downloaderInfo(nullptr, 0);
    EXPECT_EQ(none.state, 0u);
    EXPECT_EQ(none.bytesDone, 0u);
}
