/*
 * Lists the linked account's signature templates page by page, filters them by a search on the
 * server and returns the chosen one through a callback. start is the one place that sends list
 * requests: listTemplates asks for page 1 and replaces the list, listTemplatesContinue asks for
 * the following page and appends. Answers go into m_list and m_failed, and rebuild turns that
 * state into the view. Previews run as separate requests that do not touch the list's state.
 */
#include "Tallik/ESign/DropboxSignTemplatesScreen.h"

#include "TKD/UiContext.h"
#include "TKL/DropboxSign/TSRDropBoxSignApi.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/Utils/PrivateTempFile.h"
#include "Tallik/ESign/ElevatedContainer.h"
#include "Tallik/ESign/SignDialog.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <any>
#include <vector>

namespace Tallik::ESign {

using namespace Widgets;
using TKL::TallikServerRequest;
using TKL::TSRError;
using TKL::DropboxSign::DBSListTemplatesResponse;
using TKL::DropboxSign::DBSSignTemplate;

namespace {

constexpr const char* kListFailed = "Failed to get templates";

// Previewed templates stay until the window goes, so the system's viewer can read them.
struct Previews {
    explicit Previews(TKD::UiContext&) {}
    std::vector<std::shared_ptr<Utils::PrivateTempFile>> files;
};

// Gives nullopt when no access token is stored; start and preview then return without sending
// anything.
std::optional<QString> token(TKD::UiContext& ctx)
{
    const auto& util = TKL::Dropbox::DropBoxUtil::of(ctx);
    if (!util.dbsAccessToken) return std::nullopt;
    return util.dbsAccessToken->accessToken;
}

} // namespace

void DropboxSignTemplatesScreen::chooseTemplate(TKD::UiContext& ctx, Callback callback)
{
    // While a dialog is open the call ends here, and the new callback is dropped unused.
    if (current(ctx)) return;
    DialogWidgetOptions o;
    o.doClose = [&ctx] {
        close(ctx);
        return true;
    };
    SignDialog::show(ctx, new DropboxSignTemplatesScreen(ctx, std::move(callback)), "Select template", o);
}

DropboxSignTemplatesScreen* DropboxSignTemplatesScreen::current(TKD::UiContext& ctx)
{
    return SignDialog::current<DropboxSignTemplatesScreen>(ctx);
}

void DropboxSignTemplatesScreen::close(TKD::UiContext& ctx)
{
    SignDialog::close<DropboxSignTemplatesScreen>(ctx);
}

// Replaces bad characters first and trims after, so a leading tab stays as "_" while plain spaces
// at the ends go. "A/B: offer " becomes "A_B_ offer.pdf". A title that is empty, blank, "." or
// ".." becomes "template.pdf", so the name never consists of the extension alone or of dots.
QString DropboxSignTemplatesScreen::previewFileName(const QString& title)
{
    QString name;
    for (QChar c : title) {
        const bool bad = c.unicode() < 0x20 || c == QChar(0x7f) || QString("/\\:*?\"<>|").contains(c);
        name += bad ? QChar('_') : c;
    }
    name = name.trimmed();
    if (name.isEmpty() || name == "." || name == "..") name = "template";
    return name + ".pdf";
}

DropboxSignTemplatesScreen::DropboxSignTemplatesScreen(TKD::UiContext& ctx, Callback callback)
    : m_ctx(ctx), m_callback(std::move(callback))
{
    setObjectName("dbsTemplates");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 0, 16, 12);
    v->setSpacing(8);
    SearchInputOptions so;
    so.hintText = "Search your templates by name";
    QPointer<DropboxSignTemplatesScreen> self(this);
    so.onChanged = [self](const QString& text) {
        if (self) self->setSearchText(text);
    };
    m_search = new SearchInput(ctx, so);
    v->addWidget(m_search);
    m_column = new QVBoxLayout;
    v->addLayout(m_column, 1);
    // Must come last: start reads the query from m_search, and rebuild fills m_column, so both
    // have to exist by now.
    listTemplates();
}

DropboxSignTemplatesScreen::~DropboxSignTemplatesScreen()
{
    stop();
}

// Ends the list request and the waiting search. It runs from returnResult and again from the
// destructor; the second run finds both members reset and does nothing.
void DropboxSignTemplatesScreen::stop()
{
    if (m_request) m_request->dispose();
    m_request.reset();
    if (m_searchDelay) m_ctx.scheduler().cancel(*m_searchDelay);
    m_searchDelay.reset();
}

QString DropboxSignTemplatesScreen::query() const
{
    return m_search->field()->text();
}

bool DropboxSignTemplatesScreen::loading() const
{
    return m_request && m_request->isRunning();
}

bool DropboxSignTemplatesScreen::failed() const
{
    return m_failed;
}

