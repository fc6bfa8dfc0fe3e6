/*
 * Supplies the default name field by forwarding to the ProfileEditor it is given.
 */
#include "Tallik/Contacts/ProfileEditorHost.h"

#include "Tallik/Contacts/ProfileEditor.h"

namespace Tallik::Contacts {

QWidget* ProfileEditorHost::buildNameEditor(ProfileEditor& editor)
{
    return editor.buildNameEditor();
}

} // namespace Tallik::Contacts
