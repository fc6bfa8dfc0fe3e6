/*
 * Builds the widgets for one contact, document or link of a card, and runs their taps. The free
 * functions check the index where they return null, then hand the card or entry to an item widget,
 * whose constructor lays out the row and attaches its tap. Contacts and documents go on working
 * after construction: a contact swaps its loading box for a tile once its vCard is imported, and a
 * document tap goes through the file cache or a download slot. Callbacks that may outlive a widget
 * hold weak or guarded pointers, and a document's progress lives in a shared UgcDocumentOpen, so a
 * rebuilt row can take over a running download.
 */
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "TallikUtils/CommonUtils.h"
#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/Contacts/ContactItemLinkIndicator.h"
#include "Tallik/Contacts/ContactTile.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UgcCoverPicture.h"
#include "Tallik/ProfileCards/UgcDownloadSlots.h"
#include "Tallik/ProfileCards/UgcFileOpener.h"
#include "Tallik/Utils/ContactTransfer.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Progress/GrowingCircularProgressIndicator.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <functional>
#include <QStyle>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QPointer>
#include <QStackedLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::ProfileCards::UserGeneratedContentItems {

using namespace Widgets;

namespace {

// The document rows' icon, inset, gap and name size, and the link rows' icon square, corners and inset.
struct Form {
    // linkInset serves twice: as the padding of a link row and as the width of the spacer that
    // stands in for the preview square.
    int icon, inset, gap, nameSize, square, corners, linkInset;
};
// Large document and link rows both come to at least 48 high: 8 of inset, the 32 square, 8 of
// inset.
constexpr Form kLarge{20, 8, 8, 16, 32, 4, 8};
// A small link row is at least 4 + 22 + 4 = 30 high. A small document row has no square, so its
// bare icon gives 6 + 16 + 6 = 28 at least, or more if the name is taller.
constexpr Form kSmall{16, 6, 4, 14, 22, 3, 4};
// The ring of a contact whose shared vCard is still read.
constexpr int kLoadingRing = 42;
constexpr qreal kLoadingStroke = 3;

// A tappable row shades its rounded box while the primary button is held on it, unless it takes
// no taps at the moment.
class PressShade : public QObject {
public:
    // An empty active means that the row can be shaded at any time.
    PressShade(QObject* parent, std::function<bool()> active) : QObject(parent), m_active(std::move(active)) {}

protected:
    // Hide clears the shade as well as release, since a row hidden while held may not get its
    // release and would come back still shaded.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The cast holds because shadeWhilePressed installs the filter on widgets alone.
        auto* w = static_cast<QWidget*>(watched);
        // active is asked at the press only. A release clears the shade whatever active says by
        // then, so a tap that starts an open does not leave the row shaded.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            (!m_active || m_active()))
            set(w, true);
        else if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::Hide)
            set(w, false);
        // The event is passed on, so the shade does not take the tap away from the row.
        return false;
    }

private:
    static void set(QWidget* w, bool pressed)
    {
        // An unset property reads as false, so a release or hide without a shaded press costs no
        // restyling.
        if (w->property("pressed").toBool() == pressed) return;
        w->setProperty("pressed", pressed);
        // Qt does not re-evaluate a property selector such as [pressed="true"] when the property
        // changes; unpolishing and polishing the widget makes the new state show.
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
    }

    std::function<bool()> m_active;
};

void shadeWhilePressed(QWidget* row, std::function<bool()> active = nullptr)
{
    // The row is the filter's parent, so the filter is deleted with it.
    row->installEventFilter(new PressShade(row, std::move(active)));
}

// Styles r in place and returns the same widget. Callers cast its layout to QHBoxLayout, so the
// layout type made here must stay in step with them. The name must be a valid style sheet id, as
// it goes into the selectors that limit the style to this widget.
QWidget* row(QWidget* r, const QString& name, int inset)
{
    r->setObjectName(name);
    // Without this attribute a QWidget subclass does not paint a background set by style sheet.
    r->setAttribute(Qt::WA_StyledBackground);
    r->setStyleSheet(QString("#%1{border-radius:6px;} #%1[pressed=\"true\"]{background:%2;}")
                         .arg(name, QColor::fromRgba(KitColors::lightGreyFill).name()));
    auto* line = new QHBoxLayout(r);
    line->setContentsMargins(inset, inset, inset, inset);
    // No spacing between parts by default: each row adds its own gaps, which differ between the
    // forms.
    line->setSpacing(0);
    return r;
}

