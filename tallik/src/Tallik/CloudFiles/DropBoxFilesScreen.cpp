#include "Tallik/CloudFiles/DropBoxFilesScreen.h"

#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"
#include "Tallik/Utils/FailedListView.h"
#include "Tallik/Chat/Messages/SignAddress.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikUtils/CommonUtils.h"

#include <QAbstractButton>
#include <algorithm>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUuid>
#include <QVBoxLayout>

namespace Tallik::CloudFiles {

using namespace Widgets;
using TKL::TallikServerRequest;
using TKL::TSRError;
using TKL::Dropbox::DBFile;
using TKL::Dropbox::DBFolderResponse;
using TKL::Dropbox::DBSearchResponse;

namespace {

constexpr const char* kListFailed = "Failed to list files";
constexpr const char* kSearchFailed = "Failed to search files";

struct Shown {
    explicit Shown(TKD::UiContext&) {}
    QPointer<DropBoxFilesScreen> screen;
    QPointer<QWidget> dialog;
    DropBoxFilesScreen::Picker picker;
};

void unknownFailure(TKD::UiContext& ctx, const QString& title)
{
    TallikWarningDialog::Options o;
    o.action = "Ok";
    TallikWarningDialog::show(ctx, "Something went wrong", title, o);
}

bool running(const std::shared_ptr<TallikServerRequest>& r)
{
    return r && r->isRunning();
}

bool failedSlot(const std::shared_ptr<TallikServerRequest>& r)
{
    return r && r->isFailed();
}

// The thumbnail when its bytes are at hand, else the folder or file-kind icon; size by size.
QWidget* fileIcon(TKD::UiContext& ctx, const DBFile& file, const std::optional<QByteArray>& thumb, int size)
{
    QPixmap picture;
    if (thumb && picture.loadFromData(*thumb)) {
        auto* icon = new QLabel;
        icon->setPixmap(picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        icon->setFixedSize(size, size);
        return icon;
    }
    return new AssetIcon(ctx,
                         file.isFolder ? QString("assets/img/folder.svg")
                                       : TKD::Zaz::ZazMsgAttachmentItem::getFileIcon(file.name),
                         {size, size});
}

const std::vector<DBFile>& noEntries()
{
    static const std::vector<DBFile> none;
    return none;
}

} // namespace

DropBoxFilesScreen::DropBoxFilesScreen(TKD::UiContext& ctx, DBFSMode mode, Result result,
                                       std::optional<QString> searchQuery)
    : m_ctx(ctx), m_mode(mode), m_result(std::move(result)), m_searchQuery(std::move(searchQuery))
{
    setObjectName("dropBoxFiles");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 12, 16, 12);
    m_column->setSpacing(8);
    SearchInputOptions so;
    so.hintText = "Search your files by name";
    so.onChanged = [this](const QString& text) { onSearchChanged(text); };
    m_search = new SearchInput(ctx, so, this);
    rebuild();
    QPointer<DropBoxFilesScreen> self(this);
    listFolder(std::nullopt, [self] {
        if (self && self->m_searchQuery) self->setSearchText(*self->m_searchQuery);
    });
}

DropBoxFilesScreen::~DropBoxFilesScreen()
{
    for (Slot* s :
         {&m_listRequest, &m_listContinueRequest, &m_searchRequest, &m_searchContinueRequest, &m_uploadRequest})
        if (*s) (*s)->dispose();
}

DropBoxFilesScreen* DropBoxFilesScreen::current(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().screen.data();
}

void DropBoxFilesScreen::setPicker(TKD::UiContext& ctx, Picker picker)
{
    ctx.single<Shown>().picker = std::move(picker);
}

void DropBoxFilesScreen::show(TKD::UiContext& ctx, DBFSMode mode, Result result, std::optional<QString> searchQuery)
{
    auto& shown = ctx.single<Shown>();
    if (shown.screen) return;
    auto* screen = new DropBoxFilesScreen(ctx, mode, std::move(result), std::move(searchQuery));
    DialogWidgetOptions o;
    o.width = 600;
    o.height = 600;
    // The screen draws its own title row (close or back, caption, menu): the frame adds none.
    o.customTitle = new QWidget;
    o.customTitle->setFixedHeight(0);
    auto* dialog = new DialogWidget(ctx, screen, QString(), o);
    shown.screen = screen;
    shown.dialog = dialog;
    OverlayLayer::showDialog(ctx, dialog);
}

void DropBoxFilesScreen::hide(TKD::UiContext& ctx, std::optional<std::vector<DBFile>> sharedFiles,
                              std::optional<bool> unlinked)
{
    auto& shown = ctx.single<Shown>();
    QPointer<DropBoxFilesScreen> screen = shown.screen;
    if (!screen) return;
    QPointer<QWidget> dialog = shown.dialog;
    shown.screen = nullptr;
    shown.dialog = nullptr;
    if (auto result = std::move(screen->m_result)) result(sharedFiles, unlinked);
    if (dialog)
        OverlayLayer::removeWidget(ctx, dialog);
    else if (screen)
        screen->deleteLater();
}

std::optional<QString> DropBoxFilesScreen::token() const
{
    const auto& util = TKL::Dropbox::DropBoxUtil::of(m_ctx);
    if (!util.dbAccessToken) return std::nullopt;
    return util.dbAccessToken->accessToken;
}

bool DropBoxFilesScreen::searchInUse() const
{
    return !m_searchText.isEmpty() && m_searchResult.has_value();
}

const std::vector<DBFile>& DropBoxFilesScreen::entries() const
{
    if (searchInUse()) return m_searchResult->entries;
    return m_listing ? m_listing->entries : noEntries();
}

bool DropBoxFilesScreen::failed() const
{
    return failedSlot(m_listRequest) || failedSlot(m_listContinueRequest) || failedSlot(m_searchRequest) ||
           failedSlot(m_searchContinueRequest);
}

QString DropBoxFilesScreen::title() const
{
    if (m_mode == DBFSMode::selectSign) return "Select document";
    if (searchInUse()) return "Search results";
    if (m_path) return m_path->mid(m_path->lastIndexOf('/') + 1);
    return "Dropbox files";
}

void DropBoxFilesScreen::listFolder(const std::optional<QString>& path, std::function<void()> onSuccess)
{
    const auto t = token();
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    auto request = std::make_shared<TKL::Dropbox::TSRDropBoxListFolder>(ctx, *t, path.value_or(QString()));
    m_listRequest = request;
    request->start(
        [self, path, onSuccess](TallikServerRequest& r) {
            if (!self) return;
            self->m_listing = std::any_cast<DBFolderResponse>(r.result());
            self->m_path = path && !path->isEmpty() ? path : std::nullopt;
            self->rebuild();
            if (onSuccess) onSuccess();
        },
        [self, &ctx](TallikServerRequest&, const TSRError& e) {
            if (!self) return;
            self->rebuild();
            TallikWarningDialog::showError(ctx, kListFailed, e);
        });
    rebuild();
}

void DropBoxFilesScreen::listPrevFolder()
{
    if (!m_path) return listFolder(std::nullopt);
    const QString parent = m_path->left(std::max(0, int(m_path->lastIndexOf('/'))));
    listFolder(parent.isEmpty() ? std::nullopt : std::optional<QString>(parent));
}

void DropBoxFilesScreen::setSearchText(const QString& text)
{
    {
        const QSignalBlocker block(m_search->field());
        m_search->field()->setText(text);
    }
    onSearchChanged(text);
}

void DropBoxFilesScreen::onSearchChanged(const QString& text)
{
    m_searchText = text;
    if (text.isEmpty())
        listFolder(std::nullopt);
    else
        search(text);
}

void DropBoxFilesScreen::search(const QString& text)
{
    const auto t = token();
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    auto request = std::make_shared<TKL::Dropbox::TSRDropBoxSearch>(ctx, *t, text);
    m_searchRequest = request;
    request->start(
        [self](TallikServerRequest& r) {
            if (!self) return;
            self->m_searchResult = std::any_cast<std::optional<DBSearchResponse>>(r.result());
            self->rebuild();
        },
        [self, &ctx](TallikServerRequest&, const TSRError& e) {
            if (!self) return;
            self->rebuild();
            TallikWarningDialog::showError(ctx, kSearchFailed, e);
        });
    rebuild();
}

void DropBoxFilesScreen::fetchMore()
{
    const auto t = token();
    if (!t) return;
    // A running next page shows nothing of its own (no busy veil): the shown list stays as it is.
    const bool wasFailed = failed();
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    if (searchInUse()) {
        if (!m_searchResult->hasMore || !m_searchResult->cursor) return;
        auto request = std::make_shared<TKL::Dropbox::TSRDropBoxSearchContinue>(ctx, *t, *m_searchResult->cursor);
        m_searchContinueRequest = request;
        request->start(
            [self](TallikServerRequest& r) {
                if (!self) return;
                const auto page = std::any_cast<std::optional<DBSearchResponse>>(r.result());
                if (!page || !self->m_searchResult) return;
                self->m_searchResult->concat(page);
                self->showMore();
            },
            [self, &ctx](TallikServerRequest&, const TSRError& e) {
                if (!self) return;
                self->rebuild();
                TallikWarningDialog::showError(ctx, kSearchFailed, e);
            });
    } else {
        if (!m_listing || !m_listing->hasMore) return;
        auto request = std::make_shared<TKL::Dropbox::TSRDropBoxListFolderContinue>(ctx, *t, m_listing->cursor);
        m_listContinueRequest = request;
        request->start(
            [self](TallikServerRequest& r) {
                if (!self || !self->m_listing) return;
                self->m_listing->concat(std::any_cast<DBFolderResponse>(r.result()));
                self->showMore();
            },
            [self, &ctx](TallikServerRequest&, const TSRError& e) {
                if (!self) return;
                self->rebuild();
                TallikWarningDialog::showError(ctx, kListFailed, e);
            });
    }
    if (wasFailed != failed()) rebuild();
}

void DropBoxFilesScreen::toggle(const DBFile& file)
{
    const auto it =
        std::find_if(m_selection.begin(), m_selection.end(), [&file](const DBFile& s) { return s.id == file.id; });
    if (it != m_selection.end())
        m_selection.erase(it);
    else
        m_selection.push_back(file);
    showSelection();
}

void DropBoxFilesScreen::showSelection()
{
    auto* body = m_content ? static_cast<QVBoxLayout*>(m_content->layout()) : nullptr;
    if (!body || !m_title || !m_titleRight || failed()) return rebuild();
    // Apply takes the place of the menu while files are picked; the rest of the title row stays.
    if ((m_mode == DBFSMode::select && !m_selection.empty()) != m_titleApply && m_titleRight) {
        QWidget* shown = m_titleRight;
        QWidget* made = titleRight(m_title);
        replaceInLayout(m_title->layout(), shown, made);
        m_titleRight = made;
    }
    // A chip that goes may hold the close mark whose tap led here.
    m_chipIcons.clear();
    if (m_chips) {
        body->removeWidget(m_chips);
        m_chips->hide();
        m_chips->deleteLater();
        m_chips = nullptr;
    }
    if (!m_selection.empty()) {
        m_chips = chips();
        body->insertWidget(0, m_chips);
        if (m_content->isVisible()) m_chips->show();
    }
    for (const auto& [id, mark] : m_marks) {
        if (!mark) continue;
        mark->setChecked(std::any_of(m_selection.begin(), m_selection.end(),
                                     [&id = id](const DBFile& s) { return s.id == id; }));
    }
}

void DropBoxFilesScreen::tapEntry(int index)
{
    const auto& list = entries();
    if (index < 0 || index >= int(list.size())) return;
    const DBFile file = list[size_t(index)];
    if (file.isFolder) return listFolder(file.pathDisplay);
    switch (m_mode) {
    case DBFSMode::select: toggle(file); break;
    case DBFSMode::selectSign:
        if (!file.isDocument() && !file.isImage()) return DropBoxIntegration::showWrongSignDocumentFormatDialog(m_ctx);
        toggle(file);
        shareSelectedFiles();
        break;
    case DBFSMode::view: previewFile(file); break;
    }
}

void DropBoxFilesScreen::previewFile(const DBFile& file)
{
    const auto t = token();
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    TallikProgressDialog::Options o;
    o.caption = "Preparing file preview";
    TallikProgressDialog::show(ctx, o);
    file.previewLink(ctx, *t, [&ctx](const std::optional<QString>& link, const std::optional<TSRError>& error) {
        TallikProgressDialog::hide(ctx);
        if (link) {
            // The link comes from the storage's answer: only a web address is opened.
            if (Chat::Messages::SignAddress::openable(*link))
                ctx.tkd.openUrl(*link);
            else
                ctx.log.error("Dropbox preview: a link that is no web address was not opened");
        } else if (error) {
            TallikWarningDialog::showError(ctx, "Failed to request preview", *error);
        } else {
            unknownFailure(ctx, "Failed to request preview");
        }
    });
}

void DropBoxFilesScreen::deleteFile(const DBFile& file)
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    TallikConfirmDialog::Request r;
    r.title = "Are you sure?";
    r.text = "Delete file " + file.name;
    r.noButton = "No";
    r.yesButton = "Yes";
    r.onYes = [self, &ctx, file] {
        if (!self) return;
        const auto t = self->token();
        if (!t) return;
        TallikProgressDialog::show(ctx);
        TallikServerRequest::startOnce(
            std::make_shared<TKL::Dropbox::TSRDropBoxDeleteFile>(ctx, *t, file),
            [self, &ctx](TallikServerRequest&) {
                TallikProgressDialog::hide(ctx);
                if (self) self->listFolder(self->m_path);
            },
            [&ctx](TallikServerRequest&, const TSRError& e) {
                TallikProgressDialog::hide(ctx);
                TallikWarningDialog::showError(ctx, "File deletion failed", e);
            });
    };
    TallikConfirmDialog::push(ctx, r);
}

