/*
 * Reads the installer's message files, offers the languages found in them and puts the chosen
 * language's texts into a shared table. LoadInstallMessageFile merges a file with its siblings
 * into one list of lines, TLanguageChoice builds its choices from the header lines, and Apply
 * passes the list to LoadMsg, which copies one block into the table. The texts, their folder and
 * the chosen languages live in function-level statics shared by all callers. The first text
 * doubles as the loaded mark, so ResetInstallMessages has to run before another language can be
 * loaded.
 */
#include "core/Language.h"

#include "core/DllMisc.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibListings.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"

#include <QFileInfo>
#include <algorithm>

namespace Language {

namespace {

const QString ProgramVersionText = QStringLiteral("6.95.00.03");

// The slash is kept so that a file name can be appended directly: "a/b/x.msg" gives "a/b/". A name
// without a slash gives an empty folder.
QString FolderOf(const QString &fileName)
{
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

QString DamagedBlockText(const QString &path)
{
    return QStringLiteral("Language:Loadmsg - Damaged <") + path + QStringLiteral("> file. ") +
           QStringLiteral("Each entry must have ") + QString::number(InstallMessageCount) +
           QStringLiteral(" lines plus a header. Reinstall the program.");
}

// A text line of a block: not empty and beginning with a blank.
bool IsTextLine(const QString &line)
{
    return !line.isEmpty() && line.at(0) == QLatin1Char(' ');
}

// The reading order of the siblings: name order without regard to case,
// then "Install.Msg" changes places with the first name.
QStringList ReadingOrder(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive) < 0;
    });
    // The search starts at 1 because a match at 0 is already in place. This is a swap, not an
    // insertion: Install.Eng, Install.Fre, Install.Msg becomes Install.Msg, Install.Fre,
    // Install.Eng.
    for (int i = 1; i < names.size(); ++i) {
        if (names.at(i).compare(InstallMessageFileBaseName, Qt::CaseInsensitive) == 0) {
            names.swapItemsAt(0, i);
            break;
        }
    }
    return names;
}

} // namespace

std::array<QString, InstallMessageCount> &InstallMessages()
{
    static std::array<QString, InstallMessageCount> texts;
    return texts;
}

// N counts from 1, so message 15 is element 14 of the table. A number outside the range gives an
// empty text instead of an invalid access.
QString InstallMessage(int N)
{
    if (N < 1 || N > InstallMessageCount)
        return QString();
    return InstallMessages()[N - 1];
}

QString &InstallMessageFolder()
{
    static QString folder;
    return folder;
}

QStringList &ChosenLanguages()
{
    static QStringList languages;
    return languages;
}

void ResetInstallMessages()
{
    InstallMessages().fill(QString());
    InstallMessageFolder().clear();
    ChosenLanguages().clear();
}

// "ENG" and "eng" both become "Eng". The empty case returns early because at(0) needs a character.
QString FormatLanguagePrefix(const QString &Code)
{
    if (Code.isEmpty())
        return Code;
    return UniCode::ToUpper(Code.at(0)) + UniCode::ToLower(Code.mid(1));
}

QString InstallMessageFileName()
{
    const QString setupFolder = KyvTypes::SPPath;
    const QString inSetup = setupFolder + InstallMessageFileBaseName;
    // The fallback to HDPath applies only when no setup folder is set. Otherwise the setup path is
    // returned even if the file is absent, and the load that follows has to deal with that.
    if (!WinSys::File_Exists(inSetup) && setupFolder.isEmpty())
        return KyvTypes::HDPath + InstallMessageFileBaseName;
    return inSetup;
}

bool Available(const QString &Code)
{
    const QString setupFolder = KyvTypes::SPPath;
    return WinSys::File_Exists(setupFolder + QStringLiteral("Lang") + Code + QStringLiteral(".101")) ||
           WinSys::File_Exists(setupFolder + QStringLiteral("Lang") + Code + QStringLiteral(".801")) ||
           WinSys::File_Exists(KyvTypes::HDPath + QStringLiteral("Messages.") + Code);
}

void CombineIntoOneLine(QStringList &Lines)
{
    for (int i = Lines.size() - 1; i >= 1; --i) {
        const QString trimmed = Lines.at(i).trimmed();
        if (!trimmed.startsWith(QLatin1Char('+')))
            continue;
        Lines[i - 1] += QLatin1Char(' ') + trimmed.mid(1).trimmed();
        Lines.removeAt(i);
    }
}