// The contact's picture tile filling the cell, given the cell's size when that changes;
// inert to the pointer (the cell takes the taps).
class ContactTileHolder : public QWidget {
public:
    ContactTileHolder(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact)
        : m_ctx(ctx), m_contact(std::move(contact))
    {
        setObjectName("ugcContactTile");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The tile takes its size when it is made, so it is created at the first resize with a real
    // area, and later resizes only pass the new size on.
    void resizeEvent(QResizeEvent*) override
    {
        if (width() < 1 || height() < 1) return;
        if (m_tile) return m_tile->setSize(width(), height());
        Contacts::ContactTile::Options look;
        look.showGradient = false;
        m_tile = new Contacts::ContactTile(m_ctx, m_contact, height(), nullptr, false, false, width(), look, this);
        m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        m_tile->show();
    }

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    Contacts::ContactTile* m_tile = nullptr;
};

} // namespace

// index must be in range, as entries is read here without a check. The tap keeps its own copy of
// entries and a share in context, so the caller's vector may go away.
QWidget* contactItem(TKD::UiContext& ctx, const std::vector<UserGeneratedContentContactEntry>& entries, int index,
                     bool half, const std::shared_ptr<UGCPageViewContext>& context)
{
    std::function<void()> onTap;
    if (context) onTap = [entries, index, context] { defaultOnTap(index, entries, context); };
    return new UserGeneratedContentContactItem(ctx, entries[static_cast<size_t>(index)],
                                               half ? std::optional<int>(4) : std::nullopt, std::move(onTap));
}

// opening is shared with the row and guards the whole run, including the wait for a slot. ctx is
// captured by reference in the callbacks, so it must outlive them.
void _openFile(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& file,
                  const std::shared_ptr<bool>& opening, std::function<void(bool)> downloading,
                  std::function<void(double)> progress, std::function<bool()> onScreen)
{
    // A tap while the document opens does nothing.
    if (*opening) return;
    *opening = true;
    auto failed = [&ctx] { TallikWarningDialog::show(ctx, "Failed to open file. Please try again later.", "Sorry"); };
    const QString cached = Chat::Messages::AttachmentFileCache::of(ctx).cached(file.url);
    if (!cached.isEmpty()) {
        // A cached file needs no slot and gets no progress or screen callbacks; opening is cleared
        // on success and failure alike.
        UgcFileOpener::open(ctx, file, UgcFileOpener::Kind::document, [opening, failed](bool opened) {
            *opening = false;
            if (!opened) failed();
        });
        return;
    }
    // Not cached: at most five downloads at a time.
    if (downloading) downloading(true);
    // An empty onScreen counts as shown.
    auto shown = [onScreen] { return !onScreen || onScreen(); };
    UgcDownloadSlots::of(ctx).acquire(
        [&ctx, file, opening, failed, downloading, progress, shown](UgcDownloadSlots::Release release) {
            // The row may have gone while the download waited for its turn. The slot is then given
            // back unused, so that the next one waiting can have it.
            if (!shown()) return release();
            UgcFileOpener::open(
                ctx, file, UgcFileOpener::Kind::document,
                [opening, failed, release, downloading, shown](bool opened) {
                    // The slot is released before the screen check; the other way round, a
                    // download whose row has gone would keep one of the slots taken.
                    release();
                    if (!shown()) return;
                    *opening = false;
                    if (downloading) downloading(false);
                    if (!opened) failed();
                },
                [progress, shown](double share) {
                    if (progress && shown()) progress(share);
                },
                shown);
        });
}

