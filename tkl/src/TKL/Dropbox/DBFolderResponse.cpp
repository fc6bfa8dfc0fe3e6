/*
 * Parses pages of folder listings and file searches and joins them. Each page brings its entries,
 * a cursor and a has_more flag, and concat appends the next page while taking over its cursor and
 * flag. A listing throws on a bad page, while a search turns the same failure into an empty
 * optional.
 */
#include "TKL/Dropbox/DBFolderResponse.h"

#include "TKL/Dropbox/JsonRequire.h"

namespace TKL::Dropbox {

using TallikRest::Json;

// One malformed entry fails the whole page, so a caller does not get a partly filled listing.
DBFolderResponse DBFolderResponse::fromJson(const QString& text)
{
    const Json answer = Json::parse(text.toStdString());
    DBFolderResponse r;
    r.cursor = JsonRequire::text(answer, "cursor");
    r.hasMore = JsonRequire::boolean(answer, "has_more");
    for (const Json& entry : JsonRequire::list(answer, "entries")) r.entries.push_back(DBFile::fromJson(entry));
    return r;
}

// A page with entries a, b that absorbs one with c holds a, b, c and the cursor of the second.
// Pass another object, as a vector must not insert its own range.
void DBFolderResponse::concat(const DBFolderResponse& next)
{
    cursor = next.cursor;
    hasMore = next.hasMore;
    entries.insert(entries.end(), next.entries.begin(), next.entries.end());
}

std::optional<DBSearchResponse> DBSearchResponse::fromJson(const QString& text)
{
    try {
        const Json answer = Json::parse(text.toStdString());
        DBSearchResponse r;
        // The cursor comes only with a page that has more after it.
        if (const auto cursor = answer.find("cursor"); cursor != answer.end() && !cursor->is_null())
            r.cursor = JsonRequire::text(answer, "cursor");
        r.hasMore = JsonRequire::boolean(answer, "has_more");
        for (const Json& match : JsonRequire::list(answer, "matches")) {
            // The file's fields sit two levels deep, in "metadata" inside the match's "metadata".
            DBFile f = DBFile::fromJson(JsonRequire::object(JsonRequire::object(match, "metadata"), "metadata"));
            // Folders are dropped here, so a page can be empty and still have hasMore set.
            if (!f.isFolder) r.entries.push_back(std::move(f));
        }
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DBSearchResponse::concat(const std::optional<DBSearchResponse>& next)
{
    // After a failed page the old cursor and hasMore stay, so the search can go on from the same
    // place.
    if (!next) return;
    cursor = next->cursor;
    hasMore = next->hasMore;
    entries.insert(entries.end(), next->entries.begin(), next->entries.end());
}

} // namespace TKL::Dropbox
