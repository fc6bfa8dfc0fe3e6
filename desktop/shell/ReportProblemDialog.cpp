/*
 * Collects a problem report and passes it to the send hook. Every image source, whether
 * screenshot, clipboard, file picker or drop, ends in select(), which stores the path and the
 * preview together, lets updateLayout() move the controls and asks for a repaint. The path in
 * m_image is what gets sent, and its being empty is what means "no image"; the preview is only for
 * display and may be null beside a valid path. Screenshot and clipboard pictures are first saved
 * as PNG files in the hooks' temporary folder, because the report takes a path.
 */
#include "ReportProblemDialog.h"

#include "EncoderClsid.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utf8FromUtf16.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cerrno>

namespace {

// The folder of the image chosen last in this process; empty before the first.
QString& lastFolder()
{
    // Shared by all dialogs of the process, so the folder outlives the dialog in which it was
    // chosen.
    static QString folder;
    return folder;
}

// The status of a failed image save: 2 (invalid parameter) for no picture, else 1 (generic error).
int saveStatus(const QImage& image)
{
    return image.isNull() ? 2 : 1;
}

// Dialog units of the 8-point dialog font in pixels.
QRect du(int x, int y, int w, int h)
{
    // Integer arithmetic, each value cut off on its own: du(7, 7, 150, 10) gives x 10, y 11, width
    // 225, height 16.
    auto px = [](int v) { return v * 3 / 2; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

} // namespace

ReportProblemDialog::ReportProblemDialog(Hooks hooks)
    : DialogWnd("Tallik Report a problem", du(0, 0, 335, 250).size()), m_hooks(std::move(hooks))
{
    auto* attach = add(new QCheckBox("Attach logs"), AttachLogs, du(7, 7, 150, 10));
    // The image buttons are wider than the classic layout, about the same centres: the desktop's
    // font needs the room.
    add(new QPushButton("Take screenshot"), Snapshot, du(24, 20, 90, 14));
    add(new QPushButton("Insert from clipboard"), FromClipboard, du(122, 20, 90, 14));
    add(new QPushButton("Select saved image"), SelectImage, du(220, 20, 90, 14));
    m_selected = add(new QLabel("Selected file: none"), SelectedFile, du(7, 39, 321, 8));
    add(new QPushButton("Cancel"), Cancel, du(61, 229, 72, 14));
    auto* send = add(new QPushButton("Send report"), Send, du(201, 229, 72, 14));
    send->setProperty("primary", true);
    add(new QLabel("Contact info"), 0, du(7, 187, 204, 8));
    add(new QLineEdit(), Contact, du(7, 198, 321, 14));
    m_descriptionLabel = add(new QLabel("Description"), DescriptionLabel, du(7, 50, 204, 12));
    m_description = add(new QPlainTextEdit(), Description, du(7, 62, 321, 115));
    // Lies inside the description's normal area, so it may show only while the description is
    // shifted down. It then stands to the right of the preview: the preview ends before x 130 and
    // the button starts at x 150.
    m_remove = add(new QPushButton("Remove image"), RemoveImage, du(100, 66, 72, 14));
    // Tab leaves the description for the next control, as in every other field.
    m_description->setTabChangesFocus(true);
    m_selected->setTextFormat(Qt::PlainText);
    attach->setChecked(true);
    m_remove->hide();
    m_dropTarget.registerWindow(this);
    // The buttons' clicks reach their handlers as the dialog's commands (no re-entry).
    const struct {
        // A reference, so the loop below sets up the member buttons themselves, which outlive this
        // table.
        PushButton& button;
        int id;
        std::function<void()> handler;
    } buttons[] = {
        {m_snapshotButton, Snapshot, [this] { doSnapshot(); }},
        {m_clipboardButton, FromClipboard, [this] { doInsertFromClipboard(); }},
        {m_selectButton, SelectImage, [this] { doSelectImage(); }},
        {m_cancelButton, Cancel, [this] { onCancel(); }},
        {m_sendButton, Send, [this] { doSend(); }},
        {m_removeButton, RemoveImage, [this] { removeImage(); }},
    };
    for (const auto& b : buttons) {
        b.button.onClick = b.handler;
        bind(b.button, b.id);
    }
}

ReportProblemDialog::~ReportProblemDialog()
{
    m_dropTarget.revokeWindow();
}

void ReportProblemDialog::onCancel()
{
    // The owner destroys the dialog later.
    setResultCode(kIdCancel);
    if (m_hooks.closed) m_hooks.closed();
}

void ReportProblemDialog::doSend()
{
    const bool attach = bind<QCheckBox>(AttachLogs)->isChecked();
    const std::string description = utf8FromUtf16(m_description->toPlainText().toStdU16String());
    const std::string contact = utf8FromUtf16(bind<QLineEdit>(Contact)->text().toStdU16String());
    LOG_DBG("Attach logs : %s", attach ? "YES" : "NO");
    // Whole, but escaped: a line break typed into the fields stays inside its line.
    LOG_DBG("Description : %s", Log::outsideText(description, description.size()).c_str());
    LOG_DBG("Contact Info: %s", Log::outsideText(contact, contact.size()).c_str());
    LOG_DBG("Attach image: %s", m_image.empty() ? "NO" : "YES");
    if (m_hooks.send) m_hooks.send(contact, description, m_image, attach);
    // The dialog stays open after the hook has run, but disabled, so the same report cannot be
    // sent twice by another click. Closing it is left to the owner.
    enableAll(false);
    setEnabled(false);
}

void ReportProblemDialog::doSnapshot()
{
    // Hidden so that the dialog is not in its own screenshot; the delay gives the desktop time to
    // redraw what was behind it. With this as the timer's context, destroying the dialog during
    // the wait cancels the shot.
    hide();
    QTimer::singleShot(kSnapshotDelayMs, this, [this] {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window 0 means the whole screen. With no screen the image stays null and takes the
        // failure path below.
        QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
        // Shown again before the save, so the dialog comes back even when saving fails.
        show();
        const std::string path = m_hooks.tmpDir + "/tallik_report_snapshot.png";
        // Cleared so that a failure that sets no errno is logged as 0 and not with a stale value.
        errno = 0;
        if (shot.isNull() || !saveWithEncoder(shot, QString::fromStdString(path), "image/png")) {
            // Copied at once, because the calls made for logging may change errno.
            const int error = errno;
            LOG_FLT("ReportProblemDialog::doSnapshot Failed save image %p to [%s] from the snapshot, status: %i, error: %i",
                    static_cast<void*>(&shot), path.c_str(), saveStatus(shot), error);
            // An image selected earlier stays selected when the new one fails.
            return;
        }
        select(path, shot);
    });
}

void ReportProblemDialog::doInsertFromClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage()) {
        LOG_DBG("ReportProblemDialog::doInsertFromClipboard %i, %i, %i - not have a image", 0,
                data && data->hasFormat("image/bmp") ? 1 : 0, data && data->hasFormat("image/png") ? 1 : 0);
        return;
    }
    // A picture is offered: one that does not read is a failure to get the data.
    errno = 0;
    QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) {
        LOG_FLT("ReportProblemDialog::doInsertFromClipboard Fail Get clipboard data for save image, error %i", errno);
        return;
    }
    // The name is fixed, so each clipboard picture goes to the same path in this folder.
    const std::string path = m_hooks.tmpDir + "/tallik_report_clipboard.png";
    errno = 0;
    if (!saveWithEncoder(image, QString::fromStdString(path), "image/png")) {
        const int error = errno;
        LOG_FLT("ReportProblemDialog::doInsertFromClipboard Failed save image %p to [%s] from the clipboard, status: "
                "%i, error: %i",
                static_cast<void*>(&image), path.c_str(), saveStatus(image), error);
        return;
    }
    select(path, image);
}

