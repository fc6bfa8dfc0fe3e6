#pragma once
// TKD::Rest::TkdRESTFileUploader: uploads a file to the service's storage and learns its URL.
#include "TKD/Rest/TkdRESTRequest.h"

namespace TKD::Rest {

class TkdRESTFileUploader : public TkdRESTRequest {
public:
    // The resource type of user-generated content (a call-flow address's map image).
    static constexpr int32_t kUserContent = 12;
    // (nothing, the file URL) on completion, (the error, nothing) on failure.
    using Uploaded = std::function<void(const std::optional<TkdRESTError>&, const std::optional<QString>&)>;

    static std::shared_ptr<TkdRESTFileUploader> create(UiContext& ctx) { return make<TkdRESTFileUploader>(ctx); }

    void start(const QString& filePath, int32_t resourceType, Uploaded callback);
    // 0..1; 1 once the upload is over or dropped.
    double progress() const;
    const QString& fileURL() const { return m_fileURL; }

protected:
    void onCompleted() override;

private:
    friend class TkdRESTRequest;
    explicit TkdRESTFileUploader(UiContext& ctx);

    QString m_fileURL;
};

} // namespace TKD::Rest
