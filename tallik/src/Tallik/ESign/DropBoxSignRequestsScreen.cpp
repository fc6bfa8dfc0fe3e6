/*
 * Lists signature requests page by page and lets each be downloaded or viewed in the browser.
 * start() sends a page request and keeps it in m_request; the answer replaces or extends m_list,
 * and rebuild() turns both into the failure view, the cards or an empty text with a busy overlay.
 * Scrolling to the bottom calls listSignsContinue(), which sends the next page through start().
 * One Shown per context holds the open screen and its dialog, so show() opens no second one and
 * hide() knows what to remove.
 */
#include "Tallik/ESign/DropBoxSignRequestsScreen.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include "TKD/UiContext.h"
#include "TKL/DropboxSign/TSRDropBoxSignApi.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/Utils/FailedListView.h"
#include "Tallik/Chat/Messages/SignAddress.h"
#include "Tallik/Chat/Messages/SignDocumentDownload.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tallik::ESign {

using namespace Widgets;
using TKL::TallikServerRequest;
using TKL::TSRError;
using TKL::DropboxSign::DBSListRequestsResponse;
using TKL::DropboxSign::DBSSignRequest;

namespace {

constexpr const char* kListFailed = "Failed to get sign requests";

// Both pointers turn null when their widgets are destroyed, also without hide(), so current() then
// reports no screen and show() can open a new one.
struct Shown {
    explicit Shown(TKD::UiContext&) {}
    QPointer<DropBoxSignRequestsScreen> screen;
    QPointer<QWidget> dialog;
};

QLabel* line(const QString& text, QRgb color, const char* name = nullptr)
{
    auto* l = KitLabel::make(text, KitFont::regular(13), QColor::fromRgba(color));
    if (name) l->setObjectName(name);
    return l;
}

} // namespace

DropBoxSignRequestsScreen::DropBoxSignRequestsScreen(TKD::UiContext& ctx) : m_ctx(ctx)
{
    setObjectName("dropBoxSignRequests");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 0, 16, 12);
    // m_column has to exist by now, because start() ends in rebuild(), which fills it.
    listSigns();
}

DropBoxSignRequestsScreen::~DropBoxSignRequestsScreen()
{
    // Ends a request that may still run. Its callbacks test their QPointer to the screen as well.
    if (m_request) m_request->dispose();
}

DropBoxSignRequestsScreen* DropBoxSignRequestsScreen::current(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().screen.data();
}

void DropBoxSignRequestsScreen::show(TKD::UiContext& ctx)
{
    auto& shown = ctx.single<Shown>();
    if (shown.screen) return;
    auto* screen = new DropBoxSignRequestsScreen(ctx);
    DialogWidgetOptions o;
    o.width = 600;
    o.height = 600;
    o.titleCentered = true;
    o.titleBorder = false;
    auto* dialog = new DialogWidget(ctx, screen, "Dropbox Sign requests", o);
    // Recorded before the dialog enters the overlay, so current() already finds the screen while
    // showDialog() runs.
    shown.screen = screen;
    shown.dialog = dialog;
    OverlayLayer::showDialog(ctx, dialog);
}

void DropBoxSignRequestsScreen::hide(TKD::UiContext& ctx)
{
    auto& shown = ctx.single<Shown>();
    // The dialog is copied out and both fields are cleared before the removal, so code that runs
    // during it sees no current screen.
    QPointer<QWidget> dialog = shown.dialog;
    shown.screen = nullptr;
    shown.dialog = nullptr;
    if (dialog) OverlayLayer::removeWidget(ctx, dialog);
}

std::optional<QString> DropBoxSignRequestsScreen::token() const
{
    const auto& util = TKL::Dropbox::DropBoxUtil::of(m_ctx);
    if (!util.dbsAccessToken) return std::nullopt;
    return util.dbsAccessToken->accessToken;
}

// Judges the latest request alone, since start() replaces m_request. A retry therefore leaves the
// failure view as soon as it has started.
bool DropBoxSignRequestsScreen::failed() const
{
    return m_request && m_request->isFailed();
}

void DropBoxSignRequestsScreen::listSigns()
{
    start(1, false);
}

void DropBoxSignRequestsScreen::listSignsContinue()
{
    // The page of the last answer: nothing while a page loads or after a failure.
    if (!m_request || m_request->isRunning() || m_request->isFailed() || !m_request->result().has_value()) return;
    // The checks above matter here: any_cast throws on an empty result. Without a next page the
    // list is at its end and nothing is sent.
    const auto& last = std::any_cast<const DBSListRequestsResponse&>(m_request->result());
    if (const auto next = last.nextPage()) start(*next, true);
}

