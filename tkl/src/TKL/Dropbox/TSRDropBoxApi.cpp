#include "TKL/Dropbox/TSRDropBoxApi.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DBFolderResponse.h"
#include "TKL/Dropbox/JsonRequire.h"
#include "TKL/Dropbox/OutsideHost.h"

#include <QFile>

namespace TKL::Dropbox {

using TallikRest::Json;

namespace {

Json pathBody(const QString& path)
{
    Json body = Json::object();
    body["path"] = path.toStdString();
    return body;
}

Json cursorBody(const QString& cursor)
{
    Json body = Json::object();
    body["cursor"] = cursor.toStdString();
    return body;
}


} // namespace

TSRDropBoxApiRequest::TSRDropBoxApiRequest(TKD::UiContext& ctx, const QString& token, const QString& path,
                                           const Json& body)
    : TSRDropBoxApiRequest(ctx, Host::rpc, token, path, Headers{{"Content-Type", "application/json"}},
                           QByteArray::fromStdString(body.dump()))
{}

TSRDropBoxApiRequest::TSRDropBoxApiRequest(TKD::UiContext& ctx, Host host, const QString& token, const QString& path,
                                           Headers headers, std::optional<QByteArray> body)
    : TallikServerRequest(ctx,
                          outsideUrl(ctx, host == Host::rpc ? "TK_DROPBOX_API_HOST" : "TK_DROPBOX_CONTENT_HOST", path),
                          TSRType::post, std::move(headers), std::move(body))
{
    setHeader("Authorization", "Bearer " + token);
    setLoggingEnabled(true);
}

QString TSRDropBoxApiRequest::apiArg(const Json& arg)
{
    return QString::fromStdString(arg.dump(-1, ' ', true, Json::error_handler_t::replace));
}

TSRDropBoxListFolder::TSRDropBoxListFolder(TKD::UiContext& ctx, const QString& token, const QString& path)
    : TSRDropBoxApiRequest(ctx, token, "/2/files/list_folder", pathBody(path))
{}

std::optional<TSRError> TSRDropBoxListFolder::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBFolderResponse::fromJson(text));
    return std::nullopt;
}

TSRDropBoxListFolderContinue::TSRDropBoxListFolderContinue(TKD::UiContext& ctx, const QString& token,
                                                           const QString& cursor)
    : TSRDropBoxApiRequest(ctx, token, "/2/files/list_folder/continue", cursorBody(cursor))
{}

std::optional<TSRError> TSRDropBoxListFolderContinue::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBFolderResponse::fromJson(text));
    return std::nullopt;
}

namespace {

Json searchBody(const QString& query)
{
    Json body = Json::object();
    body["options"] = Json::object({{"filename_only", true}});
    body["query"] = query.toStdString();
    return body;
}

} // namespace

TSRDropBoxSearch::TSRDropBoxSearch(TKD::UiContext& ctx, const QString& token, const QString& query)
    : TSRDropBoxApiRequest(ctx, token, "/2/files/search_v2", searchBody(query))
{}

std::optional<TSRError> TSRDropBoxSearch::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBSearchResponse::fromJson(text));
    return std::nullopt;
}

TSRDropBoxSearchContinue::TSRDropBoxSearchContinue(TKD::UiContext& ctx, const QString& token, const QString& cursor)
    : TSRDropBoxApiRequest(ctx, token, "/2/files/search/continue_v2", cursorBody(cursor))
{}

std::optional<TSRError> TSRDropBoxSearchContinue::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBSearchResponse::fromJson(text));
    return std::nullopt;
}

TSRDropBoxDeleteFile::TSRDropBoxDeleteFile(TKD::UiContext& ctx, const QString& token, const DBFile& file)
    : TSRDropBoxApiRequest(ctx, token, "/2/files/delete_v2", pathBody(file.id))
{}

std::optional<TSRError> TSRDropBoxDeleteFile::parseResponse(const QString& text, const QByteArray&)
{
    const Json answer = Json::parse(text.toStdString());
    const std::optional<QString> summary =
        answer.is_object() ? TallikRest::JsonRead::text(answer, "error_summary") : std::nullopt;
    if (!summary) return std::nullopt;
    TSRError e(4, -1, *summary, *summary);
    e.responseBody = text;
    return e;
}

TSRDropBoxCreateAppFolder::TSRDropBoxCreateAppFolder(TKD::UiContext& ctx, const QString& token)
    : TSRDropBoxApiRequest(ctx, token, "/2/files/create_folder_v2", pathBody(kAppFolder))
{}

