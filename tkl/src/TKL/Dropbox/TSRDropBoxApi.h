#pragma once
// The cloud-file API's requests, made with its own short-lived access token (never the service's)
// to the RPC host (TK_DROPBOX_API_HOST) or the content host (TK_DROPBOX_CONTENT_HOST).
#include "TKL/Dropbox/DBFile.h"
#include "TKL/TallikServerRequest.h"

namespace TKL::Dropbox {

inline constexpr const char* kAppFolder = "/Tallik Uploaded Files";

class TSRDropBoxApiRequest : public TallikServerRequest {
public:
    enum class Host { rpc, content };
    // A compact JSON body sent as "application/json".
    TSRDropBoxApiRequest(TKD::UiContext& ctx, const QString& token, const QString& path, const TallikRest::Json& body);
    // Another body, the headers given.
    TSRDropBoxApiRequest(TKD::UiContext& ctx, Host host, const QString& token, const QString& path, Headers headers,
                         std::optional<QByteArray> body);

    // The value of a "Dropbox-API-Arg" header: compact JSON in ASCII.
    static QString apiArg(const TallikRest::Json& arg);
};

// result: DBFolderResponse.
class TSRDropBoxListFolder : public TSRDropBoxApiRequest {
public:
    TSRDropBoxListFolder(TKD::UiContext& ctx, const QString& token, const QString& path = {});
    QString className() const override { return "TSRDropBoxListFolder"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: DBFolderResponse.
class TSRDropBoxListFolderContinue : public TSRDropBoxApiRequest {
public:
    TSRDropBoxListFolderContinue(TKD::UiContext& ctx, const QString& token, const QString& cursor);
    QString className() const override { return "TSRDropBoxListFolderContinue"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: std::optional<DBSearchResponse>.
class TSRDropBoxSearch : public TSRDropBoxApiRequest {
public:
    TSRDropBoxSearch(TKD::UiContext& ctx, const QString& token, const QString& query);
    QString className() const override { return "TSRDropBoxSearch"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: std::optional<DBSearchResponse>.
class TSRDropBoxSearchContinue : public TSRDropBoxApiRequest {
public:
    TSRDropBoxSearchContinue(TKD::UiContext& ctx, const QString& token, const QString& cursor);
    QString className() const override { return "TSRDropBoxSearchContinue"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// Fails (type 4, code -1) when the answer holds an "error_summary".
class TSRDropBoxDeleteFile : public TSRDropBoxApiRequest {
public:
    TSRDropBoxDeleteFile(TKD::UiContext& ctx, const QString& token, const DBFile& file);
    QString className() const override { return "TSRDropBoxDeleteFile"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

class TSRDropBoxCreateAppFolder : public TSRDropBoxApiRequest {
public:
    TSRDropBoxCreateAppFolder(TKD::UiContext& ctx, const QString& token);
    QString className() const override { return "TSRDropBoxCreateAppFolder"; }
};

// result: the first link's "url" (for a download its first "dl=0" made "dl=1").
class TSRDropBoxGetSharedLink : public TSRDropBoxApiRequest {
public:
    TSRDropBoxGetSharedLink(TKD::UiContext& ctx, const QString& token, bool forDownload, const DBFile& file);
    QString className() const override { return "TSRDropBoxGetSharedLink"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;

private:
    bool m_forDownload;
};

// result: the new public viewer link's "url" (for a download its first "dl=0" made "dl=1").
class TSRDropBoxCreateSharedLink : public TSRDropBoxApiRequest {
public:
    TSRDropBoxCreateSharedLink(TKD::UiContext& ctx, const QString& token, bool forDownload, const DBFile& file);
    QString className() const override { return "TSRDropBoxCreateSharedLink"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;

    // The first "dl=0" of url made "dl=1".
    static QString downloadForm(QString url);

private:
    bool m_forDownload;
};

// result: QByteArray (a JPEG image).
class TSRDropBoxFileThumbnail : public TSRDropBoxApiRequest {
public:
    TSRDropBoxFileThumbnail(TKD::UiContext& ctx, const QString& token, const DBFile& file);
    QString className() const override { return "TSRDropBoxFileThumbnail"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// Stores a local file under name in folder (the app folder when none); never overwrites. The file
// is read as it goes out, never held whole, and the upload ends only once no byte moved for
// kInactivityMs (no total limit: a large file on a slow line still passes). A file that cannot be
// read fails at once (type 2) and sends nothing. result: the stored file's DBFile.
class TSRDropBoxUploadFile : public TSRDropBoxApiRequest {
public:
    static constexpr int kInactivityMs = 30000;
    TSRDropBoxUploadFile(TKD::UiContext& ctx, const QString& token, const QString& localFile, const QString& name,
                         const std::optional<QString>& folder = std::nullopt);
    QString className() const override { return "TSRDropBoxUploadFile"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;

    static QString targetPath(const QString& name, const std::optional<QString>& folder);

protected:
    std::optional<TSRError> prepareExchange(TallikRest::HttpRequest& request) override;

private:
    QString m_localFile;
};

} // namespace TKL::Dropbox
