// Help topics: the compiled help file of the interface language, or the web
// help pages, chosen once per run.
#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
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
    const QString page = helpId == HelpContents ? HelpPageName(helpId)
                                                : QStringLiteral("Source/Html/") + HelpPageName(helpId);
    return UniCode::ToLower(page + QStringLiteral(".Htm"));
}

void OpenWebHelp(int helpId)
{
    const QString address = Help().WebHelpBase + WebHelpPage(helpId);
    // Without a base the page name alone would be taken for a file in
    // whatever folder the program runs in.
    if (Help().WebHelpBase.isEmpty() || !Platform::OpenWithDesktop(address))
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
    // "***" (no language chosen) must not be read as a file pattern.
    const QString language = KyvTypes::Opt.Language;
    const QString ofLanguage = KyvTypes::HDPath + QStringLiteral("Help") + language + QStringLiteral(".Chm");
    const bool hasOwn = !language.isEmpty() && UniCode::IsAlpha(language) && WinSys::File_Exists(ofLanguage);
    help.HelpFile = hasOwn ? ofLanguage : KyvTypes::HDPath + QStringLiteral("HelpEng.Chm");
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
    Help().WebHelpBase = Address;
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
