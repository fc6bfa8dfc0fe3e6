/*
 * Checks reading, writing and importing of vCards, from the text parser up to contacts built from
 * files and files built from contacts. Card text goes through cardFile and import in one
 * direction, and through write and read in the other. The fixture supplies a temporary app
 * directory and predictable ids, and it removes what the tests leave in the system temp directory.
 * Imports are cached by path, so a test that wants a new result needs a new path.
 */
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "Tallik/Utils/ContactTransfer.h"
#include "Tallik/Utils/VCard.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <string>
#include <vector>

using namespace Tallik::Utils;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazContactInfo;
using TKD::Zaz::ZazPhoneNumberInfo;
using TKD::Zaz::ZazSocialIdInfo;

namespace {

class VCardTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // Everything below depends on this directory, which stands for the app's own folder and
        // decides which local avatars may be used.
        ASSERT_TRUE(app.isValid());
        appDir = app.path().toStdString();
        TKD_FAKE_ON(tkd_appDir, [this] { return tkd_EString{appDir.data(), int32_t(appDir.size()), 0}; });
        TKD_FAKE_ON(tkd_genUUID, [this](void*) {
            // The fake hands out pointers into these strings. A deque keeps its elements in place
            // when it grows at the end, so earlier ids stay valid. The size is taken before the
            // push, so the first id starts with test-0, and the directory's random name keeps ids
            // of separate runs apart.
            uuids.push_back("test-" + std::to_string(uuids.size()) + "-" + app.path().section('/', -1).toStdString());
            return tkd_EString{uuids.back().data(), int32_t(uuids.back().size()), 0};
        });
    }
    void TearDown() override
    {
        // What a written card leaves: its file and its photo's, named by the id it was given.
        std::vector<std::string> ids(uuids.begin(), uuids.end());
        // This id is a constant and does not pass through tkd_genUUID, so it has to be added by
        // hand.
        ids.push_back(ContactTransfer::kReusedFileId);
        for (const std::string& id : ids)
            for (const char* name : {"/vcard_%1.vcf", "/vcard_photo_%1.jpg"})
                made << QDir::tempPath() + QString(name).arg(QString::fromStdString(id));
        // Removing a file that does not exist merely returns false, so names that were never
        // written may be listed too.
        for (const QString& f : made) QFile::remove(f);
        RestFixture::TearDown();
    }

    QString cardFile(const QByteArray& text)
    {
        // The counter gives each card its own path; otherwise a second card in a test would get
        // the first one's cached result.
        const QString path = app.filePath("card" + QString::number(cards++) + ".vcf");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    ContactTransfer::ContactPtr import(const QString& path)
    {
        auto r = ContactTransfer::importContact(ctx(), path);
        EXPECT_TRUE(r->done());
        // A missing result and a null contact both come out as nullptr.
        return r->value() ? *r->value() : nullptr;
    }
    ContactTransfer::ContactPtr importText(const QByteArray& text) { return import(cardFile(text)); }
    // Suits only cards that are finished when the call returns. An https avatar waits for an HTTP
    // answer, so that test calls createVCardFile directly.
    std::optional<QString> write(ContactTransfer::CardFields f)
    {
        auto r = ContactTransfer::createVCardFile(ctx(), std::move(f));
        EXPECT_TRUE(r->done());
        return r->value() ? *r->value() : std::nullopt;
    }
    static QString read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    static QByteArray png()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "PNG");
        return bytes;
    }
    static std::vector<std::pair<QString, uint32_t>> numbersOf(const ZazContact& c)
    {
        std::vector<std::pair<QString, uint32_t>> out;
        for (const auto& n : c.abInfo().phoneNumbers) out.emplace_back(n.raw, n.kind);
        return out;
    }

    QTemporaryDir app;
    std::string appDir;
    std::deque<std::string> uuids;
    QStringList made;
    int cards = 0;
};

} // namespace

