#pragma once
// Interface languages and the installation messages.
//
// "Install.Msg" and its siblings (Install.Eng, Install.Fra, ...) hold one
// block of 42 lines per language: a header line (language code, the Bible
// version that goes with the language, display name) and 41 text lines, each
// beginning with a blank and its text from the fifth character on. The block
// of the interface language becomes the program-wide installation messages,
// which the installer, the message dialog and the error reports use before
// or beside the message file.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace Language {

constexpr int InstallMessageCount = 41;
// Lines of one language's block: its header and its texts.
constexpr int InstallBlockLines = InstallMessageCount + 1;
inline const QString InstallMessageFileBaseName = QStringLiteral("Install.Msg");

// Text N (1..41) of the interface language; empty until read or out of range.
QString InstallMessage(int N);
std::array<QString, InstallMessageCount> &InstallMessages();
// The folder of the last installation-message file read (ends in "/").
QString &InstallMessageFolder();
// Language codes whose language packs are to be installed.
QStringList &ChosenLanguages();
// Back to the start state: no texts, no folder, no chosen languages.
void ResetInstallMessages();

// First character upper case, the rest lower case ("eng" gives "Eng").
QString FormatLanguagePrefix(const QString &Code);
// The set-up folder's "Install.Msg"; without a set-up folder, the program
// folder's when the first does not exist.
QString InstallMessageFileName();
// A language pack archive of Code lies in the set-up folder, or its message
// file in the program folder.
bool Available(const QString &Code);

// The lines of every valid installation-message file beside FileName,
// "Install.Msg" first, then its siblings in name order.
QStringList LoadInstallMessageFile(const QString &FileName);
// Joins every line whose first non-blank character is "+" to the line above.
void CombineIntoOneLine(QStringList &Lines);
// True when Lines hold whole blocks. A file that does not is reported and
// skipped; it stays on disk, as it may be a file the user is editing.
bool ValidateMessageSubfile(const QString &FileName, const QStringList &Lines);
// Saves the combined installation messages of Source and its siblings to Dest.
bool CopyMessageFile(const QString &Source, const QString &Dest);
// Fills the installation messages from the block of language Code in
// InstallMsgs (once per run). A damaged block raises the internal error
// naming the file; the file is left as it is.
void LoadMsg(const QStringList &InstallMsgs, const QString &Code);

// The language chooser without its window: which languages are offered,
// which one is selected and which are ticked, and applying the choice.
class TLanguageChoice {
public:
    // Reads the installation messages and the offered languages; raises the
    // internal error when there is no file or no language.
    TLanguageChoice();

    int Count() const { return int(DisplayNames.size()); }
    const QStringList &Languages() const { return DisplayNames; }
    const QStringList &LanguageShortForm() const { return ShortForms; }
    const QStringList &LanguageVersion() const { return Versions; }
    // With a single language the chooser is never shown.
    bool Visible() const { return Count() > 1; }

    int ItemIndex() const { return Selected; }
    bool Checked(int Index) const { return Ticks.value(Index); }
    void SetChecked(int Index, bool Checked);

    // A click on the text of an item or on its check box. Before the main
    // window exists several languages may be ticked (the packs to install);
    // while the program runs exactly the selected language is.
    void ClickItemText(int Index, bool MainWindowPresent);
    void ClickCheckBox(int Index, bool MainWindowPresent);

    // Applies the choice once: interface language, its installation
    // messages, its Bible version and the chosen languages.
    void Apply(bool MainWindowPresent);
    bool Loaded() const { return LoadedFlg; }

private:
    void SetDefaultLanguages();
    int FirstTicked() const;

    QStringList InstallMsgs;
    QStringList ShortForms;
    QStringList Versions;
    QStringList DisplayNames;
    QList<bool> Ticks;
    int Selected = 0;
    bool LoadedFlg = false;
};

} // namespace Language
