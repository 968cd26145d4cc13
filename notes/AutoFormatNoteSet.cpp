// The System Tools action "Autoformat Noteset": every note of a note set
// auto-formatted (or, in basic mode, only reflowed), the notes that changed
// written back. Notes are written into the engine's note buffer and the
// buffer is written out whenever the run leaves one note file for the next,
// so a note file is written once per run, and only when one of its notes
// changed; a refused write ends the run at that point.
#include "notes/AutoFormat.h"

#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonScreen.h"
#include "core/HelpIds.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/StrngLst.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "notes/AutoFmtLines.h"
#include "platform/Dialogs.h"
#include "search/Analytical.h"

namespace AutoFmt {

namespace {

struct TNoteSetModule {
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    TNotePtr AssociatedBible = TNotePtrNone;
};

// A run's lines go to the running tool's log, else to the start-up log.
void LogNoteSetLine(const QString &Text, TToolsMessageType Kind)
{
    if (IsSysTools())
        SysTool::SysLog(Text, Kind);
    else
        WinSys::StartupLog(Text);
}

void LogNoteSetError(const QString &Text) { LogNoteSetLine(Text, miError); }

void ShowNoteSetStatus(const QString &Text)
{
    if (IsSysTools())
        SysTool::SysStatus(Text);
}


bool IsNoteSetInCatalogue(const QString &ModuleAbr)
{
    const bool known = BibleFil::TModuleLookup(ModuleAbr, BibleFil::TModuleLookup::AnyEntry).Found();
    if (!known)
        LogNoteSetError(QStringLiteral("Note set not found: <") + ModuleAbr +
                        QStringLiteral(">: choose an installed note set"));
    return known;
}

// The set and its associated Bible, both in the catalogue; false, with the
// reason in the log, when either is missing.
bool FindFormatNoteSet(const QString &ModuleAbr, TNoteSetModule &Module)
{
    if (!IsNoteSetInCatalogue(ModuleAbr))
        return false;
    {
        const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return false;
        Module.NoteType = entry->GetModuleNoteType();
        Module.NotePtr = entry->GetModuleNotePtr();
    }
    bool isDefault = false;
    Module.AssociatedBible = DLLCalls::GetAssociatedBibleVersion(Module.NoteType, Module.NotePtr, isDefault);
    if (Module.AssociatedBible < 0)
        LogNoteSetError(QStringLiteral("The Bible of note set <") + ModuleAbr +
                        QStringLiteral("> is not installed: its references cannot be formatted until it is"));
    return Module.AssociatedBible >= 0;
}

QString NoteSetProgressText(const QString &ModuleAbr, const TNoteSetModule &Module, int N)
{
    return ModuleAbr + u' ' +
           (Module.NoteType == NTS ? DLLCalls::VrsToRef(NTS, Module.NotePtr, N, fmXref).trimmed() : QString::number(N));
}

void SetUpNoteSetWorkSpace(TWorkSpace &WorkSpace, QStringList &Lines, int N)
{
    WorkSpace.Lines = &Lines;
    WorkSpace.NoteNmbr = N;
    WorkSpace.NoteLine = 0;
    WorkSpace.FirstLine = 0;
    WorkSpace.FirstVisibleLine = 0;
    WorkSpace.LastLine = int(Lines.size()) - 1;
    WorkSpace.MemoSelStart = WorkSpace.MemoSelStartBegin = WorkSpace.MemoSelStartEnd = WorkSpace.MemoSelLength = 0;
}

// One pass over the note numbers of a set: reads each note, lets Format
// change it, and writes it back when it changed. Format answers false for a
// note it could not format (the note is then not written).
class TNoteSetRun {
public:
    TNoteSetRun(const QString &ModuleAbr, const TNoteSetModule &Module) : abr_(ModuleAbr), module_(Module) {}

