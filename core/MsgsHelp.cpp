// Help topics: the help pages of the interface language in the program's own
// viewer, or the web help pages, chosen once per run.
#include "core/CommonDocuments.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "platform/Launcher.h"
#include "platform/StringList.h"


namespace Msgs {

namespace {

struct THelpState {
    QString HelpFile;
    QString HelpFileDate;
    QString WebHelpBase;
    bool AskWebHelp = true;
    bool UseWebHelp = false;
};

THelpState &Help()
{
    static THelpState state;
    return state;
}

QString WebHelpPage(int helpId)
{
    return helpId == HelpContents ? HelpPageFileName(helpId) : QStringLiteral("source/html/") + HelpPageFileName(helpId);
}

void OpenWebHelp(int helpId)
{
    const QString address = Help().WebHelpBase + WebHelpPage(helpId);
    // Without a base the page name alone would be taken for a file in
    // whatever folder the program runs in.
    if (!Common::IsWebAddress(Help().WebHelpBase) || !Platform::OpenWithDesktop(address))
        IOLib::SignalContinue(QStringLiteral("Msgs.TB_Help Error linking to help <") + address +
                              QLatin1Char('>'));
}

} // namespace

void SetUpSystemHelpPath()
{
    THelpState &help = Help();
    if (Services::Install.IsWine()) {
        help.HelpFile.clear();
        help.AskWebHelp = false;
        return;
    }
    // The help pages ship in the folder "help" beside the program; a language
    // of its own has its pages in a sub-folder named by its code. "***" (no
    // language chosen) must not be read as a file pattern.
    const QString language = KyvTypes::Opt.Language;
    const QString index = HelpPageFileName(HelpContents);
    const QString ofLanguage = KyvTypes::HDPath + HelpFolderName + QLatin1Char('/') + language + QLatin1Char('/') + index;
    const bool hasOwn = !language.isEmpty() && UniCode::IsAlpha(language) && WinSys::File_Exists(ofLanguage);
    help.HelpFile = hasOwn ? ofLanguage : KyvTypes::HDPath + HelpFolderName + QLatin1Char('/') + index;
    help.HelpFileDate = IOLib::FileCreationDateString(help.HelpFile);
}

QString SystemHelpFile()
{
    return Help().HelpFile;
}

QString HelpFileDate()
{
    return Help().HelpFileDate;
}

void SetWebHelpBase(const QString &Address)
{
    const bool web = Address.isEmpty() || Common::IsWebAddress(Address);
    if (!web)
        WinSys::StartupLog(QStringLiteral("Msgs.SetWebHelpBase Not a web address, web help not used <") + Address +
                           QLatin1Char('>'));
    Help().WebHelpBase = web ? Address : QString();
}

QString WebHelpBase()
{
    return Help().WebHelpBase;
}

void TB_Help(int HelpId, const QString &HelpFile)
{
    THelpState &help = Help();
    if (help.AskWebHelp) {
        help.UseWebHelp = !help.WebHelpBase.isEmpty() && QueryMessage(QueryUseWebBasedHelp);
        help.AskWebHelp = false;
    }
    Services::TextWindows.MdiPrefixRoutine(QStringLiteral("Msgs.TB_Help"));
    const QString file = HelpFile.isEmpty() ? help.HelpFile : HelpFile;
    if (help.UseWebHelp || file.isEmpty()) {
        OpenWebHelp(HelpId);
        return;
    }
    const int topic = HelpId == HelpContents ? 0 : HelpTopicNumber(HelpId);
    if (!Platform::OpenHelpFile(file, topic))
        IOLib::SignalContinue(QStringLiteral("Msgs.TB_Help Error opening help <") + file + QStringLiteral("> topic ") +
                              QString::number(topic));
}

bool UpdateKyvHpj()
{
    TStringList lines;
    for (int id = 1; id < HelpIdCount; ++id)
        lines.Add(QStringLiteral("#define IDH_") + HelpName(id) + QStringLiteral("  ") +
                  QString::number(HelpTopicNumber(id)));
    return StrngLst::SaveToFile(lines, KyvTypes::UDPath + QStringLiteral("Kyv.H"), true);
}

void ResetHelp()
{
    Help() = THelpState();
}

} // namespace Msgs