TSRDropBoxGetSharedLink::TSRDropBoxGetSharedLink(TKD::UiContext& ctx, const QString& token, bool forDownload,
                                                 const DBFile& file)
    : TSRDropBoxApiRequest(ctx, token, "/2/sharing/list_shared_links", pathBody(file.id)), m_forDownload(forDownload)
{}

std::optional<TSRError> TSRDropBoxGetSharedLink::parseResponse(const QString& text, const QByteArray&)
{
    const Json answer = Json::parse(text.toStdString());
    const Json& links = JsonRequire::list(answer, "links");
    if (links.empty()) throw TallikRest::JsonTypeError("\"links\" is empty");
    const QString url = JsonRequire::text(links.front(), "url");
    setResult(m_forDownload ? TSRDropBoxCreateSharedLink::downloadForm(url) : url);
    return std::nullopt;
}

namespace {

Json createLinkBody(const QString& id)
{
    Json body = pathBody(id);
    body["settings"] = Json::object(
        {{"access", "viewer"}, {"allow_download", true}, {"audience", "public"}, {"requested_visibility", "public"}});
    return body;
}

} // namespace

TSRDropBoxCreateSharedLink::TSRDropBoxCreateSharedLink(TKD::UiContext& ctx, const QString& token, bool forDownload,
                                                       const DBFile& file)
    : TSRDropBoxApiRequest(ctx, token, "/2/sharing/create_shared_link_with_settings", createLinkBody(file.id)),
      m_forDownload(forDownload)
{}

std::optional<TSRError> TSRDropBoxCreateSharedLink::parseResponse(const QString& text, const QByteArray&)
{
    const QString url = JsonRequire::text(Json::parse(text.toStdString()), "url");
    setResult(m_forDownload ? downloadForm(url) : url);
    return std::nullopt;
}

QString TSRDropBoxCreateSharedLink::downloadForm(QString url)
{
    const qsizetype at = url.indexOf("dl=0");
    if (at >= 0) url.replace(at, 4, "dl=1");
    return url;
}

namespace {

Json thumbnailArg(const QString& id)
{
    Json arg = Json::object();
    arg["format"] = "jpeg";
    arg["resource"] = Json::object({{".tag", "path"}, {"path", id.toStdString()}});
    return arg;
}

Json uploadArg(const QString& path)
{
    Json arg = Json::object();
    arg["path"] = path.toStdString();
    arg["autorename"] = true;
    arg["mode"] = "add";
    arg["mute"] = true;
    return arg;
}

} // namespace

TSRDropBoxFileThumbnail::TSRDropBoxFileThumbnail(TKD::UiContext& ctx, const QString& token, const DBFile& file)
    : TSRDropBoxApiRequest(ctx, Host::content, token, "/2/files/get_thumbnail_v2",
                           Headers{{"Dropbox-API-Arg", apiArg(thumbnailArg(file.id))}}, std::nullopt)
{}

std::optional<TSRError> TSRDropBoxFileThumbnail::parseResponse(const QString&, const QByteArray& bytes)
{
    setResult(bytes);
    return std::nullopt;
}

TSRDropBoxUploadFile::TSRDropBoxUploadFile(TKD::UiContext& ctx, const QString& token, const QString& localFile,
                                           const QString& name, const std::optional<QString>& folder)
    : TSRDropBoxApiRequest(ctx, Host::content, token, "/2/files/upload",
                           Headers{{"Content-Type", "application/octet-stream"},
                                   {"Dropbox-API-Arg", apiArg(uploadArg(targetPath(name, folder)))}},
                           std::nullopt),
      m_localFile(localFile)
{
    setInactivityMs(kInactivityMs);
}

std::optional<TSRError> TSRDropBoxUploadFile::prepareExchange(TallikRest::HttpRequest& request)
{
    auto file = std::make_shared<QFile>(m_localFile);
    if (!file->open(QIODevice::ReadOnly))
        return TSRError(2, 101, "Cannot read " + m_localFile + ": " + file->errorString(), "Application exception");
    request.stream = std::move(file);
    return std::nullopt;
}

QString TSRDropBoxUploadFile::targetPath(const QString& name, const std::optional<QString>& folder)
{
    return (folder ? *folder : QString(kAppFolder)) + "/" + name;
}

std::optional<TSRError> TSRDropBoxUploadFile::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBFile::fromJson(Json::parse(text.toStdString())));
    return std::nullopt;
}

} // namespace TKL::Dropbox
