#pragma once
// TKE::REST::FileUploader: uploads one local file to the service's storage as a multipart body
// with the bearer token, streaming it chunk by chunk, then asks for the file's information every
// pollIntervalMs until the storage gives its URL (at most until pollDeadlineMs after the upload).
// Thread: start and progress on any thread (the UI's); the rest on the request's loop.
#include "Protocols/HTTP/MultipartFormData.h"
#include "TKE/REST/ClientRequest.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace TKE::REST {

class FileUploader : public ClientRequest {
public:
    explicit FileUploader(UIDelegate::Ptr delegate);

    // Posts the preparation of the upload of the file at path.
    void start(const std::string& path, int32_t resourceType);
    // Per mille: 0 before the body is prepared, 999 once everything was sent, 1000 with the URL.
    int64_t progress() const;
    // "avatar", …, "user_generated_content"; "unknown" for other types.
    static const char* resourceTypeName(int32_t type);

    void buildRequest(std::string& out, int64_t bodyLength) override;
    void onAllDataSent(ASIO::IOStream* stream) override;
    void onResponse(Utils::StrSlice body) override;
    void reset() override;

    struct FileInfo {
        std::string fileId;
        std::string fileUrl;
    };

    std::unique_ptr<Protocols::HTTP::MultipartFormData> form;
    std::atomic<int64_t> total{0};
    std::atomic<int64_t> sent{0};
    FileInfo file;
    std::atomic<uint64_t> completed{0};
    int32_t resourceType = 0;
    uint32_t pollIntervalMs = 1250;
    uint32_t pollDeadlineMs = 300000;

private:
    void prepare(const std::string& path, int32_t type);
    // A fresh multipart body of the file; false when the file cannot be read.
    bool buildForm();
    void poll();

    std::string m_path;
    bool m_streaming = false;
    bool m_allSent = false;
    uint64_t m_uploadDoneAt = 0;
};

} // namespace TKE::REST
