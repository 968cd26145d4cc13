#pragma once
// The reader's help: its manual "Help<lang>.Pdf" beside the program, opened
// by the desktop's own viewer; when it is not there, a message says where it
// belongs. Help modules ("KyvLiteHelp...") are hidden from the module lists.
#include <QString>

namespace SysHelp {

// The manual's path: the program folder and "HelpEng.Pdf" (the message file's language).
QString ManualPath();
// The help button and F1.
void SysHelpMenuHelp();
bool IsHelpModule(const QString &moduleAbr);

} // namespace SysHelp