TEST_F(VCardTest, TelephoneLinesGiveKindsByTheirTypes)
{
    struct Case {
        const char* version;
        const char* line;
        int count;
        uint32_t kind;
    };
    // Kinds here are 1 for cell, 2 for home, 3 for work and 0 for the rest. The set of types
    // counts, not just one of them: HOME with VOICE is still 2, but VOICE with CELL is 0. Without
    // a VERSION line no number is read, and an empty number is skipped.
    const Case cases[] = {
        {"VERSION:2.1\n", "TEL;CELL:+1 555 0100", 1, 1},
        {"", "TEL;CELL:+1 555 0100", 0, 0},
        {"VERSION:3.0\n", "TEL;TYPE=WORK,FAX:5550100", 1, 0},
        {"VERSION:3.0\n", "TEL;TYPE=PAGER:5550100", 1, 0},
        {"VERSION:3.0\n", "TEL;TYPE=VOICE,CELL:5550100", 1, 0},
        {"VERSION:3.0\n", "TEL;TYPE=HOME,VOICE:5550100", 1, 2},
        {"VERSION:3.0\n", "TEL;TYPE=WORK:5550100", 1, 3},
        {"VERSION:3.0\n", "TEL:5550100", 1, 0},
        {"VERSION:4.0\n", "TEL;VALUE=uri;TYPE=cell:tel:+1-555-0100", 1, 1},
        {"VERSION:3.0\n", "TEL;TYPE=CELL:", 0, 0},
    };
    for (const auto& c : cases) {
        const auto contact =
            importText(QByteArray("BEGIN:VCARD\n") + c.version + "N:;Ann;;;\n" + c.line + "\nEND:VCARD\n");
        ASSERT_TRUE(contact) << c.line;
        const auto& numbers = contact->abInfo().phoneNumbers;
        ASSERT_EQ(int(numbers.size()), c.count) << c.version << c.line;
        // Rows with a count of 0 have no first element to look at.
        if (c.count) {
            EXPECT_EQ(numbers[0].kind, c.kind) << c.line;
        }
    }
    const auto mobile = importText("BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;CELL:+1 555 0100\r\nEND:VCARD\r\n");
    ASSERT_EQ(mobile->abInfo().phoneNumbers.size(), 1u);
    const auto& n = mobile->abInfo().phoneNumbers[0];
    EXPECT_EQ(n.raw, "+1 555 0100");
    EXPECT_EQ(n.international, "+1 555 0100");
    // The e164 form drops the plus sign and the blanks, while raw and international keep them.
    EXPECT_EQ(n.e164, "15550100");
}

TEST_F(VCardTest, NameNoteAndProfilesAreRead)
{
    const auto c = importText("BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nNOTE:first\n second\n"
                              "X-SOCIALPROFILE;TYPE=Twitter:jdoe\n"
                              "X-SOCIALPROFILE;TYPE=facebook:https://fb.example/jdoe\n"
                              "X-SOCIALPROFILE;TYPE=myspace:jdoe\nEND:VCARD\n");
    ASSERT_TRUE(c);
    // The first N field supplies the whole name here, and John is not used. In the card further
    // down that field is empty, so the second one is taken and split at its first blank into Ann
    // and Lee Smith.
    EXPECT_EQ(c->displayName(), "Doe");
    EXPECT_EQ(c->abInfo().firstName, "Doe");
    EXPECT_EQ(c->abInfo().lastName, "");
    EXPECT_EQ(c->userId(), 0u);
    // A continuation line joins the one before it.
    EXPECT_EQ(c->abInfo().bio, "first,  second");
    // The facebook entry is dropped because its value is a link; the round-trip test keeps one
    // with a plain name. The myspace entry is dropped as well.
    EXPECT_EQ(c->abInfo().socialIds, (std::vector<ZazSocialIdInfo>{{2, "twitter", "", "jdoe"}}));

    const auto full = importText("BEGIN:VCARD\nVERSION:3.0\nN:;Ann Lee Smith;;;\nEND:VCARD\n");
    EXPECT_EQ(full->abInfo().firstName, "Ann");
    EXPECT_EQ(full->abInfo().lastName, "Lee Smith");
}

