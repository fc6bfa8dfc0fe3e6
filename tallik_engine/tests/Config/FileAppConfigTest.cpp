/*
 * Runs the configuration against real files in temporary folders: load reads Tallik.json and keeps
 * the sections it can, save starts a write, and waitForSave waits for it. Most tests store through
 * one configuration and then read the file itself or a second configuration on the same folder, so
 * that only the disk connects the two. Given a token store, the configuration moves the tokens
 * there and leaves the other fields in the file. The captured log, the write fault list with its
 * listener, and the simulated write errors are process-wide, so a test that uses them has to put
 * them back.
 */
#include "TKE/FileAppConfig.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/Application.h"
#include "TKE/NotificationsSection.h"
#include "TKE/SecretServiceStore.h"
#include "TestSupport/ReadFile.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using TestUtil::LogCapture;
using TestUtil::TempDir;

namespace {

using TestSupport::readFile;

// Binary mode keeps line ends and zero bytes as given. The inner scope closes the stream, and so
// flushes it, before the mode is set; chmod is used because the mode of a newly created file
// depends on the umask.
void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    ::chmod(path.c_str(), mode);
}

// Keeps the permission bits and drops the file type. The struct starts zeroed, so a missing file
// yields 0 and fails a comparison with 0600.
mode_t fileMode(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Counts the folder's direct entries, hidden ones and subfolders included, so a forgotten
// temporary file or a copy shows up as a count above 1.
size_t entryCount(const std::string& dir)
{
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
}

// A token store in memory; it may refuse to answer or to store.
class FakeStore : public TKE::TokenStore {
public:
    const char* name() const override { return "fake"; }
    bool available() override { return answers; }
    bool load(const std::string& account, TKE::Tokens& out) override
    {
        auto it = items->find(account);
        // An unknown account leaves out untouched and is reported as false.
        if (it == items->end()) return false;
        out = it->second;
        return true;
    }
    bool store(const std::string& account, const TKE::Tokens& tokens) override
    {
        ++stores;
        // A refusal leaves the map as it was, like a store that is reachable but does not accept
        // the entry.
        if (failStore) return false;
        (*items)[account] = tokens;
        return true;
    }

    bool answers = true;
    bool failStore = false;
    int stores = 0;
    // Shared rather than owned, because the configuration takes the store and destroys it. A
    // second FakeStore given the same map then finds the tokens, as a later run of the program
    // would.
    std::shared_ptr<std::map<std::string, TKE::Tokens>> items = std::make_shared<std::map<std::string, TKE::Tokens>>();
};

class FileAppConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        // Without a folder the tests would have no place of their own to write to, so setup stops
        // here.
        ASSERT_FALSE(dir.path.empty());
    }
    // Stores section with delay 0 (no engine thread: marked only), saves and waits for the write.
    static void storeAndWait(TKE::AppConfig& config, const TKE::ConfigSection& section)
    {
        config.saveSection(section, 0);
        config.save();
        config.waitForSave();
        // Zero means that no change is pending and no write is running, not that the file was
        // written: a write that failed ends this way too. Tests that need the file must read it. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_EQ(config.flagWord(), 0u);
    }

    TempDir dir;
};

TEST_F(FileAppConfigTest, FirstLoadMakesADeviceIdAndTheFirstSaveWritesIt)
{
    TKE::FileAppConfig config(dir.path);
    EXPECT_FALSE(config.fileExists());
    // No file exists, so the sections keep their defaults and a device id is made. Making it marks
    // the document changed, which is why the save below writes although nothing was stored.
    config.load();
    TKE::IdentitySection id;
    config.loadSection(id);
    ASSERT_EQ(id.device_id.size(), 36u);
    EXPECT_TRUE(config.flagWord() & TKE::AppConfig::kChanged);
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "Can't open config file: [" + config.path() + "]"));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "Generate new device id [" + id.device_id + "]"));

    config.save();
    config.waitForSave();
    ASSERT_TRUE(config.fileExists());
    std::string text = readFile(config.path());
    EXPECT_NE(text.find("        \"device_id\": \"" + id.device_id + "\",\r\n"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(fileMode(config.path()), 0600u);
    EXPECT_EQ(entryCount(dir.path), 1u) << "no temporary file is left";

    // Cleared so that the "Generate new device id" line of the first configuration cannot be taken
    // for one of the second.
    LogCapture::get().clear();
    TKE::FileAppConfig again(dir.path);
    again.load();
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "Load config file [" + again.path() + "] (" +
                                                    std::to_string(text.size()) + " bytes)..."));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "Use loaded device id [" + id.device_id + "]"));
    EXPECT_FALSE(LogCapture::get().has(Log::DBG, "Generate new device id"));
    TKE::IdentitySection id2;
    again.loadSection(id2);
    EXPECT_EQ(id2.device_id, id.device_id);
    EXPECT_EQ(again.flagWord(), 0u) << "a known device id needs no write";
}