bool ValidateMessageSubfile(const QString &FileName, const QStringList &Lines)
{
    // A file marked "00" holds no language of its own.
    if (Lines.size() >= 2 && DllMisc::Token(Lines.at(1), 1) == QLatin1String("00"))
        return false;
    // An empty list also passes, as 0 is a multiple of any block size, and adds nothing to the
    // merged result.
    if (Lines.size() % InstallBlockLines == 0)
        return true;
    IOLib::SignalContinue(
        QStringLiteral("Language.ValidateMessageSubfile - Damaged <") + FileName + QStringLiteral("> ") +
        IOLib::FileCreationDateString(FileName) + QStringLiteral(" file. ") + QStringLiteral("Each entry must have ") +
        QString::number(InstallMessageCount) + QStringLiteral(" lines plus a header. Actual line count is ") +
        QString::number(Lines.size()) + QStringLiteral(". Update Install.??? to match Message.??? file"));
    return false;
}

QStringList LoadInstallMessageFile(const QString &FileName)
{
    const QString folder = FolderOf(FileName);
    const QString baseName = QFileInfo(FileName).completeBaseName();
    QStringList result;
    // LoadMsg later uses this folder to name the file in its damage report.
    InstallMessageFolder() = folder;
    QStringList names;
    IOLib::GetFileNames(folder + baseName + QStringLiteral(".*"), names);
    for (const QString &name : ReadingOrder(names)) {
        if (IOLib::IsBackupFileName(name))
            continue;
        const QString path = folder + name;
        TStringList file;
        if (!StrngLst::LoadFromFile(file, path)) {
            IOLib::SignalContinue(QStringLiteral("Language.LoadInstallMessageFile <") + path +
                                        QStringLiteral("> FAILED To Load"));
            continue;
        }
        QStringList lines = file.ToQStringList();
        // Comments and continuation lines must be gone before validation, which counts the
        // remaining lines against the block size.
        Msgs::StripComments(lines);
        CombineIntoOneLine(lines);
        if (ValidateMessageSubfile(path, lines))
            result += lines;
    }
    return result;
}

bool CopyMessageFile(const QString &Source, const QString &Dest)
{
    // Dest receives the merged lines of Source and its accepted siblings, not a plain copy of
    // Source.
    TStringList lines;
    lines.SetLines(LoadInstallMessageFile(Source));
    return StrngLst::SaveToFile(lines, Dest, true);
}

void LoadMsg(const QStringList &InstallMsgs, const QString &Code)
{
    if (InstallMessageFolder().isEmpty())
        InstallMessageFolder() = KyvTypes::HDPath;
    auto &texts = InstallMessages();
    // Texts already present are kept, whatever Code asks for.
    if (!texts[0].isEmpty())
        return;
    int header = -1;
    for (int i = 0; i < InstallMsgs.size(); ++i) {
        if (InstallMsgs.at(i).left(3).compare(Code, Qt::CaseInsensitive) == 0) {
            header = i;
            break;
        }
    }
    if (header < 0)
        return;
    // The whole block is checked before any text is taken, so a damaged
    // block leaves no half-filled texts behind.
    for (int i = 1; i <= InstallMessageCount; ++i) {
        const int line = header + i;
        if (line >= InstallMsgs.size() || !IsTextLine(InstallMsgs.at(line)))
            IOLib::Signal(DamagedBlockText(InstallMessageFolder() + InstallMessageFileBaseName));
    }
    // The line after the header becomes element 0. The first four characters are dropped, so a
    // text shorter than that ends up empty.
    for (int i = 1; i <= InstallMessageCount; ++i)
        texts[i - 1] = InstallMsgs.at(header + i).mid(4);
    KyvTypes::ProductName = texts[14].trimmed();
    KyvTypes::ProgramVersion = ProgramVersionText;
    // Message 14 gets message 15 in front of it. The early return on a filled table keeps the
    // prefix from being added twice.
    texts[13] = texts[14] + QLatin1Char(' ') + texts[13];
}

// ---- the chooser

