/*
 * Splits a message's attachment items into pictures and files and builds one element tree for
 * them, each part wired to open, drag and menu handlers. The constructor registers with the
 * client. A progress notice or a change of the failure flag only marks the tree stale through
 * rebuild(), and layout() then makes the new one with build(). What must survive such a rebuild,
 * or the replacement of the whole view, sits in the shared State. Work that finishes later holds
 * the message, the State or a lifetime token, because this object may be gone by then.
 */
#include "Tallik/Chat/Messages/UIAttachment.h"

#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Elements/GrowingProgressRing.h"
#include "Tallik/Chat/Messages/AttachmentCloudSave.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/Chat/Messages/AttachmentPicture.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/ElementPopup.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "TallikUtils/MosaicLayout2.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMessage;
using TKD::Zaz::ZazMsgAttachmentItem;
using TKD::Zaz::ZazMsgAttachmentType;
using Align = FlexElement::Align;
namespace KitFont = Widgets::KitFont;

namespace {
// Caps a lone picture of unknown size, which cannot be scaled beforehand as aloneSize() has
// nothing to work from.
constexpr QSizeF kOuterLimit{720, 360};
constexpr double kDragSide = 128;

// Tests the address only. The preview's width and height may still be zero, so code that needs a
// size checks those separately.
bool hasPreview(const ZazMsgAttachmentItem& item)
{
    return !item.previewUri.isEmpty();
}

// The element centred over base.
StackElement::Place centred()
{
    // For example, a 28 x 28 badge over a 200 x 100 base lands at (86, 36). An element larger than
    // its base gets a negative offset and overhangs equally on both sides.
    return [](const QSizeF& base, const QSizeF& own) {
        return QPointF((base.width() - own.width()) / 2, (base.height() - own.height()) / 2);
    };
}
} // namespace

// A state handed in from an earlier view is taken over, so its failure flag, pending drag and kept
// pictures carry on; without one the view starts fresh.
UIAttachment::UIAttachment(TKD::UiContext& ctx, MessagePtr message, TKD::Zaz::ZazMsgAttachment attachment,
                           ContextPtr chat, std::shared_ptr<State> state)
    : m_ctx(ctx),
      m_message(std::move(message)),
      m_attachment(std::move(attachment)),
      m_chat(std::move(chat)),
      m_state(state ? std::move(state) : std::make_shared<State>())
{
    // The newest view claims the state, even while the previous one still exists. Menu entries
    // made by the old view then reach this one.
    m_state->view = this;
    _fillItems();
    m_client = TKD::Zaz::ZazClient::single(ctx);
    if (m_client) m_client->addListener(this);
}

UIAttachment::~UIAttachment()
{
    // A successor may already have claimed the state, and its pointer must not be cleared here.
    if (m_state->view == this) m_state->view = nullptr;
    // The client is looked up again and compared before use: if it has gone or been replaced since
    // the constructor, the kept pointer must not be followed.
    if (m_client && TKD::Zaz::ZazClient::single(m_ctx) == m_client) m_client->delListener(this);
}

// Sorts the items into files and pictures. Each entry keeps its position in the full item list,
// since that position, not the one within m_files or m_pictures, addresses native operations and
// keys the kept state. With items picture, file, picture, the second picture has index 2.
void UIAttachment::_fillItems()
{
    m_files.clear();
    m_pictures.clear();
    m_pictureSizes.clear();
    // The mosaic was computed from the old sizes, so it cannot outlive them.
    m_layout.reset();
    for (size_t i = 0; i < m_attachment.items.size(); ++i) {
        const auto& item = m_attachment.items[i];
        if (item.type != ZazMsgAttachmentType::image) {
            m_files.push_back({item, int(i), false});
            continue;
        }
        // Both preview dimensions must be set to count; otherwise the full picture's dimensions
        // are used.
        const bool preview = item.previewWidth != 0 && item.previewHeight != 0;
        const QSizeF natural =
            preview ? QSizeF(item.previewWidth, item.previewHeight) : QSizeF(item.width, item.height);
        const bool known = natural.width() > 0 && natural.height() > 0;
        m_pictures.push_back({item, int(i), known});
        // Pushed together with m_pictures, so both lists share their order and mosaic() can match
        // layout items to pictures by position.
        m_pictureSizes.push_back(known ? natural : kUnknownPicture);
    }
}

