/*
 * Holds an editor's working copy of a caption and a file list, apart from the card until Save. The
 * edit methods change that copy and notify the base class. _onSaveAction uploads the files and
 * closes with a new card that the subclass makes from the stored ones.
 */
#include "Tallik/ProfileCards/UgcFilesEditScreen.h"

#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentUtils.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"

namespace Tallik::ProfileCards {

UgcFilesEditScreen::UgcFilesEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card, bool isNew,
                                       std::function<void(Outcome)> onDone, QString word)
    : UserGeneratedContentEditScreen(ctx, std::move(card), isNew, std::move(onDone)), m_word(std::move(word))
{}

void UgcFilesEditScreen::startFrom(const QString& caption, Files files)
{
    m_caption = caption;
    m_files = std::move(files);
}

bool UgcFilesEditScreen::saveCondition() const
{
    // Comes first, so an existing card whose last file was removed cannot be saved either.
    if (m_files.empty()) return false;
    if (isNewContent()) return true;
    return m_caption != cardCaption() || m_files != cardFiles() || flagsChanged();
}

void UgcFilesEditScreen::setCaption(const QString& caption)
{
    m_caption = Widgets::CharacterLimit::limit(caption, UserGeneratedContentCommonWidgets::kCaptionLength);
    changed();
}

void UgcFilesEditScreen::removeFile(int index)
{
    if (index < 0 || index >= static_cast<int>(m_files.size())) return;
    m_files.erase(m_files.begin() + index);
    itemsChanged();
}

void UgcFilesEditScreen::appendFiles(const Files& files)
{
    // Files past the limit are dropped from the end: with 8 listed and 5 given, room is 2 and the
    // first two are added.
    const int room = missing();
    for (int i = 0; i < room && i < static_cast<int>(files.size()); ++i)
        m_files.push_back(files[static_cast<size_t>(i)]);
    itemsChanged();
}

void UgcFilesEditScreen::_onSaveAction()
{
    if (busy() || !saveCondition()) return;
    setBusy(true);
    // Copied now, so the card gets the caption that stood when the upload began.
    const QString caption = m_caption;
    // Held weakly, so a running upload does not keep a closed screen alive.
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    UserGeneratedContentUtils::uploadFiles(m_ctx, m_files, m_word)
        ->then([weak, caption](const std::optional<Files>* list, std::exception_ptr) {
            auto p = std::static_pointer_cast<UgcFilesEditScreen>(weak.lock());
            // Closed while the uploads ran: the outcome is dropped.
            if (!p || p->isDisposed() || !p->controller()) return;
            // Cleared before the test for failure, so that a failed upload does not leave the
            // screen busy and Save can run again.
            p->setBusy(false);
            if (!list || !*list) return;
            Files stored;
            for (const auto& f : **list)
                if (!f.id.isEmpty()) stored.push_back(f);
            p->closeWith(p->make(caption, std::move(stored)));
        });
}

} // namespace Tallik::ProfileCards
