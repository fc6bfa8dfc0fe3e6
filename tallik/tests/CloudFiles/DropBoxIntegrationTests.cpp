// The editor's e-signature entry: payment, source, document and signers chained into one request
// attachment; a message's later requests take its payment choice and signers.
#include "ChatEditor/EditorFixture.h"
#include "TKD/TkdWallet.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/MessageEditor.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/CloudFiles/MEADropBoxFile.h"
#include "Tallik/ESign/DBSSelectSignersScreen.h"
#include "Tallik/ESign/DropBoxSignPaymentScreen.h"
#include "Tallik/ESign/DropBoxSignSourcePicker.h"
#include "Tallik/ESign/MADropBoxSignRequest.h"
#include "Tallik/Widgets/Media/FileWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QImage>

#include <deque>
#include <map>
#include <memory>

using namespace Tallik::ESign;
using Tallik::CloudFiles::DropBoxIntegration;
using Tallik::ESign::MADropBoxSignRequest;
using Payment = TKL::DropboxSign::DropBoxSignPayment;

namespace {

// Runs the real editor over faked uploads. Handles, links and the address of a finished upload
// live in the fixture's fields, so a test sets nextDocument and fileURL before it starts a
// request, walks the screens, then calls uploaded() to end the transfer. The fakes capture this
// and read the fields when they are called, so a value changed between two requests applies to the
// second.
class DropBoxIntegrationTest : public ChatEditor::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The address of the new element serves as the upload's handle. A deque keeps the
        // addresses of its elements when it grows at the end, so the handles of earlier uploads
        // stay valid keys in links; a vector could move them.
        TKD_FAKE_ON(tkd_rest_fu_create, [this](void*) -> void* {
            uploads.push_back(0);
            return &uploads.back();
        });
        // The link is copied by value, because uploaded() calls its completion callback long after
        // this call has returned.
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) { links[h] = *link; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return static_cast<int32_t>(links[h].refId); });
        TKD_FAKE_ON(tkd_rest_fu_progress, [](void*) { return uint32_t(0); });
        // The returned string points into the bytes of fileURL, with its length beside it.
        // Assigning fileURL may move those bytes, so tests change it only between uploads.
        TKD_FAKE_ON(tkd_rest_fu_fileURL, [this](void*) {
            return tkd_EString{fileURL.data(), static_cast<int32_t>(fileURL.size()), 0};
        });
        // The picker answers at once, within the call, with whatever nextDocument holds at that
        // moment. An empty optional stands for a cancelled pick.
        DropBoxIntegration::setDocumentPicker(ctx(), [this](auto done) { done(nextDocument); });
        // The loader also answers at once, so a balance is at hand without waiting. It is set
        // before the change event below, which would otherwise come while no test loader is in
        // place.
        TKD::TkdWallet::instance(ctx()).setLoader([](TKD::UiContext&, TKD::TkdWallet::Done done, auto) {
            TKD::TkdWalletValues v;
            v.balance = 500'000;
            done(v);
        });
        TKD::TkdWallet::instance(ctx()).onWalletChangeEvent();
    }
    // Completes the newest upload by calling the callback its link carried, with the same refId
    // the fake gives out. It needs an upload that has been created and linked: back() needs an
    // element, and at() throws for an unknown handle.
    void uploaded()
    {
        auto& link = links.at(&uploads.back());
        link.onCompleted(static_cast<int32_t>(link.refId));
        turn();
    }
    // Picks the sign requests out of the draft in the draft's own order. The pointers are borrowed
    // from the draft, so they hold only while it keeps those attachments.
    std::vector<MADropBoxSignRequest*> requests() const
    {
        std::vector<MADropBoxSignRequest*> out;
        for (const auto& a : editor->draft()->attachments)
            if (auto* r = dynamic_cast<MADropBoxSignRequest*>(a.get())) out.push_back(r);
        return out;
    }
    // Source Files, the document picked and uploaded.
    void filesSource()
    {
        // A fatal assertion here returns from this helper only; the calling test goes on with its
        // next line.
        auto* source = DropBoxSignSourcePicker::current(ctx());
        ASSERT_TRUE(source);
        EXPECT_FALSE(DropBoxSignPaymentScreen::current(ctx()));
        source->returnSelected(DBSSource::files);
        turn();
    }

    std::deque<int> uploads;
    std::map<void*, tkd_rest_Link> links;
    std::string fileURL = "https://files.test/u/report.pdf";
    std::optional<QString> nextDocument = QString("/tmp/docs/Report.PDF");
};

} // namespace

