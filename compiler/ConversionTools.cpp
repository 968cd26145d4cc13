/*
 * Runs the conversion tools by number, from a constant table that gives each one its runner action
 * and the input it takes. A series turns the typed paths into input and output pairs, drives one
 * runner per pair through the host, and judges the outcome by the work files left in the debug
 * folder. What is shown at once and what is gathered for the end depends on the tool. The custom
 * tool takes another path: the desktop title picks routine names, and each name leads to a
 * replaceable hook. Tool names, table rows and switch cases share one numbering, so they have to
 * change together.
 */
#include "compiler/ConversionTools.h"
#include "core/HookGroup.h"

#include "compiler/BmCS2Source.h"
#include "compiler/BuildServices.h"
#include "compiler/KyvFmtCd.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace ConversionTools {

namespace {

using L = TModuleList;
using B = TBrowse;
using P = TFolderPreset;

// Indexed by the tool number.
const std::array<TToolRow, kToolCount> kTools = {{
    {TProgram::pgConvertHtml2Kyv, true, false, false, L::None, L::None, B::Input, P::None, P::None, nullptr, false, false},
    {TProgram::pgConvertBibleText, true, true, true, L::None, L::BibleTextNoteSets, B::Input, P::None, P::None,
     "DOS Ascii->Unicode", false, false},
    {TProgram::pgUniqueWordList, true, true, true, L::Compiled, L::None, B::Output, P::None, P::None, nullptr, false, false},
    {TProgram::pgConvertToUniocde, true, false, false, L::Text, L::None, B::None, P::None, P::None, nullptr, false, true},
    {TProgram::pgBuildDictionaryIndex, true, false, true, L::BooksAndDictionaries, L::None, B::None, P::None, P::None,
     nullptr, false, false},
    {TProgram::pgAutoFormatNoteSet, true, false, false, L::TextNotShared, L::None, B::None, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgCreateAudioControlFile, true, true, false, L::None, L::None, B::Both, P::None, P::None, nullptr, false,
     false},
    {TProgram::pgCreateConfigurationSummary, true, true, false, L::None, L::None, B::Both, P::DiscFolder,
     P::UserDataFolder, nullptr, false, false},
    {TProgram::pgRevertBibleText, true, true, false, L::BibleTextNoteSets, L::None, B::Output, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgNumberParagraphs, true, false, false, L::Selected, L::None, B::None, P::None, P::None, nullptr, false,
     false},
    {TProgram::pgCreateIndexEntriesFromList, true, false, false, L::Selected, L::None, B::None, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgBuildIndexForNoteset, true, false, false, L::Selected, L::None, B::None, P::None, P::None, nullptr, false,
     false},
    {TProgram::pgExtractFootnotesFromNoteset, true, false, false, L::Selected, L::None, B::None, P::None, P::None,
     nullptr, false, false},
    {TProgram::pgCreateStrongsNoteset, true, false, true, L::Bibles, L::None, B::None, P::None, P::None, nullptr, true,
     false},
    {TProgram::pgExtractStrongsNoteSet, true, false, true, L::NoteSets, L::None, B::None, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgCreateSpellingDictionary, true, false, true, L::None, L::None, B::Input, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgPrepareUnicodeMessageFile, true, false, false, L::None, L::None, B::Input, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgDoNothing, false, false, false, L::None, L::None, B::None, P::None, P::None, nullptr, false, false},
    {TProgram::pgCreateMacNoteset, true, false, false, L::NotBibles, L::None, B::None, P::None, P::None, nullptr, false,
     false},
    {TProgram::pgOrganizePictures, true, true, true, L::None, L::None, B::Both, P::None, P::None, nullptr, false, false},
    {TProgram::pgCheckStrongsInBible, true, false, false, L::BibleTextOnly, L::None, B::None, P::None, P::None, nullptr,
     false, false},
    {TProgram::pgVirusProofFile, true, false, false, L::None, L::None, B::Input, P::None, P::None, nullptr, false, false},
}};

QString debugFile(const char *name) { return BuildServices::DebugPathAndFileName(QString::fromLatin1(name)); }

// The compiled codes only; their text forms are in isBibleTextCode. The NotBibles list excludes
// both sets, so a new Bible-like code missing from its set would turn up there.
bool isBibleCode(TModuleCode code)
{
    return code == mcBible || code == mcNonStdBible || code == mcApocrypha || code == mcKoran;
}

bool isBibleTextCode(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// Decides on one catalogue entry from its type, code, storage form, abbreviation and path. The
// lists overlap: a HEB dictionary in text form is in Text, but not in BooksAndDictionaries, which
// also asks for type TPC.
bool listed(TModuleList list, TNoteType type, TModuleCode code, TDataBaseType db, const QString &abbr,
            const QString &path)
{
    switch (list) {
    case L::None: return false;
    case L::Selected: return true;
    // Being compiled is not enough: a module that belongs to the installation is kept out, judged
    // by its abbreviation.
    case L::Compiled: return db == dbBinary && !BibleFil::IsInstallationModule(abbr);
    case L::Text: return db == dbText;
    case L::TextNotShared: return db == dbText && !BibleFil::IsOnSharedHardDrive(path);
    case L::BooksAndDictionaries: return type == TPC && (code == mcBook || code == mcDictionary) && db == dbText;
    case L::BibleTextNoteSets: return type == NTS && isBibleTextCode(code);
    case L::BibleTextOnly: return type == NTS && code == mcBibleText;
    case L::Bibles: return type == VSN && isBibleCode(code);
    case L::NoteSets: return type == NTS;
    case L::NotBibles: return !isBibleCode(code) && !isBibleTextCode(code);
    }
    return false;
}

// True for the lists that can mix several module types, which would otherwise come out grouped by
// type. The others hold a single type or nothing and keep the catalogue's order.
bool sorted(TModuleList list)
{
    return list == L::Selected || list == L::Compiled || list == L::Text || list == L::TextNotShared
        || list == L::NotBibles;
}

// A routine whose subsystem is not built: the runner's log says so, or a
// box when the main window's command called it without a runner.
void notAvailable(const QString &name)
{
    const QString text = name + ": not available";
    if (IsSysTools())
        SysTool::SysLog(text, miError);
    else
        BuildServices::MessageBox(text, QStringLiteral("Convert Text"), false);
}

// The returned function keeps the pointer, not a copy of the text, so the name must outlive the
// hook. String literals, as passed below, do.
Services::VoidHook::Fn reports(const char *name)
{
    return [name] { notAvailable(QString::fromLatin1(name)); };
}

// The outcome of the load is not passed on, so a caller that must tell a missing file from an
// empty one has to test for the file itself.
QStringList lines(const QString &path)
{
    QStringList out;
    BuildServices::LoadFromFile(out, path);
    return out;
}

} // namespace

// A number outside the table gets the reserved row, whose action is pgDoNothing, so callers can
// use the result without a range check.
const TToolRow &ToolRow(int tool) { return kTools[tool >= 0 && tool < kToolCount ? tool : tlReserved17]; }

QStringList LoadMessages()
{
    QStringList names;
    // The returned text is dropped. The call is made for the messages that follow this one, which
    // the loop asks for one by one, so it has to come first.
    Msgs::GetMessage(Msgs::ControlToolNames);
    // Slots 0 to 18 give nineteen names. The three fixed names appended afterwards take positions
    // 19, 20 and 21, which keeps the list index equal to the tool number.
    for (int slot = 0; slot <= 18; ++slot)
        names << Msgs::GetMessage(Msgs::mgNextMessage).trimmed();
    names << QStringLiteral("Organize Pictures and Videos") << QStringLiteral("Check Strongs Numbers")
          << QStringLiteral("Virus Proof Program");
    return names;
}

// Each row carries its tool number beside the text, because skipped tools make the position in the
// result differ from the number. A caller must run the stored number, not the row index.
QList<TListedTool> ListedTools(const QStringList &names, bool developer)
{
    QList<TListedTool> rows;
    for (int slot = 0; slot < kToolCount; ++slot) {
        // A list shorter than the table is no error here: value() gives an empty text for the
        // missing names.
        QString text = names.value(slot);
        // A developer's tool: "*" in the message file, and the virus-proof
        // encoding, which turns programs into letters that pass mail filters.
        const bool developerTool = text.startsWith(u'*') || slot == tlVirusProofFile;
        if (slot == tlReserved17 || (developerTool && !developer))
            continue;
        // These two get a fixed text in place of the message file's. Any other name that still
        // starts with "*" is left out, even for a developer.
        if (slot == tlPrepareUnicodeMessageFile)
            text = QStringLiteral("Prepare Unicode Message File");
        else if (slot == tlCreateMacNoteset)
            text = QStringLiteral("Create Mac Noteset");
        else if (text.startsWith(u'*'))
            continue;
        rows.append({text, slot});
    }
    return rows;
}

// Collects the abbreviations of the selected modules that belong to the list, one pass over the
// catalogue per module type. Without a catalogue the result is empty.
QStringList ModuleList(TModuleList list)
{
    QStringList out;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (list == L::None || !catalogue)
        return out;
    for (TNoteType type : {GRK, HEB, TPC, NTS, VSN}) {
        // Each type starts again at entry 0, and the search resumes one past the last find. The
        // getters in the body take no position: they speak of the entry just found, so no other
        // search may come between.
        for (TNotePtr ptr = 0; catalogue->FindModuleType(type, ptr); ++ptr) {
            const QString abbr = catalogue->GetModuleAbr();
            if (catalogue->GetModuleSelected()
                && listed(list, type, catalogue->GetModuleCode(), catalogue->GetModuleDBCode(), abbr,
                          catalogue->GetModulePath()))
                out << abbr;
        }
        // Ends the access after each type's pass, also when the pass found nothing.
        catalogue->EndAccess();
    }
    // The order ignores case, so "abc" comes before "XYZ".
    if (sorted(list))
        std::sort(out.begin(), out.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QList<TIoPair> FilePairs(int tool, const QString &input, const QString &output)
{
    QList<TIoPair> pairs;
    if (tool == tlConvertHtml2Kyv) {
        const QFileInfo pattern(input);
        // Without a "/" the index is -1, so left(0) gives an empty folder and the names stay
        // relative. The output folder below works the same way.
        const QString inFolder = input.left(input.lastIndexOf(u'/') + 1);
        const int slash = output.lastIndexOf(u'/');
        const QString outFolder = output.left(slash + 1);
        const QString outName = output.mid(slash + 1);
        const int dot = outName.lastIndexOf(u'.');
        // The extension keeps its dot. An output name without one gives an empty extension, and
        // the files are then written under their bare names.
        const QString extension = dot < 0 ? QString() : outName.mid(dot);
        // Hidden and system files are included, and sorting by name makes the order of the runs
        // repeatable.
        const QStringList files = QDir(pattern.path()).entryList(
            {pattern.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &file : files) {
            const int fileDot = file.lastIndexOf(u'.');
            pairs.append({inFolder + file, outFolder + (fileDot < 0 ? file : file.left(fileDot)) + extension});
        }
    }
    // A pattern that matches nothing is passed on as typed, so the result holds at least one pair
    // and the tool still runs once.
    if (pairs.isEmpty())
        pairs.append({input, output});
    return pairs;
}

THooks &Hooks()
{
    // Created at the first call, so other static objects may use the hooks during start-up,
    // whatever the order of initialisation.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

// ---------------------------------------------------------------- the runs

void TToolSeries::Run(int tool, const QString &input, const QString &output, const QString &parms)
{
    // The list is a member that ExecCommand fills, so lines from an earlier series would otherwise
    // be shown again.
    LogFiles.clear();
    for (const TIoPair &pair : FilePairs(tool, input, output)) {
        // False ends the pairs, but not this method: the gathered lines and the log are still
        // shown below. The HTML tool, the only one with several pairs, returns true after each
        // file, so one bad file does not hold up the rest.
        if (!ExecCommand(tool, pair.Input, pair.Output, parms))
            break;
    }
    // Tool 0 collects every file's errors and goes on: they are shown first,
    // then the runs' log.
    QStringList shown = LogFiles;
    shown += lines(debugFile("Tools.Log"));
    if (!shown.isEmpty()) {
        const QString errors = debugFile("Tools.Err");
        // The joined text reuses the name Tools.Err, whose earlier contents are already shown or
        // gathered by now. If it cannot be written, nothing is opened.
        if (BuildServices::SaveToFile(shown, errors)) {
            CompileModule::Hooks().EditFile(errors, QString());
            // The file goes as soon as the hook returns, so an installed editor must have read it
            // by then.
            QFile::remove(errors);
        }
    }
}

// Makes one run and returns whether the series may go on. False means that a listing was already
// handed to the editor. The order with the host is fixed: new runner, FormInit, the runner's
// fields, ShowRunner, FreeRunner; the runner reference must not be used after the last of these.
bool TToolSeries::ExecCommand(int tool, const QString &input, const QString &output, const QString &parms)
{
    const TToolRow &row = ToolRow(tool);
    TSystemTools &runner = m_host.NewRunner();
    // The outcome is read from these files after the run. One left by an earlier run would count
    // as an error of this one.
    for (const char *name : {"Tools.Log", "Tools.Err", "Tools.Txt"})
        QFile::remove(debugFile(name));
    m_host.FormInit(row.Action, BuildServices::CurrentBibleVersion());
    runner.SourcePathText = input;
    // A folder typed without its place is one of the user's data folder, as
    // for every other output of the tools (not the program's working folder).
    const bool writesAFolder =
        tool == tlCreateConfigurationSummary || tool == tlRevertBibleText || tool == tlOrganizePictures;
    // A folder that leaves the user data folder stays as typed: the tool refuses it.
    const QString placed = SysTool::OutputFolder(output);
    runner.DestinationPathText = writesAFolder && !placed.isEmpty() ? placed : output;
    // Strips trailing slashes of both kinds, so "ABR/" becomes "ABR". The Mac note set and the
    // module lookup further down need the plain abbreviation.
    QString bare = input;
    while (bare.endsWith(u'/') || bare.endsWith(u'\\'))
        bare.chop(1);
    // The Mac note set is made of the module chosen in the input list; the
    // builder takes its module from the parameter, which this row leaves off.
    runner.ControlParmsText = tool == tlCreateMacNoteset ? bare : parms;
    runner.ControlPathText = BuildServices::UserDataFolder();
    runner.SourcePathEnabled = false;
    m_host.ShowRunner();
    m_host.FreeRunner();
    // Done after the runner is freed and whether or not the run reported errors, so that the audio
    // part does not go on with the control file it had loaded.
    if (tool == tlCreateAudioControlFile)
        Hooks().AudioBibleForceReloadOfControlFile();

    const QString errors = debugFile("Tools.Err");
    // Existence alone decides: an empty Tools.Err also counts as errors.
    const bool hasErrors = QFileInfo(errors).isFile();
    switch (tool) {
    case tlConvertHtml2Kyv:
        if (hasErrors) {
            // Each file with errors becomes a heading, "*" and its path, with its messages
            // indented by three spaces below. Removing Tools.Err afterwards leaves the messages
            // only in LogFiles.
            LogFiles << "*" + input;
            for (const QString &line : lines(errors))
                LogFiles << "   " + line;
            QFile::remove(errors);
        }
        return true;
    case tlConvertAscii2Ansi: {
        const QString listing = debugFile("Tools.Txt");
        // The rename is also the test for errors: it fails when the run left no Tools.Err. Since
        // QFile::rename does not overwrite, it relies on Tools.Txt having been removed before the
        // run.
        if (!QFile::rename(errors, listing))
            return true;
        // The input may be a module or a file path. Only an abbreviation found in the catalogue is
        // given to the editor as the listing's module; otherwise the listing opens without one.
        const bool known = BibleFil::TModuleLookup(bare, BibleFil::TModuleLookup::AnyEntry).Found();
        CompileModule::Hooks().EditFile(listing, known ? bare : QString());
        return false;
    }
    case tlCreateConfigurationSummary: {
        const QString summary = debugFile("Summary.Txt");
        // The summary goes in front of the errors in one listing. Both files are read into memory
        // before the save starts, which matters because the target is also one of the sources.
        if (QFileInfo(summary).isFile())
            BuildServices::SaveToFile(lines(summary) + lines(errors), errors);
        // Opened whether or not there were errors, since the summary itself is the result the user
        // wants to see.
        CompileModule::Hooks().EditFile(errors, QString());
        QFile::remove(errors);
        return false;
    }
    case tlPrepareUnicodeMessageFile:
        if (!hasErrors)
            return true;
        // Unlike the default case, the error file is kept after it is shown; the next run removes
        // it.
        CompileModule::Hooks().EditFile(errors, QString());
        return false;
    case tlCheckStrongsInBible:
    case tlAutoFormatNoteSet:
    case tlOrganizePictures:
    case tlVirusProofFile:
        // The tools' stops ("_WigramConcordance not found", a note set or a
        // file that cannot be read) are errors: they are shown with the
        // run's log at the end, as a run whose log holds only its start
        // reads as one that found nothing.
        if (hasErrors) {
            // Run puts the log after these lines, so a message that stands in both files would be
            // shown twice. The comparison is by whole line: one that differs by a single space is
            // kept.
            const QStringList logged = lines(debugFile("Tools.Log"));
            for (const QString &line : lines(errors))
                if (!logged.contains(line))
                    LogFiles << line;
            QFile::remove(errors);
        }
        return true;
    // For the remaining tools the errors are shown at once and the series ends. Run then opens a
    // second listing if the log holds anything.
    default:
        if (!hasErrors)
            return true;
        CompileModule::Hooks().EditFile(errors, QString());
        QFile::remove(errors);
        return false;
    }
}

// ---------------------------------------------------------------- custom tool

TCustomRoutines::TCustomRoutines()
    : CheckTRParsingsWithTR1995("Pendrix.CheckTRParsingsWithTR1995"),
      AnalyticalNTCheck("AnalyticalNTCheck", reports("AnalyticalNTCheck")),
      AddAccentsToGreekLexicon("AddAccentsToGreekLexicon", reports("AddAccentsToGreekLexicon")),
      VerifyAnalyticalProperSubsetOfGK("VerifyAnalyticalProperSubsetOfGK", reports("VerifyAnalyticalProperSubsetOfGK")),
      VerifyBDBStrongsSubsetOfAnalytical("VerifyBDBStrongsSubsetOfAnalytical",
                                         reports("VerifyBDBStrongsSubsetOfAnalytical")),
      ConvertRADUSpanish("ConvertRADUSpanish", reports("ConvertRADUSpanish")),
      AddStackTraceToSourceProject("BmCS2Source.AddStackTraceToSourceProject",
                                   [] { BmCS2Source::AddStackTraceToSourceProject(); }),
      Quizzing("Quizzing", reports("Quizzing")),
      ProcessSpanishBible("ProcessSpanishBible", reports("ProcessSpanishBible")),
      CheckTR1995AndTR("CheckTR1995AndTR", reports("CheckTR1995AndTR")),
      CreateFarsiExpFile("CreateFarsiExpFile", reports("CreateFarsiExpFile")),
      CheckSpanishDictionary("CheckSpanishDictionary", reports("CheckSpanishDictionary")),
      MergeTR1995IGNTLiteralNT("MergeTR1995IGNTLiteralNT", reports("MergeTR1995IGNTLiteralNT")),
      FixThayers("Pendrix.FixThayers", reports("FixThayers")),
      CheckServerEx("CheckServerEx", reports("CheckServerEx")),
      CheckServer("CheckServer", reports("CheckServer")),
      IsSpanishConversion("IsSpanishConversion"),
      CreateAudioTextControlFile("CreateAudioTextControlFile",
                                 [](const QString &, const QString &) { notAvailable("CreateAudioTextControlFile"); })
{
}

// One shared object for the whole program: the owners install into it, and the pointers taken to
// its members stay valid.
TCustomRoutines &CustomRoutines()
{
    static TCustomRoutines routines;
    return routines;
}

// Puts the hooks back through their common base class, whatever their signatures. The list is
// written by hand, so a hook added to TCustomRoutines must be added here too, or its installed
// routine survives the reset.
void ResetCustomRoutines()
{
    TCustomRoutines &r = CustomRoutines();
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &r.CheckTRParsingsWithTR1995, &r.AnalyticalNTCheck, &r.AddAccentsToGreekLexicon,
             &r.VerifyAnalyticalProperSubsetOfGK, &r.VerifyBDBStrongsSubsetOfAnalytical, &r.ConvertRADUSpanish,
             &r.AddStackTraceToSourceProject, &r.Quizzing, &r.ProcessSpanishBible, &r.CheckTR1995AndTR,
             &r.CreateFarsiExpFile, &r.CheckSpanishDictionary, &r.MergeTR1995IGNTLiteralNT, &r.FixThayers,
             &r.CheckServerEx, &r.CheckServer, &r.IsSpanishConversion, &r.CreateAudioTextControlFile})
        hook->Reset();
}

namespace {

// One rule of the custom tool: words to look for in the desktop title and the routines to run, in
// order. The names must be ones that runRoutine knows, as an unknown name is passed over without a
// message.
struct TTitleRow {
    const char *words;       // null: the Spanish conversion desktop test
    // Applies to the words only; the row without words leaves the whole test to the hook.
    bool anyCase;
    QStringList routines;
};

// The order matters, because the first matching row wins. "Analytical Quiz" runs only
// AnalyticalNTCheck, and a title that the Spanish conversion test accepts does not reach the
// "Spanish Dictionary" row below it. With the case flags, "quiz" matches its row but "audio" does
// not.
const QList<TTitleRow> &titleRows()
{
    static const QList<TTitleRow> rows = {
        {"Analytical", true, {"AnalyticalNTCheck"}},
        {"Fix Greek", false, {"AddAccentsToGreekLexicon"}},
        {"Check Against GK", false, {"VerifyAnalyticalProperSubsetOfGK"}},
        {"Check BDB", false, {"VerifyBDBStrongsSubsetOfAnalytical"}},
        {"Commentary (Spanish)", false, {"ConvertRADUSpanish"}},
        {"Stack Trace", false, {"AddStackTraceToSourceProject"}},
        {"Quiz", true, {"Quizzing"}},
        {nullptr, false, {"ProcessSpanishBible"}},
        {"Check TR1995", true, {"CheckTR1995AndTR"}},
        {"Audio", false, {"CreateAudioTextControlFile"}},
        {"Farsi", false, {"CreateFarsiExpFile"}},
        {"Spanish Dictionary", false, {"CheckSpanishDictionary"}},
        {"Greek Accents", false, {"MergeTR1995IGNTLiteralNT"}},
        {"Thayer", false, {"FixThayers"}},
        {"Server", false, {"CheckServerEx", "CheckServer"}},
    };
    return rows;
}

void runRoutine(const QString &name)
{
    TCustomRoutines &r = CustomRoutines();
    // Maps names to the addresses of the hooks, so a call uses the routine installed at that
    // moment. Only hooks without arguments fit in here.
    const QHash<QString, Services::VoidHook *> simple = {
        {"AnalyticalNTCheck", &r.AnalyticalNTCheck},
        {"AddAccentsToGreekLexicon", &r.AddAccentsToGreekLexicon},
        {"VerifyAnalyticalProperSubsetOfGK", &r.VerifyAnalyticalProperSubsetOfGK},
        {"VerifyBDBStrongsSubsetOfAnalytical", &r.VerifyBDBStrongsSubsetOfAnalytical},
        {"ConvertRADUSpanish", &r.ConvertRADUSpanish},
        {"AddStackTraceToSourceProject", &r.AddStackTraceToSourceProject},
        {"Quizzing", &r.Quizzing},
        {"ProcessSpanishBible", &r.ProcessSpanishBible},
        {"CheckTR1995AndTR", &r.CheckTR1995AndTR},
        {"CreateFarsiExpFile", &r.CreateFarsiExpFile},
        {"CheckSpanishDictionary", &r.CheckSpanishDictionary},
        {"MergeTR1995IGNTLiteralNT", &r.MergeTR1995IGNTLiteralNT},
        {"FixThayers", &r.FixThayers},
        {"CheckServerEx", &r.CheckServerEx},
        {"CheckServer", &r.CheckServer},
    };
    // value() gives null for a name not in the map, which lets the one routine with arguments be
    // handled below.
    if (Services::VoidHook *hook = simple.value(name)) {
        (*hook)();
        return;
    }
    if (name == QLatin1String("CreateAudioTextControlFile")) {
        // The developer's control file and timing text are chosen each time.
        QString control, timing;
        const unsigned mustExist = Services::TCoreQueries::ofFileMustExist;
        // The second dialogue opens only if the first one gave a file. Cancelling either leaves
        // the routine uncalled.
        if (Services::CoreQueries.DialogueOpen(nullptr, QString(), QString(), BuildServices::UserDataFolder(),
                                                QStringLiteral("Audio Control File"), mustExist, control)
            && Services::CoreQueries.DialogueOpen(nullptr, QString(), QString(), BuildServices::UserDataFolder(),
                                                   QStringLiteral("Audio Timing Text"), mustExist, timing))
            r.CreateAudioTextControlFile(control, timing);
    }
}

} // namespace

// Only chooses and runs nothing. A title such as "Server tests" gives CheckServerEx and then
// CheckServer; a title without a match gives an empty list.
QStringList ConvertTextRoutines(const QString &title)
{
    for (const TTitleRow &row : titleRows()) {
        // The hook is asked only when no earlier row has matched, as the rows are tested one at a
        // time.
        const bool matches = row.words
            ? title.contains(QString::fromLatin1(row.words), row.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive)
            : CustomRoutines().IsSpanishConversion(title);
        if (matches)
            return row.routines;
    }
    return {};
}

bool ConvertText()
{
    // The routines change modules and data files: a developer's tool only,
    // whether the runner or the main window's command calls it. The item is
    // shown on the developer's computer, which need not be at the developer
    // level: the user is told why nothing runs.
    if (!BuildServices::Userlevel(1)) {
        const QString why = QStringLiteral("Custom Tool: the developer tools run only at the developer level (no \"") +
                            KyvTypes::DeveloperMarkerFileName + QStringLiteral("\" marker was found)");
        if (IsSysTools())
            SysTool::SysLog(why, miError);
        else
            BuildServices::MessageBox(why, QStringLiteral("Convert Text"), false);
        // The refusal has been reported, so it returns true and the builder does not raise
        // CriticalError on top of it.
        return true;
    }
    // Either routine can claim the call by returning true, and the title is then not looked at.
    // When the first one claims it, KyvFormat is not called at all.
    if (CustomRoutines().CheckTRParsingsWithTR1995() || KyvFmtCd::KyvFormat())
        return true;
    // Without a main window the title is empty. No words can match it then, which leaves the
    // Spanish conversion test as the only row that could still apply.
    const QString title = MdiForm ? MdiForm->DeskTopTitle : QString();
    for (const QString &routine : ConvertTextRoutines(title))
        runRoutine(routine);
    return true;
}

// Registers just the custom tool; the runner's fields are not passed on, as ConvertText finds its
// work from the desktop title.
void InstallBuilders()
{
    SysTool::RegisterBuilder(TProgram::pgConvertText, [](TSystemTools &t) {
        if (!ConvertText())
            t.CriticalError = true;
    });
}

} // namespace ConversionTools