    // False when a write failed (the run ended there).
    bool Run(int StatusEvery, const std::function<bool(TWorkSpace &, int N, const QString &Progress)> &Format)
    {
        TWorkSpace workSpace;
        workSpace.EditType = etNoteSet;
        workSpace.NoteType = module_.NoteType;
        workSpace.NotePtr = module_.NotePtr;
        workSpace.AssociatedBibleVersion = module_.AssociatedBible;
        workSpace.VersionId = module_.AssociatedBible;
        int misses = 0;
        Common::IsStatusUpdate(0);
        for (int n = 1; n <= LastNoteNumber; ++n) {
            const QString progress = NoteSetProgressText(abr_, module_, n);
            if (StatusEvery == 0 ? Common::IsStatusUpdate(1000) : n % StatusEvery == 0)
                ShowNoteSetStatus(progress);
            if (!FlushWhenLeavingFile(n))
                return false;
            QString header;
            TStringList note;
            const bool read = DLLNotes::NoteTextRead(module_.NoteType, module_.NotePtr, n, header, note);
            const bool exists = read && (note.Count() > 0 || !header.isEmpty());
            if (!exists) {
                if (module_.NoteType != NTS && ++misses > MaxMissingNotes)
                    break;
                continue;
            }
            if (note.Count() == 0)
                continue;
            misses = 0;
            QStringList working = note.ToQStringList();
            SetUpNoteSetWorkSpace(workSpace, working, n);
            if (!Format(workSpace, n, progress) || working == note.ToQStringList())
                continue;
            TStringList changed;
            changed.SetLines(working);
            if (!DLLNotes::NoteTextWrite(module_.NoteType, module_.NotePtr, n, changed, header, false, false)) {
                LogNoteSetError(progress + QStringLiteral(" <Update failed>"));
                return false;
            }
            ++written_;
            pending_ = progress;
        }
        return FlushWhenLeavingFile(-1);
    }

    int Written() const { return written_; }

private:
    // The buffer holds the notes written so far; it is written out before
    // the run reads a note of another file (N -1: at the end).
    bool FlushWhenLeavingFile(int N)
    {
        if (pending_.isEmpty())
            return true;
        const DLLNotes::TNoteBuffer &buffer = DLLNotes::NoteControl();
        if (N >= 0 && N >= buffer.NoteLow && N <= buffer.NoteHigh)
            return true;
        if (DLLNotes::NoteTextFlushNoteBuffer()) {
            pending_.clear();
            return true;
        }
        LogNoteSetError(pending_ + QStringLiteral(" <Update failed>"));
        return false;
    }