QSizeF UIAttachment::windowSize(TKD::UiContext& ctx)
{
    // A root without a window, or a window with no width yet, also falls through to the default
    // size.
    if (QWidget* root = Widgets::OverlayRoot::root(ctx))
        if (QWidget* w = root->window(); w && w->width() > 0) return w->size();
    return {1280, 900};
}

bool UIAttachment::usesMosaic() const
{
    return m_pictures.size() > 1 || (m_pictures.size() == 1 && m_pictures.front().hasSize);
}

bool UIAttachment::isQuotedCopy() const
{
    return m_message->rootMsg != nullptr;
}

// A quoted copy's files are reached through the quoted message's handle with a shifted index: item
// 2 becomes 1000002. Upload information is asked for with the unshifted index instead, see
// _progress().
std::pair<tkd_zaz_msg*, int32_t> UIAttachment::address(int index) const
{
    if (isQuotedCopy()) return {m_message->rootMsg->impl, index + kQuotedIndexBase};
    return {m_message->impl, index};
}

std::shared_ptr<Elements::GrowingProgressRing::Key> UIAttachment::progressKey(int index)
{
    // The map lookup inserts an empty pointer for a new position and the next line fills it. Later
    // calls return the same object, which is how a rebuilt ring continues from the old one.
    auto& key = m_state->progressKeys[index];
    if (!key) key = std::make_shared<Elements::GrowingProgressRing::Key>();
    return key;
}

std::shared_ptr<Widgets::PointerState> UIAttachment::pointerState(int index)
{
    auto& state = m_state->pointerStates[index];
    if (!state) state = std::make_shared<Widgets::PointerState>();
    return state;
}

std::shared_ptr<AttachmentPicture::Kept> UIAttachment::keptPicture(int index)
{
    auto& kept = m_state->pictures[index];
    if (!kept) kept = std::make_shared<AttachmentPicture::Kept>();
    return kept;
}

QString UIAttachment::urlForLog(const QString& url) const
{
    // Attachment addresses are capabilities: only the scheme and host reach the log.
    const QUrl u(url);
    // An address that does not parse, or has no scheme, is replaced by a fixed word, so its raw
    // text is not logged either.
    if (!u.isValid() || u.scheme().isEmpty()) return url.isEmpty() ? QString() : QStringLiteral("(address)");
    return u.scheme() + QStringLiteral("://") + u.host();
}

// Each unit is kept until there are two of the next, and fractions are cut off: 2047 gives "2047
// B", 2048 and 3000 both give "2 KB", and 2097152 gives "2 MB".
QString UIAttachment::size2str(int64_t bytes)
{
    if (bytes < 2048) return QString::number(bytes) + QStringLiteral(" B");
    const int64_t kb = bytes / 1024;
    if (kb < 2048) return QString::number(kb) + QStringLiteral(" KB");
    return QString::number(kb / 1024) + QStringLiteral(" MB");
}

// Uploads are looked at before downloads, and the first that applies decides. The result can
// exceed 1 if more bytes arrive than announced, so the ring builders clamp it.
double UIAttachment::_progress(const ZazMsgAttachmentItem& item, int index) const
{
    // A pending message always yields a fraction, 0 while the total is unknown, so its ring shows
    // from the start. 512 of 2048 bytes give 0.25.
    if (m_message->time == ZazMessage::kPendingTime) {
        const auto info = m_message->uploadInfo(index);
        return info.bytesTotal > 0 ? double(info.bytesDone) / double(info.bytesTotal) : 0.0;
    }
    // A message the service has taken already may still upload its files (its transaction commits
    // them later): they show their progress while they go.
    if (const auto upload = m_message->uploadInfo(index); upload.bytesTotal > 0)
        return double(upload.bytesDone) / double(upload.bytesTotal);
    // Without a positive size there is no divisor for the fraction, so the download state is not
    // asked for at all.
    if (item.size <= 0 || !m_client) return -1;
    const auto [handle, at] = address(index);
    const auto info = m_client->downloaderInfo(handle, at);
    using Download = TKD::Zaz::ZazDownloaderInfo;
    if (info.state == Download::WaitingToRetry || info.state == Download::Downloading)
        return double(info.bytesDone) / double(item.size);
    // The image box turns -2 into its "Download failed" badge; a file row draws nothing for it.
    if (info.state == Download::Failed) return -2;
    return -1;
}

