#pragma once
// TallikRest::Storage::StorageApi: uploads a file to the service's storage and deletes a stored
// file. Neither fails towards its caller: an upload gives none, a delete false. Reached as
// RestApi::get(ctx).storage; holds no state. Thread: its UI thread.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Storage/StorageFileType.h"
#include "TallikRest/Storage/UploadedFile.h"

#include <optional>

namespace TKD {
class UiContext;
}

namespace TallikRest::Storage {

class StorageApi {
public:
    static constexpr int kUploadTimeoutMs = 180000;

    explicit StorageApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The window's one instance, RestApi's storage member.
    static StorageApi& shared(TKD::UiContext& ctx);

    // Streams the file at path as the part "data" named name; the stored file, or none when the
    // file cannot be read, the upload fails or the answer lacks "id" or "url".
    Completion<std::optional<UploadedFile>>::Ptr pushFile(const AccessToken& token, const QString& path,
                                                          const QString& name, StorageFileType type);
    // true for "retcode" 0, else false.
    Completion<bool>::Ptr deleteFile(const AccessToken& token, const QString& fileId);

    // A file name as a quoted-string parameter of Content-Disposition: quotes, CR and LF as %XX.
    static QString dispositionName(const QString& name);

private:
    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::Storage
