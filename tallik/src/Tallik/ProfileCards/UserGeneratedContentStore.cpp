#include "Tallik/ProfileCards/UserGeneratedContentStore.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/Chain.h"
#include "TallikRest/RestApi.h"
#include "Tallik/ProfileCards/UserGeneratedContentSerializer.h"

#include <QElapsedTimer>

#include <set>

namespace Tallik::ProfileCards {

using TallikRest::AccessToken;
using TallikRest::Json;
using TallikRest::RestApi;

namespace {

bool sameCards(const UgcList& a, const UgcList& b)
{
    return a == b; // shared pointers compare by identity
}

std::set<QString> fileIds(const UgcList& cards)
{
    std::set<QString> ids;
    for (const auto& c : cards)
        for (const auto& f : c->storageFiles())
            if (!f.id.isEmpty()) ids.insert(f.id);
    return ids;
}

} // namespace

UserGeneratedContentStore::UserGeneratedContentStore(TKD::UiContext& ctx) : m_ctx(ctx)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    now = [timer] { return static_cast<uint64_t>(timer->elapsed()); };
}

UserGeneratedContentStore& UserGeneratedContentStore::of(TKD::UiContext& ctx)
{
    return ctx.single<UserGeneratedContentStore>();
}

void UserGeneratedContentStore::request(const std::shared_ptr<Interruptable>& token, Step step, int maxRuns, int failed,
                                        Cards::Ptr out)
{
    step()->then([this, token, step, maxRuns, failed, out](const UgcList* cards, std::exception_ptr error) {
        if (cards) {
            out->complete(*cards);
            return;
        }
        const int count = failed + 1;
        if (count >= maxRuns || token->interrupted) {
            out->fail(error);
            return;
        }
        const int wait = kFirstWaitMs << (count - 1);
        token->timer = m_ctx.scheduler().after(wait, [this, token, step, maxRuns, count, out] {
            token->timer = 0;
            if (token->interrupted)
                out->fail(InterruptedException());
            else
                request(token, step, maxRuns, count, out);
        });
        token->onInterrupt = [out] { out->fail(InterruptedException()); };
    });
}

UserGeneratedContentStore::Cards::Ptr UserGeneratedContentStore::download(
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId)
{
    auto out = Cards::make();
    TKD::UiContext& ctx = m_ctx;
    RestApi::get(ctx)
        .ugc.pullUserGeneratedContent(AccessToken::fromAppConfig(ctx), personaId, QString::number(contact->userId()))
        ->then([&ctx, contact, out](const std::optional<Json>* doc, std::exception_ptr error) {
            if (!doc) return out->fail(error);
            if (!*doc) return out->complete({});
            try {
                auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
                std::shared_ptr<TKD::Zaz::ZazContactsList> list = persona ? persona->contactsList() : nullptr;
                auto read = UserGeneratedContentSerializer::deserialize(contact, **doc, [list](uint64_t uid) {
                    return list ? list->needForUser(uid) : nullptr;
                });
                out->complete(std::move(read.cards));
            } catch (const std::exception& e) {
                ctx.log.error(QString("Profile cards: unreadable document: ") + e.what());
                out->fail(std::current_exception());
            }
        });
    return out;
}

UserGeneratedContentStore::Cards::Ptr UserGeneratedContentStore::fetch(
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId)
{
    const Key key{personaId, contact->userId()};
    if (auto it = m_cache.find(key); it != m_cache.end() && now() - it->second.createdAt < kAliveMs) {
        auto out = Cards::make();
        out->complete(it->second.contents);
        return out;
    }
    auto out = Cards::make();
    auto start = [this, key, contact, personaId, out] {
        auto token = std::make_shared<Interruptable>();
        auto result = Cards::make();
        m_fetches[key] = {result, token};
        request(
            token, [this, contact, personaId] { return download(contact, personaId); }, kFetchRuns, 0, result);
        result->then([this, key, result, out](const UgcList* cards, std::exception_ptr error) {
            if (auto it = m_fetches.find(key); it != m_fetches.end() && it->second.result == result)
                m_fetches.erase(it);
            if (!cards) return out->fail(error);
            m_cache[key] = {*cards, now()};
            out->complete(*cards);
        });
    };
    if (auto it = m_fetches.find(key); it != m_fetches.end() && !it->second.result->done()) {
        it->second.result->then([out, start](const UgcList* cards, std::exception_ptr) {
            if (cards)
                out->complete(*cards);
            else
                start();
        });
        return out;
    }
    start();
    return out;
}

UgcList UserGeneratedContentStore::getFromCache(const std::shared_ptr<TKD::Zaz::ZazContact>& contact,
                                                int64_t personaId) const
{
    auto it = m_cache.find({personaId, contact->userId()});
    return it == m_cache.end() ? UgcList{} : it->second.contents;
}