TEST_F(FileAppConfigTest, AFileThatOpensButCannotBeReadKeepsTheDefaults)
{
    TKE::FileAppConfig config(dir.path);
    // A folder of the file's name opens for reading, but reading it fails.
    ASSERT_TRUE(std::filesystem::create_directory(config.path()));
    // On Linux a directory can be opened for reading, but read on it fails with EISDIR. That
    // reaches the branch between "cannot open" and "damaged".
    config.load();
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "Load config file [" + config.path() + "] ("));
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Failed load JSON config: fail read data, ret: -1, error: " +
                                                    std::to_string(EISDIR)));
    // A failed read must not pass for a file of zero bytes, which is reported differently.
    EXPECT_FALSE(LogCapture::get().has(Log::WRN, "is empty"));
    TKE::NotificationsSection notifications;
    config.loadSection(notifications);
    EXPECT_TRUE(notifications.chat_notifications_enabled);
    TKE::IdentitySection id;
    config.loadSection(id);
    EXPECT_EQ(id.device_id.size(), 36u) << "the device id is made all the same";
}

TEST_F(FileAppConfigTest, ReplacedFileIsPrivate)
{
    writeFile(dir.file("Tallik.json"), "{}", 0644);
    TKE::FileAppConfig config(dir.path);
    // The file "{}" holds no device id, so loading makes one and the save really replaces the
    // file. The new file gets 0600 and does not inherit the old 0644.
    config.load();
    config.save();
    config.waitForSave();
    EXPECT_EQ(fileMode(config.path()), 0600u);
}

TEST_F(FileAppConfigTest, EscapedValuesRoundTrip)
{
    // The values cover what JSON has to escape (quote, backslash, line ends, tab, other control
    // characters), what it must leave alone (slash, braces, brackets), UTF-8 sequences of two,
    // three and four bytes, and the empty string.
    const std::string values[] = {
        "plain",
        "quote \" and backslash \\",
        "line\r\nbreak\ttab",
        std::string("ctl \x01\x1f end"),
        "slash / and {braces}, [brackets]: \"key\": \"v\"",
        "utf-8 \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
        "",
    };
    for (const std::string& v : values) {
        TempDir d;
        {
            // The scope ends the first configuration before the second one loads, so the values
            // can only have come through the file.
            TKE::FileAppConfig config(d.path);
            config.load();
            TKE::IdentitySection id;
            config.loadSection(id);
            id.subscription_id = v;
            id.refresh_token = v;
            // The largest 64-bit value. Parsing it through a double would round it, so it survives
            // only if the number is kept as an integer.
            id.expires_at = 18446744073709551615ull;
            id.is_ws_token = true;
            TKE::HardwareSection hw;
            hw.virtual_background_effect = v;
            hw.noise_reduction = false;
            // With no loop, delay 0 only marks the change. The save inside storeAndWait then
            // writes the hardware and the identity section together.
            config.saveSection(hw, 0);
            storeAndWait(config, id);
        }
        TKE::FileAppConfig config(d.path);
        config.load();
        TKE::IdentitySection id;
        TKE::HardwareSection hw;
        config.loadSection(id);
        config.loadSection(hw);
        EXPECT_EQ(id.subscription_id, v);
        EXPECT_EQ(id.refresh_token, v);
        EXPECT_EQ(id.expires_at, 18446744073709551615ull);
        EXPECT_TRUE(id.is_ws_token);
        EXPECT_EQ(hw.virtual_background_effect, v);
        EXPECT_FALSE(hw.noise_reduction);
    }
}