// Restarts the wait on each change, so one search at most is pending. With "a" typed and "ab" 400
// ms later, a single request for "ab" goes out 1000 ms after the second change. The request takes
// its text from the field when the timer fires, not from the argument here.
void DropboxSignTemplatesScreen::setSearchText(const QString& text)
{
    // Writing only a differing text keeps a change that came from the field itself from being set
    // into it again.
    if (m_search->field()->text() != text) m_search->field()->setText(text);
    if (m_searchDelay) m_ctx.scheduler().cancel(*m_searchDelay);
    QPointer<DropboxSignTemplatesScreen> self(this);
    m_searchDelay = m_ctx.scheduler().after(kSearchDelayMs, [self] {
        if (!self) return;
        // The timer has fired, so its id is forgotten before the new search; a later cancel would
        // otherwise be given a spent id.
        self->m_searchDelay.reset();
        self->listTemplates();
    });
}

void DropboxSignTemplatesScreen::listTemplates()
{
    start(1, false);
}

void DropboxSignTemplatesScreen::listTemplatesContinue()
{
    // The page of the last answer: nothing while a page loads or after a failure.
    if (!m_request || m_request->isRunning() || m_failed || !m_request->result().has_value()) return;
    // The cast relies on start being the only place that sets m_request, and on its requests
    // answering with this type. Another kind of request stored there would make any_cast throw.
    const auto& last = std::any_cast<const DBSListTemplatesResponse&>(m_request->result());
    // No next page means the list is complete, and scrolling to the end sends nothing more.
    if (const auto next = last.nextPage()) start(*next, true);
}

void DropboxSignTemplatesScreen::start(int64_t page, bool append)
{
    const auto t = token(m_ctx);
    if (!t) return;
    // One list request is held at a time: a running one is disposed before m_request moves on to
    // its successor, as when a new search starts while a page still loads.
    if (m_request && m_request->isRunning()) m_request->dispose();
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropboxSignTemplatesScreen> self(this);
    // Further pages keep the query of the list they extend, even while a newer search waits.
    if (!append) m_listQuery = query();
    auto request = std::make_shared<TKL::DropboxSign::TSRDropBoxSignListTemplates>(ctx, *t, m_listQuery, page);
    m_request = request;
    m_failed = false;
    // The answer can arrive after the dialog is gone, so both handlers check the QPointer before
    // they touch a member.
    request->start(
        [self, append](TallikServerRequest& r) {
            if (!self) return;
            const auto& got = std::any_cast<const DBSListTemplatesResponse&>(r.result());
            // A further page extends the list; a first page, or a page that finds no list to
            // extend, becomes the list itself.
            if (append && self->m_list)
                self->m_list->concat(got);
            else
                self->m_list = got;
            self->rebuild();
        },
        [self, &ctx](TallikServerRequest&, const TSRError& e) {
            if (!self) return;
            // A failure on a further page also discards the pages loaded before it. Flag and list
            // change before rebuild, which reads both to choose the view.
            self->m_failed = true;
            self->m_list.reset();
            self->rebuild();
            TallikWarningDialog::showError(ctx, kListFailed, e);
        });
    // Has to follow request->start, because loading() asks the request whether it is running. The
    // spinner takes the place of the list for further pages too.
    rebuild();
}

void DropboxSignTemplatesScreen::returnResult(const DBSSignTemplate& signTemplate)
{
    Callback callback = m_callback;
    // The reference may point into the tapped card's own lambda, which can go with the dialog, so
    // template and callback are both copied before the close.
    const DBSSignTemplate chosen = signTemplate;
    stop();
    SignDialog::close(m_ctx, this);
    if (callback) callback(chosen);
}

// Downloads the template outside m_request: neither stop nor a new search ends it, and its
// handlers capture just the context and the file name, so they still work after the dialog has
// closed.
void DropboxSignTemplatesScreen::preview(const DBSSignTemplate& signTemplate)
{
    const auto t = token(m_ctx);
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    TallikProgressDialog::Options o;
    o.caption = "Downloading template...";
    TallikProgressDialog::show(ctx, o);
    const QString name = previewFileName(signTemplate.title);
    TallikServerRequest::startOnce(
        std::make_shared<TKL::DropboxSign::TSRDropBoxSignTemplateDownload>(ctx, *t, signTemplate),
        [&ctx, name](TallikServerRequest& r) {
            TallikProgressDialog::hide(ctx);
            // The pointer form of any_cast gives null for another type instead of throwing, so an
            // unexpected or empty result opens no file.
            const auto* bytes = std::any_cast<QByteArray>(&r.result());
            if (bytes && !bytes->isEmpty()) {
                // A private folder of the data folder's tmp, not the shared /tmp.
                auto file = std::make_shared<Utils::PrivateTempFile>(ctx.tkd.tmpDir(), name);
                if (file->ok() && file->write(*bytes)) {
                    // Stored before the file is opened: file is otherwise the last owner, and the
                    // temporary file object would be destroyed when this handler returns.
                    ctx.single<Previews>().files.push_back(file);
                    ctx.main.openFile(ctx.tkd.tmpStr1(file->path()));
                } else {
                    ctx.log.error("Dropbox Sign: the template could not be written: " + file->error());
                }
            }
        },
        [&ctx](TallikServerRequest&, const TSRError& e) {
            TallikProgressDialog::hide(ctx);
            TallikWarningDialog::showError(ctx, "Failed to download document.", e);
        });
}