std::optional<QUrl> linkUrl(const QString& stored)
{
    const QString text = stored.startsWith("http://") || stored.startsWith("https://") ? stored : "http://" + stored;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString _formatUrl(const QUrl& url)
{
    const QString full = url.toString();
    const QStringList labels = url.host().split('.');
    const int skip = static_cast<int>(url.scheme().size()) + (labels.size() >= 3 && labels[0] == "www" ? 7 : 3);
    return full.mid(skip);
}

// Returns null for an index outside the card's documents, so callers must be ready for no widget.
// The card has to be owned by a shared pointer, because the item takes a share in it through
// shared_from_this.
QWidget* documentItem(TKD::UiContext& ctx, const UserGeneratedContent& card, int index, bool interactive,
                      std::optional<bool> large, std::shared_ptr<UgcDocumentOpen> open)
{
    const auto& files = card.documentsValue().documentFiles;
    if (index < 0 || index >= static_cast<int>(files.size())) return nullptr;
    return new UserGeneratedContentDocumentItem(ctx, card.shared_from_this(), index, interactive, large, nullptr,
                                                std::move(open));
}

void defaultOnTap(int index, const std::vector<UserGeneratedContentContactEntry>& entries,
                  const std::shared_ptr<UGCPageViewContext>& context)
{
    if (!context || index < 0 || index >= static_cast<int>(entries.size())) return;
    const auto& entry = entries[static_cast<size_t>(index)];
    // Without a vCard file there is nothing to fetch: the entry's contact is shown directly, and
    // an entry with neither does nothing.
    if (!entry.vcfFile) {
        if (entry.contact) context->showContactInfo(entry.contact);
        return;
    }
    TKD::UiContext& ctx = context->uiContext();
    // Shared by the timer and done, so that done knows whether there is a dialog to hide or a
    // timer to cancel.
    auto shown = std::make_shared<bool>(false);
    const uint64_t timer = ctx.scheduler().after(kVcfProgressDelayMs, [&ctx, shown] {
        *shown = true;
        TallikProgressDialog::show(ctx);
    });
    // Has to run on every way out, or the dialog would appear later or stay up. A vCard read in
    // 300 ms cancels the timer and no dialog is seen; one that takes 1500 ms has its dialog shown
    // at 1000 ms and hidden at the end.
    auto done = [&ctx, shown, timer] {
        if (*shown)
            TallikProgressDialog::hide(ctx);
        else
            ctx.scheduler().cancel(timer);
    };
    // The fetch does not keep the page's context alive. If the page goes first, the vCard is still
    // imported and the progress ended, but no contact is shown.
    std::weak_ptr<UGCPageViewContext> weak = context;
    entry.downloadedVcfFilePath(ctx)->then([&ctx, weak, done](const QString* path, std::exception_ptr) {
        if (!path || path->isEmpty()) return done();
        Utils::ContactTransfer::importContact(ctx, *path)
            ->then([weak, done](const Utils::ContactTransfer::ContactPtr* contact, std::exception_ptr) {
                // The progress ends before the contact is looked at, so a failed import closes the
                // dialog too and a good one shows its contact without the dialog.
                done();
                auto c = weak.lock();
                if (c && contact && *contact) c->showContactInfo(*contact);
            });
    });
}

// Same contract as documentItem: null for an index out of range, and a card owned by a shared
// pointer.
QWidget* linkItem(TKD::UiContext& ctx, const UserGeneratedContent& card, int index, bool interactive,
                  std::optional<bool> large)
{
    const auto& v = card.linksValue();
    if (index < 0 || index >= static_cast<int>(v.links.size())) return nullptr;
    return new UserGeneratedContentLinkItem(ctx, card.shared_from_this(), index, interactive, large);
}

} // namespace Tallik::ProfileCards::UserGeneratedContentItems

