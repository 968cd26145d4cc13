#pragma once
// Module fonts (unit Fonts): fonts that modules ship for their scripts are
// collected in the folder "Fonts" of the user data folder, and loaded for
// this program at once so its windows can show the scripts. The user
// installs them for the whole desktop from there (into the user's font
// folder); at each start the main window removes from the collection the
// fonts the user's font folder already holds, and the folder once it is empty.
#include <QString>

namespace Fonts {

// The collection folder: UDPath + "Fonts".
QString FontCollectionFolder();
// Copies the font files ("*.tt?", "*.ot?") of SourceDir into TargetDir and
// loads each one for the program. True when there were font files and every
// copy succeeded; copying out of the collection folder moves the files.
bool CopyTTFonts(const QString &SourceDir, const QString &TargetDir);
bool FontLoad(const QString &Dir);
// Tidies the collection folder (see above) and loads the fonts still there.
void FontLoadIntoWindows();
// Installer clean-up: HDPath + "Fonts" with its contents, and the "*.ttf"
// files of HDPath and of UDPath.
void DeleteKYVFontDirectory();
// ".ttf", ".ttc", ".otf" or ".otc", in any case.
bool IsTTFont(const QString &FileName);

} // namespace Fonts