// Walks the whole chain once, then adds a second document to the same draft. The second pass
// reaches the source screen directly and ends without a signers screen, since the first request
// already holds both answers.
TEST_F(DropBoxIntegrationTest, TheFirstRequestAsksEverythingAndTheSecondTakesItsPaymentAndSigners)
{
    make(a);
    DropBoxIntegration::addNewDropBoxSignRequest(ctx(), editor->attachmentsList());
    auto* payment = DropBoxSignPaymentScreen::current(ctx());
    ASSERT_TRUE(payment);
    payment->choosePayAsYouGo();
    payment->continueAction();
    turn();
    filesSource();
    const auto* started = TKDFake::Core::instance().last("tkd_rest_fu_start");
    ASSERT_NE(started, nullptr);
    // The fake core records arguments as text, so a string argument is compared with its quotes.
    EXPECT_EQ(started->args[1], "\"/tmp/docs/Report.PDF\""); // an upper-case extension counts
    EXPECT_EQ(started->args[2], "12");
    uploaded();
    auto* signers = DBSSelectSignersScreen::current(ctx());
    ASSERT_TRUE(signers);
    ASSERT_EQ(signers->shown().size(), 2u); // the chat's members
    // The order of the toggles decides the roles. Member 8 is chosen first and becomes
    // <ROLE:SIGNER>0, member 7 becomes <ROLE:SIGNER>1, as the map below expects.
    signers->toggle(8);
    signers->toggle(7);
    signers->returnResult();
    turn();
    ASSERT_EQ(requests().size(), 1u);
    const auto* first = requests()[0];
    EXPECT_EQ(first->dropBoxFileName, "Report.PDF");
    EXPECT_EQ(first->fileUrl, QString("https://files.test/u/report.pdf"));
    EXPECT_EQ(first->payment, Payment::asYouGo);
    const std::map<QString, int64_t> chosen{{"<ROLE:SIGNER>0", 8}, {"<ROLE:SIGNER>1", 7}};
    EXPECT_EQ(first->signersSubscriptions, chosen);

    // Both values change before the second request starts, so its upload ends with the annex
    // address while the first request keeps the report's.
    fileURL = "https://files.test/u/annex.pdf";
    nextDocument = QString("/tmp/docs/annex.pdf");
    DropBoxIntegration::addNewDropBoxSignRequest(ctx(), editor->attachmentsList());
    filesSource(); // no payment screen
    uploaded();
    EXPECT_FALSE(DBSSelectSignersScreen::current(ctx()));
    ASSERT_EQ(requests().size(), 2u);
    grab("editor-sign-requests");
    EXPECT_EQ(requests()[1]->payment, Payment::asYouGo);
    EXPECT_EQ(requests()[1]->signersSubscriptions, chosen);

    // Sent, the message carries one e-signature request over both files with the signers in order.
    TKD::Zaz::ZazSendMsgTask task(ctx());
    // Both requests add themselves to the same task. The second must join the metadata the first
    // one wrote: file_urls then lists report.pdf before annex.pdf, in draft order, beside a single
    // set of signers.
    for (const auto& attachment : editor->draft()->attachments) attachment->addToSendMessageTask(task, *a, nullptr);
    const auto meta = nlohmann::json::parse(task.appMeta.toStdString());
    EXPECT_EQ(meta.at("type"), "ex:dropboxsign");
    EXPECT_EQ(meta.at("signature_request_source"), "tallik");
    EXPECT_EQ(meta.at("file_urls"),
              nlohmann::json::array({"https://files.test/u/report.pdf", "https://files.test/u/annex.pdf"}));
    EXPECT_EQ(meta.at("signers_subscriptions").at("<ROLE:SIGNER>0"), 8);
    EXPECT_EQ(meta.at("signers_subscriptions").at("<ROLE:SIGNER>1"), 7);
}

// Three picks go through the source screen and none may start an upload: a file type that cannot
// be signed, a cancelled pick, and a pick without a path.
TEST_F(DropBoxIntegrationTest, AnUnsignableTypeOrACancelledPickAddsNothing)
{
    make(a);
    auto known = std::make_shared<MADropBoxSignRequest>();
    known->payment = Payment::account;
    // With a request already in the draft the payment question is skipped, which filesSource()
    // relies on when it expects no payment screen.
    editor->attachmentsList().tryAddAttachment(known); // fixes the payment
    for (std::optional<QString> doc : {std::optional<QString>(QString("/tmp/docs/tool.exe")), std::optional<QString>(),
                                       std::optional<QString>(QString())}) {
        nextDocument = doc;
        DropBoxIntegration::addNewDropBoxSignRequest(ctx(), editor->attachmentsList());
        filesSource();
    }
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_fu_start"), 0u);
    // The one request left is the one added by hand above.
    EXPECT_EQ(requests().size(), 1u);
}

