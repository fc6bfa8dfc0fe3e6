#pragma once
// Tallik::ProfileCards::UserGeneratedContentItems: the rows of single card entries, in a small form
// (half-width cards) and a large one (full-width cards and full lists). A document row shows its
// kind's icon, its name and, large, its size; a tap opens it as the card file opener allows. A link
// row shows its preview or a placeholder (blue for a valid link, grey otherwise) and the address
// without its scheme (and without a leading "www." label of a host of three or more parts); only
// a valid http(s) link reacts to a tap, opened with "http://" before a text without a scheme.
#include "Tallik/ProfileCards/UgcDocumentOpen.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

class QStackedLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {
class UGCPageViewContext;
class UgcCoverPicture;
}

namespace Tallik::ProfileCards::UserGeneratedContentItems {

inline constexpr QRgb kValidLinkGround = 0xFF6897F0;
inline constexpr QRgb kInvalidLinkGround = 0xFFF3F4F6;
inline constexpr QRgb kLinkColor = 0xFF3740F2;
inline constexpr QRgb kPlainColor = 0xFF172B4D;

// The stored text as an address ("http://" before a text without a scheme); none unless http(s).
std::optional<QUrl> linkUrl(const QString& stored);
// The address as a row shows it.
QString _formatUrl(const QUrl& url);

// A document row's tap: the cached copy opens at once, else it downloads in one of the window's
// five download slots; a failure shows "Failed to open file. Please try again later.". While it
// runs, opening is set and further taps do nothing. downloading (may be empty) learns when a
// download starts waiting for its slot and when it ends, progress (may be empty) its share so far.
// onScreen (may be empty) tells whether the tapped row is still shown: once it is not, a waiting
// download never starts, and a running one ends in the file cache unopened and unreported.
void _openFile(TKD::UiContext& ctx, const UserGeneratedContentStorageFile& file,
                  const std::shared_ptr<bool>& opening, std::function<void(bool)> downloading = nullptr,
                  std::function<void(double)> progress = nullptr, std::function<bool()> onScreen = nullptr);

// open (may be empty): the document's open kept by its card across rebuilds of the row.
QWidget* documentItem(TKD::UiContext& ctx, const UserGeneratedContent& card, int index, bool interactive,
                      std::optional<bool> large = std::nullopt, std::shared_ptr<UgcDocumentOpen> open = nullptr);
// Contact `index` of a contacts card: the contact's picture tile filling the item, or, for a vCard
// not read yet, a loading box (corners of 4 when half) until the fetched vCard is imported. With a
// context a tap runs defaultOnTap; without one the item does not react.
QWidget* contactItem(TKD::UiContext& ctx, const std::vector<UserGeneratedContentContactEntry>& entries, int index,
                     bool half, const std::shared_ptr<UGCPageViewContext>& context);
// A tap on contact `index` of a contacts card: a service user's card opens at once; a vCard is
// fetched (http(s) only, behind the progress dialog after a second) and imported first. A failure
// opens nothing.
void defaultOnTap(int index, const std::vector<UserGeneratedContentContactEntry>& entries,
                  const std::shared_ptr<UGCPageViewContext>& context);
inline constexpr int kVcfProgressDelayMs = 1000;

QWidget* linkItem(TKD::UiContext& ctx, const UserGeneratedContent& card, int index, bool interactive,
                  std::optional<bool> large = std::nullopt);

} // namespace Tallik::ProfileCards::UserGeneratedContentItems

namespace Tallik::Widgets {
class GrowingCircularProgressIndicator;
}

namespace Tallik::ProfileCards {

// One contact of a contacts card, filling the space it is given: the contact's picture tile, or,
// for a vCard, a loading box (corners of radius when given) until the vCard is read; a vCard read
// before shows at once. onTap (may be empty) runs on a tap.
class UserGeneratedContentContactItem final : public QWidget {
public:
    UserGeneratedContentContactItem(TKD::UiContext& ctx, UserGeneratedContentContactEntry entry,
                                    std::optional<int> radius, std::function<void()> onTap, QWidget* parent = nullptr);
    const UserGeneratedContentContactEntry& entry() const { return m_entry; }

private:
    // The contact's tile filling the item; inert to the pointer (the item takes the taps).
    QWidget* _buildContactTile(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    // The loading box while a shared vCard is read.
    QWidget* _buildProgress();
    // Reads the vCard's local copy (fetched when there is none) and shows its contact; the
    // loading box stays on failure.
    void _resolveContact();
    // Shows content in place of what the item showed.
    void showContent(QWidget* content);

    TKD::UiContext& m_ctx;
    UserGeneratedContentContactEntry m_entry;
    int m_radius;
};

// Document `index` of a documents card; a tap (when interactive) opens it, downloading it first
// when it is not in the file cache. While the open runs it takes no taps; while it downloads a
// ring in the icon's place shows its progress.
class UserGeneratedContentDocumentItem final : public QWidget {
public:
    UserGeneratedContentDocumentItem(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, int index,
                                     bool interactive, std::optional<bool> large = std::nullopt,
                                     QWidget* parent = nullptr, std::shared_ptr<UgcDocumentOpen> open = nullptr);
    const UserGeneratedContent::Ptr& content() const { return m_content; }
    int index() const { return m_index; }
    bool opening() const { return *m_open->opening; }
    bool downloading() const { return m_open->downloading; }
    // The share downloaded so far, 0 to 1; none unless downloading.
    std::optional<double> progress() const { return m_open->progress; }

private:
    void openFile();
    // Shows the open's download (the ring in the icon's place) or its end.
    void showDownload();

    TKD::UiContext& m_ctx;
    UserGeneratedContent::Ptr m_content;
    int m_index;
    int m_iconSize = 0;
    std::shared_ptr<UgcDocumentOpen> m_open;
    QStackedLayout* m_icon = nullptr;
    Widgets::GrowingCircularProgressIndicator* m_ring = nullptr;
};

// Link `index` of a links card; a tap (when interactive) opens a valid link in the browser.
class UserGeneratedContentLinkItem final : public QWidget {
public:
    UserGeneratedContentLinkItem(TKD::UiContext& ctx, UserGeneratedContent::Ptr content, int index, bool interactive,
                                 std::optional<bool> large = std::nullopt, QWidget* parent = nullptr);
    const UserGeneratedContent::Ptr& content() const { return m_content; }
    int index() const { return m_index; }

private:
    // The icon square on the ground of a valid or an invalid link, with the white picture icon.
    static UgcCoverPicture* buildPlaceholder(TKD::UiContext& ctx, int square, int corners, bool valid);

    UserGeneratedContent::Ptr m_content;
    int m_index;
};

} // namespace Tallik::ProfileCards
