/*
 * Replaces the still local items of a list with their stored forms. Both upload functions move the
 * list into a shared Batch, count the pending items, start them one after another without waiting,
 * and have each one report its end to the batch, which completes the result when the count reaches
 * zero. A slot is rewritten only after its upload was stored, so order and length stay as given.
 * Throws while an upload or a vCard is being started become counted failures, because an upload
 * that never reported would leave the result open for good.
 */
#include "Tallik/ProfileCards/UserGeneratedContentUtils.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"
#include "TallikUtils/CommonUtils.h"
#include "Tallik/Utils/ContactTransfer.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFile>

namespace Tallik::ProfileCards {

namespace {

using TallikRest::Storage::StorageFileType;
using TallikRest::Storage::UploadedFile;

// One call's uploads: the working list, the count still running, the outcome so far and the
// progress dialog's timer.
template <class List>
struct Batch {
    TKD::UiContext& ctx;
    List list;
    typename TallikRest::Completion<std::optional<List>>::Ptr out = TallikRest::Completion<std::optional<List>>::make();
    int running = 0;
    int successes = 0;
    int failures = 0;
    bool shown = false;
    bool ended = false;
    // Nonzero while the delay is pending; settle takes 0 as nothing to cancel.
    uint64_t timer = 0;
    QString allFailed, someFailed;

    Batch(TKD::UiContext& c, List l) : ctx(c), list(std::move(l)) {}

    void startTimer()
    {
        std::weak_ptr<bool> alive = token;
        // The callback holds the batch by plain pointer, so a pending timer does not keep it
        // alive; the expired token makes it return before it touches a member.
        timer = ctx.scheduler().after(UserGeneratedContentUtils::kProgressDelayMs, [this, alive] {
            if (alive.expired()) return;
            timer = 0;
            shown = true;
            Widgets::TallikProgressDialog::show(ctx);
        });
    }
    // One upload ended.
    void uploadEnded(bool stored)
    {
        ++(stored ? successes : failures);
        --running;
        settle();
    }
    // Ends the call once nothing runs any more.
    void settle()
    {
        // ended matters for the closing settle() of the upload functions: when every upload
        // finished inside their loop, the batch has already completed, and a second pass would
        // warn and complete again.
        if (running > 0 || ended) return;
        ended = true;
        if (shown)
            Widgets::TallikProgressDialog::hide(ctx);
        else if (timer)
            ctx.scheduler().cancel(timer);
        timer = 0;
        token.reset();
        // With 3 uploads of which 2 are stored, successes is 2 and failures 1: the someFailed text
        // and the list. If all 3 fail, the allFailed text and none. With nothing to upload,
        // failures is 0 and the list comes back without a warning.
        if (failures > 0) Widgets::TallikWarningDialog::show(ctx, successes > 0 ? someFailed : allFailed, "Sorry");
        if (failures > 0 && successes == 0)
            out->complete(std::nullopt);
        else
            out->complete(list);
    }

