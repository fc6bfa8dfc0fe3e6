/*
 * Edits a card made of a caption and a list of files. The constructor seeds both from the card,
 * buildBody() lays out the page, and buildItems() draws a row for each file plus the add button. A
 * tap on that button leads through _addDocuments() to the file dialog, whose paths addPaths()
 * filters before the accepted files join m_files. Callbacks that may outlive the page hold it
 * weakly and do nothing once it is gone.
 */
#include "Tallik/ProfileCards/UserGeneratedContentDocumentsEditScreen.h"

#include "TKD/Zaz/ZazMsgAttachmentItem.h"
#include "Tallik/ProfileCards/UgcFilePicker.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentUtils.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Common = UserGeneratedContentCommonWidgets;

UserGeneratedContentDocumentsEditScreen::UserGeneratedContentDocumentsEditScreen(TKD::UiContext& ctx,
                                                                                 UserGeneratedContent::Ptr documents,
                                                                                 bool isNew,
                                                                                 std::function<void(Outcome)> onDone)
    : UgcFilesEditScreen(ctx, std::move(documents), isNew, std::move(onDone), "documents")
{
    // Called here and not from the base constructor, because virtual calls made there would not
    // yet reach this class's cardCaption() and cardFiles().
    startFrom(cardCaption(), cardFiles());
}

QString UserGeneratedContentDocumentsEditScreen::cardCaption() const
{
    // The kind is checked before documentsValue() is read, so a missing card or one of another
    // kind starts with an empty caption.
    return content() && content()->kind() == UserGeneratedContent::Kind::documents ? content()->documentsValue().caption
                                                                                   : QString();
}

UgcFilesEditScreen::Files UserGeneratedContentDocumentsEditScreen::cardFiles() const
{
    return content() && content()->kind() == UserGeneratedContent::Kind::documents
               ? content()->documentsValue().documentFiles
               : Files();
}

// The new card keeps the alignment of the one being edited, or takes full width when there was
// none.
UserGeneratedContent::Ptr UserGeneratedContentDocumentsEditScreen::make(const QString& caption, Files stored) const
{
    return UserGeneratedContent::documents(alignment(), {caption, std::move(stored)});
}

void UserGeneratedContentDocumentsEditScreen::_addDocuments()
{
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    UgcFilePicker::pick(m_ctx, false, [weak](const QStringList& paths) {
        auto p = std::static_pointer_cast<UserGeneratedContentDocumentsEditScreen>(weak.lock());
        // The answer can arrive after the page was closed but while something still holds it, so a
        // live pointer alone is not enough.
        if (p && !p->isDisposed()) p->addPaths(paths);
    });
}

// Accepted files are gathered in a list of their own and handed over at the end, so missing()
// stays the same throughout the loop.
void UserGeneratedContentDocumentsEditScreen::addPaths(const QStringList& paths)
{
    Files accepted;
    bool tooLarge = false;
    int taken = 0;
    for (const QString& path : paths) {
        if (path.isEmpty()) continue;
        // Counts a path before its file is checked, so a refused one uses up a turn too: with
        // missing() at 2 and three paths, the third is not looked at even if the first was too
        // large. Empty paths are skipped earlier and do not count.
        if (taken++ >= missing()) break;
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) continue;
        // The limit is 300 * 1024 * 1024 bytes; a file of exactly that size is still accepted.
        if (info.size() > kMaxFileBytes) {
            tooLarge = true;
            continue;
        }
        accepted.push_back(UserGeneratedContentUtils::createLocalFile(path, info.size()));
    }
    // One warning covers any number of oversized files, and nothing is appended when no file
    // passed.
    if (tooLarge) TallikWarningDialog::show(m_ctx, "Some files you are trying to send are too large", "Sorry");
    if (!accepted.empty()) appendFiles(accepted);
}

// Builds the part that itemsChanged() swaps as a whole. Each delete button captures its row's
// index in m_files, so the rows fit only the list they were built from, and a change to the list
// needs a fresh part.
QWidget* UserGeneratedContentDocumentsEditScreen::buildItems()
{
    auto* part = new QWidget;
    part->setObjectName("ugcDocumentFiles");
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentDocumentsEditScreen>(weak.lock()); };
    for (int i = 0; i < static_cast<int>(m_files.size()); ++i) {
        const auto& f = m_files[static_cast<size_t>(i)];
        auto* box = new QWidget;
        box->setObjectName("ugcDocumentRow");
        box->setAutoFillBackground(true);
        // The selector by object name keeps the fill and the rounding off the icon and the name
        // inside the row.
        box->setStyleSheet(QString("#ugcDocumentRow{background:#EAF1FD;border-radius:8px;}"));
        box->setAttribute(Qt::WA_StyledBackground);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(8);
        line->addWidget(new AssetIcon(m_ctx, TKD::Zaz::ZazMsgAttachmentItem::getFileIcon(f.name), {16, 16},
                                      QColor::fromRgba(KitColors::accent)));
        auto* name = new FadeText(f.name, TextLook{14, QFont::Normal, KitColors::darkText});
        name->setObjectName("ugcDocumentName");
        line->addWidget(name, 1);
        column->addWidget(Common::buildExpandedChildWithDeleteButton(m_ctx, box, [self, i] {
            if (auto p = self()) p->removeFile(i);
        }));
    }
    // The add button exists only while a place is free; with the list full, the part ends at the
    // last row.
    if (missing() > 0) {
        QWidget* add = Common::buildLeadingAddButton(
            [self] {
                if (auto p = self()) p->_addDocuments();
            },
            "+ Add document");
        add->setObjectName("ugcAddDocument");
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    return part;
}

QWidget* UserGeneratedContentDocumentsEditScreen::buildBody(QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcDocumentsEdit");
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentDocumentsEditScreen>(weak.lock()); };
    QVBoxLayout* column = itemsBody(body, m_caption, [self](const QString& t) {
        if (auto p = self()) p->setCaption(t);
    }, "Document");
    // The stretch takes the spare height, so the caption and rows stay together at the top.
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::ProfileCards
