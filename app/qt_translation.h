// qt_translation.h: Qt's own texts (standard buttons, file dialogs) in Brazilian Portuguese, like
// the program's.
#pragma once

/// Loads Qt's Brazilian Portuguese translation (qtbase_pt_BR.qm from Qt's translations folder)
/// into the running application, whatever the user's language. False when it is not installed:
/// Qt's texts then stay in English and the program works all the same.
bool installQtTranslation();
