/*
 * Forwards the name editor request to the ProfileEditor, which builds the widget.
 */
#include "Tallik/Utils/ProfileEditorHost.h"

#include "Tallik/Utils/ProfileEditor.h"

namespace Tallik::Utils {

QWidget* ProfileEditorHost::buildNameEditor(ProfileEditor& editor)
{
    return editor.buildNameEditor();
}

} // namespace Tallik::Utils