    QString abr_;
    TNoteSetModule module_;
    int written_ = 0;
    QString pending_;
};

} // namespace

bool AutoFormatNoteSetBasic(const QString &ModuleAbr)
{
    const QString setOwner = QStringLiteral("AutoFmt.AutoFormatNoteSetBasic:NoteSet");
    const QString linesOwner = QStringLiteral("AutoFmt.AutoFormatNoteSetBasic:SrdWs.Lines");
    TStringList *noteSet = StrngLst::TStringListCreate(setOwner);
    TStringList *workLines = StrngLst::TStringListCreate(linesOwner);
    bool result = true;
    int written = 0;
    TNoteSetModule module;
    if (FindFormatNoteSet(ModuleAbr, module)) {
        TNoteSetRun run(ModuleAbr, module);
        result = run.Run(25, [](TWorkSpace &WorkSpace, int, const QString &Progress) {
            QString failure;
            if (FormatNote(WorkSpace, &failure))
                return true;
            LogNoteSetError(Progress + QStringLiteral(" <Format failed>"));
            WinSys::StartupLog(failure);
            return false;
        });
        written = run.Written();
    }
    StrngLst::TStringListFreeAndNil(setOwner, noteSet);
    StrngLst::TStringListFreeAndNil(linesOwner, workLines);
    IOLib::SignalContinue(QStringLiteral("Notes Formatted: ") + QString::number(written));
    return result;
}

bool AutoFormatNoteSet(const QString &ModuleAbr)
{
    static const char *const names[] = {"AutoFmtErrors", "Errors", "Header", "NoteSet", "StdWs.Lines"};
    QList<TStringList *> lists;
    for (const char *name : names)
        lists << StrngLst::TStringListCreate(QStringLiteral("AutoFmt.AutoFormatNoteSet:") + QLatin1String(name));
    const auto freeLists = [&] {
        for (int i = 0; i < lists.size(); ++i)
            StrngLst::TStringListFreeAndNil(QStringLiteral("AutoFmt.AutoFormatNoteSet:") + QLatin1String(names[i]),
                                            lists[i]);
    };
    if (!IsNoteSetInCatalogue(ModuleAbr)) {
        freeLists();
        return false;
    }

    Platform::TDialogRequest question;
    question.Type = Platform::TDialogType::Confirmation;
    question.Caption = QStringLiteral("Basic Noteset Formatting");
    question.Text = QStringLiteral("Only format paragraphs and convert Unicode Greek/Hebrew to Valdrune Format?");
    question.Buttons = Platform::dbYes | Platform::dbNo;
    question.HelpTopic = Msgs::HelpEditTools;
    if (Platform::Dialogs().Show(question) == Platform::dbYes) {
        freeLists();
        return AutoFormatNoteSetBasic(ModuleAbr);
    }

    TNoteSetModule module;
    if (!FindFormatNoteSet(ModuleAbr, module)) {
        freeLists();
        return false;
    }
    const bool analytical = Analytical::IsAnalytical(module.NoteType, module.NotePtr);
    const bool diary = ModuleAbr.compare(QLatin1String("Diary"), Qt::CaseInsensitive) == 0;
    bool errorsLogged = false;
    TStringList &header = *lists[2];
    TNoteSetRun run(ModuleAbr, module);
    const bool completed = run.Run(0, [&](TWorkSpace &WorkSpace, int, const QString &Progress) {
        QStringList &working = *WorkSpace.Lines;
        if (diary) {
            bool errorFlag = false;
            while (Services::AccessoriesQueries.AutoFormatWeather(working, errorFlag) && !errorFlag) {
            }
        }
        header.Clear();
        if (analytical) {
            TStringList body;
            body.SetLines(working);
            HeaderExtract(body, header);
            working = body.ToQStringList();
        }
        QStringList errors;
        bool formatted = false;
        try {
            formatted = AutoFormat(WorkSpace, errors);
        } catch (const std::exception &error) {
            // A rule that fails on one note leaves that note as it was.
            LogNoteSetError(Progress + QStringLiteral(" <Format failed>"));
            WinSys::StartupLog(QString::fromLocal8Bit(error.what()));
            errorsLogged = true;
            return false;
        }
        if (formatted && IsSysTools())
            for (const QString &error : errors) {
                SysTool::SysLog(Progress + QStringLiteral(" <") + error + u'>', miError);
                errorsLogged = true;
            }
        if (header.Count() > 0) {
            TStringList body;
            body.SetLines(working);
            HeaderRestore(body, header);
            working = body.ToQStringList();
        }
        return true;
    });
    freeLists();
    // The run's last line says what it did.
    LogNoteSetLine(QStringLiteral("Notes Formatted: ") + QString::number(run.Written()) +
                       (completed ? QString() : QStringLiteral(" (the run ended at a note it could not write)")),
                   miStatus);
    return errorsLogged || !completed;
}

void RegisterAutoFormatNoteSet()
{
    SysTool::RegisterBuilder(TProgram::pgAutoFormatNoteSet, [](TSystemTools &Runner) {
        QString module = SysTool::UnMakePath(Runner.Source.trimmed());
        if (module.isEmpty())
            module = SysTool::UnMakePath(Runner.SourcePathText.trimmed());
        AutoFormatNoteSet(module);
    });
}

} // namespace AutoFmt
