#include "Tallik/Contacts/ProfileEditorHost.h"

#include "Tallik/Contacts/ProfileEditor.h"

namespace Tallik::Utils {

QWidget* ProfileEditorHost::buildNameEditor(ProfileEditor& editor)
{
    return editor.buildNameEditor();
}

} // namespace Tallik::Utils