// One input text and the values expected after loading it; a field the text does not validly give
// is expected at its default. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct LoadCase {
    const char* name;
    const char* text; // null: no file
    // A number is accepted where a string is expected: 123 is read as "123".
    const char* subscription;
    const char* accessToken;
    // The reverse also works: the string "77" is read as 77. The value counts only inside the
    // nested access_token object, so an expires_at of 5 directly under identity is ignored and 0
    // remains.
    uint64_t expiresAt;
    const char* audioInput;
    // Missing and wrongly typed are different cases: with no key the default true stays, but a key
    // that is present and not a boolean, such as "yes" or 1, gives false.
    bool noiseReduction;
    bool chatNotifications;
};

class FileAppConfigLoadTest : public FileAppConfigTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FileAppConfigLoadTest, KeepsWhatItCanRead)
{
    const LoadCase& c = GetParam();
    // With a null text the folder stays empty, so load meets a missing file rather than an empty
    // one.
    if (c.text) writeFile(dir.file("Tallik.json"), c.text);
    TKE::FileAppConfig config(dir.path);
    config.load();
    TKE::IdentitySection id;
    TKE::HardwareSection hw;
    TKE::NotificationsSection n;
    config.loadSection(id);
    config.loadSection(hw);
    config.loadSection(n);
    EXPECT_EQ(id.subscription_id, c.subscription);
    EXPECT_EQ(id.access_token, c.accessToken);
    EXPECT_EQ(id.expires_at, c.expiresAt);
    EXPECT_EQ(hw.audio_input_device, c.audioInput);
    EXPECT_EQ(hw.noise_reduction, c.noiseReduction);
    EXPECT_EQ(n.chat_notifications_enabled, c.chatNotifications);
    EXPECT_EQ(id.device_id.size(), 36u) << "a device id is made whatever the file held";
}