void DropBoxSignRequestsScreen::start(int64_t page, bool append)
{
    const auto t = token();
    // Without a token no request is made and the view stays as it is.
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxSignRequestsScreen> self(this);
    auto request = std::make_shared<TKL::DropboxSign::TSRDropBoxSignListRequests>(ctx, *t, page);
    // Set before start(), because rebuild() reads the running and failed states from m_request.
    m_request = request;
    request->start(
        [self, append](TallikServerRequest& r) {
            if (!self) return;
            const auto& got = std::any_cast<const DBSListRequestsResponse&>(r.result());
            if (append && self->m_list) {
                self->m_list->concat(got);
            } else {
                self->m_list = got;
                // Makes rebuild() start over. Without this mark a new list at least as long as the
                // old one would pass for an extension, and the old cards would stay.
                self->m_firstPage = true;
            }
            self->rebuild();
        },
        [self, &ctx](TallikServerRequest&, const TSRError& e) {
            if (!self) return;
            // A failure on a later page also drops the pages already loaded: if page 3 fails,
            // pages 1 and 2 go too, and the retry begins at page 1.
            self->m_list.reset();
            self->rebuild();
            TallikWarningDialog::showError(ctx, kListFailed, e);
        });
    rebuild();
}

// The order sets the precedence: complete, then declined, then error. The colour in signItem()
// follows the same order and has to be changed along with it.
QString DropBoxSignRequestsScreen::statusText(const DBSSignRequest& request)
{
    if (request.isComplete) return "Signed";
    if (request.isDeclined) return "Declined";
    if (request.hasError) return "Error";
    return "Unsigned";
}

// Two signers give, for example, "Signers: [A (signed), B (pending)]"; no signers give empty
// brackets.
QString DropBoxSignRequestsScreen::signersText(const DBSSignRequest& request)
{
    QStringList parts;
    for (const auto& s : request.signers) parts << s.signerName + " (" + s.status + ")";
    return "Signers: [" + parts.join(", ") + "]";
}

// The address is data from the request, so it goes to openUrl() only if SignAddress accepts it.
// Otherwise a log entry is made, without the address, and nothing opens.
void DropBoxSignRequestsScreen::viewInBrowser(const DBSSignRequest& request)
{
    if (Chat::Messages::SignAddress::openable(request.detailsUrl))
        m_ctx.tkd.openUrl(request.detailsUrl);
    else
        m_ctx.log.error("Dropbox Sign: a details address that is no web address was not opened");
}

void DropBoxSignRequestsScreen::downloadDoc(const DBSSignRequest& request)
{
    // Read before hide(), so that without a token the list stays open. The function given to run()
    // captures no pointer to the screen, which has left the overlay by then.
    const auto t = token();
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    const QString token = *t;
    // The save dialog takes this screen's place in the overlay.
    hide(ctx);
    Chat::Messages::SignDocumentDownload::run(ctx, request.title + ".pdf", [&ctx, token, request] {
        return std::make_shared<TKL::DropboxSign::TSRDropBoxSignRequestDownload>(ctx, token, request);
    });
}

void DropBoxSignRequestsScreen::rebuild()
{
    const bool busy = m_request && m_request->isRunning();
    const bool listed = !failed() && m_list && !m_list->requests.empty();
    // A longer list grows in place, which keeps the scroll position. With 20 cards shown and 40
    // requests listed, requests 20 to 39 are added, each at count() - 1, just before the closing
    // stretch. While a page loads the sizes are equal, so no card is added and only the veil
    // changes.
    if (listed && m_scroll && !m_firstPage && m_list->requests.size() >= m_shown) {
        for (size_t i = m_shown; i < m_list->requests.size(); ++i)
            m_rows->insertWidget(m_rows->count() - 1, signItem(m_list->requests[i]));
        m_shown = m_list->requests.size();
        if (m_busy) m_busy->setVisible(busy);
        return;
    }
    m_firstPage = false;
    clearLayout(m_column);
    // These pointed into the column just cleared, so they are reset here and set again only by
    // listView().
    m_scroll = nullptr;
    m_rows = nullptr;
    m_shown = 0;
    m_column->addWidget(new ColumnDivider(0, QColor::fromRgba(KitColors::divider)));
    QPointer<DropBoxSignRequestsScreen> self(this);
    if (failed()) {
        m_column->addWidget(Utils::FailedListView::build(
                                "We couldn’t load sign requests",
                                [self] {
                                    if (self) self->listSigns();
                                },
                                "dropBoxSignFailed"),
                            1);
        return;
    }
    if (listed) {
        m_column->addWidget(listView(), 1);
        return;
    }
    // Serves both the time before the first answer and an empty list; busy tells the overlay which
    // of the two it is.
    auto* none = line("No files have been found", KitColors::grey, "dropBoxSignNone");
    none->setAlignment(Qt::AlignCenter);
    m_column->addWidget(ProgressOverlay::optimized(m_ctx, none, busy), 1);
}

