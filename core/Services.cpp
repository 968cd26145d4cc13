#include "core/Services.h"
#include "core/HookGroup.h"

#include "core/BibleFilStandIn.h"
#include "core/StrngLst.h"
#include "core/WinSysFiles.h"
#include "core/UniCode.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolders.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Services {

namespace {

// The calls are kept as the names' own pointers (every hook and unit name is
// a string that lives as long as the program), so recording a call costs no
// allocation; the text list is made only when someone asks for it, and then
// only for the calls recorded since it was last made.
struct TCallRecord {
    std::vector<const char *> Names;
    QStringList Texts;
    std::size_t TextsMade = 0; // how many of Names are in Texts
    bool TextsStale = false;   // set when the oldest names were dropped
};

TCallRecord &CallRecord()
{
    static TCallRecord record;
    return record;
}

// Held inside a function so that the first hook constructed creates the list, whichever source
// file is initialised first. The list is then complete before that hook is, so it also outlives
// static hooks, whose destructors still need it.
std::vector<THookBase *> &Registry()
{
    static std::vector<THookBase *> hooks;
    return hooks;
}

std::vector<void (*)()> &GroupMakers()
{
    static std::vector<void (*)()> makers;
    return makers;
}

} // namespace

THookGroup::THookGroup(void (*make)()) { GroupMakers().push_back(make); }

// Each call runs all the makers again, and HookStates calls this every time, so a maker must
// tolerate being run more than once.
void MakeHookGroups()
{
    // A maker may register hooks but never another group; copied all the same,
    // so that a group made during the loop cannot invalidate it.
    const std::vector<void (*)()> makers = GroupMakers();
    for (void (*make)() : makers)
        make();
}

// The returned reference is to the shared list: a later Calls or ClearCalls changes it under the
// caller, so copy it to keep a snapshot.
const QStringList &Calls()
{
    TCallRecord &record = CallRecord();
    if (record.TextsStale) {
        record.Texts.clear();
        record.TextsMade = 0;
        record.TextsStale = false;
    }
    // Resumes where the last call stopped: with 3 texts made and 5 names recorded, only indexes 3
    // and 4 are converted.
    for (; record.TextsMade < record.Names.size(); ++record.TextsMade)
        record.Texts.append(QString::fromLatin1(record.Names[record.TextsMade]));
    return record.Texts;
}

void ClearCalls()
{
    // The four fields go back together. A TextsMade left above the size of Names would make Calls
    // skip the next recorded names.
    TCallRecord &record = CallRecord();
    record.Names.clear();
    record.Texts.clear();
    record.TextsMade = 0;
    record.TextsStale = false;
}

#ifndef NDEBUG
void RecordCall(const char *name)
{
    constexpr std::size_t MaxRecordedCalls = 100000;
    TCallRecord &record = CallRecord();
    // Bounds the log: at 100000 names the oldest 50000 go and the new one makes 50001. Dropping
    // half at once keeps the costly shift of the vector rare.
    if (record.Names.size() >= MaxRecordedCalls) {
        const auto dropped = static_cast<std::ptrdiff_t>(MaxRecordedCalls / 2);
        record.Names.erase(record.Names.begin(), record.Names.begin() + dropped);
        // The text list no longer lines up with the names: make it afresh.
        record.TextsStale = true;
    }
    record.Names.push_back(name);
}
#endif

THookBase::THookBase(const char *name) : name_(name) { Registry().push_back(this); }