void DropBoxFilesScreen::uploadFile()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    TallikProgressDialog::show(ctx);
    auto done = [self, &ctx](std::optional<QString> path) {
        TallikProgressDialog::hide(ctx);
        if (!self || !path) return;
        self->uploadChosen(*path);
    };
    auto& shown = ctx.single<Shown>();
    if (shown.picker)
        shown.picker(done);
    else
        Utils::ImagePicker::openDialog(ctx, "All files (*)", done, "Choose file to upload");
}

void DropBoxFilesScreen::uploadChosen(const QString& path)
{
    TKD::UiContext& ctx = m_ctx;
    if (QFileInfo(path).size() > kMaxUploadBytes) {
        TallikWarningDialog::Options o;
        o.action = "Ok";
        TallikWarningDialog::show(ctx, "Please, choose file smaller than 100mb", "Too large", o);
        return;
    }
    const auto t = token();
    if (!t) return;
    QPointer<DropBoxFilesScreen> self(this);
    TallikProgressDialog::Options o;
    o.caption = "Uploading...";
    o.onCancelCallback = [self, &ctx] {
        TallikProgressDialog::hide(ctx);
        if (!self || !self->m_uploadRequest) return;
        self->m_uploadRequest->dispose();
        self->m_uploadRequest.reset();
        self->rebuild();
    };
    TallikProgressDialog::show(ctx, o);
    const QString name = DropBoxIntegration::uploadFileName(path, [&ctx] { return ctx.tkd.genUUID(); });
    auto request = std::make_shared<TKL::Dropbox::TSRDropBoxUploadFile>(ctx, *t, path, name, m_path);
    m_uploadRequest = request;
    request->start(
        [self, &ctx, name](TallikServerRequest&) {
            TallikProgressDialog::hide(ctx);
            if (self) self->setSearchText(name);
        },
        [self, &ctx](TallikServerRequest&, const TSRError& e) {
            TallikProgressDialog::hide(ctx);
            if (self) self->rebuild();
            TallikWarningDialog::showError(ctx, "Failed to upload file", e);
        });
    rebuild();
}