QString ReportProblemDialog::startFolder()
{
    const QString& last = lastFolder();
    // The remembered folder may have been removed since it was stored, so it is checked on each
    // call.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void ReportProblemDialog::doSelectImage()
{
    const QString path = m_hooks.pickImage ? m_hooks.pickImage()
                                           : QFileDialog::getOpenFileName(nullptr, "Select saved image", startFolder(),
                                                                          "Image files (*.jpg *.jpeg *.png)");
    // Cancelling keeps both the current image and the remembered folder.
    if (path.isEmpty()) return;
    // Only a picked file changes the folder; a dropped one goes straight to selectImage().
    lastFolder() = QFileInfo(path).absolutePath();
    selectImage(path);
}

void ReportProblemDialog::selectImage(const QString& path)
{
    // The chosen path is the selection; a file the preview cannot read just shows no picture.
    select(path.toStdString(), QImage(path));
}

void ReportProblemDialog::select(const std::string& path, QImage preview)
{
    m_image = path;
    m_preview = std::move(preview);
    updateLayout();
    // updateLayout() handles the child controls, but the preview is painted by the dialog itself
    // and needs this repaint.
    update();
}

void ReportProblemDialog::removeImage()
{
    m_image.clear();
    m_preview = QImage();
    updateLayout();
    update();
}

void ReportProblemDialog::updateLayout()
{
    m_selected->setText(
        QString("Selected file: %1").arg(m_image.empty() ? QString("none") : QString::fromStdString(m_image)));
    const bool image = !m_image.empty();
    // Moves the controls only when an image appears or disappears. Replacing one image by another
    // must not shift them again, or each choice would push the description down by a further 76
    // pixels.
    if (image != m_shifted) {
        const int d = image ? kShift : -kShift;
        m_descriptionLabel->move(m_descriptionLabel->pos() + QPoint(0, d));
        // Only the top edge moves while the bottom stays, so the box shrinks and keeps clear of
        // the contact field: from the constructor's rectangle, top 100 becomes 176 and height 186
        // becomes 110.
        m_description->setGeometry(m_description->geometry().adjusted(0, d, 0, 0));
        m_shifted = image;
    }
    m_remove->setVisible(image);
}

void ReportProblemDialog::paintEvent(QPaintEvent* event)
{
    DialogWnd::paintEvent(event);
    // A selected file that could not be read as a picture leaves the gap empty.
    if (m_preview.isNull()) return;
    QPainter p(this);
    // The picture is stretched to 120 × 76 whatever its proportions, so the scaling is smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // 7 px below the label's bottom edge (its last row is y + height - 1).
    p.drawImage(QRect(m_selected->x(), m_selected->y() + m_selected->height() + 7, 120, kShift), m_preview);
}

QString ReportProblemDialog::firstImage(const QStringList& paths)
{
    for (const QString& p : paths) {
        // suffix() is the part after the last dot: "a.PNG" matches, "a.png.txt" does not. The
        // file's content is not looked at.
        const QString ext = QFileInfo(p).suffix().toLower();
        if (ext == "jpg" || ext == "jpeg" || ext == "png") return p;
    }
    return {};
}

void ReportProblemDialog::dragEnterEvent(QDragEnterEvent* event)
{
    LOG_DBG("DragEnter...");
    // Any URL is accepted here; whether it is a usable image is decided only at the drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ReportProblemDialog::dragLeaveEvent(QDragLeaveEvent* event)
{
    LOG_DBG("DragLeave...");
    DialogWnd::dragLeaveEvent(event);
}

void ReportProblemDialog::dropEvent(QDropEvent* event)
{
    if (onDrop(*event->mimeData())) event->acceptProposedAction();
}

bool ReportProblemDialog::onDrop(const QMimeData& data)
{
    LOG_DBG("Drop...");
    QStringList paths;
    for (const std::string& path : DropTarget::readPaths(&data, false)) paths << QString::fromStdString(path);
    const QString image = firstImage(paths);
    // A drop without a suitable file leaves the current selection as it was.
    if (image.isEmpty()) return false;
    selectImage(image);
    return true;
}