THookBase::~THookBase()
{
    auto &hooks = Registry();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

// Hooks of groups not yet made are not in the registry and are not reached. A Reset must not
// create or destroy a hook, as that would change the vector during the loop.
void ResetAll()
{
    for (THookBase *hook : Registry())
        hook->Reset();
}

QList<THookState> HookStates()
{
    // Without this, hooks of groups that nobody has used yet would be absent from the list.
    MakeHookGroups();
    QList<THookState> states;
    states.reserve(static_cast<qsizetype>(Registry().size()));
    for (const THookBase *hook : Registry())
        states.append({QString::fromLatin1(hook->Name()), hook->IsInstalled()});
    // Registration order depends on initialisation order, so sorting by name gives a steady
    // report; hooks of equal name keep their registration order.
    std::stable_sort(states.begin(), states.end(),
                     [](const THookState &a, const THookState &b) { return a.Name.compare(b.Name) < 0; });
    return states;
}

QStringList HookRegistryLines()
{
    QStringList lines;
    int installed = 0;
    const QList<THookState> states = HookStates();
    for (const THookState &state : states) {
        installed += state.Installed ? 1 : 0;
        lines << QStringLiteral("Hook ") + state.Name +
                     (state.Installed ? QStringLiteral(" installed") : QStringLiteral(" stand-in"));
    }
    lines << QStringLiteral("Hooks: %1, installed %2, stand-in %3")
                 .arg(states.size())
                 .arg(installed)
                 .arg(states.size() - installed);
    return lines;
}

TStrngLst::TStrngLst() : FinalStngLst("StrngLst.FinalStngLst", [] { ::StrngLst::FinalStngLst(); }) {}

namespace {

// True for a header, which is left untouched. Otherwise the line may be changed in place: "abc"
// becomes " abc", while an empty line or one already starting with a space stays as it is.
bool IsNoteHeaderStandIn(QString &line)
{
    const bool controlStart = !line.isEmpty() && (line[0] == QChar(0x1B) || line[0] == QChar(0x1C));
    if (line.size() >= 5 && line[0] != u' ' && !controlStart &&
        (::UniCode::IsNumeric(line.left(5)) || line == QStringLiteral("@@@@@")))
        return true;
    // A line of five or more characters that starts with 0x1B or 0x1C keeps its first character in
    // place; a shorter one still gets the space.
    if (!line.isEmpty() && line[0] != u' ' && !(line.size() >= 5 && controlStart))
        line.prepend(QLatin1Char(' '));
    return false;
}

} // namespace

TDLLNotes::TDLLNotes() : IsHeader("DLLNotes.IsHeader", IsNoteHeaderStandIn) {}

TWinSysOs::TWinSysOs()
    : LogPixelsX("WinSys.LogPixelsX", [] { return 96; }),
      SystemMetric("WinSys.SystemMetric", [](int index) { return index == 20 ? 17 : 0; }),
      PrimaryWorkArea("WinSys.PrimaryWorkArea", [] { return QRect(0, 0, 1280, 1024); })
{
}

TIOLibFiles::TIOLibFiles()
    : IsFileReadOnly("IOLib.IsFileReadOnly", [](const QString &fileName) { return ::WinSys::IsFileReadOnly(fileName); })
{
}

TBibleFil::TBibleFil()
    : InitialBibleCtl("BibleFil.InitialBibleCtl", [] { BibleFilStandIn::InitialBibleCtl(); }),
      BibleCtlExists("BibleFil.BibleCtlExists", [] { return BibleFilStandIn::Exists(); }),
      FreeBibleCtl("BibleFil.FreeBibleCtl", [] { BibleFilStandIn::Free(); })
{
}

TMsgs::TMsgs()
    : CopyMessageToClipboard("Msgs.CopyMessageToClipboard", [](const QString &text) { return text; }),
      ReportMessage("Msgs.ReportMessage", [](const QString &text) { return text; })
{
}

TCommon::TCommon()
    : ScreenWidth("common.ScreenWidth", [] { return 1280; }),
      ShowTextData("ShowText.ShowTextData", [](const QString &caption, const QString &text) {
          // Until the text window exists: the text in a plain dialog.
          Platform::TDialogRequest request;
          request.Kind = Platform::TDialogKind::MessageDialog;
          request.Type = Platform::TDialogType::Information;
          request.Caption = caption;
          request.Text = text;
          Platform::Dialogs().Show(request);
      })
{
}

TShell::TShell()
    : GetDeskTopPathAndFileName("Desktop.GetDeskTopPathAndFileName", [](const QString &name) {
          QString file = name;
          // "Work" becomes "Work.Usr" and "work.usr" stays, but "Daily.DTP" is matched by exact
          // case, so "daily.dtp" would get the suffix too.
          if (file != QLatin1String("Daily.DTP") && !file.endsWith(QLatin1String(".Usr"), Qt::CaseInsensitive))
              file += QLatin1String(".Usr");
          // No separator is added, so UDPath has to end with its own.
          return KyvTypes::UDPath + file;
      })
{
}

// Objects in this file are constructed from top to bottom and destroyed in reverse, so one whose
// constructor needs another must stand below it.
TApplication Application;
TDLLCalls DLLCalls;
TStrngLst StrngLst;
TProgram Program;
TWinSysOs WinSysOs;
TBibleDat BibleDat;
TIOLibFiles IOLibFiles;
TBibleFil BibleFil;
TDLLInit DLLInit;
TDLLNotes DLLNotes;
TDLLCrypt DLLCrypt;
TMsgs Msgs;
TUtils Utils;
TCommon Common;
TShellLnk ShellLnk;
TNonStdBL NonStdBL;
TCompile Compile;
TTextWindows TextWindows;
TShell Shell;
TSearchWindows SearchWindows;
TNotesEditor NotesEditor;
TInstall Install;
TTranslation Translation;

} // namespace Services