// Replaces everything under the search field with one body. The order of the tests matters:
// loading comes first, since m_list can still hold the previous answer while a new request runs,
// and failure comes before the texts for an empty list.
void DropboxSignTemplatesScreen::rebuild()
{
    clearLayout(m_column);
    QWidget* body = nullptr;
    if (loading()) {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->addWidget(new Spinner(m_ctx, 40, 3, QColor::fromRgba(KitColors::accent)), 0, Qt::AlignCenter);
        box->setObjectName("dbsTemplatesLoading");
        body = box;
    } else if (failed() || !m_list || m_list->templates.empty()) {
        const QString text = failed()             ? QString("Failed to access your Dropbox Sign")
                             : !query().isEmpty() ? QString("No templates satisfying current search")
                                                  : QString("No signature templates yet");
        auto* l = KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        l->setObjectName("dbsTemplatesEmpty");
        l->setAlignment(Qt::AlignCenter);
        body = l;
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName("dbsTemplatesList");
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* rows = new QWidget;
        auto* v = new QVBoxLayout(rows);
        v->setContentsMargins(0, 4, 0, 4);
        v->setSpacing(6);
        for (const auto& t : m_list->templates) v->addWidget(templateElement(t));
        v->addStretch();
        scroll->setWidget(rows);
        rows->setAutoFillBackground(false); // setWidget turned it on
        scroll->verticalScrollBar()->setValue(m_scrollValue);
        QPointer<DropboxSignTemplatesScreen> self(this);
        // Connected after setValue, so setting the stored offset does not itself ask for a page.
        // With rows as context, the connection ends when the rows are deleted.
        QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, rows, [self](int value) {
            if (!self || !self->m_scroll) return;
            // Each rebuild creates a new scroll area, so the offset is kept in the screen and
            // handed to the next one.
            self->m_scrollValue = value;
            // A list that fits has a maximum of 0, and the test for 0 keeps it from counting as
            // scrolled to its end. With a maximum of 640, the value 640 asks for the next page and
            // 639 does not.
            if (value != 0 && value == self->m_scroll->verticalScrollBar()->maximum()) self->listTemplatesContinue();
        });
        m_scroll = scroll;
        body = scroll;
    }
    m_column->addWidget(body, 1);
}

// Builds one card whose handlers each hold their own copy of the template, because m_list is
// replaced or reset by later answers and references into it would dangle.
QWidget* DropboxSignTemplatesScreen::templateElement(const DBSSignTemplate& signTemplate)
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropboxSignTemplatesScreen> self(this);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* square = new QLabel;
    square->setFixedSize(40, 40);
    square->setStyleSheet(
        QString("background:%1;border-radius:8px;").arg(QColor::fromRgba(KitColors::darkText).name()));
    auto* sl = new QHBoxLayout(square);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new AssetIcon(ctx, "assets/img/file-text.svg", {22, 22}, QColor(Qt::white)), 0, Qt::AlignCenter);
    h->addWidget(square);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(signTemplate.title, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText));
    title->setObjectName("dbsTemplateTitle");
    texts->addWidget(title);
    auto* roles = KitLabel::make("Roles: " + signTemplate.signerRoles.join(", "), KitFont::regular(13),
                                 QColor::fromRgba(KitColors::grey));
    roles->setObjectName("dbsTemplateRoles");
    texts->addWidget(roles);
    h->addLayout(texts, 1);
    auto* eye = new Widgets::TapBox(new AssetIcon(ctx, "assets/img/eye.svg", {22, 22}), [self, signTemplate] {
        if (self) self->preview(signTemplate);
    });
    eye->setObjectName("dbsTemplatePreview");
    h->addWidget(eye);
    auto* tap = new Widgets::TapBox(ElevatedContainer::build(row), [self, signTemplate] {
        if (self) self->returnResult(signTemplate);
    });
    tap->setObjectName("dbsTemplate");
    // The menu offers the same preview as the eye, and its action checks self again because the
    // dialog may close while the menu is open.
    ContextMenu::region(ctx, tap, [&ctx, self, signTemplate](QPointF at) {
        ContextMenu::showAt(ctx,
                            {CMItem("Preview",
                                    [self, signTemplate] {
                                        if (self) self->preview(signTemplate);
                                    })},
                            at);
    });
    return tap;
}

} // namespace Tallik::ESign