TEST_F(VCardTest, EscapesAreUndoneAndNameSplitsOnlyAtPlainSemicolons)
{
    struct Case {
        QString escaped;
        QString plain;
    };
    // Escapes are read in pairs from the left. In the last row the two backslashes form one pair
    // and give a single backslash, which leaves the semicolon unescaped. A lone backslash at the
    // end stays as it is.
    const Case cases[] = {
        {"a\\;b", "a;b"},  {"a\\,b", "a,b"},       {"a\\\\b", "a\\b"}, {"a\\nb", "a\nb"},
        {"a\\Nb", "a\nb"}, {"trail\\", "trail\\"}, {"plain", "plain"}, {"a\\\\;b", "a\\;b"},
    };
    for (const auto& c : cases) EXPECT_EQ(VCard::unescape(c.escaped), c.plain) << c.escaped.toStdString();
    for (const QString s : {"a;b", "x\\y", "multi\nline", "one, two", "", "\\;"})
        EXPECT_EQ(VCard::unescape(VCard::escape(s)), s) << s.toStdString();

    // CR LF and a bare CR both become the escape for a line feed, so text with carriage returns
    // does not come back unchanged; the strings in the loop above contain none.
    EXPECT_EQ(VCard::escape("a\r\nb\rc"), "a\\nb\\nc");

    const VCard card("N:O\\;Brien\\\\;Pat;;;\nNOTE:line1\\nline2\\, more\n");
    // The escaped semicolon stays inside the first field. The next semicolon follows an escaped
    // backslash, so it does split. Empty fields at the end are kept, which makes five.
    EXPECT_EQ(card.name(), (QStringList{"O;Brien\\", "Pat", "", "", ""}));
    EXPECT_EQ(card.note(), "line1\nline2, more");
}

TEST_F(VCardTest, ReaderFailsOnALeadingContinuationAndLookupsIgnoreCase)
{
    // A first line that starts with a blank has no line before it to join, so the constructor
    // throws.
    EXPECT_THROW(VCard(" orphan\nN:;A;;;"), std::runtime_error);
    // Mixes CR LF, bare CR and LF, all of which end a line. The line of blanks is dropped rather
    // than taken as a continuation, and the BEGIN and END lines are not among lines().
    const VCard card("BEGIN:VCARD\r\nversion:3.0\r\n\r\n   \r\nnote:hi\rTel;type=cell:1\nEND:VCARD");
    EXPECT_EQ(card.version(), "3.0");
    EXPECT_EQ(card.lines(), (QStringList{"version:3.0", "note:hi", "Tel;type=cell:1"}));
    // The result is whatever follows the prefix, including the colon when the prefix stops before
    // it.
    EXPECT_EQ(card.getWordOfPrefix("NOTE"), ":hi");
    EXPECT_EQ(card.getWordOfPrefix("PHOTO"), "");
    EXPECT_EQ(VCard::strip("X:"), std::nullopt);
    EXPECT_EQ(VCard::strip("X"), std::nullopt);
    ASSERT_EQ(card.typedTelephone().size(), 1u);
    EXPECT_EQ(card.typedTelephone()[0], (VCard::Telephone{"1", {"CELL"}}));
}

// Lookups compare upper-case forms; case folding differs on a few letters.
TEST_F(VCardTest, LookupsCompareUpperCaseForms)
{
    struct Case {
        QString line;
        QString prefix;
        QString found;
    };
    const Case cases[] = {
        {QString::fromUtf8("X-SOC\u0131ALPROFILE;TYPE=twitter:jdoe"), "X-SOCIALPROFILE;TYPE=", "twitter:jdoe"},
        {QString::fromUtf8("\u212Ael:1"), "kel", ""}, // the Kelvin sign upper-cases to itself
        {"note:hi", "NOTE", ":hi"},
    };
    for (const auto& c : cases) {
        const VCard card(c.line);
        EXPECT_EQ(card.getWordOfPrefix(c.prefix), c.found) << c.line.toStdString();
        EXPECT_EQ(card.getWordsOfPrefix(c.prefix).size(), c.found.isEmpty() ? 0u : 1u) << c.line.toStdString();
    }
    EXPECT_EQ(VCard(QString::fromUtf8("VERS\u0130ON:3.0")).version(), "");
    EXPECT_EQ(VCard(QString::fromUtf8("VERS\u0131ON:3.0")).version(), "3.0");
}

TEST_F(VCardTest, FailedImportIsCachedAsNoneAndNotReadAgain)
{
    EXPECT_EQ(import(""), nullptr);
    const QString path = cardFile(" continuation first\n");
    EXPECT_EQ(import(path), nullptr);
    EXPECT_NE(allLogs().find("Failed to import contact from VCard: "), std::string::npos);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("BEGIN:VCARD\nVERSION:3.0\nN:;Ann;;;\nEND:VCARD\n");
    f.close();
    // The file now holds a valid card, so a null result shows that the failure was remembered for
    // this path.
    EXPECT_EQ(import(path), nullptr);
    EXPECT_EQ(ContactTransfer::getCachedImportedContact(ctx(), path), nullptr);

    // These two bytes cannot occur in UTF-8, and the whole import fails. The absent VERSION line
    // is not the cause, as the telephone table imports such a card.
    const QString bad = cardFile("N:;\xff\xfe;;;\n");
    EXPECT_EQ(import(bad), nullptr);
    EXPECT_EQ(import(app.filePath("missing.vcf")), nullptr);
}