// Shrinks to fit and keeps the proportions, but never enlarges. In a 640 x 385 box, 1920 x 1080
// has factors 0.333 and 0.356; the smaller one wins and gives 640 x 360.
std::optional<QSizeF> UIAttachment::aloneSize(const ZazMsgAttachmentItem& item, QSizeF maxBox)
{
    const QSizeF s = hasPreview(item) ? QSizeF(item.previewWidth, item.previewHeight) : QSizeF(item.width, item.height);
    if (s.width() <= 0 || s.height() <= 0) return std::nullopt;
    const double sw = s.width() > maxBox.width() ? maxBox.width() / s.width() : 1.0;
    const double sh = s.height() > maxBox.height() ? maxBox.height() / s.height() : 1.0;
    const double k = std::min(sw, sh);
    return k < 1 ? s * k : s;
}

// With 600 available and a window 900 high, several pictures get 510 x 350 and a single one 540 x
// 350. In a quoted copy these are 300 x 280 and 360 x 280.
QSizeF UIAttachment::mosaicBox(double available, double windowHeight) const
{
    const bool one = m_pictures.size() == 1;
    if (isQuotedCopy()) return {available * (one ? 0.6 : 0.5), (windowHeight - 200) * 0.4};
    return {available * (one ? 0.9 : 0.85), (windowHeight - 200) * 0.5};
}

void UIAttachment::onDownloadProgress(tkd_zaz_msg* message)
{
    // Notices come for other messages too. The null test keeps a missing handle from matching a
    // message that has none itself.
    if (message && message == m_message->rootMsgImpl()) rebuild();
}

void UIAttachment::onUploadProgress(tkd_zaz_msg* message)
{
    if (message && message == m_message->rootMsgImpl()) rebuild();
}

// Replaces nothing by itself: layout() makes the new parts when it finds m_dirty set, so the flag
// has to be raised before the relayout is asked for.
void UIAttachment::rebuild()
{
    m_dirty = true;
    relayout();
    repaint();
}

// The flag covers the whole message: one failed picture puts the error box in place of every
// picture that has an address, and clearing it lets them all load again.
void UIAttachment::setLoadFailed(bool failed)
{
    m_state->loadFailed = failed;
    rebuild();
}

QSizeF UIAttachment::layout(double width)
{
    const QSizeF window = windowSize(m_ctx);
    // Asked only for a mosaic, because mosaic() alone updates m_layoutBox. For other content the
    // comparison would differ each time and force a rebuild on every layout.
    const bool boxChanged = usesMosaic() && mosaicBox(width, window.height()) != m_layoutBox;
    // The pictures' boxes follow the window's size.
    if (m_dirty || boxChanged || window != m_builtWindow || m_children.empty()) {
        // The tree is a single child, so the old one is dropped before the new one is added and
        // m_children.front() below is the current tree.
        m_children.clear();
        add(build(width));
        m_dirty = false;
        m_builtWindow = window;
    }
    Element& part = *m_children.front();
    part.setPos({});
    const QSizeF s = part.layout(width);
    setSize(s);
    return s;
}

void UIAttachment::paint(QPainter& painter) const
{
    paintChildren(painter);
}

