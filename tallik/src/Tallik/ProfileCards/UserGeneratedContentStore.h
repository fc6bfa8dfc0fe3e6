#pragma once
// Tallik::ProfileCards::UserGeneratedContentStore: the window's cache and transport of profile
// cards, keyed by (persona, user): a fetch serves an entry younger than four hours, joins a running
// fetch of the same key, else downloads with up to 5 runs (waits of 5, 10, 20, 40 s between them);
// an update writes the cache at once, stops an older save of the same key, saves with up to 7 runs
// and then deletes the stored files that the saved list no longer names. A failed save puts the
// cache entry back as it was. Thread: its UI thread.
#include "TallikRest/Completion.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentStore {
public:
    static constexpr uint64_t kAliveMs = 14'400'000;
    static constexpr int kFetchRuns = 5;
    static constexpr int kSaveRuns = 7;
    static constexpr int kFirstWaitMs = 5000;

    using Cards = TallikRest::Completion<UgcList>;
    using Saved = TallikRest::Completion<std::optional<UgcList>>;
    using Key = std::pair<int64_t, uint64_t>; // persona id, user id

    // The cancellation token of a run of requests: marking it ends the wait between runs.
    struct Interruptable {
        bool interrupted = false;
        uint64_t timer = 0;
        std::function<void()> onInterrupt; // ends the wait now on show
    };
    class InterruptedException : public std::runtime_error {
    public:
        InterruptedException() : std::runtime_error("interrupted") {}
    };

    explicit UserGeneratedContentStore(TKD::UiContext& ctx);
    static UserGeneratedContentStore& of(TKD::UiContext& ctx);

    // Fails when the download fails.
    Cards::Ptr fetch(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId);
    UgcList getFromCache(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId) const;
    // The list as the service stored it, or none; fails when the save fails.
    Saved::Ptr update(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, const UgcList& cards, int64_t personaId);
    void cancelFetching(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId);

    // Milliseconds on the window's clock (tests set it to their manual clock).
    std::function<uint64_t()> now;

private:
    struct Entry {
        UgcList contents;
        uint64_t createdAt = 0;
    };
    template <class T>
    struct Pending {
        typename TallikRest::Completion<T>::Ptr result;
        std::shared_ptr<Interruptable> token;
    };
    using Step = std::function<Cards::Ptr()>;

    void request(const std::shared_ptr<Interruptable>& token, Step step, int maxRuns, int failed, Cards::Ptr out);
    Cards::Ptr download(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId);
    Cards::Ptr save(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, const UgcList& cards, const UgcList& old,
                    int64_t personaId, std::shared_ptr<bool> empty);
    void startSave(Key key, const std::shared_ptr<TKD::Zaz::ZazContact>& contact, UgcList cards, UgcList old,
                   std::optional<Entry> previous, Saved::Ptr out);

    TKD::UiContext& m_ctx;
    std::map<Key, Entry> m_cache;
    std::map<Key, Pending<UgcList>> m_fetches;
    std::map<Key, Pending<std::optional<UgcList>>> m_uploads;
};

} // namespace Tallik::ProfileCards
