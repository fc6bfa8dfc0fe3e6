#include "Tallik/Utils/ImagePicker.h"

#include "TKD/UiContext.h"

#include <QFileDialog>

namespace Tallik::Utils {

namespace {

void platformOpen(std::function<void(std::optional<QString>)> done)
{
    ImagePicker::openDialog("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heif *.heic)", std::move(done));
}

} // namespace

ImagePicker::ImagePicker(TKD::UiContext&) : picker(&platformOpen) {}

void ImagePicker::openDialog(const QString& nameFilter, std::function<void(std::optional<QString> path)> done)
{
    auto* dialog = new QFileDialog(nullptr);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) done(files.front());
        else done(std::nullopt);
    });
    dialog->open();
}

void ImagePicker::pick(TKD::UiContext& ctx, std::function<void(std::optional<QString> path)> done)
{
    ctx.single<ImagePicker>().picker(std::move(done));
}

} // namespace Tallik::Utils