std::unique_ptr<Element> UIAttachment::build(double width)
{
    const QSizeF window = windowSize(m_ctx);
    // Limits lone pictures and file previews. A window of 1280 x 900 gives 640 x 385.
    const QSizeF maxBox(window.width() * 0.5, (window.height() - 200) * 0.55);
    auto column = FlexElement::column();
    column->spacing(kPartGap);
    if (!m_pictures.empty()) {
        if (usesMosaic())
            column->add(mosaic(width, window));
        else
            column->add(_buildImageBox(m_pictures.front(), _aloneImage(m_pictures.front(), maxBox), true));
    }
    for (const ItemInfo& f : m_files) column->add(_buildFileWidget(f, maxBox));
    return column;
}

std::unique_ptr<Element> UIAttachment::mosaic(double available, QSizeF window)
{
    const QSizeF box = mosaicBox(available, window.height());
    // The computed mosaic is kept while the box stays the same, so a rebuild for a progress notice
    // does not arrange the pictures again.
    if (box != m_layoutBox) {
        m_layout.reset();
        m_layoutBox = box;
    }
    if (!m_layout)
        m_layout =
            std::make_unique<TallikUtils::MosaicLayout2>(TallikUtils::MosaicLayout2::layout(box, m_pictureSizes));
    // A single picture takes just the size from the layout and needs no placing. Should the layout
    // hold no items, the whole box is used.
    if (m_pictures.size() == 1) {
        const QSizeF s = m_layout->items.empty() ? box : m_layout->items.front().rect.size();
        return _buildImageBox(m_pictures.front(), _imgWidget(m_pictures.front(), s), false);
    }
    // The empty base has the mosaic's full size and so gives the stack its extent; the pictures
    // are laid over it at their own offsets.
    auto area = std::make_unique<StackElement>(std::make_unique<Elements::FixedBox>(m_layout->size));
    // Bounded by both lists, so a layout with fewer items than pictures is not read past its end.
    for (size_t i = 0; i < m_pictures.size() && i < m_layout->items.size(); ++i) {
        const QRectF r = m_layout->items[i].rect;
        area->over(_buildImageBox(m_pictures[i], _imgWidget(m_pictures[i], r.size()), false),
                   [at = r.topLeft()](const QSizeF&, const QSizeF&) { return at; });
    }
    return area;
}

std::unique_ptr<Element> UIAttachment::_aloneImage(const ItemInfo& info, QSizeF maxBox)
{
    return _imgWidget(info, aloneSize(info.item, maxBox));
}

// Picks the source: the preview when there is one, else the full file. Without a size the picture
// element is left to find its own.
std::unique_ptr<Element> UIAttachment::_imgWidget(const ItemInfo& info, std::optional<QSizeF> size)
{
    const auto& item = info.item;
    const bool preview = hasPreview(item);
    const QString url = preview ? item.previewUri : item.publishUri;
    const QString local = preview ? item.previewLocalPath : item.localPath;
    // A picture that has only a local file is drawn from it before the failure flag is tested, so
    // a failed load of another picture does not hide it.
    if (!local.isEmpty() && url.isEmpty())
        return std::make_unique<AttachmentPicture>(m_ctx, QString(), local, size, TKD_URL_ATTACHMENT,
                                                   keptPicture(info.index));
    if (m_state->loadFailed) return _buildErrorWidget();
    auto picture =
        std::make_unique<AttachmentPicture>(m_ctx, url, local, size, preview ? TKD_URL_PREVIEW : TKD_URL_ATTACHMENT,
                                            keptPicture(info.index));
    TKD::Lifetime::Token alive = m_lifetime.token();
    picture->setOnFailed([this, alive] {
        // Put off to the next turn because setLoadFailed() leads to a rebuild, which destroys the
        // very picture making this call. The view may go in between, so the token is tested when
        // the turn comes.
        m_ctx.scheduler().after(0, [this, alive] {
            if (!alive.expired()) setLoadFailed(true);
        });
    });
    return picture;
}