namespace Tallik::ProfileCards {

using namespace UserGeneratedContentItems;
using namespace Widgets;

UserGeneratedContentContactItem::UserGeneratedContentContactItem(TKD::UiContext& ctx,
                                                                 UserGeneratedContentContactEntry entry,
                                                                 std::optional<int> radius, std::function<void()> onTap,
                                                                 QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_entry(std::move(entry)), m_radius(radius.value_or(0))
{
    // Read from the member, since the entry parameter has been moved from.
    const auto& e = m_entry;
    setObjectName("ugcContact");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    std::shared_ptr<TKD::Zaz::ZazContact> contact = e.contact;
    // A vCard read before shows at once.
    const QString cached = !contact && e.vcfFile ? e.cachedDownloadedVcfFilePath(ctx) : QString();
    // The cached lookup may still give no contact; the item then falls back to the loading box and
    // the import below.
    if (!cached.isEmpty()) contact = Utils::ContactTransfer::getCachedImportedContact(ctx, cached);
    showContent(contact ? _buildContactTile(contact) : _buildProgress());
    // An entry with neither a contact nor a vCard file starts no fetch and stays on the loading
    // box.
    if (!contact && e.vcfFile) _resolveContact();
    if (onTap) {
        setCursor(Qt::PointingHandCursor);
        Link::Options link;
        link.onTap = std::move(onTap);
        Link::attach(this, std::move(link));
    }
}

QWidget* UserGeneratedContentContactItem::_buildContactTile(const std::shared_ptr<TKD::Zaz::ZazContact>& contact)
{
    return new ContactTileHolder(m_ctx, contact);
}

QWidget* UserGeneratedContentContactItem::_buildProgress()
{
    auto* loading = new QWidget;
    loading->setObjectName("ugcContactLoading");
    loading->setAttribute(Qt::WA_StyledBackground);
    loading->setStyleSheet(QString("#ugcContactLoading{background:%1;border-radius:%2px;}")
                               .arg(QColor::fromRgba(KitColors::lightAccent).name())
                               .arg(m_radius));
    auto* centre = new QVBoxLayout(loading);
    auto* ring = new Spinner(m_ctx, kLoadingRing, kLoadingStroke, QColor::fromRgba(KitColors::accent));
    ring->setObjectName("ugcContactLoadingRing");
    centre->addWidget(ring, 0, Qt::AlignCenter);
    return loading;
}

// Two asynchronous steps, fetch and import, each of which may end after the item is deleted. The
// callbacks therefore capture ctx and a QPointer instead of this, and test the pointer after each
// step.
void UserGeneratedContentContactItem::_resolveContact()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<UserGeneratedContentContactItem> alive(this);
    m_entry.downloadedVcfFilePath(ctx)->then([&ctx, alive](const QString* path, std::exception_ptr) {
        // With the item gone there is nowhere to show the contact, so the import is not started.
        if (!path || path->isEmpty() || !alive) return;
        Utils::ContactTransfer::importContact(ctx, *path)
            ->then([alive](const Utils::ContactTransfer::ContactPtr* c, std::exception_ptr) {
                if (alive && c && *c) alive->showContent(alive->_buildContactTile(*c));
            });
    });
}

// The layout is emptied first, so the item holds one content at a time; the stretch of 1 lets it
// fill the item.
void UserGeneratedContentContactItem::showContent(QWidget* content)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    Widgets::clearLayout(column);
    column->addWidget(content, 1);
    if (isVisible()) content->show();
}

