/*
 * Edits a card's pictures, with a caption and a switch for showing them stacked. The base screen
 * holds the caption and the file list; this class supplies the card's starting values, makes the
 * finished content, and turns picked paths into local files. When the items are built again, each
 * picture widget is looked up by its file and moved into the new grid, so that adding or removing
 * one does not reload the others. Callbacks from the picker and the controls hold the page weakly.
 */
#include "Tallik/ProfileCards/UserGeneratedContentPicturesEditScreen.h"

#include "Tallik/ProfileCards/UgcCoverPicture.h"
#include "Tallik/ProfileCards/UgcFilePicker.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentUtils.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;
using Common = UserGeneratedContentCommonWidgets;

namespace {

// Decodes a picture at about twice the cell size. For a side of 100, a 4000 x 2000 picture is read
// at 400 x 200, so it still covers a 200 x 200 square. The target is square, so this holds after a
// quarter turn by the orientation data too. If the size cannot be told beforehand the picture is
// read at full size; if reading fails the result is a null image.
QImage readScaled(const QString& path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid()) reader.setScaledSize(full.scaled(side * 2, side * 2, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

} // namespace

UserGeneratedContentPicturesEditScreen::UserGeneratedContentPicturesEditScreen(TKD::UiContext& ctx,
                                                                               UserGeneratedContent::Ptr pictures,
                                                                               bool isNew,
                                                                               std::function<void(Outcome)> onDone)
    : UgcFilesEditScreen(ctx, std::move(pictures), isNew, std::move(onDone), "pictures")
{
    // The base constructor cannot reach this class's cardCaption and cardFiles, so the starting
    // values are handed over here.
    startFrom(cardCaption(), cardFiles());
    if (content() && content()->kind() == UserGeneratedContent::Kind::pictures)
        m_displayStacked = content()->picturesValue().displayStacked;
}

QString UserGeneratedContentPicturesEditScreen::cardCaption() const
{
    return content() && content()->kind() == UserGeneratedContent::Kind::pictures ? content()->picturesValue().caption
                                                                                  : QString();
}

UgcFilesEditScreen::Files UserGeneratedContentPicturesEditScreen::cardFiles() const
{
    return content() && content()->kind() == UserGeneratedContent::Kind::pictures
               ? content()->picturesValue().pictureFiles
               : Files();
}

// False for content of another kind or none, whatever the switch shows. Switching on and back off
// leaves no change either.
bool UserGeneratedContentPicturesEditScreen::flagsChanged() const
{
    return content() && content()->kind() == UserGeneratedContent::Kind::pictures &&
           m_displayStacked != content()->picturesValue().displayStacked;
}

UserGeneratedContent::Ptr UserGeneratedContentPicturesEditScreen::make(const QString& caption, Files stored) const
{
    UserGeneratedContentPicturesValue v;
    v.caption = caption;
    v.pictureFiles = std::move(stored);
    v.displayStacked = m_displayStacked;
    return UserGeneratedContent::pictures(alignment(), std::move(v));
}

void UserGeneratedContentPicturesEditScreen::setDisplayStacked(bool stacked)
{
    // Stored before the base is told, so that flagsChanged and make already see the new value.
    m_displayStacked = stacked;
    switched(stacked);
}

void UserGeneratedContentPicturesEditScreen::_addPictures()
{
    TallikProgressDialog::show(m_ctx);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    TKD::UiContext* ctx = &m_ctx;
    UgcFilePicker::pick(m_ctx, true, [weak, ctx](const QStringList& paths) {
        auto p = std::static_pointer_cast<UserGeneratedContentPicturesEditScreen>(weak.lock());
        if (p && !p->isDisposed()) p->addPaths(paths);
        // Runs even when the page has gone or no path came back, or the progress dialog would stay
        // up. That is why the context is captured apart from the page.
        TallikProgressDialog::hide(*ctx);
    });
}

void UserGeneratedContentPicturesEditScreen::addPaths(const QStringList& paths)
{
    Files added;
    // The number of free places holds still during the loop, as the files are appended only after
    // it: with 2 places left and 5 paths, the first two are looked at.
    for (int i = 0; i < paths.size() && i < missing(); ++i)
        if (!paths[i].isEmpty()) added.push_back(UserGeneratedContentUtils::createLocalFile(paths[i]));
    if (!added.empty()) appendFiles(added);
}

QWidget* UserGeneratedContentPicturesEditScreen::_buildPicture(int index)
{
    const auto& f = m_files[static_cast<size_t>(index)];
    // A picture still on the card keeps what it shows: its file is not read or fetched again.
    const QString key = f.id + '\n' + f.url;
    for (auto it = m_picturesBefore.begin(); it != m_picturesBefore.end(); ++it)
        if (it->first == key && it->second) {
            QWidget* kept = it->second;
            // Taken out of the list once used, so a file that is on the card twice gets two
            // widgets instead of one placed in two cells.
            m_picturesBefore.erase(it);
            m_pictures.emplace_back(key, kept);
            return kept;
        }
    QWidget* made = makePicture(f);
    m_pictures.emplace_back(key, made);
    return made;
}

QWidget* UserGeneratedContentPicturesEditScreen::makePicture(const UserGeneratedContentStorageFile& f)
{
    // An empty id marks a local file, whose url is a path to read directly. If it cannot be read,
    // the placeholder below is used without a load.
    if (f.id.isEmpty()) {
        QImage image = readScaled(f.url, kCell);
        if (!image.isNull()) {
            auto* picture = new UgcCoverPicture(8, std::move(image));
            picture->setObjectName("ugcPicture");
            picture->setShadowWhenLoaded(true);
            return picture;
        }
    }
    auto* box = new UgcCoverPicture(8);
    box->setObjectName("ugcPicturePlaceholder");
    box->setShadowWhenLoaded(true);
    // A stored file starts as the placeholder and is loaded into that same box.
    if (!f.id.isEmpty()) box->loadStored(m_ctx, f);
    auto* centre = new QHBoxLayout(box);
    centre->addWidget(new AssetIcon(m_ctx, "assets/img/picture.svg", {26, 26}, QColor(Qt::white)), 0, Qt::AlignCenter);
    return box;
}

QWidget* UserGeneratedContentPicturesEditScreen::buildItems()
{
    auto* part = new QWidget;
    part->setObjectName("ugcPictureFiles");
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentPicturesEditScreen>(weak.lock()); };
    m_picturesBefore = std::move(m_pictures);
    // A moved-from container has no guaranteed content, so it is emptied before _buildPicture adds
    // to it.
    m_pictures.clear();
    // Old widgets can be reused only by cells made during this call, as the list of them is
    // cleared right after it.
    column->addWidget(Common::buildSliverGrid(
        m_ctx, [this](int i) { return _buildPicture(i); }, static_cast<int>(m_files.size()),
        [self](int i) {
            if (auto p = self()) p->removeFile(i);
        },
        kCell));
    // The pictures that went stay in the old grid, which goes with it.
    m_picturesBefore.clear();
    // With no free place left the button is not built at all.
    if (missing() > 0) {
        QWidget* add = Common::buildLeadingAddButton(
            [self] {
                if (auto p = self()) p->_addPictures();
            },
            "+ Add picture");
        add->setObjectName("ugcAddPicture");
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    return part;
}

QWidget* UserGeneratedContentPicturesEditScreen::buildBody(QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("ugcPicturesEdit");
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentPicturesEditScreen>(weak.lock()); };
    QVBoxLayout* column = itemsBody(body, m_caption, [self](const QString& t) {
        if (auto p = self()) p->setCaption(t);
    }, "Picture");
    // The switch starts from the current value, so a body built again shows the unsaved choice.
    column->addWidget(keepSwitch(Common::buildSwitch(
        "Always display stacked",
        [self](bool on) {
            if (auto p = self()) p->setDisplayStacked(on);
        },
        m_displayStacked)));
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::ProfileCards