void UserGeneratedContentStore::cancelFetching(const std::shared_ptr<TKD::Zaz::ZazContact>& contact, int64_t personaId)
{
    auto it = m_fetches.find({personaId, contact->userId()});
    if (it == m_fetches.end()) return;
    const auto token = it->second.token;
    token->interrupted = true;
    if (token->timer) {
        m_ctx.scheduler().cancel(token->timer);
        token->timer = 0;
        if (auto f = std::move(token->onInterrupt)) f();
    }
}

UserGeneratedContentStore::Cards::Ptr UserGeneratedContentStore::save(
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact, const UgcList& cards, const UgcList& old, int64_t personaId,
    std::shared_ptr<bool> empty)
{
    auto out = Cards::make();
    TKD::UiContext& ctx = m_ctx;
    const Json document = UserGeneratedContentSerializer::serialize(cards);
    RestApi::get(ctx)
        .ugc
        .pushUserGeneratedContent(
            AccessToken::fromAppConfig(ctx), document,
            [](const Json& body) { return UserGeneratedContentSerializer::encode(body); }, personaId,
            QString::number(contact->userId()))
        ->then([&ctx, contact, old, out, empty](const std::optional<Json>* doc, std::exception_ptr error) {
            if (!doc) return out->fail(error);
            if (!*doc) {
                *empty = true;
                return out->complete({});
            }
            UserGeneratedContentSerializer::Read read;
            try {
                auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
                std::shared_ptr<TKD::Zaz::ZazContactsList> list = persona ? persona->contactsList() : nullptr;
                read = UserGeneratedContentSerializer::deserialize(contact, **doc, [list](uint64_t uid) {
                    return list ? list->needForUser(uid) : nullptr;
                });
            } catch (const std::exception&) {
                return out->fail(std::current_exception());
            }
            const std::set<QString> kept = fileIds(read.cards);
            for (const QString& id : fileIds(old))
                if (!kept.contains(id))
                    RestApi::get(ctx).storage.deleteFile(AccessToken::fromAppConfig(ctx), id)->then([](auto, auto) {});
            *empty = false;
            out->complete(std::move(read.cards));
        });
    return out;
}

UserGeneratedContentStore::Saved::Ptr UserGeneratedContentStore::update(
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact, const UgcList& cards, int64_t personaId)
{
    const Key key{personaId, contact->userId()};
    auto out = Saved::make();
    std::optional<Entry> previous;
    if (auto it = m_cache.find(key); it != m_cache.end()) previous = it->second;
    if (previous && sameCards(previous->contents, cards)) {
        out->complete(cards);
        return out;
    }
    const UgcList old = previous ? previous->contents : UgcList{};
    m_cache[key] = {cards, now()};
    if (auto it = m_uploads.find(key); it != m_uploads.end() && !it->second.result->done()) {
        it->second.token->interrupted = true;
        it->second.result->then([this, key, contact, cards, old, previous, out](auto, auto) {
            startSave(key, contact, cards, old, previous, out);
        });
        return out;
    }
    startSave(key, contact, cards, old, previous, out);
    return out;
}

void UserGeneratedContentStore::startSave(Key key, const std::shared_ptr<TKD::Zaz::ZazContact>& contact, UgcList cards,
                                          UgcList old, std::optional<Entry> previous, Saved::Ptr out)
{
    auto token = std::make_shared<Interruptable>();
    auto result = Saved::make();
    m_uploads[key] = {result, token};
    auto empty = std::make_shared<bool>(false);
    auto runs = Cards::make();
    const int64_t personaId = key.first;
    request(
        token, [this, contact, cards, old, personaId, empty] { return save(contact, cards, old, personaId, empty); },
        kSaveRuns, 0, runs);
    runs->then([this, key, cards, previous, result, empty, out](const UgcList* saved, std::exception_ptr error) {
        if (auto it = m_uploads.find(key); it != m_uploads.end() && it->second.result == result) m_uploads.erase(it);
        if (!saved) {
            // What was never stored must not stand in the cache as if it had been.
            if (auto it = m_cache.find(key); it != m_cache.end() && sameCards(it->second.contents, cards)) {
                if (previous)
                    it->second = *previous;
                else
                    m_cache.erase(it);
            }
            result->fail(error);
            out->fail(error);
            return;
        }
        std::optional<UgcList> stored;
        if (!*empty) {
            stored = *saved;
            m_cache[key] = {*saved, now()};
        }
        result->complete(stored);
        out->complete(stored);
    });
}

} // namespace Tallik::ProfileCards
