#pragma once
// Tallik::Utils::ContactTransfer: contacts to and from vCard files. Imports are cached per path for
// the life of the window's context (a failed import is cached as none); two imports of one path
// read the file once. Written cards are vCard 3.0 in the system's temporary folder. A photo comes
// from a file of the program's own folders or an http(s) address answering 200 with an image.
// Thread: the window's UI thread.
#include "TKD/Zaz/ZazContact.h"
#include "TallikRest/Completion.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class ContactTransfer {
public:
    using ContactPtr = std::shared_ptr<TKD::Zaz::ZazContact>;
    // A null contact stands for none.
    using ImportResult = TallikRest::Completion<ContactPtr>;
    using FileResult = TallikRest::Completion<std::optional<QString>>;

    // What a card is written from; numbers as (text, kind), profiles as (network, value) in order.
    struct CardFields {
        bool showProgress = false;
        uint64_t secondId = 0;
        QString name;
        QString bio;
        std::vector<std::pair<QString, uint32_t>> numbers;
        QString avatarUrl;
        bool reuseFile = false;
        std::vector<std::pair<QString, QString>> socialProfiles;
        uint64_t userId = 0;
    };

    explicit ContactTransfer(TKD::UiContext& ctx) : m_ctx(ctx) {}

    static ImportResult::Ptr importContact(TKD::UiContext& ctx, const QString& path);
    static ContactPtr getCachedImportedContact(TKD::UiContext& ctx, const QString& path);
    static FileResult::Ptr createVCardFileFromContact(TKD::UiContext& ctx, TKD::Zaz::ZazContact& contact,
                                                      bool displayProgress = false, bool reuseFile = false);
    static FileResult::Ptr createVCardFile(TKD::UiContext& ctx, CardFields fields);

    // Where the photo of the card at cardPath is put on import: named by a hash of that path.
    static QString importedPhotoPath(const QString& cardPath);
    // The fixed id of the files that reuse-file writes overwrite.
    static constexpr const char* kReusedFileId = "shared";
    // A card's photo is fetched from an https address of a public host only, and at most this big.
    static constexpr qint64 kMaxPhotoBytes = 20 * 1024 * 1024;

private:
    ContactPtr readCard(const QString& path);
    QString importPhoto(const QString& cardPath, const QString& base64);

    TKD::UiContext& m_ctx;
    std::map<QString, ContactPtr> m_cachedImportedContacts;
    std::map<QString, ImportResult::Ptr> m_pendingImports;
};

} // namespace Tallik::Utils
