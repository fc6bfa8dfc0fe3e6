// Files between two real programs: B adds a file from the add menu's file dialog and pastes a
// picture, sends both while the storage holds its answers to the uploads (each upload's ring full
// while its answer is awaited), A shows the picture as a mosaic and the file as a file row, opens
// the picture with the desktop's opener (a stand-in on the PATH that records what it was given)
// and saves the file through the save dialog; then B sends a link within a sentence and A's click
// on it hands the opener the address exactly. The displays have no window manager: the file
// dialogs get the keyboard focus by hand, and give it back to the main window.
#include "ChatIntegration/ChatSteps.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

using namespace ChatRun;
using Json = nlohmann::json;

// Both programs find the desktop's opener first in a folder of the test's: a stand-in that
// records each path it is given.
class ChatFilesRunTest : public TwoSides {
protected:
    ChatFilesRunTest() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")
    {
        std::filesystem::create_directories(m_bin);
        const std::string opener = m_bin + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        ::chmod(opener.c_str(), 0755);
        ::setenv("PATH", (m_bin + ":" + m_path).c_str(), 1);
    }
    ~ChatFilesRunTest() override
    {
        ::setenv("PATH", m_path.c_str(), 1);
        if (std::getenv("TK_TEST_KEEP_DIRS")) m_tmp.keep();
    }

    TestSupport::TempDir m_tmp{"tk-chat-opener"};
    const std::string m_dir = m_tmp.path;
    const std::string m_bin = m_dir + "/bin";
    const std::string opened = m_dir + "/opened.txt";

private:
    const std::string m_path;
};

// The picture B pastes (ChatSteps' writePicture) in its one colour.
constexpr QRgb kPictureColour = 0xFF3080FF;
// The add menu's rows (MsgAddMenu: 16 px padding, rows of 40 px); the file entry is the last.
constexpr int kMenuPadding = 16, kMenuRow = 40;
// The dark round badge that holds a picture's upload ring.
constexpr QRgb kRingBadge = 0xFF172B4D;
// A file row's icon circle (the messages' accent), also the colour of a link's text.
constexpr QRgb kFileIconColour = 0xFF3740F2;
constexpr QRgb kLinkColour = 0xFF3740F2;
// White pixels that a full ring of 28 px (stroke 28 / 16) adds about its middle (about 45), and
// those of a file icon's own white glyph (about 62).
constexpr int kRingPixels = 30;
constexpr int kFileIconPixels = 62;

bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How many pixels within radius of the point are white.
int whiteAround(const QImage& image, QPoint at, int radius)
{
    int n = 0;
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (image.rect().contains(x, y) &&
                (x - at.x()) * (x - at.x()) + (y - at.y()) * (y - at.y()) <= radius * radius &&
                near(image.pixel(x, y), 0xFFFFFFFF))
                ++n;
    return n;
}

