#include "Tallik/Chat/AttachmentsList.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/FileDialogFolder.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "Tallik/Chat/EditorAttachment.h"
#include "Tallik/Chat/EditorStdAttachmentTile.h"
#include "Tallik/Chat/MEAContact.h"
#include "Tallik/Chat/MEAPoll.h"
#include "Tallik/Chat/MEARegularFile.h"
#include "Tallik/Chat/NewPollWidget.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Lists/HorizontalScrollBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Lists/RowScrollController.h"
#include "Tallik/Widgets/Media/FileWidget.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace Tallik::Chat {

using namespace Tallik::Widgets;

namespace {

// The dashed "+" tile.
class AddMoreTile : public QWidget {
public:
    AddMoreTile(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_ctx(ctx), m_onTap(std::move(onTap))
    {
        setObjectName("AttachmentsAddMore");
        setFixedSize(AttachmentsList::kTileWidth, AttachmentsList::kTileHeight);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(KitColors::lineGrey), 1);
        pen.setDashPattern({4, 4});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(5.5, 0.5, -5.5, -0.5), 8, 8);
        const QRect icon(width() / 2 - 20, height() / 2 - 20, 40, 40);
        p.drawPixmap(icon, Style::AssetStore::of(m_ctx).pixmap("assets/img/add.svg", icon.size(),
                                                               QColor::fromRgba(KitColors::selectionBlue),
                                                               devicePixelRatioF()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
    }

private:
    TKD::UiContext& m_ctx;
    std::function<void()> m_onTap;
};

// The remove button of a tile: a dark translucent circle with a white cross.
class RemoveButton : public QWidget {
public:
    RemoveButton(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_ctx(ctx), m_onTap(std::move(onTap))
    {
        setObjectName("AttachmentRemove");
        setFixedSize(15, 15);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::withAlpha(KitColors::black, 140)));
        p.drawEllipse(rect());
        p.drawPixmap(QRect(3, 3, 9, 9), Style::AssetStore::of(m_ctx).pixmap("assets/img/close.svg", QSize(9, 9),
                                                                            Qt::white, devicePixelRatioF()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
    }

private:
    TKD::UiContext& m_ctx;
    std::function<void()> m_onTap;
};

// Keeps the list's scroll controller alive as long as the box that scrolls with it.
class ControllerKeeper : public QObject {
public:
    ControllerKeeper(std::shared_ptr<RowScrollController> controller, QObject* parent)
        : QObject(parent), m_controller(std::move(controller))
    {
    }

private:
    std::shared_ptr<RowScrollController> m_controller;
};

} // namespace

AttachmentsList::AttachmentsList(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                                             std::shared_ptr<TKD::Zaz::ZazMsgEditorState> state,
                                             std::function<void()> onChanged)
    : m_ctx(ctx), m_chat(std::move(chat)), m_state(std::move(state)), m_onChanged(std::move(onChanged)),
      m_scrollController(std::make_shared<RowScrollController>(ctx))
{
    filesPicker = [&ctx](std::function<void(QStringList)> done) {
        auto* dialog = new QFileDialog(nullptr, QString());
        dialog->setFileMode(QFileDialog::ExistingFiles);
        Utils::FileDialogFolder::prepare(ctx, dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                         [done](const QStringList& files) { done(files); });
        QObject::connect(dialog, &QFileDialog::rejected, dialog, [done] { done({}); });
        dialog->open();
    };
}

AttachmentsList::~AttachmentsList()
{
    m_lifetime.end();
    if (m_errorTimer) m_ctx.scheduler().cancel(m_errorTimer);
    if (m_contactsSelector && m_contactsSelector->filter) m_contactsSelector->filter->destroy();
}

void AttachmentsList::bind(std::shared_ptr<TKD::Zaz::ZazChat> chat,
                                 std::shared_ptr<TKD::Zaz::ZazMsgEditorState> state)
{
    m_chat = std::move(chat);
    m_state = std::move(state);
}

size_t AttachmentsList::count() const
{
    return m_state ? m_state->attachments.size() : 0;
}

std::vector<std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment>> AttachmentsList::attachments() const
{
    if (!m_state) return {};
    return m_state->attachments;
}

void AttachmentsList::changed()
{
    if (m_onChanged) m_onChanged();
}

void AttachmentsList::tryAddElement(const QString& attachmentPath)
{
    m_ctx.log.debug(QString("Try add attachment [%1] have %2").arg(attachmentPath).arg(count()));
    tryAddAttachment(std::make_shared<MEARegularFile>(m_ctx, attachmentPath));
}

void AttachmentsList::tryAddElement(const std::shared_ptr<TKD::Zaz::ZazContact>& cnt)
{
    if (!cnt) return;
    m_ctx.log.debug(QString("Try add contact [%1] have %2").arg(cnt->displayName()).arg(count()));
    tryAddAttachment(std::make_shared<MEAContact>(m_ctx, cnt));
}

void AttachmentsList::tryAddAttachment(std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment> attachment)
{
    if (m_state && attachment) {
        if (m_state->attachments.size() < kLimit)
            m_state->attachments.push_back(std::move(attachment));
        else
            _showError();
    }
    changed();
}

EditorStdAttachmentTile* AttachmentsList::stdAttachmentWidget1(TKD::UiContext& ctx, const QString& title,
                                                               const QString& subtitle, const QString& icon,
                                                               bool isRewerseColor, QWidget* parent)
{
    return new EditorStdAttachmentTile(ctx, title, subtitle, icon, isRewerseColor, parent);
}

void AttachmentsList::addNewPoll()
{
    NewPollWidget::show(m_ctx, [this, alive = aliveToken()](const TKD::Zaz::ZazPollInfo& info) {
        if (!alive.expired()) addPoll(info);
    });
}

void AttachmentsList::addPoll(const TKD::Zaz::ZazPollInfo& info)
{
    if (count() != 0) {
        m_ctx.log.panic("Unable add poll, attachments list is not empty");
        return;
    }
    tryAddAttachment(std::make_shared<MEAPoll>(info));
}

void AttachmentsList::removeAt(size_t index)
{
    if (!m_state || index >= m_state->attachments.size()) return;
    m_state->attachments.erase(m_state->attachments.begin() + std::ptrdiff_t(index));
    m_isLimitErrorShown = false;
    changed();
}

void AttachmentsList::_showError()
{
    m_isLimitErrorShown = true;
    if (m_errorTimer) m_ctx.scheduler().cancel(m_errorTimer);
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_errorTimer = m_ctx.scheduler().after(kErrorMs, [this, alive] {
        if (alive.expired()) return;
        m_errorTimer = 0;
        m_isLimitErrorShown = false;
        changed();
    });
}

void AttachmentsList::addNewFile()
{
    TallikProgressDialog::show(m_ctx);
    TKD::Lifetime::Token alive = m_lifetime.token();
    TKD::UiContext* ctx = &m_ctx;
    filesPicker([this, alive, ctx](QStringList files) {
        TallikProgressDialog::hide(*ctx);
        if (alive.expired()) return;
        for (const QString& file : files) tryAddElement(file);
    });
}

void AttachmentsList::addNewContact()
{
    if (!m_contactsSelector) m_contactsSelector = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(m_ctx);
    auto selector = m_contactsSelector;
    Contacts::ContactsPickerWidget::Options options;
    options.model = selector;
    options.limit = int(kLimit - std::min(count(), kLimit));
    auto* picker = new Contacts::ContactsPickerWidget(m_ctx, std::move(options));
    auto* next = new NewChatNextButton(m_ctx, nullptr);
    next->setObjectName("ChooseContactNext");
    DialogWidget::Options frame;
    frame.width = kContactDialogWidth;
    frame.height = kContactDialogHeight;
    frame.titleCentered = true;
    frame.footer = DialogWidget::buildFooter(next);
    auto* dialog = new DialogWidget(m_ctx, picker, "Choose contact", std::move(frame));
    dialog->setObjectName("ChooseContactDialog");
    QPointer<DialogWidget> shown(dialog);
    TKD::Lifetime::Token alive = m_lifetime.token();
    TKD::UiContext* ctx = &m_ctx;
    next->setAction([this, alive, ctx, selector, shown] {
        // The entries are copied: an addition may rebuild the editor, never the selection.
        const std::vector<TKD::Zaz::ZazSelectedContact> picked = selector->selection();
        if (!alive.expired())
            for (const auto& entry : picked) tryAddElement(entry.contact);
        if (shown) OverlayLayer::closeDialog(*ctx, shown);
    });
    OverlayLayer::DialogOptions dialogOptions;
    dialogOptions.onDispose = [selector] { selector->clear(); };
    OverlayLayer::showDialog(m_ctx, dialog, std::move(dialogOptions));
}

void AttachmentsList::_addMoreAttachments()
{
    if (!m_state || m_state->attachments.empty()) return;
    if (auto* last = dynamic_cast<EditorAttachment*>(m_state->attachments.back().get())) last->addMore(*this);
}

AttachmentsList::StripShows AttachmentsList::stripShows() const
{
    StripShows shows;
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) shows.items.push_back(m_state->attachments[i].get());
    auto* first = n ? dynamic_cast<EditorAttachment*>(m_state->attachments.front().get()) : nullptr;
    shows.addMore = first && first->isSupportManyItems() && n < kLimit;
    shows.error = m_isLimitErrorShown;
    if (!m_isLimitErrorShown && m_state)
        for (const auto& a : m_state->attachments)
            if (auto* kind = dynamic_cast<EditorAttachment*>(a.get()); kind && (shows.note = kind->buildNoteWidget()))
                break;
    return shows;
}

QWidget* AttachmentsList::buildNote(const StripShows& shows, QWidget* parent)
{
    auto* note = new QWidget(parent);
    note->setObjectName("AttachmentsNote");
    note->setFixedHeight(kNoteHeight);
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(6);
    if (shows.error) {
        noteRow->addWidget(new AssetIcon(m_ctx, "assets/img/alert-circle.svg", QSize(18, 18),
                                         QColor::fromRgba(KitColors::red)));
        // One line, ended with an ellipsis when the editor is narrower than the text.
        auto* label = new Widgets::ElidedLabel("You can only send up to 10 files at a time", KitFont::regular(14),
                                               QColor::fromRgba(KitColors::red), note);
        label->setObjectName("AttachmentsLimitError");
        noteRow->addWidget(label, 1);
    } else if (shows.note) {
        auto* label = new QLabel(*shows.note, note);
        label->setTextFormat(Qt::PlainText);
        label->setFont(KitFont::regular(14));
        noteRow->addWidget(label, 1);
    } else {
        noteRow->addStretch(1);
    }
    return note;
}

bool AttachmentsList::updateListView(QWidget* view)
{
    if (!view || view != m_view) return false;
    const StripShows shows = stripShows();
    if (shows.items != m_viewShows.items || shows.addMore != m_viewShows.addMore) return false;
    if (shows.error != m_viewShows.error || shows.note != m_viewShows.note) {
        // Only the line above the tiles changes: the tiles stay, a press on one with them.
        auto* column = static_cast<QVBoxLayout*>(view->layout());
        QWidget* old = column->itemAt(0)->widget();
        QWidget* note = buildNote(shows, view);
        delete column->replaceWidget(old, note);
        old->hide();
        old->deleteLater();
        note->show();
    }
    // The tiles stay, but each rebuild of the editor reads their files' lengths again.
    for (auto* file : Widgets::childrenOf<Widgets::FileWidget>(view)) file->setPath(file->path());
    m_viewShows = shows;
    return true;
}

QWidget* AttachmentsList::buildListView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName("AttachmentsList");
    view->setFixedHeight(kTileHeight + kNoteHeight);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_view = view;
    m_viewShows = stripShows();
    column->addWidget(buildNote(m_viewShows, view));