// index must be valid for the card, as documentItem ensures. Without a given open the row makes
// its own, so m_open is not null in the other methods.
UserGeneratedContentDocumentItem::UserGeneratedContentDocumentItem(TKD::UiContext& ctx,
                                                                   UserGeneratedContent::Ptr content, int index,
                                                                   bool interactive, std::optional<bool> large,
                                                                   QWidget* parent, std::shared_ptr<UgcDocumentOpen> open)
    : QWidget(parent),
      m_ctx(ctx),
      m_content(std::move(content)),
      m_index(index),
      m_open(open ? std::move(open) : std::make_shared<UgcDocumentOpen>())
{
    const UserGeneratedContentStorageFile file = m_content->documentsValue().documentFiles[static_cast<size_t>(index)];
    // Unless the caller chooses, the card's width decides: small on a half-width card, large
    // otherwise.
    const bool big = large.value_or(!m_content->isHalf());
    const Form f = big ? kLarge : kSmall;
    // Kept for showDownload, which makes the ring as large as the icon it covers.
    m_iconSize = f.icon;
    // row returns its argument, so r is this item itself.
    QWidget* r = row(this, "ugcDocumentItem", f.inset);
    auto* line = static_cast<QHBoxLayout*>(r->layout());
    auto* icon = new QWidget;
    // Page 0 is the file icon and stays for the row's life; a page above it is the download ring.
    m_icon = new QStackedLayout(icon);
    m_icon->setContentsMargins(0, 0, 0, 0);
    m_icon->addWidget(new AssetIcon(ctx, TKD::Zaz::ZazMsgAttachmentItem::getFileIcon(file.name), {f.icon, f.icon},
                                    QColor::fromRgba(KitColors::accent)));
    icon->setFixedSize(f.icon, f.icon);
    if (big) {
        auto* square = new QWidget;
        square->setObjectName("ugcDocumentIcon");
        square->setFixedSize(32, 32);
        square->setAttribute(Qt::WA_StyledBackground);
        square->setStyleSheet("#ugcDocumentIcon{background:white;border-radius:4px;}");
        auto* centre = new QHBoxLayout(square);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(icon, 0, Qt::AlignCenter);
        line->addWidget(square);
    } else {
        line->addWidget(icon);
    }
    line->addSpacing(f.gap);
    auto* name = new FadeText(file.name, TextLook{f.nameSize, QFont::Normal, KitColors::darkText});
    name->setObjectName("ugcDocumentName");
    line->addWidget(name, 1);
    // A size of 0 or less is left out instead of being shown as a figure.
    if (big && file.size > 0) {
        line->addSpacing(6);
        auto* size = KitLabel::make(TallikUtils::CommonUtils::formatSize(file.size), KitFont::regular(14),
                                    QColor::fromRgba(KitColors::grey));
        size->setObjectName("ugcDocumentSize");
        line->addWidget(size);
    }
    if (interactive) {
        r->setCursor(Qt::PointingHandCursor);
        Link::Options link;
        link.onTap = [this] { openFile(); };
        Link::attach(r, std::move(link));
        // While the document opens the row takes no taps and shows no press.
        shadeWhilePressed(r, [opening = m_open->opening] { return !*opening; });
    }
    // This row shows the document's open from now on, one under way included.
    m_open->row = this;
    // A row rebuilt in mid-download starts with the ring at the share reached so far.
    if (m_open->downloading) showDownload();
}

// Redraws from m_open alone, so it can be called at any change: it drops any page above the file
// icon, then adds a new ring if a download is running. With the ring removed, the stack falls back
// to the icon.
void UserGeneratedContentDocumentItem::showDownload()
{
    while (m_icon->count() > 1) {
        QWidget* old = m_icon->widget(1);
        m_icon->removeWidget(old);
        old->deleteLater();
    }
    // Cleared before the early return, so that a later progress call does not reach the ring just
    // removed.
    m_ring = nullptr;
    if (!m_open->downloading) return;
    // While the file downloads, a ring in the icon's place showing its share so far.
    m_ring = new GrowingCircularProgressIndicator(m_ctx, m_iconSize, m_open->progress.value_or(0.0),
                                                  QColor::fromRgba(KitColors::accent));
    m_ring->setObjectName("ugcDocumentProgress");
    m_icon->setCurrentIndex(m_icon->addWidget(m_ring));
}

void UserGeneratedContentDocumentItem::openFile()
{
    // The callbacks hold the open weakly and not this row. The row may be replaced while the
    // download runs, and open->row then leads to the one now on screen; once the open itself is
    // gone they do nothing.
    std::weak_ptr<UgcDocumentOpen> weak = m_open;
    _openFile(
        m_ctx, m_content->documentsValue().documentFiles[static_cast<size_t>(m_index)], m_open->opening,
        [weak](bool downloading) {
            auto open = weak.lock();
            if (!open) return;
            open->downloading = downloading;
            // Set before showDownload, which reads it for the ring's first value. It is emptied at
            // the end, so progress() gives none unless downloading.
            open->progress = downloading ? std::optional<double>(0.0) : std::nullopt;
            if (open->row) open->row->showDownload();
        },
        [weak](double share) {
            auto open = weak.lock();
            if (!open) return;
            // Stored even when no row is there to draw it, so that the next row picks it up.
            open->progress = share;
            if (open->row && open->row->m_ring) open->row->m_ring->setValue(share);
        },
        [weak] {
            auto open = weak.lock();
            // Counts any row now showing this open, not just the one tapped, so a rebuild does not
            // stop the download.
            return open && open->row;
        });
}