TEST_F(VCardTest, RepeatedImportGivesTheSameContact)
{
    const QString path = cardFile("BEGIN:VCARD\nVERSION:3.0\nN:;Ann;;;\nEND:VCARD\n");
    const auto first = import(path);
    ASSERT_TRUE(first);
    // With the file gone, the second import can succeed only from the cache, and it must return
    // the same pointer.
    QFile::remove(path);
    EXPECT_EQ(import(path), first);
    EXPECT_EQ(ContactTransfer::getCachedImportedContact(ctx(), path), first);
}

TEST_F(VCardTest, WrittenCardRoundTripsWithEscapes)
{
    ContactTransfer::CardFields f;
    f.name = "Ann; B, C\\D";
    // Unless its line breaks are escaped, the middle line of this text would end the card early.
    f.bio = "line one\nEND:VCARD\nline; three";
    f.numbers = {{"+1 555 0103", 3}, {"+1 555 0101", 1}, {"+1 555 0104", 7}, {"+1 555 0102", 2}, {"+1 555 0105", 1}};
    // The profile with an empty value and the one with a line break in its key are left out of the
    // card.
    f.socialProfiles = {{"twitter", "jdoe"}, {"linkedin", ""}, {"facebook", "ann,b"}, {"bad\nkey", "x"}};
    f.userId = 42;
    const auto file = write(f);
    ASSERT_TRUE(file);
    EXPECT_TRUE(QFileInfo(*file).fileName().startsWith("vcard_test-0"));
    const QString text = read(*file);
    QStringList lines = text.split("\r\n");
    // The text ends with CR LF, so the split leaves one empty string, which takeLast removes here.
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_GE(lines.size(), 2);
    // Takes the REV line out from just before END:VCARD, checking its prefix only, so that the
    // other lines can be compared exactly.
    EXPECT_TRUE(lines.takeAt(lines.size() - 2).startsWith("REV:"));
    // The UID is a 1 followed by the user id, so 42 gives 142. Numbers are sorted by kind, cell,
    // home, work, then others, and keep their given order within a kind, so 0101 comes before
    // 0105.
    EXPECT_EQ(lines,
              (QStringList{"BEGIN:VCARD", "VERSION:3.0", "FN:Ann\\; B\\, C\\\\D", "N:;Ann\\; B\\, C\\\\D;;;", "UID:142",
                           "TEL;TYPE=CELL:+1 555 0101", "TEL;TYPE=CELL:+1 555 0105", "TEL;TYPE=HOME,VOICE:+1 555 0102",
                           "TEL;TYPE=WORK,VOICE:+1 555 0103", "TEL;TYPE=OTHER:+1 555 0104",
                           "NOTE:line one\\nEND:VCARD\\nline\\; three", "X-SOCIALPROFILE;TYPE=twitter:jdoe",
                           "X-SOCIALPROFILE;TYPE=facebook:ann\\,b", "END:VCARD"}));

    const auto c = import(*file);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->displayName(), f.name);
    EXPECT_EQ(c->abInfo().bio, f.bio);
    // Kind 7 was written as OTHER, which reads back as 0; the other kinds survive the round trip.
    EXPECT_EQ(numbersOf(*c), (std::vector<std::pair<QString, uint32_t>>{{"+1 555 0101", 1},
                                                                        {"+1 555 0105", 1},
                                                                        {"+1 555 0102", 2},
                                                                        {"+1 555 0103", 3},
                                                                        {"+1 555 0104", 0}}));
    EXPECT_EQ(c->abInfo().socialIds,
              (std::vector<ZazSocialIdInfo>{{2, "twitter", "", "jdoe"}, {2, "facebook", "", "ann,b"}}));
}

