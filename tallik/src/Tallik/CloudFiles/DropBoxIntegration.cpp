/*
 * Turns two add-menu actions and the saving of received attachments into chains of callbacks, in
 * which each dialog or request starts the next step from its answer. A sign request settles
 * payment first, then the document's source; the three source branches each fill a Document and
 * meet in withSigners, which ends in add. A step answered with nothing ends its chain quietly. The
 * editor may close meanwhile, so its list travels as a raw pointer beside a life token that is
 * checked before use. The UiContext is captured by reference and must outlive all callbacks.
 */
#include "Tallik/CloudFiles/DropBoxIntegration.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/CloudFiles/DropBoxAuthenticator.h"
#include "Tallik/CloudFiles/DropBoxFilesScreen.h"
#include "Tallik/CloudFiles/MEADropBoxFile.h"
#include "Tallik/CloudFiles/SaveToDropBox.h"
#include "Tallik/ESign/DBSSelectSignersScreen.h"
#include "Tallik/ESign/DBSSelectTemplateSignersScreen.h"
#include "Tallik/ESign/DropBoxSignPaymentScreen.h"
#include "Tallik/ESign/DropBoxSignSourcePicker.h"
#include "Tallik/ESign/DropboxSignTemplatesScreen.h"
#include "Tallik/ESign/MADropBoxSignRequest.h"
#include "Tallik/ESign/SignRequestDefaults.h"
#include "Tallik/Utils/FileDialogFolder.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace Tallik::CloudFiles {

using ESign::SignersSelection;
using Payment = TKL::DropboxSign::DropBoxSignPayment;
using Widgets::TallikProgressDialog;

namespace {

// Kept per UiContext through ctx.single, so a picker set for one context does not affect another.
struct Pickers {
    explicit Pickers(TKD::UiContext&) {}
    DropBoxIntegration::Picker document;
};

// The editor's list while it lives: a flow's later steps add to it only then.
struct Target {
    // list is a plain pointer that owns nothing: go through get(), which gives null once the token
    // has expired. chat is held by shared_ptr, so the signer screens can still be given it after
    // the editor has closed.
    TKD::UiContext& ctx;
    Chat::AttachmentsList* list;
    TKD::Lifetime::Token alive;
    std::shared_ptr<TKD::Zaz::ZazChat> chat;
    Chat::AttachmentsList* get() const { return alive.expired() ? nullptr : list; }
};

// What the request's document is once known.
struct Document {
    // Either url or templateId is set, not both: files and cloud documents fill url, a template
    // fills templateId and roles. withSigners picks its screen by templateId.
    QString name;
    std::optional<QString> url;
    std::optional<QString> templateId;
    QStringList roles;
};

// The request stores plain 64-bit ids, hence the explicit conversion. Should a role occur twice in
// signers, the last id wins.
std::map<QString, int64_t> toMap(const SignersSelection::Signers& signers)
{
    std::map<QString, int64_t> out;
    for (const auto& [role, id] : signers) out[role] = int64_t(id);
    return out;
}

// The last step of every sign request. It looks the list up afresh, since the screens before it
// may have outlasted the editor, and without a list or without signers no request is made.
void add(const Target& target, const Document& doc, Payment payment, std::map<QString, int64_t> signers)
{
    auto* list = target.get();
    if (!list || signers.empty()) return;
    auto attachment = std::make_shared<ESign::MADropBoxSignRequest>();
    auto& request = *attachment;
    request.dropBoxFileName = doc.name;
    request.fileUrl = doc.url;
    request.templateId = doc.templateId;
    request.signersSubscriptions = std::move(signers);
    request.payment = payment;
    list->tryAddAttachment(attachment);
}

// An empty known map counts as unknown: handing it on would make add drop the request without
// asking anybody. With known signers such as {"Signer": 42} the request is added at once and no
// screen opens.
void withSigners(TKD::UiContext& ctx, const Target& target, const Document& doc, Payment payment,
                 const std::optional<std::map<QString, int64_t>>& known)
{
    if (known && !known->empty()) return add(target, doc, payment, *known);
    auto done = [target, doc, payment](const SignersSelection::Signers& signers) {
        add(target, doc, payment, toMap(signers));
    };
    // A template comes with its own roles, so its screen is given them to fill; a plain document
    // has none and takes the general signer screen.
    if (doc.templateId)
        ESign::DBSSelectTemplateSignersScreen::select(ctx, target.chat, done, doc.roles);
    else
        ESign::DBSSelectSignersScreen::select(ctx, target.chat, done);
}

// Calls done once with the chosen path, or with none after a cancel. A picker from
// setDocumentPicker replaces the file dialog altogether and takes over this duty.
void pickDocument(TKD::UiContext& ctx, std::function<void(std::optional<QString>)> done)
{
    if (auto& picker = ctx.single<Pickers>().document) return picker(std::move(done));
    // Types "pdf" and "png", for example, would give the filter "Documents (*.pdf *.png)".
    QStringList patterns;
    for (const QString& type : ESign::SignRequestDefaults::documentTypes()) patterns << "*." + type;
    auto* dialog = new QFileDialog(nullptr, QString(), QString(), "Documents (" + patterns.join(' ') + ")");
    dialog->setFileMode(QFileDialog::ExistingFile);
    Utils::FileDialogFolder::prepare(ctx, dialog);
    // The dialog has no parent and open() returns at once, so nothing else would delete it. Its
    // connections use it as their context and end with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Both signals share one holder. std::exchange empties it before the callback runs, so a
    // second signal, or one raised from within the callback, finds nothing to call.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& file) {
        if (auto f = std::exchange(*answer, nullptr)) f(file);
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [answer] {
        if (auto f = std::exchange(*answer, nullptr)) f(std::nullopt);
    });
    dialog->open();
}