// index must be valid for the card, as linkItem ensures. Whether linkUrl accepts the stored text
// decides the placeholder's ground, the address text and colour, the indicator and the tap.
UserGeneratedContentLinkItem::UserGeneratedContentLinkItem(TKD::UiContext& ctx, UserGeneratedContent::Ptr content,
                                                           int index, bool interactive, std::optional<bool> large,
                                                           QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_index(index)
{
    const auto& v = m_content->linksValue();
    const QString stored = v.links[static_cast<size_t>(index)];
    const auto url = linkUrl(stored);
    const bool big = large.value_or(!m_content->isHalf());
    const Form f = big ? kLarge : kSmall;
    QWidget* r = row(this, "ugcLinkItem", f.linkInset);
    auto* line = static_cast<QHBoxLayout*>(r->layout());
    if (v.displayPreview) {
        // The placeholder, until the preview (fetched over http(s) only) decodes over it.
        UgcCoverPicture* square = buildPlaceholder(ctx, f.square, f.corners, url.has_value());
        // Previews are keyed by the link's index and may be absent or empty; the placeholder then
        // stays.
        const auto preview = v.previews.find(index);
        if (preview != v.previews.end() && !preview->second.isEmpty())
            square->loadStored(ctx, UserGeneratedContentStorageFile{QString(), preview->second});
        line->addWidget(square);
        line->addSpacing(8);
    } else {
        // An empty box as wide as the inset and as high as the icon square.
        line->addSpacerItem(new QSpacerItem(f.linkInset, f.square, QSizePolicy::Fixed, QSizePolicy::Fixed));
    }
    // A text that is no valid link is shown exactly as stored, in the plain colour.
    auto* address =
        new FadeText(url ? _formatUrl(*url) : stored, TextLook{12, QFont::DemiBold, url ? kLinkColor : kPlainColor});
    address->setObjectName("ugcLinkAddress");
    line->addWidget(address, 1);
    if (big) {
        line->addSpacing(8);
        line->addWidget(Contacts::ContactItemLinkIndicator::build(ctx, true, url.has_value()));
    }
    if (interactive && url) {
        r->setCursor(Qt::PointingHandCursor);
        Link::Options link;
        const QString target = url->toString();
        link.onTap = [&ctx, target] { Utils::UrlCheck::open(ctx, target); };
        Link::attach(r, std::move(link));
        shadeWhilePressed(r);
    }
}

// The placeholder is the cover picture widget itself with an icon laid in its centre, so a preview
// loads into the same widget and the row's layout does not change.
UgcCoverPicture* UserGeneratedContentLinkItem::buildPlaceholder(TKD::UiContext& ctx, int square, int corners,
                                                                bool valid)
{
    auto* placeholder = new UgcCoverPicture(corners);
    placeholder->setObjectName("ugcLinkPlaceholder");
    placeholder->setFixedSize(square, square);
    placeholder->setStyleSheet(QString("#ugcLinkPlaceholder{background:%1;border-radius:%2px;}")
                                   .arg(QColor::fromRgba(valid ? kValidLinkGround : kInvalidLinkGround).name())
                                   .arg(corners));
    auto* centre = new QHBoxLayout(placeholder);
    centre->setContentsMargins(0, 0, 0, 0);
    // The icon is 20 in both forms, which leaves 6 on each side of the 32 square but 1 on each
    // side of the 22 one.
    centre->addWidget(new AssetIcon(ctx, "assets/img/picture.svg", {20, 20}, QColor(Qt::white)), 0,
                      Qt::AlignCenter);
    return placeholder;
}

} // namespace Tallik::ProfileCards
