/*
 * Turns an upload and a delete into API requests and their failures into plain values. Both
 * methods create a request for the given token, pass call a way to send and a parser, and wrap the
 * completion in orElse, so a caller sees an empty result or false instead of an exception.
 */
#include "TallikRest/Storage/StorageApi.h"

#include "TallikRest/ApiRequest.h"
#include "TallikRest/Chain.h"
#include "TallikRest/RestApi.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkRequest>

#include <stdexcept>

namespace TallikRest::Storage {

StorageApi& StorageApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).storage;
}

namespace {

// Returns a reference into answer, which must outlive its use.
const Json& fileOf(const Json& answer)
{
    const Json* file = JsonRead::member(answer, "file");
    if (!file || !file->is_object()) throw JsonTypeError("\"file\" is not an object");
    return *file;
}

} // namespace

// a"b.jpg becomes a%22b.jpg. A raw quote would end the parameter early, and a line break would end
// the header. A "%" is left as it is, so the result cannot be decoded unambiguously.
QString StorageApi::dispositionName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

Completion<std::optional<UploadedFile>>::Ptr StorageApi::pushFile(const AccessToken& token, const QString& path,
                                                                  const QString& name, StorageFileType type)
{
    auto r = ApiRequest::createRequest(m_ctx, "storage/upload", token);
    ServerRequestParams p = r->params();
    p.params["resource_type"] = resourceType(type).toStdString();
    p.params["filename"] = name.toStdString();
    const QByteArray contentType = partContentType(type);
    // Captures copies, so it does not depend on pushFile's arguments still existing. Each call
    // opens the file anew and builds its own multipart, which starts at the first byte.
    auto parts = [path, name, contentType]() {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString() + ": " + file->errorString().toStdString());
        auto multipart = std::make_shared<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QString("form-data; name=\"data\"; filename=\"%1\"").arg(dispositionName(name)));
        part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        part.setBodyDevice(file.get());
        // setBodyDevice does not take ownership, and the file is read while the body is sent. As a
        // child of the multipart it lives exactly as long as needed.
        file.release()->setParent(multipart.get());
        multipart->append(part);
        return multipart;
    };
    auto c = r->call(
        std::move(p), Performs::multipartPost(m_ctx, parts),
        [](const Json& answer) { return std::optional<UploadedFile>(UploadedFile::fromJson(fileOf(answer))); },
        kUploadTimeoutMs);
    // Drops the reason of the failure: an unreadable file and a refused upload look the same to
    // the caller.
    return orElse<std::optional<UploadedFile>>(c, [](std::exception_ptr) { return std::nullopt; });
}

Completion<bool>::Ptr StorageApi::deleteFile(const AccessToken& token, const QString& fileId)
{
    auto r = ApiRequest::createRequest(m_ctx, "storage/files/" + ApiRequest::segment(fileId), token);
    // The parser ignores the answer's content; reaching it already means success.
    auto c = r->call(r->params(), Performs::delWithQuery(m_ctx), [](const Json&) { return true; });
    return orElse<bool>(c, [](std::exception_ptr) { return false; });
}

} // namespace TallikRest::Storage