// The lines of a file.
std::vector<std::string> linesOf(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first history row, top to bottom, of a message not among those shown before, once one shows.
std::optional<Row> newRow(const AppSide& side, const std::map<uint64_t, int>& before,
                          std::chrono::seconds limit = kShort)
{
    std::optional<Row> found;
    side.waitUntil(
        [&] {
            for (const Row& r : ChatRun::historyRows(side))
                if (!before.count(r.ts)) {
                    found = r;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

// A top-level window of that exact title (a file dialog) shows.
bool windowShown(const AppSide& side, const std::string& title)
{
    return side.waitUntil(
        [&] {
            return side.xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
        },
        kShort, std::chrono::milliseconds(200));
}

// The keyboard focus to the program's main window, as a window manager gives it back when a
// dialog closes (the displays have none): the window under the pointer at its middle.
void focusMainWindow(const AppSide& side)
{
    const auto main = side.find("appWindow");
    ASSERT_TRUE(main) << probeOf(side);
    side.xdotool({"mousemove", std::to_string(main->x + main->w / 2), std::to_string(main->y + main->h / 2)});
    DesktopTest::Child tool({"/usr/bin/xdotool", "getmouselocation", "--shell"}, {"DISPLAY=" + side.display});
    std::string window;
    for (std::string line = tool.readLine(); !line.empty(); line = tool.readLine())
        if (line.rfind("WINDOW=", 0) == 0) window = line.substr(7);
    tool.wait();
    ASSERT_FALSE(window.empty());
    side.xdotool({"windowfocus", "--sync", window});
}

// A Qt file dialog's name field has the focus when it opens: the path typed, then Return.
void answerFileDialog(const AppSide& side, const std::string& title, const std::string& text, bool replace)
{
    ASSERT_TRUE(windowShown(side, title)) << "no \"" << title << "\" dialog\n" << side.log();
    side.xdotool({"search", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync"});
    if (replace)
        side.xdotool({"key", "ctrl+a"});
    else
        side.xdotool({"key", "Home"});
    side.type(text);
    side.xdotool({"key", "Return"});
    // The name field's completer may take the first Return.
    if (!side.waitGoneWindow("^" + title + "$", std::chrono::seconds(3))) side.xdotool({"key", "Return"});
    ASSERT_TRUE(side.waitGoneWindow("^" + title + "$")) << "the \"" << title << "\" dialog stayed";
    focusMainWindow(side);
}

TEST_F(ChatFilesRunTest, APastedPictureAndAFileFromTheAddMenuUploadWithRingsAndAOpensAndSavesThem)
{
    AppSide& a = run.a;
    AppSide& b = run.b;

    // A opens the chat with B through a first message of A that the service posts.
    DevService::Chat::Injection hello = ChatRun::injection(run.demoUser, run.bobUser, "Send me the files");
    run.chat->control().inject(hello);
    ASSERT_NO_FATAL_FAILURE(openChatTab(a));
    ASSERT_NO_FATAL_FAILURE(openChatTab(b));
    const auto aTop = shownWithText(a, "chatsListView.row0", "Bob");
    ASSERT_STEP(aTop, "A's chats list with the chat with Bob", a);
    a.click(*aTop);
    const auto bTop = shownWithText(b, "chatsListView.row0", "Demo");
    ASSERT_STEP(bTop, "B's chats list with A's chat", b);
    b.click(*bTop);
    ASSERT_TRUE(rowWithText(a, "Send me the files")) << probeOf(a);
    ASSERT_TRUE(rowWithText(b, "Send me the files")) << probeOf(b);
    settle(b);
    run.grabBoth("30_chat_open");

    // B adds a file: the add button, the menu's file entry, the file dialog; a tile in the
    // attachment strip (the add button gives way to the strip's "+" tile once it holds one).
    const std::string fileName = "quarterly-notes.txt";
    const std::string filePath = b.dir + "/" + fileName;
    {
        std::ofstream out(filePath, std::ios::binary);
        for (int i = 0; i < 400; ++i) out << "Line " << i << ": figures for the quarter\n";
    }
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MsgEditorAdd"));
    const auto menu = shown(b, "MsgAddMenu");
    run.grabBoth("31_add_menu");
    ASSERT_STEP(menu, "the add menu", b);
    b.xdotool({"mousemove", std::to_string(menu->x + menu->w / 2),
               std::to_string(menu->y + menu->h - kMenuPadding - kMenuRow / 2), "click", "1"});
    ASSERT_TRUE(windowShown(b, "Open")) << "no file dialog\n" << b.log();
    run.grabBoth("32_file_dialog");
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(b, "Open", filePath, true));
    const auto fileTile = shown(b, "AttachmentTile");
    run.grabBoth("33_file_added");
    ASSERT_STEP(fileTile, "the chosen file in the attachment strip", b);

    // B pastes a picture: a second tile.
    const std::string picture = writePicture(b.dir + "/paste.png");
    {
        DesktopTest::Child clipboard({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i",
                                      picture},
                                     {"DISPLAY=" + b.display});
        ASSERT_TRUE(clipboardOffers(b, "image/png")) << "xclip never held the clipboard";
        ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MessageFieldFocusNode"));
        b.xdotool({"key", "ctrl+v"});
        const bool two = b.waitUntil(
            [&] {
                int tiles = 0;
                for (const Control& c : b.controls()) tiles += c.name == "AttachmentTile";
                return tiles == 2;
            },
            kShort);
        clipboard.stop();
        settle(b);
        run.grabBoth("34_pasted");
        ASSERT_STEP(two, "a pasted picture beside the file in the attachment strip", b);
    }

    // B sends. The storage holds its answers to both uploads: the message stays pending, its
    // rings full while each file's bytes are all sent and its answer is awaited.
    run.storage->holdNextUploads(2);
    const auto uploadsSeen = [&] {
        size_t n = 0;
        for (const auto& r : run.storage->requests()) n += r.method == "POST";
        return n;
    };
    const size_t uploadsBefore = uploadsSeen();
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("MessageFieldFocusNode"));
    const std::map<uint64_t, int> bBefore = ChatRun::rowPlaces(b);
    const std::map<uint64_t, int> aBefore = ChatRun::rowPlaces(a);
    b.xdotool({"key", "Return"});
    const auto pending = newRow(b, bBefore);
    ASSERT_TRUE(pending) << probeOf(b);
    // A ring shows as white pixels about the middle of what it covers: the file's icon, then the
    // picture, in the middle of which stands the ring's dark badge.
    const auto ringShown = [&](const std::string& grabName, QRgb under, std::optional<QPoint>& at) {
        const bool shown = b.waitUntil(
            [&] {
                const std::string grabbed = b.grab(grabName);
                const QImage image(QString::fromStdString(grabbed));
                at = colourIn(grabbed, *pending, under);
                if (!at) return false;
                const int white = whiteAround(image, *at, 16);
                std::cerr << grabName << ": " << white << " white pixels about " << at->x() << "," << at->y() << "\n";
                if (under == kPictureColour) return white > kRingPixels && near(image.pixel(*at), kRingBadge);
                return white > kFileIconPixels + kRingPixels;
            },
            kShort, std::chrono::milliseconds(200));
        a.grab(grabName.substr(0, grabName.size() - 1) + "a");
        return shown;
    };
    ASSERT_TRUE(b.waitUntil([&] { return uploadsSeen() == uploadsBefore + 1; }, kShort)) << b.log();
    std::optional<QPoint> fileRing, pictureRing;
    EXPECT_TRUE(ringShown("e2e_chat_35_rings_file_b", kFileIconColour, fileRing)) << "the file's full ring";
    EXPECT_EQ(run.storage->releaseHeldUploads(), 1u);
    ASSERT_TRUE(b.waitUntil([&] { return uploadsSeen() == uploadsBefore + 2; }, kShort)) << b.log();
    EXPECT_TRUE(ringShown("e2e_chat_35_rings_picture_b", kPictureColour, pictureRing)) << "the picture's full ring";
    EXPECT_EQ(run.storage->releaseHeldUploads(), 1u);

    // The service keeps the message's fallback record until B commits it with the stored files:
    // then it holds both attachments, each file's bytes as B's.
    Json meta;
    const bool committed = b.waitUntil(
        [&] {
            const auto history = run.chat->control().history(run.privateChat());
            if (history.size() < 2) return false;
            meta = Json::parse(ChatRun::infoOf(history.back()).text3, nullptr, false);
            return meta.is_object() && meta.value("status", std::string()) == "ready";
        },
        kShort);
    std::cerr << "stored attachment metadata: " << meta.dump() << "\n";
    ASSERT_TRUE(committed) << meta.dump();
    // The first item is the metadata object itself, the others its "items".
    std::vector<Json> items{meta};
    items[0].erase("items");
    for (const Json& item : meta.value("items", Json::array())) items.push_back(item);
    ASSERT_EQ(items.size(), 2u) << meta.dump();
    const auto named = [&](const std::string& name) {
        const auto it =
            std::find_if(items.begin(), items.end(), [&](const Json& i) { return i.value("name", "") == name; });
        return it == items.end() ? Json() : *it;
    };
    const Json file = named(fileName);
    const Json image =
        named(items[0].value("name", "") == fileName ? items[1].value("name", "") : items[0].value("name", ""));
    ASSERT_TRUE(file.is_object()) << meta.dump();
    EXPECT_EQ(file.value("size", uint64_t(0)), uint64_t(std::filesystem::file_size(filePath)));
    EXPECT_EQ(image.value("width", 0), 120);
    EXPECT_EQ(image.value("height", 0), 80);
    std::map<std::string, std::string> blobs;
    for (const auto& [kind, item] : {std::pair{"file", file}, std::pair{"image", image}}) {
        const auto blob = run.storage->blobPath(item.value("sid", std::string()));
        ASSERT_TRUE(blob) << kind << " has no stored file: " << meta.dump();
        blobs[kind] = bytesOf(*blob);
    }
    EXPECT_EQ(blobs["file"], bytesOf(filePath));
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(blobs["image"])).convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32));

    // B's rings are gone once the files are up and the message committed.
    ASSERT_TRUE(b.waitGone("AttachmentTile")) << probeOf(b);
    settle(a);
    const bool ringsGone = b.waitUntil(
        [&] {
            const std::string grabbed = b.grab("e2e_chat_36_sent_b");
            const QImage image(QString::fromStdString(grabbed));
            const auto row = newRow(b, bBefore);
            if (!row) return false;
            const auto picture = colourIn(grabbed, *row, kPictureColour);
            const auto icon = colourIn(grabbed, *row, kFileIconColour);
            return picture && icon && near(image.pixel(*picture), kPictureColour) &&
                   whiteAround(image, *icon, 16) < kFileIconPixels + kRingPixels;
        },
        kShort, std::chrono::milliseconds(200));
    a.grab("e2e_chat_36_sent_a");
    EXPECT_TRUE(ringsGone) << "B's sent picture and file without rings";

    // A shows the picture as a mosaic and the file as a file row.
    const auto received = newRow(a, aBefore);
    ASSERT_TRUE(received) << probeOf(a);
    std::optional<QPoint> pictureAt, fileAt;
    a.waitUntil(
        [&] {
            const auto rows = ChatRun::historyRows(a);
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.ts == received->ts; });
            if (it == rows.end()) return false;
            const std::string grabbed = a.grab("e2e_chat_37_received_a");
            pictureAt = colourIn(grabbed, *it, kPictureColour);
            fileAt = colourIn(grabbed, *it, kFileIconColour);
            return pictureAt && fileAt;
        },
        kShort);
    b.grab("e2e_chat_37_received_b");
    EXPECT_TRUE(pictureAt) << "A's mosaic with B's picture\n" << probeOf(a);
    ASSERT_TRUE(fileAt) << "A's file row\n" << probeOf(a);

    // A opens the picture: the opener gets the downloaded picture, B's pasted one.
    if (pictureAt) {
        a.xdotool({"mousemove", std::to_string(pictureAt->x()), std::to_string(pictureAt->y()), "click", "1"});
        ASSERT_TRUE(DesktopTest::waitForText(opened, "\n", kShort)) << a.log();
        std::string path = DesktopTest::readFile(opened);
        path = path.substr(0, path.find('\n'));
        std::cerr << "opened " << path << "\n";
        EXPECT_EQ(path.rfind(a.dir + "/", 0), 0u) << "a file of A's: " << path;
        EXPECT_EQ(bytesOf(path), blobs["image"]) << path;
        run.grabBoth("38_opened");
    }

    // A saves the file: its menu's "Save as ...", the save dialog offers the file's name, A puts
    // a folder in front of it; the file lands there with B's bytes.
    a.xdotool({"mousemove", std::to_string(fileAt->x()), std::to_string(fileAt->y()), "click", "3"});
    ASSERT_TRUE(shownWithText(a, "menuText", "Save as")) << probeOf(a);
    // The menu fades in: clicked once it is at rest.
    settle(a);
    const auto saveAs = shownWithText(a, "menuText", "Save as");
    ASSERT_TRUE(saveAs) << probeOf(a);
    a.click(*saveAs);
    ASSERT_TRUE(windowShown(a, "Save As")) << "no save dialog\n" << a.log();
    const std::string folder = a.dir + "/saved";
    std::filesystem::create_directories(folder);
    run.grabBoth("39_save_dialog");
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(a, "Save As", folder + "/", false));
    const std::string saved = folder + "/" + fileName;
    EXPECT_TRUE(a.waitUntil([&] { return bytesOf(saved) == bytesOf(filePath); }, kShort))
        << "saved files: " << DesktopTest::countEntries(folder) << "\n"
        << a.log();
    settle(a);
    run.grabBoth("39_saved");

    // B sends a link within a sentence; A clicks it: the opener gets the address exactly as
    // written, without the sentence's comma.
    const std::map<uint64_t, int> aBeforeLink = ChatRun::rowPlaces(a);
    run.chat->control().inject(ChatRun::injection(run.bobUser, run.demoUser,
                                                  "All the pictures: https://example.org/gallery, have a look"));
    const auto linkRow = newRow(a, aBeforeLink);
    ASSERT_TRUE(linkRow) << probeOf(a);
    // The row is clicked where a grab of the settled history shows it: a layout still pending
    // would move it under the pointer.
    std::optional<QPoint> linkAt;
    a.waitUntil(
        [&] {
            if (!historySettled(a) || !settle(a) || !historySettled(a)) return false;
            for (const Row& r : ChatRun::historyRows(a))
                if (r.ts == linkRow->ts) linkAt = colourIn(a.grab("e2e_chat_40_link_a"), r, kLinkColour);
            return bool(linkAt);
        },
        kShort);
    ASSERT_TRUE(linkAt) << "the link's text in A's row\n" << probeOf(a);
    const size_t openedBefore = linesOf(opened).size();
    a.xdotool({"mousemove", std::to_string(linkAt->x()), std::to_string(linkAt->y()), "click", "1"});
    ASSERT_TRUE(a.waitUntil([&] { return linesOf(opened).size() > openedBefore; }, kShort))
        << "clicked at " << linkAt->x() << "," << linkAt->y() << " (" << a.grab("e2e_chat_40_link_missed_a")
        << ")\n"
        << probeOf(a) << "\n"
        << a.log();
    EXPECT_EQ(linesOf(opened).back(), "https://example.org/gallery");
    run.grabBoth("40_link_opened");
}

} // namespace
