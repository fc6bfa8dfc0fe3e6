#pragma once
// Tallik::ProfileCards::UserGeneratedContent: one profile card (links, documents, pictures, memo,
// contacts, my phone numbers, pay me, and the two on-screen placeholders): its kind, width and
// value. Cards are immutable and shared: a change makes a new card, and lists, the store and the
// layout find a card by identity (the pointer), never by its contents.
#include "TKD/Zaz/ZazContactInfo.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

class QWidget;

namespace Tallik::ProfileCards {

class UGCPageViewContext;
struct UserGeneratedContentWidgetParams;

enum class UserGeneratedContentAlignment { halfWidth, fullWidth };
enum class UserGeneratedContentAccessMode { readOnly, readWrite, preview };

// The document's words for a width: "full_width" for any member after the first.
QString alignmentText(UserGeneratedContentAlignment a);

struct UserGeneratedContentStorageFile {
    QString id;  // empty: a local file not yet uploaded
    QString url; // the download address, or the local path before the upload
    QString name{};
    int64_t size = 0;
    bool operator==(const UserGeneratedContentStorageFile&) const = default;
};

struct UserGeneratedContentContactEntry {
    std::shared_ptr<TKD::Zaz::ZazContact> contact{}; // a service user, or the contact of a pending entry
    std::optional<UserGeneratedContentStorageFile> vcfFile{};
    // An address-book contact whose vCard is uploaded when the card is saved; stored, while
    // pending, as an entry that holds a contact.
    bool pendingVcf = false;

    // The local path of the vCard: the one remembered for its address at once, else the file
    // fetched once through the window's file cache (http(s) addresses only). Empty without a
    // vCard file and when the fetch fails or is refused.
    TallikRest::Completion<QString>::Ptr downloadedVcfFilePath(TKD::UiContext& ctx) const;
    // The path remembered for the vCard's address; empty when none is (or without a vCard file).
    QString cachedDownloadedVcfFilePath(TKD::UiContext& ctx) const;
};

struct UserGeneratedContentLinksValue {
    QString caption;
    std::vector<QString> links;
    std::map<int, QString> previews; // by position in links
    bool displayPreview = false;
};
struct UserGeneratedContentDocumentsValue {
    QString caption;
    std::vector<UserGeneratedContentStorageFile> documentFiles;
};
struct UserGeneratedContentPicturesValue {
    QString caption;
    std::vector<UserGeneratedContentStorageFile> pictureFiles;
    bool displayStacked = false;
};
struct UserGeneratedContentMemoValue {
    QString caption;
    QString memo;
};
struct UserGeneratedContentContactsValue {
    QString caption;
    std::vector<UserGeneratedContentContactEntry> contacts;
    bool displayStacked = false;
};
// Amounts in hundredths of the currency unit.
struct UserGeneratedContentPayMeValue {
    std::optional<bool> fixed;
    std::optional<int64_t> fixedAmount, variableMin, variableMax, variableRec;
    std::optional<QString> label;
    std::optional<QString> description;
};

class UserGeneratedContent : public std::enable_shared_from_this<UserGeneratedContent> {
public:
    using Ptr = std::shared_ptr<const UserGeneratedContent>;
    enum class Kind { links, documents, pictures, memo, contacts, myPhoneNumbers, payMe, newCard, empty };
    // Capability bits.
    static constexpr int editable = 1, deletable = 2, movable = 4, serializable = 8, placeholder = 16;
    static constexpr int kMaxCards = 20;

    static Ptr links(UserGeneratedContentAlignment a, UserGeneratedContentLinksValue v);
    static Ptr documents(UserGeneratedContentAlignment a, UserGeneratedContentDocumentsValue v);
    static Ptr pictures(UserGeneratedContentAlignment a, UserGeneratedContentPicturesValue v);
    static Ptr memo(UserGeneratedContentAlignment a, UserGeneratedContentMemoValue v);
    static Ptr contacts(UserGeneratedContentAlignment a, UserGeneratedContentContactsValue v);
    static Ptr myPhoneNumbers(UserGeneratedContentAlignment a, std::vector<TKD::Zaz::ZazPhoneNumberInfo> numbers,
                              std::shared_ptr<TKD::Zaz::ZazContact> owner);
    static Ptr payMe(UserGeneratedContentAlignment a, UserGeneratedContentPayMeValue v,
                     std::shared_ptr<TKD::Zaz::ZazContact> owner);
    static Ptr newCard(UserGeneratedContentAlignment a, std::shared_ptr<TKD::Zaz::ZazContact> owner);
    static Ptr empty(UserGeneratedContentAlignment a = UserGeneratedContentAlignment::halfWidth);

    Kind kind() const { return m_kind; }
    // "links", "documents", ... ; empty for the placeholders.
    QString typeText() const;
    UserGeneratedContentAlignment alignment() const { return m_alignment; }
    bool isHalf() const { return m_alignment == UserGeneratedContentAlignment::halfWidth; }
    int flags() const;
    bool checkFlag(int mask) const { return (flags() & mask) != 0; }
    std::vector<UserGeneratedContentStorageFile> storageFiles() const;
    // The same card for a. this one when the width is unchanged, else a new card sharing the value.
    Ptr updateAlignment(UserGeneratedContentAlignment a) const;
    const std::shared_ptr<TKD::Zaz::ZazContact>& contact() const { return m_owner; }

