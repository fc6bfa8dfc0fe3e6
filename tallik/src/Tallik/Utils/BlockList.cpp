/*
 * Holds the blocked contacts as last loaded from the service, with an index from user ids to
 * positions in the list, and sends the block and unblock requests. Blocking sends one request per
 * entry and then reloads the whole list, while unblocking removes entries locally once the service
 * has confirmed. The index stores positions, so it is rebuilt whenever the list changes. Listeners
 * are told after a successful reload, a confirmed unblock and the end of an unblock-all run.
 */
#include "Tallik/Utils/BlockList.h"

#include "Tallik/Widgets/Dialogs/ProgressHold.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"

#include <algorithm>
#include <memory>

namespace Tallik::Utils {

using TallikRest::AccessToken;
using Widgets::TallikConfirmDialog;
using Widgets::TallikWarningDialog;

namespace {

// Counts the answers of requests started together and runs onAll after the last one.
struct Countdown {
    // Set to the number of requests plus one. The extra count is released after the last request
    // has been started, so onAll can't run early when answers arrive while others are still being
    // sent.
    int left = 0;
    std::function<void()> onAll;
    void one()
    {
        if (--left == 0 && onAll) onAll();
    }
};

void showWarning(TKD::UiContext& ctx, const QString& text)
{
    TallikWarningDialog::show(ctx, text, "Error");
}

} // namespace

BlockList& BlockList::of(TKD::UiContext& ctx)
{
    return ctx.single<BlockList>();
}

void BlockList::addListener(BlockListListenerMixin* listener)
{
    // Null and repeated listeners are ignored, so a listener is told once per change.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void BlockList::delListener(BlockListListenerMixin* listener)
{
    std::erase(m_listeners, listener);
}

const BlockList::Contact* BlockList::findBlockedByUserId(uint64_t userId) const
{
    if (userId == 0) return nullptr;
    auto it = m_blockedByUserId.find(userId);
    // The pointer leads into m_contacts and is good only until the next reload or unblock changes
    // that vector.
    return it == m_blockedByUserId.end() ? nullptr : &m_contacts[it->second];
}

void BlockList::loadBlockedContacts(OnDone onDone)
{
    TKD::UiContext& ctx = m_ctx;
    // A failed load must not read as "nobody blocked": the list stays as it was.
    auto failed = std::make_shared<bool>(false);
    // The error callback sets a flag shared with the result handler, so a list delivered after a
    // reported error is not taken over.
    TallikRest::RestApi::get(ctx)
        .contacts.getBlockedContacts(AccessToken::fromAppConfig(ctx), [failed] { *failed = true; })
        ->then([this, failed, onDone](const std::vector<Contact>* list, std::exception_ptr) {
            if (list && !*failed) _updateContacts(*list);
            if (onDone) onDone();
        });
}

void BlockList::block(QStringList subscriptionIds, QStringList phoneNumbers, OnDone onDone)
{
    TKD::UiContext& ctx = m_ctx;
    auto progress = Widgets::ProgressHold::show(ctx);
    auto countdown = std::make_shared<Countdown>();
    // Two ids and one number give 4: three answers and the final count below.
    countdown->left = static_cast<int>(subscriptionIds.size() + phoneNumbers.size()) + 1;
    countdown->onAll = [this, progress, onDone] {
        // Runs once all requests have answered, successful or not, so the reload shows what the
        // service really accepted. The progress stays up until the reload has ended.
        loadBlockedContacts([progress, onDone] {
            progress->hide();
            if (onDone) onDone();
        });
    };
    auto& api = TallikRest::RestApi::get(ctx).contacts;
    for (const QString& id : subscriptionIds) {
        api.blockSubscription(AccessToken::fromAppConfig(ctx), id,
                              [&ctx, progress] {
                                  // The progress gives way to the warning, and the countdown still
                                  // hides it again at the end, so hide() must bear repeated calls
                                  // on one hold.
                                  progress->hide();
                                  showWarning(ctx, "Couldn't block the contact");
                              })
            ->then([countdown](const bool*, std::exception_ptr) { countdown->one(); });
    }
    for (const QString& number : phoneNumbers) {
        api.blockNumber(
               AccessToken::fromAppConfig(ctx),
               [&ctx, progress, number] {
                   progress->hide();
                   showWarning(ctx, "Couldn't block the phone number: " + number);
               },
               number)
            ->then([countdown](const bool*, std::exception_ptr) { countdown->one(); });
    }
    countdown->one(); // all started; with none to send, reload at once
}

void BlockList::blockSubscription(const QString& subscriptionId)
{
    block({subscriptionId}, {}, [] {});
}

void BlockList::blockNumber(const QString& number)
{
    block({}, {number}, [] {});
}

void BlockList::askForBlock(const TKD::Zaz::ZazContact& contact)
{
    // Copied out now, because the contact is only a reference and may be gone by the time the user
    // answers the dialog.
    const bool isUser = contact.isTallik();
    const uint64_t userId = contact.userId();
    const QString number = contact.callNumberE164();
    TallikConfirmDialog::push(m_ctx, {isUser ? QString("Block user") : QString("Block number"),
                                      "Would you like to block " + contact.displayName() + "?", "Cancel", "Block",
                                      [this, isUser, userId, number] {
                                          // A user is blocked by the user id in decimal, sent as
                                          // the subscription id; anyone else by the E.164 number.
                                          if (isUser)
                                              blockSubscription(QString::number(userId));
                                          else
                                              blockNumber(number);
                                      }});
}

void BlockList::askForUnblock(const Contact& contact)
{
    // Only the id is kept: the contact may be an element of m_contacts, which a reload can replace
    // while the dialog is open.
    const QString id = contact.id;
    TallikConfirmDialog::push(m_ctx, {contact.isTallik() ? QString("Unblock user") : QString("Unblock number"),
                                      "Would you like to unblock " + contact.getDisplayName() + "?", "Cancel",
                                      "Unblock", [this, id] { unblockContact(id); }});
}

void BlockList::unblockContact(const QString& contactId)
{
    TKD::UiContext& ctx = m_ctx;
    auto progress = Widgets::ProgressHold::show(ctx);
    TallikRest::RestApi::get(ctx)
        .contacts.updateContact(AccessToken::fromAppConfig(ctx), contactId)
        ->then([this, progress, contactId](const bool* ok, std::exception_ptr) {
            // Without a confirmation the list stays as it was and no listener is told.
            if (ok && *ok) {
                _clear(contactId);
                tellListeners();
            }
            progress->hide();
        });
}

void BlockList::unblockAll()
{
    TKD::UiContext& ctx = m_ctx;
    auto progress = Widgets::ProgressHold::show(ctx);
    auto countdown = std::make_shared<Countdown>();
    countdown->left = static_cast<int>(m_contacts.size()) + 1;
    countdown->onAll = [this, progress] {
        progress->hide();
        // One notice for the whole run instead of one per contact. With an empty list it comes at
        // once.
        tellListeners();
    };
    // The ids are collected first, because _clear(id) erases from m_contacts as answers arrive,
    // possibly while requests are still being started.
    QStringList ids;
    for (const auto& c : m_contacts) ids << c.id;
    auto& api = TallikRest::RestApi::get(ctx).contacts;
    for (const QString& id : ids) {
        api.updateContact(AccessToken::fromAppConfig(ctx), id)
            ->then([this, countdown, id](const bool* ok, std::exception_ptr) {
                // Contacts whose request failed stay in the list.
                if (ok && *ok) _clear(id);
                countdown->one();
            });
    }
    countdown->one();
}

void BlockList::_clear()
{
    m_blockedByUserId.clear();
    m_contacts.clear();
}

void BlockList::_clear(const QString& id)
{
    std::erase_if(m_contacts, [&id](const Contact& c) { return c.id == id; });
    // Erasing shifts the contacts behind the gap: with position 1 of three removed, the one at 2
    // is now at 1, and the old index would point past the end.
    reindex();
}

void BlockList::_updateContacts(std::vector<Contact> list)
{
    _clear();
    m_contacts = std::move(list);
    reindex();
    tellListeners();
}

void BlockList::reindex()
{
    m_blockedByUserId.clear();
    for (size_t i = 0; i < m_contacts.size(); ++i) {
        const Contact& c = m_contacts[i];
        // One contact can own several keys, for example a user id and two numbers, all with the
        // same position. try_emplace leaves an existing key alone, which is what lets the first
        // contact win.
        if (const int64_t uid = c.userId(); uid != 0) m_blockedByUserId.try_emplace(static_cast<uint64_t>(uid), i);
        for (const auto& n : c.phoneNumbers) {
            if (!n.e164PhoneNumber) continue;
            // A result of 0 is skipped, since 0 stands for no user in findBlockedByUserId().
            if (const uint64_t pstn = TKD::Zaz::ZazUser::makePstnUID(*n.e164PhoneNumber); pstn != 0)
                m_blockedByUserId.try_emplace(pstn, i);
        }
    }
}

void BlockList::tellListeners()
{
    // Walks a copy, because a listener may add or remove listeners while it is being told. The
    // check against the live list skips one removed meanwhile, whose object may no longer exist;
    // one added meanwhile waits for the next change.
    const auto listeners = m_listeners;
    for (auto* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) l->onBlockedContactsChanged();
}

} // namespace Tallik::Utils