TLanguageChoice::TLanguageChoice()
{
    const QString path = InstallMessageFileName();
    InstallMsgs = LoadInstallMessageFile(path);
    if (InstallMsgs.isEmpty())
        IOLib::Signal(QStringLiteral("Language:FormCreate2 - Unable to Load File <") + path +
                            QStringLiteral(">, Reinstall Program.\""));
    for (QString &line : InstallMsgs) {
        line = StrPos::TrimRight(line);
        if (line.isEmpty() || line.at(0) == QLatin1Char(' '))
            continue;
        const QString code = DllMisc::Token(line, 1);
        // Unavailable languages are skipped before anything is appended, so one index means the
        // same language in all three lists.
        if (!Available(FormatLanguagePrefix(code)))
            continue;
        ShortForms.append(code);
        Versions.append(DllMisc::Token(line, 2));
        DisplayNames.append(DllMisc::Token(line, 3));
    }
    if (DisplayNames.isEmpty())
        IOLib::Signal(QStringLiteral("Language.FormCreate3 - No languages for <") + path +
                            QStringLiteral("> Path containing ") + InstallMessageFileBaseName);
    Ticks = QList<bool>(DisplayNames.size(), false);
    if (Count() > 1) {
        QString userLanguage;
        KyvTypes::SetDefaultUserLanguage(userLanguage);
        // Entry 0 needs no comparison: without a match, Selected simply keeps its initial value.
        for (int i = 1; i < Count(); ++i) {
            if (ShortForms.at(i).compare(userLanguage, Qt::CaseInsensitive) == 0) {
                Selected = i;
                break;
            }
        }
    }
    Ticks[Selected] = true;
}

void TLanguageChoice::SetChecked(int Index, bool Checked)
{
    if (Index >= 0 && Index < Ticks.size())
        Ticks[Index] = Checked;
}

int TLanguageChoice::FirstTicked() const
{
    const int first = int(Ticks.indexOf(true));
    // Falling back to 0 keeps Selected a valid index when nothing is ticked.
    return first < 0 ? 0 : first;
}

void TLanguageChoice::ClickItemText(int Index, bool MainWindowPresent)
{
    if (Index < 0 || Index >= Count())
        return;
    Selected = Index;
    // With a main window present one tick remains; without it, earlier ticks stay and several
    // languages can be chosen.
    if (MainWindowPresent)
        Ticks.fill(false);
    Ticks[Index] = true;
}

void TLanguageChoice::ClickCheckBox(int Index, bool MainWindowPresent)
{
    if (Index < 0 || Index >= Count())
        return;
    if (MainWindowPresent) {
        // A running program changes one language for another.
        ClickItemText(Index, true);
        return;
    }
    Ticks[Index] = !Ticks[Index];
    // Unticking the selected entry moves the selection: with 0 and 2 ticked and 2 selected,
    // unticking 2 selects 0. Ticking another box leaves Selected alone.
    if (Index == Selected && !Ticks[Index])
        Selected = FirstTicked();
}

void TLanguageChoice::SetDefaultLanguages()
{
    for (int i = 0; i < Count(); ++i) {
        // The selected language counts even when its box is unticked. Entries are appended, so
        // earlier ones remain until ResetInstallMessages.
        if (Ticks.at(i) || i == Selected)
            ChosenLanguages().append(ShortForms.at(i));
    }
}

void TLanguageChoice::Apply(bool MainWindowPresent)
{
    // A second call must stop here, because the first one empties InstallMsgs at its end.
    if (LoadedFlg)
        return;
    KyvTypes::LanguageBibleVersion = Versions.at(Selected);
    // This flag also makes SetDefaultFonts leave the system font names as they are.
    if (Count() > 1)
        KyvTypes::Opt.LanguageSelected = true;
    const QString language = FormatLanguagePrefix(ShortForms.at(Selected));
    KyvTypes::Opt.Language = language;
    LoadMsg(InstallMsgs, language);
    if (MainWindowPresent) {
        Services::Shell.LoadUserConfiguration();
        // The language is set after loading and before saving, so that loading cannot override the
        // new choice.
        Services::Shell.SetOptLanguage(language);
        Services::Shell.SaveUserConfiguration();
    }
    SetDefaultLanguages();
    InstallMsgs.clear();
    LoadedFlg = true;
}

} // namespace Language
