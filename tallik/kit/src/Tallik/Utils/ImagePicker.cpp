/*
 * Opens a file dialog and reports the result through a callback instead of a return value. pick
 * goes through the replaceable picker of the context's ImagePicker, which by default leads to
 * platformOpen and from there to openDialog.
 */
#include "Tallik/Utils/ImagePicker.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/FileDialogFolder.h"

#include <QFileDialog>

namespace Tallik::Utils {

namespace {

void platformOpen(TKD::UiContext& ctx, std::function<void(std::optional<QString>)> done)
{
    ImagePicker::openDialog(ctx, "Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heif *.heic)", std::move(done),
                            ctx.single<ImagePicker>().title);
}

} // namespace

ImagePicker::ImagePicker(TKD::UiContext& ctx)
    : picker([&ctx](std::function<void(std::optional<QString>)> done) { platformOpen(ctx, std::move(done)); })
{}

void ImagePicker::openDialog(TKD::UiContext& ctx, const QString& nameFilter,
                             std::function<void(std::optional<QString> path)> done, const QString& title)
{
    // The dialog has no parent; WA_DeleteOnClose below is what frees it.
    auto* dialog = new QFileDialog(nullptr);
    if (!title.isEmpty()) dialog->setWindowTitle(title);
    FileDialogFolder::prepare(ctx, dialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for accept and cancel alike, so done is also called, with nullopt, when the
    // user backs out.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            done(files.front());
        else
            done(std::nullopt);
    });
    dialog->open();
}

void ImagePicker::pick(TKD::UiContext& ctx, std::function<void(std::optional<QString> path)> done, const QString& title)
{
    ImagePicker& self = ctx.single<ImagePicker>();
    // Stored before the picker runs: Picker has no title argument, and platformOpen reads it from
    // here.
    self.title = title;
    self.picker(std::move(done));
}

} // namespace Tallik::Utils
