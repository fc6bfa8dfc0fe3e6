/*
 * Keeps one start folder per UiContext: prepare opens a dialog in the folder start returns, and
 * chosen stores the folder of the picked file for the next dialog.
 */
#include "Tallik/Utils/FileDialogFolder.h"

#include "TKD/UiContext.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace Tallik::Utils {

QString FileDialogFolder::start(TKD::UiContext& ctx)
{
    const QString& last = ctx.single<FileDialogFolder>().m_last;
    // The folder may have been removed since it was stored, so it is checked again on each call.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::homePath();
}

void FileDialogFolder::chosen(TKD::UiContext& ctx, const QString& path)
{
    if (path.isEmpty()) return;
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir()) ctx.single<FileDialogFolder>().m_last = folder;
}

void FileDialogFolder::prepare(TKD::UiContext& ctx, QFileDialog* dialog)
{
    dialog->setDirectory(start(ctx));
    // The handler keeps this pointer, so the context must outlive the dialog.
    TKD::UiContext* c = &ctx;
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [c](const QStringList& files) {
        if (!files.isEmpty()) chosen(*c, files.front());
    });
}

} // namespace Tallik::Utils