void fromFiles(TKD::UiContext& ctx, const Target& target, Payment payment,
               const std::optional<std::map<QString, int64_t>>& known)
{
    // The progress dialog stays up behind the picker and is taken down first thing in the answer,
    // a cancel included. A picker that never calls done would leave it on screen.
    TallikProgressDialog::show(ctx);
    pickDocument(ctx, [&ctx, target, payment, known](std::optional<QString> path) {
        TallikProgressDialog::hide(ctx);
        if (!path || path->isEmpty()) return;
        // Checked again although the file dialog filters by type, because a replacement picker
        // applies no such filter. Doing it here keeps a wrong file from being uploaded.
        if (!ESign::SignRequestDefaults::isSignDocument(*path))
            return DropBoxIntegration::showWrongSignDocumentFormatDialog(ctx);
        // The name is taken from the local path now, as the upload's answer brings only an
        // address.
        const QString name = QFileInfo(*path).fileName();
        TallikProgressDialog::showUploadProgress(
            ctx, *path, DropBoxIntegration::kUploadKind, "Uploading file",
            [&ctx, target, payment, known, name](const std::optional<QString>& url) {
                if (!url || url->isEmpty()) return;
                withSigners(ctx, target, Document{name, *url, std::nullopt, {}}, payment, known);
            });
    });
}

void fromDropBox(TKD::UiContext& ctx, const Target& target, Payment payment,
                 const std::optional<std::map<QString, int64_t>>& known)
{
    // Linking comes first, and the files screen opens only from its callback. The screen's answer
    // without files, after a close or an unlink, ends the request here.
    DropBoxAuthenticator::authenticateDropBox(ctx, [&ctx, target, payment, known] {
        DropBoxFilesScreen::show(
            ctx, DBFSMode::selectSign,
            [&ctx, target, payment, known](const std::optional<std::vector<TKL::Dropbox::DBFile>>& files,
                                           const std::optional<bool>&) {
                if (!files || files->empty()) return;
                // A sign request holds a single document, so only the first file is used.
                const auto& file = files->front();
                if (!file.downloadUrl()) return; // its link could not be fetched
                withSigners(ctx, target, Document{file.name, *file.downloadUrl(), std::nullopt, {}}, payment, known);
            });
    });
}

void fromTemplate(TKD::UiContext& ctx, const Target& target, Payment payment,
                  const std::optional<std::map<QString, int64_t>>& known)
{
    DropBoxAuthenticator::authenticateDropBoxSign(ctx, [&ctx, target, payment, known] {
        ESign::DropboxSignTemplatesScreen::chooseTemplate(ctx, [&ctx, target, payment,
                                                                known](const TKL::DropboxSign::DBSSignTemplate& t) {
            // No url here: the set templateId is what sends withSigners to the template's signer
            // screen, with the template's title as the document name.
            withSigners(ctx, target, Document{t.title, std::nullopt, t.templateId, t.signerRoles}, payment, known);
        });
    });
}

} // namespace

// Fills only actions that are still empty, so a second call changes nothing and an action put in
// earlier stays. The lambdas keep a reference to ctx.
void DropBoxIntegration::install(TKD::UiContext& ctx)
{
    auto& actions = ctx.single<Chat::AddMenuActions>();
    if (!actions.dropbox)
        actions.dropbox = [&ctx](Chat::AttachmentsList& list, TKD::Zaz::ZazChat&) {
            addNewDropBoxFile(ctx, list);
        };
    if (!actions.dropboxSign)
        actions.dropboxSign = [&ctx](Chat::AttachmentsList& list, TKD::Zaz::ZazChat&) {
            addNewDropBoxSignRequest(ctx, list);
        };
}

void DropBoxIntegration::addNewDropBoxFile(TKD::UiContext& ctx, Chat::AttachmentsList& list)
{
    // Linking and picking can take longer than the editor lives. The token is taken while the list
    // surely exists and is tested right before the pointer is used.
    Chat::AttachmentsList* target = &list;
    const auto alive = list.aliveToken();
    DropBoxAuthenticator::authenticateDropBox(ctx, [&ctx, target, alive] {
        DropBoxFilesScreen::show(ctx, DBFSMode::select,
                                 [&ctx, target, alive](const std::optional<std::vector<TKL::Dropbox::DBFile>>& files,
                                                       const std::optional<bool>&) {
                                     if (files && !alive.expired()) addFiles(ctx, *target, *files);
                                 });
    });
}

