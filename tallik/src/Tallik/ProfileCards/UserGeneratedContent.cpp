/*
 * Makes profile cards and answers by kind what a card can do and which files it holds. The
 * factories create the subclass for a kind and fill in its value, which is const from then on.
 * Serializing, widgets, creating and editing are passed on to the serializer, the views and the
 * add button's code, so this is where a kind is matched to its behaviour.
 */
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UgcFileOpener.h"
#include "Tallik/ProfileCards/UserGeneratedContentSerializer.h"
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"
#include "Tallik/Utils/UrlCheck.h"

namespace Tallik::ProfileCards {

using A = UserGeneratedContentAlignment;
using Kind = UserGeneratedContent::Kind;

// Any value other than halfWidth gives full_width.
QString alignmentText(A a)
{
    return a == A::halfWidth ? QStringLiteral("half_width") : QStringLiteral("full_width");
}

namespace {

// Moves the value into a shared const object, so several holders can use it without a copy and a
// change needs a new object.
template <class V>
std::shared_ptr<const V> share(V v)
{
    return std::make_shared<const V>(std::move(v));
}

} // namespace

UserGeneratedContent::Ptr UserGeneratedContent::links(A a, UserGeneratedContentLinksValue v)
{
    // The value has to go in here, while c is still writable: the Ptr returned points to a const
    // card. The factories below follow the same steps.
    auto c = std::make_shared<UserGeneratedContentLinks>(a);
    c->m_links = share(std::move(v));
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::documents(A a, UserGeneratedContentDocumentsValue v)
{
    auto c = std::make_shared<UserGeneratedContentDocuments>(a);
    c->m_documents = share(std::move(v));
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::pictures(A a, UserGeneratedContentPicturesValue v)
{
    auto c = std::make_shared<UserGeneratedContentPictures>(a);
    c->m_pictures = share(std::move(v));
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::memo(A a, UserGeneratedContentMemoValue v)
{
    auto c = std::make_shared<UserGeneratedContentMemo>(a);
    c->m_memo = share(std::move(v));
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::contacts(A a, UserGeneratedContentContactsValue v)
{
    auto c = std::make_shared<UserGeneratedContentContacts>(a);
    c->m_contacts = share(std::move(v));
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::myPhoneNumbers(A a, std::vector<TKD::Zaz::ZazPhoneNumberInfo> numbers,
                                                               std::shared_ptr<TKD::Zaz::ZazContact> owner)
{
    auto c = std::make_shared<UserGeneratedContentMyPhoneNumbers>(a);
    c->m_numbers = share(std::move(numbers));
    // The owner is kept beside the numbers because flags asks it how many numbers it has in total.
    c->m_owner = std::move(owner);
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::payMe(A a, UserGeneratedContentPayMeValue v,
                                                      std::shared_ptr<TKD::Zaz::ZazContact> owner)
{
    auto c = std::make_shared<UserGeneratedContentPayMe>(a);
    c->m_payMe = share(std::move(v));
    c->m_owner = std::move(owner);
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::newCard(A a, std::shared_ptr<TKD::Zaz::ZazContact> owner)
{
    auto c = std::make_shared<UserGeneratedContentNew>(a);
    c->m_owner = std::move(owner);
    return c;
}

UserGeneratedContent::Ptr UserGeneratedContent::empty(A a)
{
    return std::make_shared<UserGeneratedContentEmpty>(a);
}

QString UserGeneratedContent::typeText() const
{
    // There is no default, so a compiler can warn when a new kind is left out; the return after
    // the switch covers a value outside the enum. The two placeholder kinds have no type text.
    switch (m_kind) {
    case Kind::links: return "links";
    case Kind::documents: return "documents";
    case Kind::pictures: return "pictures";
    case Kind::memo: return "memo";
    case Kind::contacts: return "contacts";
    case Kind::myPhoneNumbers: return "my_phone_numbers";
    case Kind::payMe: return "pay_me";
    case Kind::newCard:
    case Kind::empty: return {};
    }
    return {};
}

int UserGeneratedContent::flags() const
{
    switch (m_kind) {
    // This placeholder counts as editable because edit turns it into a real card, but it cannot be
    // deleted, moved or serialized.
    case Kind::newCard: return placeholder | editable;
    case Kind::empty: return placeholder;
    case Kind::myPhoneNumbers:
        // An owner with 2 numbers makes the card editable; with 1 number, or without an owner, it
        // can still be deleted and moved but not edited.
        return deletable | movable | serializable | (m_owner && m_owner->totalNumbers() > 1 ? editable : 0);
    default: return editable | deletable | movable | serializable;
    }
}

// The value pointers are read without a check, so a card of these kinds must have its value set,
// as the factories do. Kinds not named give an empty list.
std::vector<UserGeneratedContentStorageFile> UserGeneratedContent::storageFiles() const
{
    switch (m_kind) {
    case Kind::documents: return m_documents->documentFiles;
    case Kind::pictures: return m_pictures->pictureFiles;
    case Kind::contacts: {
        std::vector<UserGeneratedContentStorageFile> out;
        // Entries without a vCard are skipped, so positions here do not match the contacts: if
        // only the first and third of three have one, the list holds two files.
        for (const auto& e : m_contacts->contacts)
            if (e.vcfFile) out.push_back(*e.vcfFile);
        return out;
    }
    default: return {};
    }
}

TallikRest::Completion<QString>::Ptr UserGeneratedContentContactEntry::downloadedVcfFilePath(
    TKD::UiContext& ctx) const
{
    // An entry without a file, a refused address and a failed fetch all complete with an empty
    // path, so the caller tests for that and gets no exception.
    auto out = TallikRest::Completion<QString>::make();
    if (!vcfFile) {
        out->complete(QString());
        return out;
    }
    const std::optional<QString> url = UgcFileOpener::fetchable(vcfFile->url);
    if (!url) {
        ctx.log.event("Refused to fetch a card's vCard [" + Utils::UrlCheck::forLog(vcfFile->url) + "]");
        out->complete(QString());
        return out;
    }
    // The callback holds the completion and not the entry, so the entry may go while the fetch
    // runs.
    Chat::Messages::AttachmentFileCache::of(ctx).fetch(*url)->then([out](const QString* path, std::exception_ptr) {
        out->complete(path ? *path : QString());
    });
    return out;
}

QString UserGeneratedContentContactEntry::cachedDownloadedVcfFilePath(TKD::UiContext& ctx) const
{
    // Calls no fetch, unlike downloadedVcfFilePath, and so can answer at once; an entry without a
    // file gives an empty path.
    return vcfFile ? Chat::Messages::AttachmentFileCache::of(ctx).cached(vcfFile->url) : QString();
}

TallikRest::Json UserGeneratedContent::serialize() const
{
    return UserGeneratedContentSerializer::serializeCard(*this);
}

QWidget* UserGeneratedContent::build(TKD::UiContext& ctx, const UserGeneratedContentWidgetParams& params) const
{
    return UserGeneratedContentViews::build(ctx, *this, params);
}

void UserGeneratedContent::create(const std::shared_ptr<UGCPageViewContext>& context, QWidget* at,
                                  std::function<void(Ptr)> done) const
{
    // An empty card returns without calling done. A newCard placeholder passes on its alignment
    // and owner for the card to be chosen, and other kinds hand over themselves as the card to
    // start from.
    switch (m_kind) {
    case Kind::empty: return;
    case Kind::newCard: UGCAddContentButton::choose(context, at, m_alignment, std::move(done), m_owner); return;
    // shared_from_this needs a card that a shared_ptr already holds, which is how the factories
    // make them.
    default: UGCAddContentButton::openNew(context, shared_from_this(), std::move(done)); return;
    }
}

void UserGeneratedContent::edit(const std::shared_ptr<UGCPageViewContext>& context, QWidget* at,
                                std::function<void(std::optional<Ptr>)> done) const
{
    switch (m_kind) {
    case Kind::empty: return;
    case Kind::newCard:
        // A created card replaces the placeholder; giving up leaves it.
        create(context, at, [done = std::move(done)](Ptr card) {
            // create reports a plain card and edit an optional one, so the new card is wrapped. On
            // this path done does not get an empty optional.
            if (done) done(std::optional<Ptr>(std::move(card)));
        });
        return;
    default: UGCAddContentButton::edit(context, shared_from_this(), std::move(done)); return;
    }
}

UserGeneratedContent::Ptr UserGeneratedContent::updateAlignment(A a) const
{
    // The same alignment gives back this very card, so comparing pointers is enough to see that
    // nothing changed.
    if (a == m_alignment) return shared_from_this();
    return withAlignment(a);
}

} // namespace Tallik::ProfileCards