void DropBoxFilesScreen::unlinkAccount()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    TallikProgressDialog::show(ctx);
    TKL::Dropbox::DropBoxUtil::of(ctx).unlinkDropBoxAccount(
        [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL(),
        [self, &ctx](const std::optional<TSRError>& error) {
            TallikProgressDialog::hide(ctx);
            if (error) return TallikWarningDialog::showError(ctx, "Unlinking failed", *error);
            if (self && current(ctx) == self) hide(ctx, std::nullopt, true);
        });
}

void DropBoxFilesScreen::shareSelectedFiles()
{
    if (m_selection.empty()) return;
    const auto t = token();
    if (!t) return;
    TKD::UiContext& ctx = m_ctx;
    TallikProgressDialog::Options o;
    o.caption = "Preparing files to share...";
    TallikProgressDialog::show(ctx, o);
    auto pending = std::make_shared<size_t>(m_selection.size());
    const std::vector<DBFile> files = m_selection;
    QPointer<DropBoxFilesScreen> self(this);
    for (const DBFile& file : files) {
        const QString name = file.name;
        file.downloadLink(ctx, *t,
                          [&ctx, self, pending, files, name](const std::optional<QString>& link,
                                                             const std::optional<TSRError>& error) {
                              if (*pending > 0 && --*pending == 0) {
                                  TallikProgressDialog::hide(ctx);
                                  if (self && current(ctx) == self) hide(ctx, files, std::nullopt);
                              }
                              if (error)
                                  TallikWarningDialog::showError(ctx, "Failed to share file " + name, *error);
                              else if (!link)
                                  unknownFailure(ctx, "Failed to share file " + name);
                          });
    }
}