// In a broken document the unit kept is a whole section. In "truncated_after_identity" the
// identity closed before the break, so "42" is kept while the unfinished hardware section, "mic"
// included, is dropped. Order decides, not importance: in "broken_deep_inside_identity" the
// notifications come first and keep their false, but subscription "3" is lost because its section
// never closes. A section of the wrong type, such as "hardware": 5, costs only itself, and the
// sections after it are still read.
INSTANTIATE_TEST_SUITE_P(
    Table, FileAppConfigLoadTest,
    ::testing::Values(
        LoadCase{"missing", nullptr, "", "", 0, "", true, true}, LoadCase{"empty", "", "", "", 0, "", true, true},
        LoadCase{"blank", " \r\n ", "", "", 0, "", true, true},
        LoadCase{"not_json", "this is not json", "", "", 0, "", true, true},
        LoadCase{"array", "[1, 2]", "", "", 0, "", true, true},
        LoadCase{"truncated_after_identity",
                 "{\"identity\": {\"subscription_id\": \"42\"}, \"hardware\": {\"audio_input_device\": \"mic\"", "42",
                 "", 0, "", true, true},
        LoadCase{"bad_section_among_good",
                 "{\"identity\": {\"subscription_id\": \"7\"}, \"hardware\": 5,"
                 " \"notifications\": {\"chat_notifications_enabled\": false}}",
                 "7", "", 0, "", true, false},
        LoadCase{"wrong_types",
                 "{\"identity\": {\"subscription_id\": 123, \"access_token\": {\"access_token\": {},"
                 " \"expires_at\": \"77\"}}, \"hardware\": {\"audio_input_device\": [1],"
                 " \"noise_reduction\": \"yes\"}, \"notifications\": {\"chat_notifications_enabled\": 1}}",
                 "123", "", 77, "", false, false},
        LoadCase{"noise_reduction_number", "{\"hardware\": {\"noise_reduction\": 1}}", "", "", 0, "", false, true},
        LoadCase{"noise_reduction_missing", "{\"hardware\": {\"audio_input_device\": \"m\"}}", "", "", 0, "m", true,
                 true},
        LoadCase{"tokens_outside_their_object",
                 "{\"identity\": {\"access_token\": \"flat\", \"expires_at\": 5, \"subscription_id\": \"1\"}}", "1", "",
                 0, "", true, true},
        LoadCase{"tokens_in_their_object",
                 "{\"identity\": {\"access_token\": {\"access_token\": \"t\", \"expires_at\": 5}}}", "", "t", 5, "",
                 true, true},
        LoadCase{"broken_in_a_value_after_a_good_section",
                 "{\"identity\": {\"subscription_id\": \"8\"}, \"hardware\": \"ab", "8", "", 0, "", true, true},
        LoadCase{
            "broken_deep_inside_identity",
            "{\"notifications\": {\"chat_notifications_enabled\": false}, \"identity\": {\"subscription_id\": \"3\","
            " \"access_token\": {\"access_token\": \"x\", ",
            "", "", 0, "", true, false},
        LoadCase{"broken_inside_last_section",
                 "{\"identity\": {\"subscription_id\": \"9\"}, \"notifications\": {\"chat_notifications_enabled\": fal",
                 "9", "", 0, "", true, true}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(FileAppConfigTest, TokensGoToTheStoreWhenItAnswers)
{
    auto items = std::make_shared<std::map<std::string, TKE::Tokens>>();
    {
        auto store = std::make_unique<FakeStore>();
        store->items = items;
        // choose passes on a store that answers, so the configuration gets this one and not null.
        TKE::FileAppConfig config(dir.path, TKE::TokenStore::choose(std::move(store)));
        ASSERT_NE(config.tokenStore(), nullptr);
        config.load();
        TKE::IdentitySection id;
        config.loadSection(id);
        id.ws_token = "ws-secret";
        id.access_token = "access-secret";
        id.refresh_token = "refresh-secret";
        id.token_type = "bearer";
        storeAndWait(config, id);
    }
    std::string text = readFile(dir.file("Tallik.json"));
    // The three token values share the word "secret", so one search covers them. The token type is
    // not moved and has to stay in the file.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("\"token_type\": \"bearer\""), std::string::npos);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->begin()->second, (TKE::Tokens{"ws-secret", "access-secret", "refresh-secret"}));

    auto store = std::make_unique<FakeStore>();
    store->items = items;
    // The file holds no tokens now, so the values checked below can only come from the map shared
    // with the first store.
    TKE::FileAppConfig config(dir.path, std::move(store));
    config.load();
    TKE::IdentitySection id;
    config.loadSection(id);
    EXPECT_EQ(id.ws_token, "ws-secret");
    EXPECT_EQ(id.access_token, "access-secret");
    EXPECT_EQ(id.refresh_token, "refresh-secret");
}

TEST_F(FileAppConfigTest, TokensStayInTheFileWhenTheStoreFails)
{
    auto items = std::make_shared<std::map<std::string, TKE::Tokens>>();
    {
        auto store = std::make_unique<FakeStore>();
        store->items = items;
        // The store still answers, so it is used, but it refuses to keep anything. The tokens must
        // then fall back to the file, or the sign-in would be lost at the next start.
        store->failStore = true;
        TKE::FileAppConfig config(dir.path, std::move(store));
        config.load();
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = "kept-here";
        storeAndWait(config, id);
    }
    EXPECT_NE(readFile(dir.file("Tallik.json")).find("\"access_token\": \"kept-here\""), std::string::npos);
    EXPECT_EQ(fileMode(dir.file("Tallik.json")), 0600u);
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "tokens stay in the config file"));

    // With a working store the next save moves them out of the file.
    auto store = std::make_unique<FakeStore>();
    store->items = items;
    TKE::FileAppConfig config(dir.path, std::move(store));
    config.load();
    // Nothing was stored since the load, and an unchanged configuration is not written. The load
    // must therefore have marked the document changed on finding tokens in the file while a store
    // is at hand.
    config.save();
    config.waitForSave();
    EXPECT_EQ(readFile(dir.file("Tallik.json")).find("kept-here"), std::string::npos);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->begin()->second.accessToken, "kept-here");
}