QWidget* DropBoxSignRequestsScreen::listView()
{
    QPointer<DropBoxSignRequestsScreen> self(this);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("dropBoxSignList");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 8, 0, 8);
    m_rows->setSpacing(10);
    for (const auto& r : m_list->requests) m_rows->addWidget(signItem(r));
    // Keeps a short list at the top, and has to remain the last item, because rebuild() inserts
    // new cards right before it.
    m_rows->addStretch();
    m_shown = m_list->requests.size();
    scroll->setWidget(rows);
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, rows, [self](int value) {
        if (!self || !self->m_scroll) return;
        // Only the very bottom asks for more, such as value 480 with maximum 480. Zero is left out
        // because a list that needs no scrolling has 0 as its maximum too.
        if (value != 0 && value == self->m_scroll->verticalScrollBar()->maximum()) self->listSignsContinue();
    });
    m_scroll = scroll;
    // The busy veil lies over the list in the same cell; shown while a page loads.
    auto* stack = new QWidget;
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(scroll, 0, 0);
    // Added after the scroll area, and so stacked above it in the shared cell.
    auto* veil = new ProgressOverlay(m_ctx, nullptr, 100);
    grid->addWidget(veil, 0, 0);
    veil->setVisible(m_request && m_request->isRunning());
    m_busy = veil;
    return stack;
}

QWidget* DropBoxSignRequestsScreen::signItem(const DBSSignRequest& request)
{
    auto* inner = new QWidget;
    auto* h = new QHBoxLayout(inner);
    h->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // Title, creation time and requester keep to one line each, ended by an ellipsis when too long.
    auto* title = new ElidedLabel(request.title, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText));
    title->setObjectName("dropBoxSignTitle");
    texts->addWidget(title);
    texts->addWidget(new ElidedLabel("Created: " + TallikUtils::DateTimeUtils::formatDateAndTimeSec(request.createdAt),
                                     KitFont::regular(13), QColor::fromRgba(KitColors::darkText)));
    auto* requester = new ElidedLabel("Requester: " + request.requesterEmailAddress, KitFont::regular(13),
                                      QColor::fromRgba(KitColors::darkText));
    requester->setObjectName("dropBoxSignRequester");
    texts->addWidget(requester);
    auto* signers = line(signersText(request), KitColors::darkText, "dropBoxSignSigners");
    signers->setWordWrap(true);
    // Room for two lines of text and 2 pixels more: a line spacing of 16 gives 34. Longer signer
    // lists are cut off there.
    signers->setMaximumHeight(signers->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(signers);
    const QRgb statusColor = request.isComplete                         ? KitColors::green
                             : (request.isDeclined || request.hasError) ? KitColors::red
                                                                        : KitColors::grey;
    texts->addWidget(line("Status: " + statusText(request), statusColor, "dropBoxSignStatus"));
    h->addLayout(texts, 1);
    auto* links = new QVBoxLayout;
    QPointer<DropBoxSignRequestsScreen> self(this);
    auto* download = new Widgets::TapBox(KitLabel::make("Download document", KitFont::semibold(13),
                                                        QColor::fromRgba(KitColors::accent)),
                                         [self, request] {
                                             if (self) self->downloadDoc(request);
                                         });
    auto* view = new Widgets::TapBox(KitLabel::make("View in browser", KitFont::semibold(13),
                                                    QColor::fromRgba(KitColors::accent)),
                                     [self, request] {
                                         if (self) self->viewInBrowser(request);
                                     });
    links->addStretch();
    links->addWidget(download, 0, Qt::AlignRight);
    links->addWidget(view, 0, Qt::AlignRight);
    h->addLayout(links);
    // A white rounded card.
    auto* card = new RoundBox(inner, QMargins(14, 10, 14, 10), kCardRadius, Qt::white, std::nullopt);
    card->setObjectName("dropBoxSignItem");
    return card;
}

} // namespace Tallik::ESign
