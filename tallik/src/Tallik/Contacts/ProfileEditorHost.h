#pragma once
// Tallik::Contacts::ProfileEditorHost: what a page that edits a profile supplies to its
// ProfileEditor: the save, the delete button's text and action, the search switch's hint, a step
// after each change of the name, and optionally its own name field and content cards.
#include "Tallik/Utils/ProfileEditModel.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Contacts {

class ProfileEditor;

class ProfileEditorHost {
public:
    virtual ~ProfileEditorHost() = default;

    // Persists the collected model.
    virtual void doSaveProfile(const Utils::ProfileEditModel& model) = 0;
    // Empty: no delete button.
    virtual QString deleteText() const { return {}; }
    virtual void onDelete() {}
    virtual QString appearInSearchResultHint() const { return {}; }
    // After each change typed into the name field.
    virtual void handleNameChanged() {}
    // The name field; the editor's own by default.
    virtual QWidget* buildNameEditor(ProfileEditor& editor);
    // The content-card section; none by default.
    virtual std::vector<QWidget*> buildUGCEditor() { return {}; }
    // The page that shows the editor: updated after each change, held while its body lives.
    virtual std::shared_ptr<Utils::ViewPage> editorPage() = 0;
};

} // namespace Tallik::Contacts