std::unique_ptr<Element> UIAttachment::_buildImageBox(const ItemInfo& info, std::unique_ptr<Element> picture,
                                                      bool outerLimit)
{
    if (outerLimit)
        if (auto* p = dynamic_cast<AttachmentPicture*>(picture.get())) p->setMaxSize(kOuterLimit);
    auto box = std::make_unique<StackElement>(std::move(picture));
    const double p = _progress(info.item, info.index);
    if (p >= 0) {
        auto ring = std::make_unique<Elements::GrowingProgressRing>(m_ctx, 28, std::min(p, 1.0), QColor(Qt::white),
                                                                    progressKey(info.index));
        auto badge =
            std::make_unique<BoxElement>(std::make_unique<Elements::FixedBox>(QSizeF(28, 28), std::move(ring)));
        // The 28 px ring with 4 px on each side makes 36 px, so a corner radius of 18 gives a full
        // circle.
        badge->padding({4, 4, 4, 4})
            .ground(QColor(Widgets::KitColors::withAlpha(Widgets::KitColors::darkText, 0xB3)), Corners::all(18));
        box->over(std::move(badge), centred());
    } else if (p <= -2) {
        auto text = std::make_unique<Elements::Label>(QStringLiteral("Download failed"), KitFont::regular(14),
                                                      QColor(MsgColors::error));
        auto badge = std::make_unique<BoxElement>(std::move(text));
        badge->padding({8, 4, 8, 4}).ground(Qt::white, Corners::all(4));
        box->over(std::move(badge), centred());
    }
    // Without an address for the full file, as with a picture that only exists locally, the box
    // gets no click, drag or menu.
    if (!info.item.publishUri.isEmpty()) _mouseBox(*box, info, *box, true);
    return box;
}

std::unique_ptr<Element> UIAttachment::_buildFileWidget(const ItemInfo& info, QSizeF maxBox)
{
    const auto& item = info.item;
    auto icon =
        std::make_unique<BoxElement>(std::make_unique<Elements::Icon>(m_ctx,
                                                                      ZazMsgAttachmentItem::getFileIcon(item.name),
                                                                      QSizeF(20, 20), QColor(Qt::white)));
    icon->padding({6, 6, 6, 6}).ground(QColor(MsgColors::accent), Corners::all(16));
    auto iconStack = std::make_unique<StackElement>(std::move(icon));
    // Only a fraction draws a ring here; -1 and -2 both leave the plain icon.
    if (const double p = _progress(item, info.index); p >= 0)
        iconStack->over(std::make_unique<Elements::GrowingProgressRing>(m_ctx, 28, std::min(p, 1.0), QColor(Qt::white),
                                                                        progressKey(info.index)),
                        centred());

    auto texts = FlexElement::column();
    texts->add(std::make_unique<Elements::Label>(item.name, KitFont::semibold(16), QColor(MsgColors::text)));
    texts->add(std::make_unique<Elements::Label>(size2str(item.size), KitFont::regular(14), QColor(MsgColors::grey)));
    auto row = FlexElement::row();
    row->add(std::move(iconStack), Align::center);
    row->add(std::make_unique<Elements::FixedBox>(QSizeF(8, 0)));
    row->add(std::move(texts), Align::center, true);
    // Taken before the row is moved into the column below. The move passes on ownership but not
    // the object, so the pointer stays good.
    Element* boundary = row.get();

    std::unique_ptr<Element> result;
    if (hasPreview(item)) {
        auto column = FlexElement::column();
        column->add(_aloneImage(info, maxBox));
        column->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 8)));
        column->add(std::move(row));
        result = std::move(column);
    } else {
        result = std::move(row);
    }
    // The whole widget reacts to the pointer, but the drag picture shows just the row, without the
    // preview above it.
    _mouseBox(*result, info, *boundary, false);
    return result;
}

