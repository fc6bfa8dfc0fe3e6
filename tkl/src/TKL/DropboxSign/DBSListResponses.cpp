#include "TKL/DropboxSign/DBSListResponses.h"

#include "TKL/Dropbox/JsonRequire.h"

namespace TKL::DropboxSign {

using TallikRest::Json;
namespace JsonRequire = Dropbox::JsonRequire;

namespace {

template <class List>
void readListInfo(const Json& answer, List& list)
{
    const Json& info = JsonRequire::object(answer, "list_info");
    list.page = JsonRequire::integer(info, "page");
    list.numPages = JsonRequire::integer(info, "num_pages");
}

template <class List, class Entries>
void absorb(List& list, Entries& entries, const std::optional<List>& next, const Entries List::*member)
{
    if (!next) return;
    const Entries& more = (*next).*member;
    entries.insert(entries.end(), more.begin(), more.end());
    list.page = next->page;
    list.numPages = next->numPages;
}

} // namespace

DBSListRequestsResponse DBSListRequestsResponse::fromJson(const QString& text, const QString& signaturesPage)
{
    const Json answer = Json::parse(text.toStdString());
    DBSListRequestsResponse r;
    for (const Json& e : JsonRequire::list(answer, "signature_requests"))
        r.requests.push_back(DBSSignRequest::fromJson(e, signaturesPage));
    readListInfo(answer, r);
    return r;
}

void DBSListRequestsResponse::concat(const std::optional<DBSListRequestsResponse>& next)
{
    absorb(*this, requests, next, &DBSListRequestsResponse::requests);
}

DBSListTemplatesResponse DBSListTemplatesResponse::fromJson(const QString& text)
{
    const Json answer = Json::parse(text.toStdString());
    DBSListTemplatesResponse r;
    for (const Json& e : JsonRequire::list(answer, "templates")) r.templates.push_back(DBSSignTemplate::fromJson(e));
    readListInfo(answer, r);
    return r;
}

void DBSListTemplatesResponse::concat(const std::optional<DBSListTemplatesResponse>& next)
{
    absorb(*this, templates, next, &DBSListTemplatesResponse::templates);
}

} // namespace TKL::DropboxSign