    const size_t n = m_viewShows.items.size();
    const bool addMore = m_viewShows.addMore;
    HorizontalScrollBox::Config config;
    config.itemWidth = kTileWidth;
    config.height = kTileHeight;
    config.itemCount = static_cast<int>(n + (addMore ? 1 : 0));
    config.itemBuilder = [this, n](int index) -> QWidget* {
        const auto i = static_cast<size_t>(index);
        if (i == n) return new AddMoreTile(m_ctx, [this] { _addMoreAttachments(); }, nullptr);
        auto* tile = new QWidget;
        tile->setObjectName("AttachmentTile");
        tile->setFixedSize(kTileWidth, kTileHeight);
        auto* kind = i < count() ? dynamic_cast<EditorAttachment*>(m_state->attachments[i].get()) : nullptr;
        if (!kind) {
            m_ctx.log.panic("Can't build element - no required data");
            return tile;
        }
        if (QWidget* content = kind->buildListItemWidget(m_ctx, tile))
            content->setGeometry(0, 0, kTileWidth, kTileHeight);
        auto* remove = new RemoveButton(
            m_ctx, [this, i] { removeAt(i); }, tile);
        remove->move(kTileWidth - 11 - remove->width(), 6);
        remove->raise();
        return tile;
    };
    auto* scroll = new HorizontalScrollBox(m_ctx, *m_scrollController, std::move(config), view);
    scroll->setObjectName("AttachmentsRow");
    scroll->setFixedHeight(kTileHeight);
    new ControllerKeeper(m_scrollController, scroll);
    column->addWidget(scroll);
    return view;
}

} // namespace Tallik::Chat