    // The card as an object of the profile-card document; throws std::logic_error for the placeholders.
    TallikRest::Json serialize() const;
    // The card's view for the layout (an empty view of no size for the empty placeholder).
    QWidget* build(TKD::UiContext& ctx, const UserGeneratedContentWidgetParams& params) const;
    // Lets the user fill in a new card of this kind, starting from this one; done gets it (no call
    // when the user gives up). The new-card placeholder opens the kind chooser at at first.
    void create(const std::shared_ptr<UGCPageViewContext>& context, QWidget* at, std::function<void(Ptr)> done) const;
    // Lets the user change the card: done gets none (delete the card) or the card that replaces it;
    // no call means no change. The new-card placeholder creates a card; the empty one changes nothing.
    void edit(const std::shared_ptr<UGCPageViewContext>& context, QWidget* at,
              std::function<void(std::optional<Ptr>)> done) const;

    // The value of the kind; the others are empty.
    const UserGeneratedContentLinksValue& linksValue() const { return *m_links; }
    const UserGeneratedContentDocumentsValue& documentsValue() const { return *m_documents; }
    const UserGeneratedContentPicturesValue& picturesValue() const { return *m_pictures; }
    const UserGeneratedContentMemoValue& memoValue() const { return *m_memo; }
    const UserGeneratedContentContactsValue& contactsValue() const { return *m_contacts; }
    const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& phoneNumbers() const { return *m_numbers; }
    const UserGeneratedContentPayMeValue& payMeValue() const { return *m_payMe; }

    virtual ~UserGeneratedContent() = default;

protected:
    UserGeneratedContent(Kind kind, UserGeneratedContentAlignment a) : m_kind(kind), m_alignment(a) {}
    UserGeneratedContent(const UserGeneratedContent&) = default;
    // A copy of this card of its own kind, sharing the value and owner, with width a.
    virtual Ptr withAlignment(UserGeneratedContentAlignment a) const = 0;
    void setAlignment(UserGeneratedContentAlignment a) { m_alignment = a; }

private:
    Kind m_kind;
    UserGeneratedContentAlignment m_alignment;
    std::shared_ptr<TKD::Zaz::ZazContact> m_owner;
    std::shared_ptr<const UserGeneratedContentLinksValue> m_links;
    std::shared_ptr<const UserGeneratedContentDocumentsValue> m_documents;
    std::shared_ptr<const UserGeneratedContentPicturesValue> m_pictures;
    std::shared_ptr<const UserGeneratedContentMemoValue> m_memo;
    std::shared_ptr<const UserGeneratedContentContactsValue> m_contacts;
    std::shared_ptr<const std::vector<TKD::Zaz::ZazPhoneNumberInfo>> m_numbers;
    std::shared_ptr<const UserGeneratedContentPayMeValue> m_payMe;
};

// The card kinds: each is a UserGeneratedContent of one Kind; the factories of UserGeneratedContent
// make them.
template <class Self, UserGeneratedContent::Kind K>
class UserGeneratedContentOfKind : public UserGeneratedContent {
public:
    explicit UserGeneratedContentOfKind(UserGeneratedContentAlignment a) : UserGeneratedContent(K, a) {}

protected:
    Ptr withAlignment(UserGeneratedContentAlignment a) const override
    {
        auto c = std::make_shared<Self>(static_cast<const Self&>(*this));
        c->setAlignment(a);
        return c;
    }
};

class UserGeneratedContentLinks final
    : public UserGeneratedContentOfKind<UserGeneratedContentLinks, UserGeneratedContent::Kind::links> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const UserGeneratedContentLinksValue& value() const { return linksValue(); }
};

class UserGeneratedContentDocuments final
    : public UserGeneratedContentOfKind<UserGeneratedContentDocuments, UserGeneratedContent::Kind::documents> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const UserGeneratedContentDocumentsValue& value() const { return documentsValue(); }
};

class UserGeneratedContentPictures final
    : public UserGeneratedContentOfKind<UserGeneratedContentPictures, UserGeneratedContent::Kind::pictures> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const UserGeneratedContentPicturesValue& value() const { return picturesValue(); }
};

class UserGeneratedContentMemo final
    : public UserGeneratedContentOfKind<UserGeneratedContentMemo, UserGeneratedContent::Kind::memo> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const UserGeneratedContentMemoValue& value() const { return memoValue(); }
};

class UserGeneratedContentContacts final
    : public UserGeneratedContentOfKind<UserGeneratedContentContacts, UserGeneratedContent::Kind::contacts> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const UserGeneratedContentContactsValue& value() const { return contactsValue(); }
};

// The owner's numbers in the published order; contact() is the owner.
class UserGeneratedContentMyPhoneNumbers final
    : public UserGeneratedContentOfKind<UserGeneratedContentMyPhoneNumbers, UserGeneratedContent::Kind::myPhoneNumbers> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& value() const { return phoneNumbers(); }
};

// contact() is the owner, who is paid.
class UserGeneratedContentPayMe final
    : public UserGeneratedContentOfKind<UserGeneratedContentPayMe, UserGeneratedContent::Kind::payMe> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
    const UserGeneratedContentPayMeValue& value() const { return payMeValue(); }
};

// The placeholder that offers to add a card; contact() is the owner. No value.
class UserGeneratedContentNew final
    : public UserGeneratedContentOfKind<UserGeneratedContentNew, UserGeneratedContent::Kind::newCard> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
};

// The placeholder that fills the free half of a row. No value.
class UserGeneratedContentEmpty final
    : public UserGeneratedContentOfKind<UserGeneratedContentEmpty, UserGeneratedContent::Kind::empty> {
public:
    using UserGeneratedContentOfKind::UserGeneratedContentOfKind;
};

using UgcList = std::vector<UserGeneratedContent::Ptr>;

} // namespace Tallik::ProfileCards