    // Reset by settle or dropped with the batch, whichever comes first; startTimer's weak copy
    // expires with it.
    std::shared_ptr<bool> token = std::make_shared<bool>(true);
};

using StorageUpload = TallikRest::Completion<std::optional<UploadedFile>>;

// pushFile of the storage API, a throw turned into none.
StorageUpload::Ptr push(TKD::UiContext& ctx, const QString& path, const QString& name)
{
    try {
        return TallikRest::RestApi::get(ctx).storage.pushFile(TallikRest::AccessToken::fromAppConfig(ctx), path, name,
                                                              StorageFileType::typeUserGeneratedContent);
    } catch (...) {
        auto none = StorageUpload::make();
        none->complete(std::nullopt);
        return none;
    }
}

} // namespace

UserGeneratedContentStorageFile UserGeneratedContentUtils::createLocalFile(const QString& path, int64_t size)
{
    return {QString(), path, path.isEmpty() ? QString() : TallikUtils::CommonUtils::getNameForFilePath(path), size};
}

UserGeneratedContentContactEntry UserGeneratedContentUtils::createPendingVcfContactEntry(
    std::shared_ptr<TKD::Zaz::ZazContact> contact)
{
    UserGeneratedContentContactEntry e;
    e.contact = std::move(contact);
    e.pendingVcf = true;
    return e;
}

TallikRest::Completion<std::optional<UserGeneratedContentUtils::Files>>::Ptr UserGeneratedContentUtils::uploadFiles(
    TKD::UiContext& ctx, Files files, const QString& word)
{
    auto batch = std::make_shared<Batch<Files>>(ctx, std::move(files));
    batch->allFailed = "Failed to upload " + word + ". Please try again later.";
    batch->someFailed = "Failed to upload some " + word + ". Please try again later.";
    batch->startTimer();
    // Count every upload first, so that one that ends at once does not settle the batch early.
    for (const auto& f : batch->list)
        if (f.id.isEmpty()) ++batch->running;
    for (size_t k = 0; k < batch->list.size(); ++k) {
        if (!batch->list[k].id.isEmpty()) continue;
        // A copy, since the callback still needs the local name and size while it overwrites the
        // slot.
        const UserGeneratedContentStorageFile local = batch->list[k];
        push(ctx, local.url, local.name)
            ->then([batch, k, local](const std::optional<UploadedFile>* file, std::exception_ptr) {
                const bool stored = file && *file;
                if (stored) batch->list[k] = {(*file)->id, (*file)->url, local.name, local.size};
                batch->uploadEnded(stored);
            });
    }
    batch->settle();
    return batch->out;
}

TallikRest::Completion<std::optional<UserGeneratedContentUtils::Entries>>::Ptr UserGeneratedContentUtils::
    uploadContacts(TKD::UiContext& ctx, Entries entries)
{
    auto batch = std::make_shared<Batch<Entries>>(ctx, std::move(entries));
    batch->allFailed = "Failed to upload contacts. Please try again later.";
    batch->someFailed = "Failed to upload some contacts. Please try again later.";
    batch->startTimer();
    // Entries already stored start as successes, unlike in uploadFiles: 2 stored entries and 1
    // failed upload give the list here, but none there.
    for (const auto& e : batch->list) {
        if (e.pendingVcf)
            ++batch->running;
        else
            ++batch->successes;
    }
    for (size_t k = 0; k < batch->list.size(); ++k) {
        if (!batch->list[k].pendingVcf) continue;
        // Each pending entry was counted above, so every path below has to reach uploadEnded
        // exactly once, through failed or after push.
        auto failed = [batch] { batch->uploadEnded(false); };
        const auto contact = batch->list[k].contact;
        Utils::ContactTransfer::FileResult::Ptr card;
        try {
            if (contact) card = Utils::ContactTransfer::createVCardFileFromContact(ctx, *contact);
        } catch (...) {
            card = nullptr;
        }
        if (!card) {
            failed();
            continue;
        }
        card->then([&ctx, batch, k, failed](const std::optional<QString>* path, std::exception_ptr) {
            if (!path || !*path || path->value().isEmpty()) return failed();
            const QString vcf = **path;
            push(ctx, vcf, TallikUtils::CommonUtils::getNameForFilePath(vcf))
                ->then([batch, k, vcf](const std::optional<UploadedFile>* file, std::exception_ptr) {
                    // Removed whether or not the upload was stored, but not before push has ended,
                    // as push is given this path.
                    QFile::remove(vcf);
                    const bool stored = file && *file;
                    if (stored) {
                        UserGeneratedContentContactEntry entry;
                        // The new entry replaces the whole pending one, so the contact pointer
                        // goes too and only the stored file remains.
                        entry.vcfFile = UserGeneratedContentStorageFile{(*file)->id, (*file)->url, QString(), 0};
                        batch->list[k] = std::move(entry);
                    }
                    batch->uploadEnded(stored);
                });
        });
    }
    // Completes a list without pending entries, for which no uploadEnded comes; while uploads
    // still run it does nothing.
    batch->settle();
    return batch->out;
}

} // namespace Tallik::ProfileCards