// The second line depends on templateId alone: a set id reads "sign template", an absent one "sign
// document". The file name is shown the same way in both cases.
TEST_F(DropBoxIntegrationTest, TheStripTileNamesATemplateOrADocumentRequest)
{
    const struct {
        std::optional<QString> templateId;
        const char* kind;
    } cases[] = {{QString("tpl-1"), "sign template"}, {std::nullopt, "sign document"}};
    for (const auto& c : cases) {
        MADropBoxSignRequest attachment;
        attachment.dropBoxFileName = "Contract.pdf";
        attachment.templateId = c.templateId;
        // Built without a parent, the widget belongs to the unique_ptr, which deletes it at the
        // end of each round.
        std::unique_ptr<QWidget> box(attachment.buildListItemWidget(ctx(), nullptr));
        auto* tile = Tallik::Widgets::childOf<Tallik::Widgets::FileWidget>(box);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->nameText(), "Contract.pdf");
        EXPECT_EQ(tile->secondText(), c.kind);
    }
}

// The tile draws from what is already cached. photo.jpg has PNG bytes under its id and shows them;
// plan.pdf has none and falls back to its icon, and neither case starts a thumbnail request.
TEST_F(DropBoxIntegrationTest, TheCloudFileTileShowsTheThumbnailAtHandOrTheKindsIconThenTheName)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer out(&png);
    picture.save(&out, "PNG");
    const struct {
        const char* name;
        bool cached;
    } cases[] = {{"photo.jpg", true}, {"plan.pdf", false}};
    for (const auto& c : cases) {
        auto f = TKL::Dropbox::DBFile::fromJson(
            nlohmann::json{{"id", std::string("id:") + c.name}, {"name", c.name}, {"path_display", "/x"}});
        // The cache is keyed by the file's id and must be filled before the tile is built, as the
        // tile itself asks for nothing.
        if (c.cached) TKL::Dropbox::DBFile::thumbnailsCache(ctx())[f.id] = png;
        Tallik::CloudFiles::MEADropBoxFile attachment(ctx(), f);
        std::unique_ptr<QWidget> box(attachment.buildListItemWidget(ctx(), nullptr));
        auto* tile = box->findChild<QWidget*>("dropBoxFileTile");
        ASSERT_NE(tile, nullptr) << c.name;
        EXPECT_EQ(tile->width(), 140);
        EXPECT_EQ(tile->property("showsThumbnail").toBool(), c.cached) << c.name;
        EXPECT_EQ(tile->property("nameText").toString(), QString(c.name));
        EXPECT_EQ(f.shared()->thumbnailRequest, nullptr) << "the strip asks for no thumbnail";
        box->resize(150, 115);
        UiSupport::UiFixture::grab(*box, QString("cloud-file-tile-") + c.name);
    }
}

// Three files join the draft, but only those with a download link reach the sent message.
TEST_F(DropBoxIntegrationTest, PickedCloudFilesJoinTheEditorAndAreSentByTheirLinks)
{
    make(a);
    auto file = [](const char* name, const char* link) {
        auto f = TKL::Dropbox::DBFile::fromJson(nlohmann::json{{".tag", "file"},
                                                               {"id", std::string("id:") + name},
                                                               {"name", name},
                                                               {"path_display", std::string("/") + name},
                                                               {"size", 2048}});
        // The link is kept in the file's shared state. A null link leaves it unset, as for
        // lost.txt.
        if (link) f.shared()->downloadUrl = QString(link);
        return f;
    };
    DropBoxIntegration::addFiles(ctx(), editor->attachmentsList(),
                                 {file("plan.pdf", "https://dl.db.test/s/1/plan.pdf?dl=1"),
                                  file("photo.jpg", "https://dl.db.test/s/2/photo.jpg?dl=1"),
                                  file("lost.txt", nullptr)});
    turn();
    ASSERT_EQ(editor->draft()->attachments.size(), 3u);
    grab("editor-cloud-files");
    TKD::Zaz::ZazSendMsgTask task(ctx());
    for (const auto& attachment : editor->draft()->attachments) attachment->addToSendMessageTask(task, *a, nullptr);
    ASSERT_EQ(task.attachments.size(), 2u); // the file without a link is left out
    EXPECT_TRUE(task.attachments[0]->isExternal());
    // The order of the picks survives the file that is dropped, so index 0 is plan.pdf and index 1
    // photo.jpg.
    EXPECT_EQ(task.attachments[0]->describe(), "cloud file plan.pdf");
    EXPECT_EQ(task.attachments[1]->describe(), "cloud file photo.jpg");
}
