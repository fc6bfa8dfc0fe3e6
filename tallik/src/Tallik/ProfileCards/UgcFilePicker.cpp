/*
 * Shows a file dialog and passes the chosen paths to a callback. The constructor installs this
 * dialog as the default picker, and pick calls whatever picker the context's single instance
 * holds, so replacing that member changes what pick shows.
 */
#include "Tallik/ProfileCards/UgcFilePicker.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/FileDialogFolder.h"

#include <QFileDialog>

namespace Tallik::ProfileCards {

UgcFilePicker::UgcFilePicker(TKD::UiContext& ctx)
    : picker([&ctx](bool images, Done done) {
          auto* dialog = new QFileDialog(nullptr);
          Utils::FileDialogFolder::prepare(ctx, dialog);
          dialog->setFileMode(QFileDialog::ExistingFiles);
          if (images) dialog->setNameFilter("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heif *.heic)");
          // No parent owns the dialog, so it has to delete itself on close.
          dialog->setAttribute(Qt::WA_DeleteOnClose);
          QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
              done(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
          });
          dialog->open();
      })
{}

void UgcFilePicker::pick(TKD::UiContext& ctx, bool images, Done done)
{
    ctx.single<UgcFilePicker>().picker(images, std::move(done));
}

} // namespace Tallik::ProfileCards
