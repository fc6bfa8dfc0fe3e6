#pragma once
// Tallik::Utils::FileDialogFolder: where the window's file dialogs open: the folder of the file
// last chosen in one of them, else the home folder (never the process's working folder). One per
// window (ctx.single). GUI thread.
#include <QString>

class QFileDialog;

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class FileDialogFolder {
public:
    explicit FileDialogFolder(TKD::UiContext&) {}

    static QString start(TKD::UiContext& ctx);
    // The folder of path becomes the start of the next dialog.
    static void chosen(TKD::UiContext& ctx, const QString& path);
    // Opens dialog in the start folder and keeps the folder of what is chosen in it.
    static void prepare(TKD::UiContext& ctx, QFileDialog* dialog);

private:
    QString m_last;
};

} // namespace Tallik::Utils
