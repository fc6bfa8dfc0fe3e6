#pragma once
// Tallik::CloudFiles::SaveToDropBox: saves a received attachment to the linked cloud storage: the
// downloaded file is copied under its base name into a private folder of the data folder's tmp,
// uploaded under its upload name into the app folder behind the progress dialog "Uploading to
// Dropbox", and the copy removed. The progress is hidden on every path; a failure shows "Upload to
// Dropbox failed". done gets the upload name, or none.
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CloudFiles {

struct SaveToDropBox {
    using Done = std::function<void(const std::optional<QString>& uploadName)>;
    // uuid: the UUID source of upload names (Tkd's by default).
    static void upload(TKD::UiContext& ctx, const QString& downloadedFile, const QString& attachmentName, Done done,
                       std::function<QString()> uuid = nullptr);
};

} // namespace Tallik::CloudFiles