// Stands in for a picture at a fixed 220 x 190, whatever size the picture would have had. A click
// anywhere on it clears the message's failure flag and so starts the loads again.
std::unique_ptr<Element> UIAttachment::_buildErrorWidget()
{
    auto square =
        std::make_unique<BoxElement>(std::make_unique<Elements::Icon>(m_ctx, QStringLiteral("assets/img/rotate.svg"),
                                                                      QSizeF(24, 24)));
    square->padding({12, 12, 12, 12})
        .ground(QColor(Widgets::KitColors::withAlpha(Widgets::KitColors::darkText, 0xCC)), Corners::all(8));
    auto text = std::make_unique<Elements::Label>(QStringLiteral("Couldn\u2019t load the file. Please try again"),
                                                  KitFont::regular(14), QColor(MsgColors::grey), true);
    auto column = FlexElement::column();
    column->add(std::move(square), Align::center);
    column->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 8)));
    column->add(std::move(text), Align::center);
    auto inner = std::make_unique<BoxElement>(std::move(column));
    inner->fillWidth(Qt::AlignCenter);
    auto box = std::make_unique<StackElement>(std::make_unique<Elements::FixedBox>(QSizeF(220, 190)));
    box->over(std::make_unique<Elements::FixedBox>(QSizeF(200, 0), std::move(inner)), centred());
    Elements::Interaction retry;
    retry.cursor = Qt::PointingHandCursor;
    TKD::Lifetime::Token alive = m_lifetime.token();
    retry.onClick = [this, alive] {
        if (!alive.expired()) setLoadFailed(false);
    };
    box->setInteraction(std::move(retry));
    return box;
}

// The drag handler keeps boundary as a plain pointer, which the token does not cover: it guards
// only this view. boundary must therefore be part itself or lie inside it, as both callers ensure.
void UIAttachment::_mouseBox(Element& part, const ItemInfo& info, const Element& boundary, bool picture)
{
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    const int index = info.index;
    // The press state comes from the kept State, so a new part for the same position continues a
    // press begun on the old one.
    act.pointerState = pointerState(index);
    TKD::Lifetime::Token alive = m_lifetime.token();
    act.onContextMenu = [this, alive, index](QPointF global) {
        if (!alive.expired()) _showAttachmentMenu(index, global);
    };
    // After a failure only the menu remains: opening and dragging are left out, for file rows as
    // well, and the error box inside has its own click for the retry.
    if (!m_state->loadFailed) {
        act.onClick = [this, alive, index] {
            if (!alive.expired()) _openAttachment(index);
        };
        act.onDragStart = [this, alive, index, b = &boundary, picture] {
            if (!alive.expired()) _onDragStart(index, *b, picture);
        };
        act.onDragEnd = [this, alive, index] {
            if (!alive.expired()) _onDragStop(index);
        };
    }
    part.setInteraction(std::move(act));
}

std::vector<Widgets::CMItem> UIAttachment::attachmentMenuItems(int index)
{
    std::vector<Widgets::CMItem> items;
    // Reply and Forward on a quoted copy act on the quoted message, the one that holds the file,
    // rather than on the message quoting it.
    auto target = isQuotedCopy() ? std::const_pointer_cast<ZazMessage>(m_message->rootMsg) : m_message;
    // Chosen after the history rebuilt this item, the entries still act: on the kept state and
    // its present view, or on the message.
    if (m_state->loadFailed)
        items.emplace_back(QStringLiteral("Try again"), [state = m_state] {
            state->loadFailed = false;
            // The view is read from the state when the entry is chosen, so it is the current one.
            // With no view left, the cleared flag waits for the next.
            if (UIAttachment* view = state->view) view->rebuild();
        });
    items.emplace_back(QStringLiteral("Save as ..."), saveAction(index));
    if (index >= 0 && size_t(index) < m_attachment.items.size()) {
        const ZazMsgAttachmentItem& item = m_attachment.items[size_t(index)];
        // Name and address are copied, as the item goes with this view. A negative size is passed
        // as 0 rather than turned into a huge unsigned number.
        items.emplace_back(QStringLiteral("Save to Dropbox"), [&ctx = m_ctx, name = item.name, url = item.publishUri,
                                                               announced = item.size > 0 ? uint64_t(item.size) : 0] {
            AttachmentCloudSave::save(ctx, name, url, announced);
        });
    }
    if (!m_state->loadFailed) items.emplace_back(QStringLiteral("Open"), openAction(index));
    items.emplace_back(QStringLiteral("Reply"), [chat = m_chat, target] {
        if (chat) chat->replayToMessage(target);
    });
    items.emplace_back(QStringLiteral("Forward"), [chat = m_chat, target] {
        if (chat) chat->forwardMessage(target);
    });
    return items;
}

