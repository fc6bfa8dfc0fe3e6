#pragma once
// Tallik::ProfileCards::UserGeneratedContentPicturesEditScreen: the "Picture" editor: a caption, up
// to 10 pictures in a three-column grid with their delete buttons, "+ Add picture" (the image
// dialog, behind the progress dialog) and "Always display stacked". A local picture shows from its
// file; until a picture shows, its cell is a grey box with the picture icon. A picture added or
// removed leaves the others as they show: their files are not read or fetched again.
#include "Tallik/ProfileCards/UgcFilesEditScreen.h"

#include <QPointer>
#include <QStringList>

#include <utility>
#include <vector>

namespace Tallik::ProfileCards {

class UserGeneratedContentPicturesEditScreen : public UgcFilesEditScreen {
public:
    static constexpr int kCell = 130;

    UserGeneratedContentPicturesEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr pictures, bool isNew,
                                           std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Picture"); }
    void _addPictures();
    void addPaths(const QStringList& paths);
    void setDisplayStacked(bool stacked);
    bool displayStacked() const { return m_displayStacked; }

protected:
    QWidget* buildBody(QWidget* parent) override;
    QWidget* buildItems() override;
    QString cardCaption() const override;
    Files cardFiles() const override;
    bool flagsChanged() const override;
    UserGeneratedContent::Ptr make(const QString& caption, Files stored) const override;

private:
    // The cell's picture: the one shown for the same file before the grid was drawn anew, else one
    // made now.
    QWidget* _buildPicture(int index);
    QWidget* makePicture(const UserGeneratedContentStorageFile& file);

    bool m_displayStacked = false;
    // The pictures of the grid as drawn, by file (storage id and address), and, while it is drawn
    // anew, those of the grid before.
    std::vector<std::pair<QString, QPointer<QWidget>>> m_pictures, m_picturesBefore;
};

} // namespace Tallik::ProfileCards