// Four waits in a row: linking, download, upload, then the files screen. No editor list is
// involved, so no life token is needed; the name and address are copied into the callbacks.
void DropBoxIntegration::saveAttachmentToDropBox(TKD::UiContext& ctx, const QString& fileName, const QString& url,
                                                 uint64_t announced)
{
    DropBoxAuthenticator::authenticateDropBox(ctx, [&ctx, fileName, url, announced] {
        TallikProgressDialog::Options o;
        o.caption = QStringLiteral("Downloading attachment");
        TallikProgressDialog::show(ctx, o);
        // The cache keeps its file for the chat's other uses: the upload works on a private copy.
        Chat::Messages::AttachmentFileCache::of(ctx)
            .fetch(url, announced, TKD_URL_ATTACHMENT)
            ->then([&ctx, fileName](const QString* path, std::exception_ptr) {
                // Taken down on both outcomes before anything else opens, so neither the error
                // dialog nor the upload starts under the download's progress.
                TallikProgressDialog::hide(ctx);
                if (!path) {
                    ctx.log.error(QStringLiteral("Save to Dropbox: the attachment's download failed"));
                    Widgets::TallikWarningDialog::showError(ctx, QStringLiteral("Upload to Dropbox failed"),
                                                            TKD::TallikError(0, 0, QString(), QString()));
                    return;
                }
                SaveToDropBox::upload(ctx, *path, fileName, [&ctx](const std::optional<QString>& name) {
                    // Without a name the upload has nothing to show, so the screen stays closed.
                    // The result callback is null because this use of the screen wants no files
                    // back.
                    if (name) DropBoxFilesScreen::show(ctx, DBFSMode::view, nullptr, *name);
                });
            });
    });
}

// "/tmp/plan v2.pdf" gives "plan v2.pdf"; "/tmp/план.pdf" gives the new id followed by ".pdf".
// newUuid is called only when the name is replaced, and when it is empty just the extension is
// left.
QString DropBoxIntegration::uploadFileName(const QString& path, const std::function<QString()>& newUuid)
{
    // Without a slash lastIndexOf gives -1, so mid(0) takes the whole path as the name.
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    const int dot = name.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // The hyphen after 0-9 follows a finished range, so it stands for itself and starts no second
    // range up to "_".
    static const QRegularExpression plain("[a-zA-Z 0-9-_=+()*.]+");
    const auto m = plain.match(name);
    // match() finds a run anywhere in the name, so the run must also start at 0 and cover the full
    // length. For "план.pdf" it finds ".pdf" at 4, which is refused. An empty name matches nothing
    // and is replaced too.
    if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == name.size()) return name;
    return (newUuid ? newUuid() : QString()) + extension;
}

void DropBoxIntegration::showWrongSignDocumentFormatDialog(TKD::UiContext& ctx)
{
    Widgets::TallikWarningDialog::Options o;
    o.action = "Ok";
    Widgets::TallikWarningDialog::show(ctx, "Please, select document or photo, in order to add it to Sign request",
                                       "Wrong format", o);
}

// Uses list directly, so callers with a delayed answer check that it still lives first, as
// addNewDropBoxFile does.
void DropBoxIntegration::addFiles(TKD::UiContext& ctx, Chat::AttachmentsList& list,
                                  const std::vector<TKL::Dropbox::DBFile>& files)
{
    for (const auto& f : files) list.tryAddAttachment(std::make_shared<MEADropBoxFile>(ctx, f));
}

void DropBoxIntegration::setDocumentPicker(TKD::UiContext& ctx, Picker picker)
{
    ctx.single<Pickers>().document = std::move(picker);
}

void DropBoxIntegration::addNewDropBoxSignRequest(TKD::UiContext& ctx, Chat::AttachmentsList& list)
{
    const auto& chat = list.chat();
    // Read now, while the list is at hand: the signers and payment are copied into the callbacks,
    // so attachments added while the screens are open do not change this request.
    const auto defaults = ESign::SignRequestDefaults::of(list.attachments());
    const Target target{ctx, &list, list.aliveToken(), chat};
    const auto known = defaults.signers;
    // One continuation for both ways below: called by the payment screen with the person's choice,
    // or directly with the payment already fixed.
    auto withPayment = [&ctx, target, known](Payment payment) {
        ESign::DropBoxSignSourcePicker::select(
            ctx,
            [&ctx, target, known, payment](ESign::DBSSource source) {
                switch (source) {
                case ESign::DBSSource::files: return fromFiles(ctx, target, payment, known);
                case ESign::DBSSource::dropbox: return fromDropBox(ctx, target, payment, known);
                case ESign::DBSSource::template_: return fromTemplate(ctx, target, payment, known);
                }
            },
            payment);
    };
    if (defaults.asksPayment())
        ESign::DropBoxSignPaymentScreen::request(ctx, withPayment);
    else
        withPayment(defaults.payment);
}

} // namespace Tallik::CloudFiles