TEST_F(VCardTest, ContactIsWrittenFromItsInfoAndUidNamesGroupOrUser)
{
    ZazContactInfo info;
    info.userId = 9;
    // With both ids set the group wins: the UID is a 2 followed by 77, and a QA build puts qa in
    // front, giving qa277.
    info.groupId = 77;
    info.bio = "bio";
    ZazPhoneNumberInfo intl;
    intl.international = "+1 555 0100";
    intl.e164 = "15550100";
    intl.kind = 1;
    // There is no international form here, so the e164 digits are written rather than the raw
    // text, and the unset kind becomes OTHER.
    ZazPhoneNumberInfo chat;
    chat.e164 = "15550199";
    chat.raw = "555 0199";
    info.phoneNumbers = {intl, chat};
    // The later twitter entry replaces the value but keeps the place of the first, so twitter:new
    // is written ahead of instagram.
    info.socialIds = {{2, "twitter", "", "old"}, {2, "instagram", "", "ig"}, {2, "twitter", "", "new"}};
    ZazContact::SyntheticFields fields;
    fields.displayName = "Team";
    fields.userId = 9;
    fields.userInfo = info;
    auto contact = ZazContact::synthetic(ctx(), fields);

    TKD_FAKE_ON(tkd_isQaBuild, [] { return 1; });
    auto r = ContactTransfer::createVCardFileFromContact(ctx(), *contact);
    ASSERT_TRUE(r->done() && r->value() && *r->value());
    made << **r->value();
    const QString text = read(**r->value());
    EXPECT_TRUE(text.contains("\r\nUID:qa277\r\n"));
    EXPECT_TRUE(text.contains("\r\nTEL;TYPE=CELL:+1 555 0100\r\nTEL;TYPE=OTHER:15550199\r\n"));
    EXPECT_TRUE(
        text.contains("\r\nNOTE:bio\r\nX-SOCIALPROFILE;TYPE=twitter:new\r\nX-SOCIALPROFILE;TYPE=instagram:ig\r\n"));
}

// A number-only contact shows the numbers of its user info; the card's ids, bio and profiles still
// come from the address-book info, since the user info names no user.
TEST_F(VCardTest, CardIdsBioAndProfilesComeFromTheUserInfoOnlyWhenItNamesAUser)
{
    ZazPhoneNumberInfo number;
    number.international = "+1 555 0100";
    number.kind = 1;
    ZazContactInfo user;
    user.bio = "user bio";
    user.phoneNumbers = {number};
    user.socialIds = {{2, "twitter", "", "user"}};
    ZazContactInfo book;
    book.groupId = 5;
    book.bio = "book bio";
    book.socialIds = {{2, "instagram", "", "book"}};
    ZazContact::SyntheticFields fields;
    fields.displayName = "Ann";
    fields.userInfo = user;
    fields.abInfo = book;
    auto contact = ZazContact::synthetic(ctx(), fields);
    ASSERT_TRUE(contact->holdsNumberOnly());

    auto r = ContactTransfer::createVCardFileFromContact(ctx(), *contact);
    ASSERT_TRUE(r->done() && r->value() && *r->value());
    made << **r->value();
    const QString text = read(**r->value());
    // Group id 5 from the address-book info gives 25, by the same rule of a 2 before the group id.
    EXPECT_TRUE(text.contains("\r\nUID:25\r\n")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("\r\nTEL;TYPE=CELL:+1 555 0100\r\nNOTE:book bio\r\nX-SOCIALPROFILE;TYPE=instagram:book\r\n"))
        << text.toStdString();
    // One search covers both the bio and the profile name of the user info, as each contains this
    // word.
    EXPECT_FALSE(text.contains("user")) << text.toStdString();
}

TEST_F(VCardTest, NoAvatarWritesNoPhotoAndReusedFilesKeepTheirNames)
{
    ContactTransfer::CardFields f;
    f.name = "Ann";
    f.reuseFile = true;
    const auto a = write(f);
    const auto b = write(f);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // A reused file takes its fixed id, so no new one is generated.
    EXPECT_TRUE(uuids.empty());
    EXPECT_FALSE(read(*a).contains("PHOTO"));
    EXPECT_FALSE(read(*a).contains("UID"));
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/vcard_photo_shared.jpg"));
}

