/*
 * Converts between contacts and vCard files. Import reads a card into a synthetic contact, puts an
 * embedded photo into the temporary folder and caches the outcome by the card's path. Export
 * gathers a contact's fields, gets the photo from one of the program's own files or over HTTPS,
 * and writes the card into the temporary folder. A photo that can't be had stops neither
 * direction: the contact or card is then made without it.
 */
#include "Tallik/Utils/ContactTransfer.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/VCard.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TallikRest/Account/Name.h"
#include "TallikRest/HttpClient.h"
#include "TallikUtils/CommonUtils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace Tallik::Utils {

using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactInfo;
using TKD::Zaz::ZazPhoneNumberInfo;
using TKD::Zaz::ZazSocialIdInfo;

namespace {

// Import takes only these networks, compared in lower case; export writes any network whose key
// passes isPlainKey().
const QStringList kNetworks{"facebook", "instagram", "linkedin", "twitter"};

QString tempDir()
{
    return QDir::tempPath();
}

QString what(std::exception_ptr e)
{
    try {
        // A null pointer and an exception of a foreign type both end in the general text below.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {}
    return "unknown error";
}

// Turns the types of a card's number into the phone kind, matching the groups in cardText(): 1
// cell, 2 home, 3 work, 0 anything else. CELL and PAGER count only in first place, HOME and WORK
// anywhere, so HOME,VOICE gives 2 and HOME,FAX gives 0.
uint32_t kindOf(const QStringList& types)
{
    if (types.isEmpty()) return 0;
    if (types.first() == "CELL") return 1;
    if (types.first() == "PAGER") return 0;
    const bool fax = types.contains("FAX");
    if (types.contains("HOME")) return fax ? 0 : 2;
    if (types.contains("WORK")) return fax ? 0 : 3;
    return 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path); // a fresh file, never written through a link left at that name
    QFile f(path);
    // NewOnly makes the open fail if something appears at that name again after the removal.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw std::runtime_error(f.errorString().toStdString());
    // write() may only fill the buffer, so a full disk can show up first in flush().
    if (f.write(bytes) != bytes.size() || !f.flush()) throw std::runtime_error(f.errorString().toStdString());
}

// Inside one of the program's folders, symbolic links and ".." resolved: the application folder,
// or the cards and photos this class puts in the temporary folder.
bool isOwnFile(TKD::UiContext& ctx, const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty for a file that doesn't exist, so a missing file is refused too.
    if (real.isEmpty()) return false;
    const QString app = QFileInfo(ctx.tkd.appDir()).canonicalFilePath();
    // The added slash keeps out neighbours with the same beginning: for the folder /opt/app, the
    // file /opt/app2/x doesn't match.
    if (!app.isEmpty() && real.startsWith(app + "/")) return true;
    const QFileInfo info(real);
    // The file must lie directly in the temporary folder, not deeper. The cards, exported photos
    // and imported photos named here all begin with this prefix.
    return info.canonicalPath() == QFileInfo(tempDir()).canonicalFilePath() && info.fileName().startsWith("vcard_");
}

// A network key written as a parameter value: no separators or line breaks.
bool isPlainKey(const QString& key)
{
    if (key.isEmpty()) return false;
    for (QChar c : key)
        if (!(c.isLetterOrNumber() || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

QString cardText(const QString& uid, const QByteArray& photo, const ContactTransfer::CardFields& f)
{
    QStringList lines{"BEGIN:VCARD", "VERSION:3.0"};
    const QString name = VCard::escape(f.name);
    // N lists family name, given name and three more parts. The whole display name goes into the
    // given name, so it needn't be split.
    lines << "FN:" + name << "N:;" + name + ";;;";
    if (!uid.isEmpty()) lines << "UID:" + uid;
    if (!photo.isEmpty()) lines << "PHOTO;ENCODING=b;TYPE=JPG:" + QString::fromLatin1(photo.toBase64());
    // Numbers are written group by group in this order, and within a group in the order of the
    // fields.
    const std::pair<uint32_t, const char*> groups[] = {{1, "TEL;TYPE=CELL:"},
                                                       {2, "TEL;TYPE=HOME,VOICE:"},
                                                       {3, "TEL;TYPE=WORK,VOICE:"},
                                                       {0, "TEL;TYPE=OTHER:"}};
    for (const auto& [kind, prefix] : groups) {
        for (const auto& [number, k] : f.numbers) {
            // Kinds outside 1 to 3 count as other, so a number of kind 7 is still written.
            const uint32_t group = (k >= 1 && k <= 3) ? k : 0;
            if (group == kind) lines << prefix + VCard::escape(number);
        }
    }
    if (!f.bio.isEmpty()) lines << "NOTE:" + VCard::escape(f.bio);
    for (const auto& [key, value] : f.socialProfiles)
        if (!value.isEmpty() && isPlainKey(key)) lines << "X-SOCIALPROFILE;TYPE=" + key + ":" + VCard::escape(value);
    lines << "REV:" + QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss.zzz") << "END:VCARD";
    // vCard lines end in CR LF, the last one included.
    return lines.join("\r\n") + "\r\n";
}

// One card being written: the photo first (possibly over HTTP), then the file.
struct Write : std::enable_shared_from_this<Write> {
    Write(TKD::UiContext& c, ContactTransfer::CardFields f) : ctx(c), fields(std::move(f)) {}
    TKD::UiContext& ctx;
    ContactTransfer::CardFields fields;
    // Completed by finish() with the card's path, or with none if the card couldn't be written.
    ContactTransfer::FileResult::Ptr out = ContactTransfer::FileResult::make();
    QString photoFile;
    QString cardFile;
    QString uid;
    bool progress = false;
    std::shared_ptr<TallikRest::HttpExchange> exchange;

    void start()
    {
        // The fixed id gives the same names each time, so the next such card replaces the last
        // one. A fresh UUID gives a card its own files.
        const QString id = fields.reuseFile ? QString(ContactTransfer::kReusedFileId) : ctx.tkd.genUUID();
        photoFile = tempDir() + "/vcard_photo_" + id + ".jpg";
        cardFile = tempDir() + "/vcard_" + id + ".vcf";
        // The first digit tells which id follows, and secondId goes before userId. With no
        // secondId and a userId of 57 the uid is 157, or qa157 on QA; with neither id the card has
        // no UID line.
        if (fields.secondId != 0)
            uid = "2" + QString::number(fields.secondId);
        else if (fields.userId != 0)
            uid = "1" + QString::number(fields.userId);
        if (!uid.isEmpty() && ctx.tkd.isQA()) uid = "qa" + uid;

        const QUrl url(fields.avatarUrl, QUrl::StrictMode);
        // Having no usable photo address is not an error: the card is written at once, without a
        // log entry or a progress dialog.
        if (fields.avatarUrl.isEmpty() || !url.isValid()) return finish({});
        if (fields.showProgress) {
            Widgets::TallikProgressDialog::show(ctx);
            progress = true;
        }
        try {
            // An own file is read right here, so the card is finished before start() returns. An
            // exception from the reading ends in photoFailed() below.
            if (url.scheme() == "file") return photoDone(readOwnPhoto(url.toLocalFile()));
            // Another user's avatar: https, to a public host, bounded.
            if (url.scheme() != "https" || url.host().isEmpty())
                throw std::runtime_error("unsupported photo address " + url.scheme().toStdString());
            TallikRest::HttpRequest r;
            r.method = "GET";
            r.url = url.toString(QUrl::FullyEncoded);
            r.peerAddress = true;
            r.maxBodyBytes = ContactTransfer::kMaxPhotoBytes;
            exchange = ctx.single<TallikRest::HttpClient>().transport().send(std::move(r));
        } catch (const std::exception& e) {
            return photoFailed(QString::fromUtf8(e.what()));
        }
        // The handler's reference keeps this object alive after createVCardFile() has returned.
        auto self = shared_from_this();
        exchange->result()->then([self](const TallikRest::HttpResponse* response, std::exception_ptr error) {
            self->exchange.reset();
            if (!response) return self->photoFailed(what(error));
            if (response->status != 200) return self->photoFailed("status " + QString::number(response->status));
            self->photoDone(response->body);
        });
    }

    QByteArray readOwnPhoto(const QString& path)
    {
        if (!isOwnFile(ctx, path)) throw std::runtime_error("photo file outside the program's folders");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
        return f.readAll();
    }

    void photoDone(const QByteArray& bytes)
    {
        try {
            // Decoding is only a check that keeps out data that is no image; the bytes are then
            // stored and embedded as received.
            if (QImage::fromData(bytes).isNull()) throw std::runtime_error("not a decodable image");
            writeFile(photoFile, bytes);
        } catch (const std::exception& e) {
            // A photo that can't be stored is left out of the card as well, so card and photo file
            // agree.
            return photoFailed(QString::fromUtf8(e.what()));
        }
        endProgress();
        finish(bytes);
    }

    void photoFailed(const QString& error)
    {
        ctx.log.error("Failed to fetch vcard photo: " + error);
        endProgress();
        finish({});
    }

    void endProgress()
    {
        // Reached on success and on failure. The flag sees to it that only a dialog shown by this
        // write is hidden.
        if (progress) Widgets::TallikProgressDialog::hide(ctx);
        progress = false;
    }

    void finish(const QByteArray& photo)
    {
        try {
            QString text = cardText(uid, photo, fields);
            text.remove(";CHARSET=UTF-8");
            writeFile(cardFile, text.toUtf8());
        } catch (const std::exception& e) {
            ctx.log.error("Failed to create a vcard file: " + QString::fromUtf8(e.what()));
            // The caller learns of a failure through the empty result; the reason is only in the
            // log.
            return out->complete(std::nullopt);
        }
        out->complete(cardFile);
    }
};

} // namespace

QString ContactTransfer::importedPhotoPath(const QString& cardPath)
{
    // The hash turns a path of any length and characters into a fixed-length file name, the same
    // one each time for the same path. The prefix lets isOwnFile() accept the photo when the
    // imported contact is exported again.
    const QByteArray hash = QCryptographicHash::hash(cardPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return TallikUtils::CommonUtils::mergePathAndFile(tempDir(), "vcard_import_" + QString::fromLatin1(hash) + ".jpg");
}

ContactTransfer::ImportResult::Ptr ContactTransfer::importContact(TKD::UiContext& ctx, const QString& path)
{
    auto& self = ctx.single<ContactTransfer>();
    if (path.isEmpty()) {
        auto none = ImportResult::make();
        none->complete(nullptr);
        return none;
    }
    // Failed imports are cached as well, as null, so a card that couldn't be read isn't tried
    // again under the same path.
    if (auto cached = self.m_cachedImportedContacts.find(path); cached != self.m_cachedImportedContacts.end()) {
        auto done = ImportResult::make();
        done->complete(cached->second);
        return done;
    }
    // A request for the same path made while readCard() is still running shares its result instead
    // of reading the card twice.
    if (auto pending = self.m_pendingImports.find(path); pending != self.m_pendingImports.end()) return pending->second;
    auto result = ImportResult::make();
    self.m_pendingImports.emplace(path, result);
    ContactPtr contact = self.readCard(path);
    // Pending entry and cache are settled before the result completes, so a handler that asks for
    // this path again gets the cached contact.
    self.m_pendingImports.erase(path);
    self.m_cachedImportedContacts[path] = contact;
    result->complete(contact);
    return result;
}

ContactTransfer::ContactPtr ContactTransfer::getCachedImportedContact(TKD::UiContext& ctx, const QString& path)
{
    auto& self = ctx.single<ContactTransfer>();
    const auto it = self.m_cachedImportedContacts.find(path);
    // Starts no import: null stands both for a path not imported yet and for one whose import
    // failed.
    return it == self.m_cachedImportedContacts.end() ? nullptr : it->second;
}

ContactTransfer::ContactPtr ContactTransfer::readCard(const QString& path)
{
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
        const QByteArray bytes = f.readAll();
        // Stateless makes a character cut off at the end of the file an error; otherwise the
        // decoder would wait for more bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (utf8.hasError()) throw std::runtime_error("not UTF-8 text");
        const VCard card(text);

        ZazContactInfo info;
        for (const auto& [number, types] : card.typedTelephone()) {
            ZazPhoneNumberInfo n;
            n.kind = kindOf(types);
            // The card has one text per number, so it serves for all these forms; only the E.164
            // form is worked out from it.
            n.display = n.international = n.local = n.raw = number;
            n.e164 = ZazPhoneNumberInfo::makeE164(number);
            info.phoneNumbers.push_back(std::move(n));
        }
        for (const QString& rest : card.getWordsOfPrefix("X-SOCIALPROFILE;TYPE=")) {
            const QStringList parts = rest.split(':');
            // Exactly one colon is accepted: a value with a further bare colon gives three parts,
            // and the profile is skipped while the rest of the card is still read.
            if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty()) continue;
            const QString network = parts[0].toLower();
            if (!kNetworks.contains(network)) continue;
            info.socialIds.push_back(ZazSocialIdInfo{2, network, {}, VCard::unescape(parts[1])});
        }
        QString name;
        if (const auto parts = card.name()) {
            // The first part that isn't empty becomes the name: an empty part followed by Anna
            // gives Anna. With no such part the name stays empty.
            for (const QString& p : *parts) {
                if (!p.isEmpty()) {
                    name = p;
                    break;
                }
            }
        }
        info.bio = card.note().value_or(QString());
        const QString photo = VCard::strip(card.getWordOfPrefix("PHOTO;")).value_or(QString());
        if (!photo.isEmpty()) info.avatarUrl = importPhoto(path, photo);
        const auto split = TallikRest::Account::Name::split(name);
        info.firstName = split.first;
        info.lastName = split.last;

        ZazContact::SyntheticFields fields;
        fields.displayName = name;
        // Has to come before the next line, which moves info away.
        fields.avatar = info.avatarUrl;
        fields.abInfo = std::move(info);
        return ZazContact::synthetic(m_ctx, std::move(fields));
    } catch (const std::exception& e) {
        m_ctx.log.error("Failed to import contact from VCard: " + QString::fromUtf8(e.what()));
        // Whatever fails above, from opening to parsing, gives null rather than an exception for
        // importContact() to handle.
        return nullptr;
    }
}

QString ContactTransfer::importPhoto(const QString& cardPath, const QString& base64)
{
    const QString file = importedPhotoPath(cardPath);
    try {
        if (!QFileInfo::exists(file)) {
            // Without this option invalid characters would be skipped silently and a damaged
            // picture stored.
            auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) throw std::runtime_error("bad Base64 text");
            writeFile(file, *decoded);
        }
        return "file://" + file;
    } catch (const std::exception& e) {
        m_ctx.log.error("Failed to decode contact avatar from VCard: " + QString::fromUtf8(e.what()));
        // An empty address leaves the contact without an avatar; the import itself goes on.
        return {};
    }
}

ContactTransfer::FileResult::Ptr ContactTransfer::createVCardFileFromContact(TKD::UiContext& ctx, ZazContact& contact,
                                                                             bool displayProgress, bool reuseFile)
{
    // A contact without a native object is its own full record.
    if (contact.handle()) contact.loadFullInfo();
    CardFields f;
    // The international form is preferred, with chatNumber() filling in when it is empty.
    for (const ZazPhoneNumberInfo& n : contact.info().phoneNumbers)
        f.numbers.emplace_back(n.international.isEmpty() ? n.chatNumber() : n.international, n.kind);
    // The card's ids, bio and profiles: the user info when it names a user, else the address-book info.
    const ZazContactInfo& chosen = contact.userInfo().userId != 0 ? contact.userInfo() : contact.abInfo();
    for (const ZazSocialIdInfo& s : chosen.socialIds) {
        // A network appears once. A later value replaces the earlier one but keeps its place:
        // twitter a, facebook b, twitter c becomes twitter c, facebook b.
        auto it = std::find_if(f.socialProfiles.begin(), f.socialProfiles.end(),
                               [&](const auto& p) { return p.first == s.protocol; });
        if (it != f.socialProfiles.end())
            it->second = s.value;
        else
            f.socialProfiles.emplace_back(s.protocol, s.value);
    }
    f.showProgress = displayProgress;
    // When this isn't 0 it is used for the card's UID instead of the user id.
    f.secondId = chosen.groupId;
    f.name = contact.displayName();
    f.bio = chosen.bio;
    f.avatarUrl = contact.avatarUrl();
    f.reuseFile = reuseFile;
    f.userId = contact.userId();
    return createVCardFile(ctx, std::move(f));
}

ContactTransfer::FileResult::Ptr ContactTransfer::createVCardFile(TKD::UiContext& ctx, CardFields fields)
{
    // Must be owned by a shared_ptr, since start() calls shared_from_this(). If no download is
    // needed, the result is already complete when it is returned.
    auto write = std::make_shared<Write>(ctx, std::move(fields));
    write->start();
    return write->out;
}

} // namespace Tallik::Utils