void UIAttachment::_showAttachmentMenu(int index, QPointF globalPos)
{
    Widgets::ContextMenu::showAt(m_ctx, attachmentMenuItems(index), ElementPopup::toWindow(m_ctx, globalPos));
}

void UIAttachment::_openAttachment(int index)
{
    // openAction() returns an empty function for an index out of range, and calling that would
    // throw.
    if (auto open = openAction(index)) open();
}

// Files, and pictures with a preview, go straight to the native open. A picture without a preview
// is fetched through the file cache first and opened from the local copy.
std::function<void()> UIAttachment::openAction(int index) const
{
    if (index < 0 || size_t(index) >= m_attachment.items.size()) return nullptr;
    // The picture may arrive after the history rebuilt this item (a read mark, an edit): the open
    // holds the message it opens from, not the item.
    const bool quoted = isQuotedCopy();
    std::shared_ptr<const ZazMessage> target = quoted ? m_message->rootMsg : m_message;
    const int32_t at = quoted ? index + kQuotedIndexBase : index;
    TKD::UiContext& ctx = m_ctx;
    return [&ctx, target, at, quoted, item = m_attachment.items[size_t(index)],
            url = urlForLog(m_attachment.items[size_t(index)].publishUri)] {
        ctx.log.debug(QStringLiteral("Try open attachment [") + url + QStringLiteral("] ..."));
        // Captures by value, since it can run long after the surrounding action has returned, once
        // the fetch completes.
        const auto native = [&ctx, target, at, quoted] {
            if (!target || !target->impl)
                return ctx.log.panic(quoted ? QStringLiteral("Fail open attachment for nil parent message")
                                            : QStringLiteral("Fail open attachment for nil message"));
            target->openAttachment(at);
        };
        if (item.type != ZazMsgAttachmentType::image || hasPreview(item)) return native();
        const uint64_t announced = item.size > 0 ? uint64_t(item.size) : 0;
        AttachmentFileCache::of(ctx)
            .fetch(item.publishUri, announced, TKD_URL_ATTACHMENT)
            ->then([&ctx, native](const QString* path, std::exception_ptr) {
                // With no path the open ends here; only a file that did arrive but is no picture
                // goes on to the native open.
                if (!path) return;
                if (ZazMsgAttachmentItem::isFileImage(*path)) {
                    ctx.main.openFile(ctx.tkd.tmpStr1(*path));
                    return;
                }
                ctx.log.debug(QStringLiteral("File ") + *path + QStringLiteral(" not a image, use downloader"));
                native();
            });
    };
}

void UIAttachment::_saveAttachment(int index)
{
    if (auto save = saveAction(index)) save();
}

// Nothing is saved until the dialog gives a path. The message handle is therefore tested in the
// dialog's answer, not when the action is made or started.
std::function<void()> UIAttachment::saveAction(int index) const
{
    if (index < 0 || size_t(index) >= m_attachment.items.size()) return nullptr;
    // The dialog opens and answers later, when the history may have rebuilt this item: the action
    // holds the message it saves from, not the item.
    const bool quoted = isQuotedCopy();
    std::shared_ptr<const ZazMessage> target = quoted ? m_message->rootMsg : m_message;
    const int32_t at = quoted ? index + kQuotedIndexBase : index;
    TKD::UiContext& ctx = m_ctx;
    return [&ctx, target, at, quoted, name = m_attachment.items[size_t(index)].name,
            url = urlForLog(m_attachment.items[size_t(index)].publishUri)] {
        Utils::OpenFileDialog::saveAs(ctx, name, [&ctx, target, at, quoted, url](const QString& path) {
            if (!target || !target->impl)
                return ctx.log.panic(quoted ? QStringLiteral("Fail save attachment for nil parent message")
                                            : QStringLiteral("Fail save attachment ") + path +
                                                  QStringLiteral(" for nil message"));
            if (!quoted)
                ctx.log.debug(QStringLiteral("Save attachment [") + url + QStringLiteral("] to [") + path +
                              QStringLiteral("]"));
            // Looked up at the time of the answer, because the client may have gone while the
            // dialog was open.
            if (auto* client = TKD::Zaz::ZazClient::single(ctx)) client->saveAttachment(target->impl, path, at);
        });
    };
}

