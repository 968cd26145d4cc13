// Module read-me and multimedia items (unit common).
#include "core/CommonDocuments.h"

#include "core/UniCodeMarkup.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/StringList.h"

#include <QFileInfo>

namespace Common {

namespace {

// Takes the first blank-separated word of a list line: "KJV  King James" gives "KJV". A line of
// blanks gives an empty string, which SetUpReadMe answers with no read-me.
QString AbbreviationOf(const QString &selectedLine)
{
    return selectedLine.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

QString FileText(const QString &fileName)
{
    // A missing file and one that fails to load both come back as an empty string, so
    // ShowModuleReadme can join the parts without handling errors.
    TStringList lines;
    if (!WinSys::File_Exists(fileName) || !StrngLst::LoadFromFile(lines, fileName))
        return QString();
    return lines.Text();
}

// The item's file in the module, else in the alternative module.
QString ItemPath(TNoteType noteType, TNotePtr notePtr, TNoteType altNoteType, TNotePtr altNotePtr, int n)
{
    // A non-empty path is not enough: the file must also exist, otherwise the same item number is
    // tried in the alternative module. An empty result means neither has it.
    const QString path = Services::Common.GetMultiMediaPath(noteType, notePtr, n);
    if (!path.isEmpty() && WinSys::File_Exists(path))
        return path;
    const QString alternative = Services::Common.GetMultiMediaPath(altNoteType, altNotePtr, n);
    return !alternative.isEmpty() && WinSys::File_Exists(alternative) ? alternative : QString();
}

} // namespace

QString SetUpReadMe(const QString &SelectedLine)
{
    const QString abbreviation = AbbreviationOf(SelectedLine);
    if (abbreviation.isEmpty())
        return QString();
    const QString folder = Services::Common.ModuleNoteControlPath(abbreviation);
    if (folder.isEmpty())
        return QString();
    const QString candidates[] = {
        WinSys::MakePath(folder) + Services::CompilerQueries.UserCompiledModuleName(abbreviation) + QStringLiteral(".Txt"),
        WinSys::MakePath(folder) + abbreviation + QStringLiteral(".Doc"),
        WinSys::MakePath(folder) + QStringLiteral("Copyrite.Dat"),
    };
    for (const QString &candidate : candidates)
        if (WinSys::File_Exists(candidate))
            return WinSys::ResolveFileName(candidate);
    return QString();
}

void ShowModuleReadme(const QString &SelectedLine)
{
    const QString readMe = SetUpReadMe(SelectedLine);
    QStringList licence;
    Msgs::GetMessageList(Msgs::StatusConsumerLicence, licence);
    // An empty line goes in after the first line of the licence. The test keeps insert(1) within
    // range when the message list is empty.
    if (!licence.isEmpty())
        licence.insert(1, QString());
    const QString rights = readMe.isEmpty() ? QString() : FileText(WinSys::ExtractFilePath(readMe) + QStringLiteral("Copyrite.Dat"));
    const QString tail = rights + QStringLiteral("\r\n") + licence.join(QStringLiteral("\r\n"));
    QString body = readMe.isEmpty() ? QString() : FileText(readMe);
    if (Services::Common.IsCurrentModuleEnglish())
        body = UniCode::ConvertDittoToUnicode(body);
    // Without a body the text starts with the tail, so the licence is still shown for a module
    // that has no read-me.
    QString text = body.isEmpty() ? tail : body + QStringLiteral("\r\n") + tail;
    // The order matters: taking out character 31 first can bring a blank, \x1E and a blank
    // together, which the next line then removes as one piece.
    text.remove(QChar(31));
    text.remove(QStringLiteral(" \x1E "));
    Services::Common.ShowTextData(readMe, text);
}

bool ShowMultiMedia(TNoteType NoteType, TNotePtr NotePtr, TNoteType AltNoteType, TNotePtr AltNotePtr, int N,
                    const QString &Caption)
{
    const QString path = ItemPath(NoteType, NotePtr, AltNoteType, AltNotePtr, N);
    if (path.isEmpty())
        return false;
    Services::TextWindowQueries.MultiMediaFormInit(path, Caption);
    return true;
}

bool SoundPlayer(TNoteType NoteType, TNotePtr NotePtr, TNoteType AltNoteType, TNotePtr AltNotePtr, int N,
                 const QString &Caption)
{
    // Closing comes before the lookup, so an open item is closed even when no file is found and
    // the result is false.
    Services::TextWindows.MultiMediaClose();
    const QString path = ItemPath(NoteType, NotePtr, AltNoteType, AltNotePtr, N);
    if (path.isEmpty())
        return false;
    // The form is the fallback for sounds too: it opens when the item is not of type SMP or when
    // AsyncSoundPlayer returns false. Once a file is found the result is true either way.
    const bool sound = Services::TextWindowQueries.GetMultiMediaNoteType(WinSys::ExtractFileExt(path)) == SMP;
    if (!sound || !Services::TextWindowQueries.AsyncSoundPlayer(path))
        Services::TextWindowQueries.MultiMediaFormInit(path, Caption);
    return true;
}

} // namespace Common