void DropBoxFilesScreen::onScrolled(int value)
{
    m_scrollValue = value;
    if (!m_scroll) return;
    const auto* bar = m_scroll->verticalScrollBar();
    if (value != 0 && value == bar->maximum()) fetchMore();
}

void DropBoxFilesScreen::showMore()
{
    const auto& list = entries();
    if (!m_scroll || !m_rows || m_rowsOfSearch != searchInUse() || list.size() < m_rowsShown) return rebuild();
    auto* rows = static_cast<QVBoxLayout*>(m_rows->layout());
    for (size_t i = m_rowsShown; i < list.size(); ++i) rows->insertWidget(rows->count() - 1, fileItem(int(i)));
    m_rowsShown = list.size();
}

void DropBoxFilesScreen::showThumbnail(const QString& fileId, const std::optional<QByteArray>& bytes)
{
    if (!bytes) return;
    auto show = [this, &fileId, &bytes](const std::map<QString, QPointer<QWidget>>& icons,
                                        const std::vector<DBFile>& files, int size) {
        auto it = icons.find(fileId);
        if (it == icons.end() || !it->second) return;
        for (const DBFile& file : files) {
            if (file.id != fileId) continue;
            QLayout* box = it->second->layout();
            while (QLayoutItem* item = box->takeAt(0)) {
                if (QWidget* w = item->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete item;
            }
            QWidget* picture = fileIcon(m_ctx, file, bytes, size);
            box->addWidget(picture);
            if (it->second->isVisible()) picture->show();
            return;
        }
    };
    show(m_icons, entries(), 32);
    show(m_chipIcons, m_selection, 24);
}

// The icon of a row or chip in a box that a later thumbnail fills.
QWidget* DropBoxFilesScreen::iconBox(std::map<QString, QPointer<QWidget>>& boxes, const DBFile& file,
                                     const std::optional<QByteArray>& thumb, int size)
{
    auto* box = new QWidget;
    box->setFixedSize(size, size);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(fileIcon(m_ctx, file, thumb, size));
    boxes[file.id] = box;
    return box;
}

void DropBoxFilesScreen::rebuild()
{
    m_icons.clear();
    m_chipIcons.clear();
    m_marks.clear();
    m_rows = nullptr;
    m_rowsShown = 0;
    while (m_column->count() > 0) {
        QLayoutItem* item = m_column->takeAt(0);
        if (QWidget* w = item->widget(); w && w != m_search) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_title = titleRow();
    m_column->addWidget(m_title);
    if (failed()) {
        m_search->hide();
        m_column->addWidget(failedContent(), 1);
        return;
    }
    m_search->show();
    m_column->addWidget(m_search);
    m_column->addWidget(content(), 1);
}

QWidget* DropBoxFilesScreen::titleRow()
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    auto* row = new QWidget;
    row->setObjectName("dropBoxFilesTitle");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QWidget* left = m_path ? static_cast<QWidget*>(Button::roundBack(ctx,
                                                                     [self] {
                                                                         if (self) self->listPrevFolder();
                                                                     }))
                           : static_cast<QWidget*>(Button::roundClose(ctx, [&ctx] { hide(ctx); }));
    left->setObjectName(m_path ? "dropBoxFilesBack" : "dropBoxFilesClose");
    h->addWidget(left);
    auto* caption = KitLabel::make(title(), KitFont::semibold(17), QColor::fromRgba(KitColors::darkText));
    caption->setObjectName("dropBoxFilesCaption");
    caption->setAlignment(Qt::AlignCenter);
    h->addWidget(caption, 1);
    m_titleRight = titleRight(row);
    h->addWidget(m_titleRight);
    return row;
}

QWidget* DropBoxFilesScreen::titleRight(QWidget* row)
{
    TKD::UiContext& ctx = m_ctx;
    QPointer<DropBoxFilesScreen> self(this);
    QWidget* right = nullptr;
    if (m_mode == DBFSMode::select && !m_selection.empty()) {
        right = Button::roundApply(ctx, [self] {
            if (self) self->shareSelectedFiles();
        });
        right->setObjectName("dropBoxFilesApply");
    } else {
        QPointer<QWidget> anchor(row);
        right = Button::roundDots(ctx, [self, anchor, &ctx] {
            if (!self || !anchor) return;
            std::vector<CMItem> items;
            items.emplace_back(
                "Upload",
                [self] {
                    if (self) self->uploadFile();
                },
                "assets/img/upload.svg", MIState::enabled, MIStyle::normal,
                std::vector<MIDecoration>{MIDecoration::iconBackground});
            items.emplace_back(
                "Unlink",
                [self] {
                    if (self) self->unlinkAccount();
                },
                "assets/img/unlinked.svg", MIState::enabled, MIStyle::normal,
                std::vector<MIDecoration>{MIDecoration::iconBackground});
            OverlayLayer::showUnderRight(ctx, OverlayAnchor(anchor.data()), new ContextMenu(ctx, std::move(items)));
        });
        right->setObjectName("dropBoxFilesDots");
    }
    m_titleApply = m_mode == DBFSMode::select && !m_selection.empty();
    return right;
}

QWidget* DropBoxFilesScreen::failedContent()
{
    QPointer<DropBoxFilesScreen> self(this);
    return Utils::FailedListView::build(
        "We couldn’t load files",
        [self] {
            if (self) self->listFolder(std::nullopt);
        },
        "dropBoxFilesFailed");
}

QWidget* DropBoxFilesScreen::content()
{
    auto* box = new QWidget;
    m_content = box;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    m_chips = m_selection.empty() ? nullptr : chips();
    if (m_chips) v->addWidget(m_chips);
    v->addWidget(new ColumnDivider(0, QColor::fromRgba(KitColors::divider)));
    QWidget* area = nullptr;
    const auto& list = entries();
    if (list.empty()) {
        auto* none =
            KitLabel::make("No files have been found", KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        none->setObjectName("dropBoxFilesNone");
        none->setAlignment(Qt::AlignCenter);
        area = none;
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName("dropBoxFilesList");
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* rows = new QWidget;
        auto* rv = new QVBoxLayout(rows);
        rv->setContentsMargins(0, 0, 0, 0);
        rv->setSpacing(0);
        for (int i = 0; i < int(list.size()); ++i) rv->addWidget(fileItem(i));
        rv->addStretch();
        m_rows = rows;
        m_rowsOfSearch = searchInUse();
        m_rowsShown = list.size();
        scroll->setWidget(rows);
        scroll->verticalScrollBar()->setValue(m_scrollValue);
        QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, box,
                         [this](int value) { onScrolled(value); });
        m_scroll = scroll;
        area = scroll;
    }
    const bool busy = running(m_listRequest) || running(m_searchRequest) || running(m_uploadRequest);
    v->addWidget(ProgressOverlay::optimized(m_ctx, area, busy), 1);
    return box;
}

QWidget* DropBoxFilesScreen::chips()
{
    auto* chips = new QWidget;
    chips->setObjectName("dropBoxFilesChips");
    // The chips wrap at the screen's width, in selection order.
    auto* flow = new FlowLayout(chips, kChipGap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const DBFile& f : m_selection) flow->addWidget(selectedItem(f));
    return chips;
}

QWidget* DropBoxFilesScreen::fileItem(int index)
{
    TKD::UiContext& ctx = m_ctx;
    const DBFile file = entries()[size_t(index)];
    QPointer<DropBoxFilesScreen> self(this);
    auto* row = new QWidget;
    row->setObjectName("dropBoxFileRow");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    h->setSpacing(10);
    std::optional<QByteArray> thumb;
    if (!file.isFolder)
        thumb = file.thumbnail(ctx, token(), [self, id = file.id](const std::optional<QByteArray>& bytes) {
            if (self) self->showThumbnail(id, bytes);
        });
    h->addWidget(iconBox(m_icons, file, thumb, 32));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = KitLabel::make(file.name, KitFont::semibold(14), QColor::fromRgba(KitColors::darkText));
    name->setObjectName("dropBoxFileName");
    name->setMinimumWidth(1);
    name->setText(name->fontMetrics().elidedText(file.name, Qt::ElideRight, 440));
    texts->addWidget(name);
    if (!file.isFolder)
        // The modification time as the service gives it.
        texts->addWidget(KitLabel::make(file.serverModified + " - " + TallikUtils::CommonUtils::formatSize(file.size),
                                        KitFont::regular(12), QColor::fromRgba(KitColors::grey)));
    h->addLayout(texts, 1);
    if (file.isFolder) {
        h->addWidget(new AssetIcon(ctx, "assets/img/chevron-right.svg", {16, 16}));
    } else if (m_mode == DBFSMode::select) {
        bool on = false;
        for (const DBFile& s : m_selection) on = on || s.id == file.id;
        auto* mark = RadioBox::build(on, [self, file](bool) {
            if (self) self->toggle(file);
        });
        mark->setObjectName("dropBoxFileMark");
        m_marks[file.id] = mark;
        h->addWidget(mark);
    }
    auto* tap = new Widgets::TapBox(row, [self, index] {
        if (self) self->tapEntry(index);
    });
    ContextMenu::region(ctx, tap, [self, &ctx, file](QPointF at) {
        if (!self) return;
        std::vector<CMItem> items;
        items.emplace_back("Preview", [self, file] {
            if (self) self->previewFile(file);
        });
        items.emplace_back("Delete", [self, file] {
            if (self) self->deleteFile(file);
        });
        ContextMenu::showAt(ctx, std::move(items), at);
    });
    return tap;
}

QWidget* DropBoxFilesScreen::selectedItem(const DBFile& file)
{
    TKD::UiContext& ctx = m_ctx;
    auto* inner = new QWidget;
    auto* h = new QHBoxLayout(inner);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(iconBox(m_chipIcons, file, file.thumbnail(ctx, std::nullopt), 24)); // never a fetch
    auto* name = KitLabel::make(file.name, KitFont::regular(13), QColor::fromRgba(KitColors::darkText));
    name->setText(name->fontMetrics().elidedText(file.name, Qt::ElideRight, 150));
    name->setMaximumWidth(150);
    h->addWidget(name);
    QPointer<DropBoxFilesScreen> self(this);
    auto* close = new Widgets::TapBox(new AssetIcon(ctx, "assets/img/close.svg", {14, 14}), [self, file] {
        if (self) self->toggle(file);
    });
    close->setObjectName("dropBoxSelectedClose");
    h->addWidget(close);
    auto* chip =
        new RoundBox(inner, QMargins(4, 2, 6, 2), 14, QColor::fromRgba(KitColors::lightGreyFill), std::nullopt);
    chip->setObjectName("dropBoxSelectedItem");
    chip->setFixedHeight(28);
    return chip;
}

} // namespace Tallik::CloudFiles
