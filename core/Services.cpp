#include "core/Services.h"

#include "core/CatalogueStandIn.h"
#include "platform/SpecialFolders.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace Services {

namespace {

constexpr int MaxRecordedCalls = 100000;

QStringList &CallList()
{
    static QStringList calls;
    return calls;
}

std::vector<THookBase *> &Registry()
{
    static std::vector<THookBase *> hooks;
    return hooks;
}

// Windows-1252 code points 128..159 in the order of their byte values; 0 = unassigned.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Until the character tables land: the Windows-1252 reverse mapping with the
// typographic characters spelled in ASCII and the other specials dropped.
QString ExtendedAnsiStandIn(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        int byte = -1;
        if (c > 127)
            for (int i = 0; i < 32; ++i)
                if (Cp1252High[i] && Cp1252High[i] == c) {
                    byte = 128 + i;
                    break;
                }
        if (byte < 0 && c >= 128 && c <= 159)
            byte = c;
        if (byte < 0) {
            out += qc;
            continue;
        }
        switch (byte) {
        case 151: out += QStringLiteral("--"); break;
        case 145: out += QLatin1Char('`'); break;
        case 146: out += QLatin1Char('\''); break;
        case 133: out += QStringLiteral("..."); break;
        case 147: out += QStringLiteral("``"); break;
        case 148: out += QStringLiteral("''"); break;
        default: break; // other specials are dropped
        }
    }
    return out;
}

} // namespace

const QStringList &Calls() { return CallList(); }
void ClearCalls() { CallList().clear(); }

void RecordCall(const char *name)
{
    QStringList &calls = CallList();
    if (calls.size() >= MaxRecordedCalls)
        calls.remove(0, MaxRecordedCalls / 2);
    calls.append(QString::fromLatin1(name));
}

THookBase::THookBase(const char *name) : name_(name) { Registry().push_back(this); }

THookBase::~THookBase()
{
    auto &hooks = Registry();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

void ResetAll()
{
    for (THookBase *hook : Registry())
        hook->Reset();
}

TStrngLst::TStrngLst()
    : TStringListFreeAndNil("StrngLst.TStringListFreeAndNil", [](QStringList *&list) {
          delete list;
          list = nullptr;
      })
{
}

TUniCode::TUniCode()
    : UnicodeToExtentedAnsi("UniCode.UnicodeToExtentedAnsi", ExtendedAnsiStandIn),
      IsUpper("UniCode.IsUpper", [](char16_t c) {
          QChar ch(c);
          return ch.isUpper() && ch.toLower() != ch;
      })
{
}

TWinSysOs::TWinSysOs()
    : DefaultSystemVariableFont("WinSys.DefaultSystemVariableFont", [](uint32_t) { return QStringLiteral("DejaVu Sans"); }),
      DefaultSystemFixedFont("WinSys.DefaultSystemFixedFont", [](uint32_t) { return QStringLiteral("DejaVu Sans Mono"); }),
      WindowsSystemDirectory("WinSys.WindowsSystemDirectory", [] { return Platform::SpecialFolders::SystemFolder(); }),
      WindowsUserDataFilesDirectory("WinSys.WindowsUserDataFilesDirectory", [] { return Platform::SpecialFolders::DocumentsFolder(); }),
      WindowsFontDirectory("WinSys.WindowsFontDirectory", [] { return Platform::SpecialFolders::FontFolder(); }),
      SysGetLanguageId("WinSys.SysGetLanguageId", [] { return Platform::SpecialFolders::UserPrimaryLanguageId(); }),
      LogPixelsX("WinSys.LogPixelsX", [] { return 96; })
{
}

TIOLibFiles::TIOLibFiles()
    : IsFileReadOnly("IOLib.IsFileReadOnly", [](const QString &fileName) {
          QFileInfo info(fileName);
          return info.exists() && !info.isWritable();
      }),
      FileCreationDateString("IOLib.FileCreationDateString", [](const QString &fileName) {
          QFileInfo info(fileName);
          if (!info.exists())
              return QStringLiteral("00000000");
          const QDateTime t = info.lastModified();
          static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
          return QStringLiteral("%1. %2, %3, %4")
              .arg(QLatin1String(months[t.date().month() - 1]))
              .arg(t.date().day())
              .arg(t.date().year())
              .arg(t.time().toString(QStringLiteral("hh:mm")));
      })
{
}

TBibleFil::TBibleFil()
    : InitialBibleCtl("BibleFil.InitialBibleCtl", [] { CatalogueStandIn::InitialBibleCtl(); }),
      BibleCtlExists("BibleFil.BibleCtlExists", [] { return CatalogueStandIn::Exists(); }),
      FreeBibleCtl("BibleFil.FreeBibleCtl", [] { CatalogueStandIn::Free(); })
{
}

TMsgs::TMsgs() : CopyMessageToClipboard("Msgs.CopyMessageToClipboard", [](const QString &text) { return text; }) {}

TStrtstat::TStrtstat()
    : StartupStatus("Strtstat.StartupStatus", {}), SetStatus("Strtstat.SetStatus", {})
{
}

TCommon::TCommon() : ScreenWidth("common.ScreenWidth", [] { return 1280; }) {}

TShell::TShell()
    : GetDeskTopPathAndFileName("Desktop.GetDeskTopPathAndFileName", [](const QString &name) {
          QString file = name;
          if (file != QLatin1String("Daily.DTP") && !file.endsWith(QLatin1String(".Usr"), Qt::CaseInsensitive))
              file += QLatin1String(".Usr");
          return KyvTypes::UDPath + file;
      })
{
}

TInstall::TInstall()
    : CheckPrerequisites("Setup2.CheckPrerequisites", [](const QString &, bool) { return true; })
{
}

TLanguageData::TLanguageData()
    : WrapLine("CCAT.WrapLine", [](const QString &text, int width) {
          QStringList pieces;
          QString line;
          for (const QString &word : text.split(QLatin1Char(' '))) {
              if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                  pieces << line;
                  line.clear();
              }
              line += line.isEmpty() ? word : QLatin1Char(' ') + word;
          }
          pieces << line;
          return pieces.join(QStringLiteral("\r\n"));
      })
{
}

TDLLCalls DLLCalls;
TStrngLst StrngLst;
TUniCode UniCode;
TWinSysOs WinSysOs;
TBibleDat BibleDat;
TIOLibFiles IOLibFiles;
TBibleFil BibleFil;
TDLLInit DLLInit;
TDLLNotes DLLNotes;
TDLLCrypt DLLCrypt;
TKeyRtns KeyRtns;
THebrewVerseMapping HebrewVerseMapping;
TMsgs Msgs;
TPaths Paths;
TRyMenus RyMenus;
TStrtstat Strtstat;
TTools Tools;
TUtils Utils;
TDpiAwaru DpiAwaru;
TCommon Common;
TShellLnk ShellLnk;
TNonStdBL NonStdBL;
TCompile Compile;
TTextWindows TextWindows;
TShell Shell;
TSearchWindows SearchWindows;
TNotesEditor NotesEditor;
TInstall Install;
TLanguageData LanguageData;
TTranslation Translation;
TBookkeeping Bookkeeping;

} // namespace Services