QImage UIAttachment::dragImage(const Element& boundary, bool picture)
{
    const QSizeF s = boundary.size();
    if (s.width() <= 0 || s.height() <= 0) return {};
    // The smallest factor wins and 1 is the ceiling: a 512 x 256 picture is scaled by 0.25 to 128
    // x 64, while one of 100 x 50 stays as it is.
    const double scale = picture ? std::min({1.0, kDragSide / s.width(), kDragSide / s.height()}) : 1.0;
    // Rounded up so that a fractional edge is not cut, and at least one pixel a side, so a very
    // thin picture still gives a valid image.
    QImage image(std::max(1, int(std::ceil(s.width() * scale))), std::max(1, int(std::ceil(s.height() * scale))),
                 QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    boundary.paint(p);
    // Painting must be finished before the pixels are read. The painter works on premultiplied
    // alpha, and the conversion then yields straight alpha.
    p.end();
    return image.convertToFormat(QImage::Format_RGBA8888);
}

void UIAttachment::_onDragStart(int index, const Element& boundary, bool picture)
{
    if (index < 0 || size_t(index) >= m_attachment.items.size()) return;
    m_ctx.log.debug(QStringLiteral("Try drag attachment [") + urlForLog(m_attachment.items[size_t(index)].publishUri) +
                    QStringLiteral("] ..."));
    // Recorded before the picture is made: this entry is what the delayed step checks and what
    // _onDragStop() clears. It keeps the plain index even for a quoted copy.
    m_state->dragInfo = StartDragInfo{m_message.get(), index};
    const QImage image = dragImage(boundary, picture);
    if (image.isNull()) {
        m_ctx.log.panic(QStringLiteral("Fail get attachment drag image: empty picture"));
        // Without a picture no delayed step will follow, so the pending entry must not stay
        // behind.
        m_state->dragInfo.reset();
        return;
    }
    m_ctx.log.debug(QStringLiteral("Preview image size: %1 x %2").arg(image.width()).arg(image.height()));
    auto state = m_state;
    TKD::UiContext& ctx = m_ctx;
    // The drag belongs to the kept state, not to this view: a rebuild of the row before the
    // picture's turn leaves it going. It starts on the message that holds the file.
    const bool quoted = isQuotedCopy();
    std::shared_ptr<const ZazMessage> target = quoted ? m_message->rootMsg : m_message;
    const int32_t at = quoted ? index + kQuotedIndexBase : index;
    // The picture goes to the native side on the next turn: a release before then cancels it.
    ctx.scheduler().after(0, [&ctx, state, image, index, target, at, message = m_message.get()] {
        // At four bytes a pixel the image rows have no padding, so width and height are enough to
        // describe the buffer.
        tkd_buffer* buffer = ctx.tkd.copyBuffer(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                                           qsizetype(image.sizeInBytes())));
        // Besides a release, a drag begun on another item in the meantime also makes this one
        // stale. The message pointer is only compared here, never followed.
        const bool same = state->dragInfo && state->dragInfo->message == message && state->dragInfo->index == index;
        if (!same) {
            // The buffer was made before the check, so a cancelled drag has to free it here.
            ctx.main.destroyBuffer(buffer);
            return;
        }
        // Cleared before the native drag starts, so an _onDragStop() arriving from now on finds
        // nothing pending and returns.
        state->dragInfo.reset();
        ctx.main.setDragImage(buffer, image.width(), image.height());
        target->tryStartDragAttachment(at);
    });
}

void UIAttachment::_onDragStop(int index)
{
    auto& info = m_state->dragInfo;
    // Goes on only when this very item's drag still waits for its turn. Clearing the entry then
    // makes the delayed step discard its picture instead of starting the drag.
    if (!info || info->message != m_message.get() || info->index != index) return;
    info.reset();
    m_ctx.log.panic(QStringLiteral("Stop system drag operation too!"));
}

} // namespace Tallik::Chat::Messages