TEST_F(FileAppConfigTest, DamagedFileIsNotQuotedInTheLog)
{
    // The stray second string makes the JSON invalid right after the token, where an error message
    // quoting the surrounding text would reveal it.
    writeFile(dir.file("Tallik.json"), "{\"identity\": {\"ws_token\": \"very-secret-token\" \"x\"}}");
    TKE::FileAppConfig config(dir.path);
    config.load();
    // The message gives the path and a byte position instead of the text. The three log levels are
    // then searched for the token separately.
    EXPECT_TRUE(LogCapture::get().has(Log::PNC,
                                      "Failed load JSON config: [" + config.path() + "] is damaged near byte"));
    EXPECT_EQ(LogCapture::get().count(Log::PNC, "very-secret"), 0u);
    EXPECT_EQ(LogCapture::get().count(Log::FLT, "very-secret"), 0u);
    EXPECT_EQ(LogCapture::get().count(Log::WRN, "very-secret"), 0u);
}

TEST_F(FileAppConfigTest, DamagedFileIsKeptBesideTheRewrittenOne)
{
    struct Case {
        const char* name;
        std::string text;
    };
    std::string noise;
    // A fixed pattern, so a failure can be repeated. The factor 37 is odd, so 256 steps pass
    // through every byte value once, and 600 bytes hold each at least twice. The first byte is 11,
    // which cannot begin a JSON document.
    for (int i = 0; i < 600; ++i) noise += char((i * 37 + 11) & 0xff);
    const Case cases[] = {
        {"random_bytes", noise},
        {"cut_in_a_section",
         "{\"identity\": {\"subscription_id\": \"42\"}, \"hardware\": {\"audio_input_device\": \"mic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        writeFile(home.file("Tallik.json"), c.text);
        TKE::FileAppConfig config(home.path);
        config.load();
        // Both texts lack a usable device id, so loading has made one and this save does write.
        // The copy must hold the original bytes by then, since the file itself is replaced here.
        config.save();
        config.waitForSave();
        EXPECT_EQ(readFile(home.file("Tallik.json.damaged")), c.text);
        EXPECT_EQ(fileMode(home.file("Tallik.json.damaged")), 0600u);
        EXPECT_NE(readFile(home.file("Tallik.json")), c.text) << "the file itself is rewritten";
    }
}

// Damaged again and again (garbage, cut short, zeroed): each damage keeps its own copy beside the
// file, the one that held the sign-in included, and the person is told once of each, naming it.
TEST_F(FileAppConfigTest, EachDamageKeepsItsOwnCopyAndIsToldOnce)
{
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    faults.clear();
    std::vector<Utils::WriteFaults::Fault> told;
    // The listener refers to the local list, so it has to be removed before that list goes out of
    // scope, which the last line of the test does.
    faults.setListener([&](const Utils::WriteFaults::Fault& f) { told.push_back(f); });
    const std::string damages[] = {
        "{\"identity\": {\"ws_token\": \"the-sign-in\" \"x\"}}",
        "{\"identity\": {\"subscription_id\": \"4",
        std::string(64, '\0'),
    };
    // The first copy has no number and the later ones count from 2. A name already taken is not
    // reused, so an earlier copy is not overwritten.
    const std::string copies[] = {"Tallik.json.damaged", "Tallik.json.damaged.2", "Tallik.json.damaged.3"};
    TempDir home;
    for (size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(copies[i]);
        writeFile(home.file("Tallik.json"), damages[i]);
        TKE::FileAppConfig config(home.path);
        config.load();
        config.save();
        config.waitForSave();
        // One more report than in the round before: the load tells of the damage and the save
        // after it adds nothing.
        ASSERT_EQ(told.size(), i + 1);
        EXPECT_EQ(told[i].kind, Utils::WriteFaults::Kind::Damaged);
        EXPECT_EQ(told[i].store, home.file(copies[i]));
        // Reads the earlier copies again as well. After the third round, the first copy still has
        // to hold the text with the sign-in.
        for (size_t k = 0; k <= i; ++k) EXPECT_EQ(readFile(home.file(copies[k])), damages[k]) << copies[k];
        EXPECT_EQ(fileMode(home.file(copies[i])), 0600u);
    }
    // Damage is reported but not kept in the list, which is for stores whose writes are still
    // failing.
    EXPECT_TRUE(faults.faults().empty());
    faults.setListener(nullptr);
}

// A damaged file whose copy cannot be written: the person is told what was not kept aside and
// why, each time, and nothing counts as unsaved settings once the folder takes writes again.
TEST_F(FileAppConfigTest, ADamagedFileThatCannotBeKeptIsTold)
{
    const int errors[] = {ENOSPC, EDQUOT, EACCES};
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    for (const int error : errors) {
        SCOPED_TRACE(error);
        faults.clear();
        std::vector<Utils::WriteFaults::Fault> told;
        faults.setListener([&](const Utils::WriteFaults::Fault& f) { told.push_back(f); });
        TempDir home;
        writeFile(home.file("Tallik.json"), "{\"identity\": {\"subscription_id\": \"4");
        // Set after the damaged file is in place and before the load, because the load is what
        // tries to write the copy. The error applies only to writes below this folder.
        Utils::SafeFile::failWritesUnder(home.path, error);
        TKE::FileAppConfig config(home.path);
        config.load();
        // An empty path with error 0 switches the simulation off. This comes before the checks
        // because the setting is process-wide and a failed ASSERT would leave the test early.
        Utils::SafeFile::failWritesUnder({}, 0);
        EXPECT_FALSE(std::filesystem::exists(home.file("Tallik.json.damaged")));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].store, config.damagedStoreName());
        EXPECT_EQ(told[0].store, "a copy of the damaged settings (" + home.file("Tallik.json.damaged") + ")");
        EXPECT_EQ(told[0].error, error);
        // Aside marks a copy that could not be made, while a copy that was made is reported as
        // Damaged. The store text names the path the copy would have had.
        EXPECT_EQ(told[0].kind, Utils::WriteFaults::Kind::Aside);
        EXPECT_TRUE(faults.faults().empty()) << "a copy is no store a later write mends";
        faults.setListener(nullptr);
    }
}