TEST_F(VCardTest, PhotoComesOnlyFromOwnFilesOrAnImageOverHttp)
{
    // The same image goes into both files, so only where a file lies can decide whether its photo
    // is used.
    const QByteArray image = png();
    QTemporaryDir outside;
    QFile own(app.filePath("own.png")), foreign(outside.filePath("secret.png"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly) && foreign.open(QIODevice::WriteOnly));
    own.write(image);
    foreign.write(image);
    own.close();
    foreign.close();
    // The link lies inside the app directory but leads outside it. Its row expects no photo, so
    // the target counts, not the link's own path.
    QFile::link(outside.filePath("secret.png"), app.filePath("link.png"));

    struct Case {
        QString avatar;
        bool photo;
    };
    // The fourth path leaves the app directory, enters it again and leaves once more, ending at
    // x.png beside it. A refused avatar still yields a card, only without a photo.
    const Case local[] = {
        {QUrl::fromLocalFile(app.filePath("own.png")).toString(), true},
        {QUrl::fromLocalFile(outside.filePath("secret.png")).toString(), false},
        {QUrl::fromLocalFile(app.filePath("link.png")).toString(), false},
        {QUrl::fromLocalFile(app.filePath("../" + app.path().section('/', -1) + "/../x.png")).toString(), false},
        {"ftp://example.com/a.png", false},
        {"http://cdn.example/a.png", false},
    };
    for (const auto& c : local) {
        ContactTransfer::CardFields f;
        f.name = "Ann";
        f.avatarUrl = c.avatar;
        const auto file = write(f);
        ASSERT_TRUE(file) << c.avatar.toStdString();
        EXPECT_EQ(read(*file).contains("PHOTO;ENCODING=b;TYPE=JPG:" + QString::fromLatin1(image.toBase64())), c.photo)
            << c.avatar.toStdString();
    }
    // The ftp and plain http avatars were turned down before any request was sent.
    EXPECT_TRUE(http().sent.empty());

    struct Answer {
        int status;
        QByteArray body;
        bool photo;
    };
    // An image sent with status 404 and a 200 answer whose body is no image both lead to a card
    // without a photo, not to a failed write.
    const Answer answers[] = {{200, image, true}, {404, image, false}, {200, "<html>", false}};
    for (const auto& a : answers) {
        ContactTransfer::CardFields f;
        f.name = "Ann";
        f.avatarUrl = "https://cdn.example/a%20b.png";
        f.showProgress = true;
        auto r = ContactTransfer::createVCardFile(ctx(), f);
        EXPECT_FALSE(r->done());
        EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
        ASSERT_FALSE(http().sent.empty());
        // The escaped blank must reach the request as it was given, neither decoded nor escaped
        // twice.
        EXPECT_EQ(http().sent.back()->request.url, "https://cdn.example/a%20b.png");
        EXPECT_TRUE(http().sent.back()->request.peerAddress);
        EXPECT_EQ(http().sent.back()->request.maxBodyBytes, ContactTransfer::kMaxPhotoBytes);
        http().sent.back()->answer(a.status, a.body.toStdString());
        ASSERT_TRUE(r->done() && r->value() && *r->value());
        made << **r->value();
        EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
        EXPECT_EQ(read(**r->value()).contains("PHOTO;"), a.photo) << a.status;
    }
    EXPECT_NE(allLogs().find("Failed to fetch vcard photo: "), std::string::npos);
}

TEST_F(VCardTest, ImportedPhotoIsNamedByAHashOfTheCardPath)
{
    const QByteArray image = png();
    const QString path = cardFile("BEGIN:VCARD\nVERSION:3.0\nN:;Ann;;;\nPHOTO;ENCODING=b;TYPE=JPG:" + image.toBase64() +
                                  "\nEND:VCARD\n");
    const QString photo = ContactTransfer::importedPhotoPath(path);
    made << photo;
    // The path depends on the card's path alone, so it is known before the import. Clearing it
    // first makes sure that the bytes read below were written by this import.
    QFile::remove(photo);
    EXPECT_EQ(QFileInfo(photo).path(), QDir::tempPath());
    EXPECT_FALSE(photo.contains("card0"));
    // The file name is the same but the directory differs, so the hash has to cover the whole
    // path.
    EXPECT_NE(photo, ContactTransfer::importedPhotoPath(app.filePath("other/card0.vcf")));
    const auto c = import(path);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->avatarUrl(), "file://" + photo);
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), image);

    // Exclamation marks are not in the base64 alphabet, so decoding fails. That costs only the
    // avatar: the contact is still imported with its name, and the failure is logged.
    const QString broken = cardFile("BEGIN:VCARD\nVERSION:3.0\nN:;Bo;;;\nPHOTO;ENCODING=b:!!notbase64!!\nEND:VCARD\n");
    made << ContactTransfer::importedPhotoPath(broken);
    QFile::remove(ContactTransfer::importedPhotoPath(broken));
    const auto b = import(broken);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->avatarUrl(), "");
    EXPECT_EQ(b->displayName(), "Bo");
    EXPECT_NE(allLogs().find("Failed to decode contact avatar from VCard: "), std::string::npos);
}
