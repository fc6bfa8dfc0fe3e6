#pragma once
// Tallik::ProfileCards::UserGeneratedContentUtils: the uploads of a card's save: files and
// address-book contacts that are still local go to the service storage, all at once, behind the
// progress dialog once the work lasts a second. A full failure warns and gives none; a partial one
// warns and gives the list, where what failed keeps its local form. Thread: its UI thread.
#include "TallikRest/Completion.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentUtils {
public:
    static constexpr int kProgressDelayMs = 1000;
    using Files = std::vector<UserGeneratedContentStorageFile>;
    using Entries = std::vector<UserGeneratedContentContactEntry>;

    // A file not uploaded yet: no id, the path as its address, the path's file name.
    static UserGeneratedContentStorageFile createLocalFile(const QString& path, int64_t size = 0);
    static UserGeneratedContentContactEntry createPendingVcfContactEntry(std::shared_ptr<TKD::Zaz::ZazContact> contact);

    // word names the files in the warnings ("documents", "pictures"). Only new uploads count as
    // successes: when every one fails the result is none, however many stored files the list has.
    static TallikRest::Completion<std::optional<Files>>::Ptr uploadFiles(TKD::UiContext& ctx, Files files,
                                                                         const QString& word);
    // An entry that needs no upload counts as a success. The temporary vCard files are deleted.
    static TallikRest::Completion<std::optional<Entries>>::Ptr uploadContacts(TKD::UiContext& ctx, Entries entries);
};

} // namespace Tallik::ProfileCards