TEST_F(FileAppConfigTest, AWholeFileLeavesNoCopy)
{
    writeFile(dir.file("Tallik.json"), "{\"identity\": {\"subscription_id\": \"5\"}}");
    TKE::FileAppConfig config(dir.path);
    config.load();
    // The file has no device id, so this save does write. A single entry afterwards means that
    // neither a copy nor a temporary file remained.
    config.save();
    config.waitForSave();
    EXPECT_EQ(entryCount(dir.path), 1u);
}

// A full disk: the sign-in's identity cannot be written. The person is told once, the document
// stays in memory, and the first change once there is room writes all of it.
TEST_F(FileAppConfigTest, AFailedWriteIsToldOnceAndTheNextChangeWritesItAll)
{
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    faults.clear();
    std::vector<Utils::WriteFaults::Fault> told;
    faults.setListener([&](const Utils::WriteFaults::Fault& f) { told.push_back(f); });
    Utils::SafeFile::failWritesUnder(dir.path, ENOSPC);

    TKE::FileAppConfig config(dir.path);
    config.load();
    TKE::IdentitySection id;
    config.loadSection(id);
    id.subscription_id = "77";
    // The helper's check for a zero flag word holds although the write fails: a failure ends the
    // save instead of leaving it pending or trying again by itself.
    storeAndWait(config, id);
    id.access_token = "a-token";
    storeAndWait(config, id);
    EXPECT_FALSE(config.fileExists());
    // Two writes failed but one report came. The fault stays in the list, and a further failure of
    // the same store is not told again.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].store, config.storeName());
    EXPECT_NE(told[0].store.find("Tallik.json"), std::string::npos);
    EXPECT_EQ(told[0].error, ENOSPC);
    ASSERT_EQ(faults.faults().size(), 1u);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "Fail write config file: [" + config.path() + "] for write"));

    Utils::SafeFile::failWritesUnder({}, 0);
    TKE::NotificationsSection n;
    config.loadSection(n);
    n.chat_notifications_enabled = !n.chat_notifications_enabled;
    // Only the notifications changed, yet the write carries the whole document, so the identity
    // and the token from the two failed saves reach the disk with it. Success also takes the fault
    // off the list.
    storeAndWait(config, n);
    const std::string text = readFile(config.path());
    EXPECT_NE(text.find("\"subscription_id\": \"77\""), std::string::npos) << text;
    EXPECT_NE(text.find("a-token"), std::string::npos);
    EXPECT_TRUE(faults.faults().empty());
    faults.setListener(nullptr);
}

