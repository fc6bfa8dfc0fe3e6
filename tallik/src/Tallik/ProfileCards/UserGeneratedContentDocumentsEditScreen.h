#pragma once
// Tallik::ProfileCards::UserGeneratedContentDocumentsEditScreen: the "Document" editor: a caption
// and up to 10 documents, each a row with its kind's icon, its name and a delete button; "+ Add
// document" opens the file dialog. A file over 300 MiB is refused with a warning, one whose length
// cannot be read silently; the others of the same choice are still added.
#include "Tallik/ProfileCards/UgcFilesEditScreen.h"

#include <QStringList>

namespace Tallik::ProfileCards {

class UserGeneratedContentDocumentsEditScreen : public UgcFilesEditScreen {
public:
    static constexpr qint64 kMaxFileBytes = 314572800;

    UserGeneratedContentDocumentsEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr documents, bool isNew,
                                            std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Document"); }
    void _addDocuments();
    // What the file dialog gave.
    void addPaths(const QStringList& paths);

protected:
    QWidget* buildBody(QWidget* parent) override;
    QWidget* buildItems() override;
    QString cardCaption() const override;
    Files cardFiles() const override;
    UserGeneratedContent::Ptr make(const QString& caption, Files stored) const override;
};

} // namespace Tallik::ProfileCards
