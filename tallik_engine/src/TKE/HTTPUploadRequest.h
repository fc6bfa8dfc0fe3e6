#pragma once
// TKE::HTTPUploadRequest: sends one file from disk as the body of an HTTP POST without loading it
// into memory: the head announces the file's size, then the file follows in chunks, the next one
// read only when the connection has written the previous. The outcome goes to a delegate, which
// the request does not own (a delegate that ends first clears it with setDelegate(nullptr)).
// A file that cannot be read to its measured size fails the upload at once.
// Reference counted (starts at 1). Thread: start from any thread; everything else on its loop.
#include "ASIO/HTTPLoader.h"
#include "TKE/UploadData.h"

#include <cstdint>
#include <string>

namespace TKE {

class HTTPUploadRequest : public ASIO::HTTPLoader {
public:
    using Ptr = RefObj::Ptr<HTTPUploadRequest>;

    // Told on the request's loop; the request stays alive during each call.
    class HTTPRequestDelegate {
    public:
        virtual ~HTTPRequestDelegate() = default;
        // Finished with a status from 200 to 299.
        virtual void onSuccess(HTTPUploadRequest* request) = 0;
        // code: the HTTP status, or -1 without one.
        virtual void onError(HTTPUploadRequest* request, const std::string& text, int32_t code) = 0;
        virtual void onProgress(HTTPUploadRequest* request, uint64_t sent, uint64_t total) = 0;
    };

    enum UploadState : int32_t { Created = 0, Opening = 2, Uploading = 3, UploadFailed = 500 };
    static constexpr uint32_t kIOTimeoutSec = 30;

    HTTPUploadRequest(ASIO::EventLoop& loop, const std::string& path, HTTPRequestDelegate* delegate);
    ~HTTPUploadRequest() override;

    // Posts the opening step (the file, then the loader's run).
    virtual void start();
    void setDelegate(HTTPRequestDelegate* delegate) noexcept { m_delegate = delegate; }
    HTTPRequestDelegate* delegate() const noexcept { return m_delegate; }
    const std::string& path() const noexcept { return m_data.path(); }
    int32_t uploadState() const noexcept { return m_uploadState; }

    void buildRequest(std::string& out, int64_t bodyLength) override;
    void onStateChanged() override;
    void onLoadFailed(const std::string& text) override;
    void onAllDataSent(ASIO::IOStream* stream) override;

protected:
    virtual void onUploadFailed(const std::string& text, int32_t code);
    virtual void onUploaded();

private:
    void openAndRun();
    void failUpload(const std::string& text, int32_t code);

    int32_t m_uploadState = Created;
    UploadData m_data;
    HTTPRequestDelegate* m_delegate = nullptr;
};

} // namespace TKE