TEST_F(FileAppConfigTest, AFileThatCannotBeOpenedForWritingIsLoggedAsSuch)
{
    const std::string gone = dir.path + "/gone";
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    TKE::FileAppConfig config(gone);
    config.load();
    // The folder goes only after the load, so the load runs normally and the write is the first to
    // find it missing.
    std::filesystem::remove_all(gone);
    TKE::IdentitySection id;
    config.loadSection(id);
    id.subscription_id = "78";
    storeAndWait(config, id);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "Can't open config file: [" + config.path() + "] for write"));
    // Failing to open the file and failing while writing it have separate messages. Seeing only
    // the first tells which step went wrong.
    EXPECT_FALSE(LogCapture::get().has(Log::FLT, "Fail write config file"));
    // The failed write left an entry in the process-wide list, which later tests expect to find
    // empty.
    Utils::WriteFaults::instance().clear();
}

TEST_F(FileAppConfigTest, NoAnsweringStoreMeansTheFile)
{
    auto store = std::make_unique<FakeStore>();
    store->answers = false;
    // A store that does not answer and no store at all both come out as null, and the
    // configuration takes null to mean that tokens are written to the file.
    EXPECT_EQ(TKE::TokenStore::choose(std::move(store)), nullptr);
    EXPECT_EQ(TKE::TokenStore::choose(nullptr), nullptr);

    TKE::FileAppConfig config(dir.path, nullptr);
    config.load();
    TKE::IdentitySection id;
    config.loadSection(id);
    id.refresh_token = "in-file";
    storeAndWait(config, id);
    EXPECT_NE(readFile(config.path()).find("\"refresh_token\": \"in-file\""), std::string::npos);
}

TEST_F(FileAppConfigTest, SecretServiceRoundTripWhenOneRuns)
{
    TKE::SecretServiceStore store;
    if (!store.available()) GTEST_SKIP() << "no secret service answers on a session bus";
    // The path lies in this test's own temporary folder, so the account name cannot match an entry
    // the user already has in the real service.
    std::string account = dir.file("Tallik.json");
    TKE::Tokens tokens{"ws", "access", "refresh"};
    ASSERT_TRUE(store.store(account, tokens));
    TKE::Tokens back;
    ASSERT_TRUE(store.load(account, back));
    EXPECT_EQ(back, tokens);
    // Storing empty tokens removes the entry: the load after it reports false, and nothing is left
    // behind in the user's service.
    ASSERT_TRUE(store.store(account, TKE::Tokens{}));
    EXPECT_FALSE(store.load(account, back));
}

} // namespace

// The generated device id is stored before the configuration reports itself ready.
TEST_F(FileAppConfigTest, ReadyComesAfterTheNewDeviceIdIsStored)
{
    class ReadyConfig : public TKE::FileAppConfig {
    public:
        using TKE::FileAppConfig::FileAppConfig;
        // Runs during load and reads the identity back at that moment. If the report came before
        // the store, stored would lack the id that reported holds.
        void onReady(const std::string& deviceId, const std::string&) override
        {
            reported = deviceId;
            TKE::IdentitySection id;
            loadSection(id);
            stored = id.device_id;
        }
        std::string reported;
        std::string stored;
    };
    ReadyConfig config(dir.path);
    // The report comes from load and not from the base constructor, where a virtual call would not
    // reach this override. The length check of 36 also proves that the override ran, since
    // reported starts empty.
    config.load();
    ASSERT_EQ(config.reported.size(), 36u);
    EXPECT_EQ(config.stored, config.reported);
}
