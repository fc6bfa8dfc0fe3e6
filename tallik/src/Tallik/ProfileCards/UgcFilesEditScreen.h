#pragma once
// Tallik::ProfileCards::UgcFilesEditScreen: what the documents and pictures editors share: the
// caption, the list of files (up to 10; local ones until Save uploads them) and the save with
// uploads, which keeps only the files that have a storage id afterwards and leaves the screen open,
// as it was, when every new file failed. A file removed or added redraws the files part alone, so the
// caption keeps the focus and the cursor.
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <vector>

namespace Tallik::ProfileCards {

class UgcFilesEditScreen : public UserGeneratedContentEditScreen {
public:
    static constexpr int kMaxFiles = 10;
    using Files = std::vector<UserGeneratedContentStorageFile>;

    bool saveCondition() const override;
    void _onSaveAction() override;

    void setCaption(const QString& caption);
    void removeFile(int index);
    // Appends local files, at most as many as are missing to 10.
    void appendFiles(const Files& files);
    const Files& files() const { return m_files; }

protected:
    UgcFilesEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr card, bool isNew,
                       std::function<void(Outcome)> onDone, QString word);

    // The card as opened: its caption and files (empty when it is of another kind).
    virtual QString cardCaption() const = 0;
    virtual Files cardFiles() const = 0;
    virtual bool flagsChanged() const { return false; }
    virtual UserGeneratedContent::Ptr make(const QString& caption, Files stored) const = 0;
    int missing() const { return kMaxFiles - static_cast<int>(m_files.size()); }
    // Starts the working copy from the card.
    void startFrom(const QString& caption, Files files);

    QString m_caption;
    Files m_files;

private:
    QString m_word;
};

} // namespace Tallik::ProfileCards
