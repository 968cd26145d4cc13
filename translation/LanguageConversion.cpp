/*
 * Holds the single shared state of the language conversion and runs a fixed table of steps against
 * it. Values enter from three sides: LoadSettings reads the stored keys, ChooseTargetBible takes
 * name, handle, prefix and book names from the module catalogue, and PrepareRun takes the segment
 * size and prefix just before a step. RunStep then picks a step by index, checks that it can run,
 * fills the placeholders of its arguments from the settings and calls the routine registered under
 * its name. Log lines go to the open form or else to the workbench, while status lines are dropped
 * when no form listens.
 */
#include "translation/LanguageConversion.h"

#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"
#include "core/NeighbourServices.h"
#include "core/VB.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/LanguageTranslationTool.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace LanguageConversion {

// A const at namespace scope is normally private to its unit. The extern declarations in the
// header included above are what let other units link to these four keys.
const QString ConversionFolderKey = QStringLiteral("LanguageConversionFolder");
const QString DevotionalKey = QStringLiteral("LanguageConversionDevotional");
const QString EnglishDoctrineKey = QStringLiteral("LanguageConversionEnglishDoctrine");
const QString TargetDoctrineKey = QStringLiteral("LanguageConversionTargetDoctrine");

namespace {

struct TUnit {
    TConversionSettings Settings;
    TFormChannels Form;
    QHash<QString, TStepRoutine> Routines;
};

// The state is built on the first call, so a unit that registers a routine while the program is
// still starting finds the table ready, whatever the order in which units are initialised.
TUnit &Unit()
{
    static TUnit unit;
    return unit;
}

// Brings a typed folder into the one form that ConversionPath relies on for plain joining: "
// C:\Work " becomes "C:/Work/", and "C:/Work/" stays as it is.
QString WithSlash(QString Folder)
{
    Folder = Folder.trimmed();
    Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder has to stay empty. A lone "/" would make HasConversionFolder answer true and
    // send the conversion's files to the root.
    if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return Folder;
}

QString Registry(const QString &Key)
{
    if (Services::ShellQueries.IniRegistryRead.IsStandIn())
        return {};
    return Services::ShellQueries.IniRegistryRead(Key).trimmed();
}

// Gives -1 for text that is not a whole number, which covers an empty text, a missing argument and
// a number too large for int.
int ToInt(const QString &Text)
{
    bool ok = false;
    const int value = Text.toInt(&ok);
    return ok ? value : -1;
}

// Anything but "true", in upper or lower case, counts as false, a missing argument included.
bool ToBool(const QString &Text) { return Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

// The routines of the note-set conversion, built in this folder.
void RegisterBuiltInRoutines(QHash<QString, TStepRoutine> &Routines)
{
    // value() answers an empty string past the end of the list where operator[] would not be
    // allowed. A list that is too short therefore reaches the routine as empty names, -1 or false.
    Routines.insert(QStringLiteral("PrepareNotesetForTranslation"), [](const QStringList &A) {
        return GoogleToolKit::PrepareNotesetForTranslation(A.value(0), A.value(1), ToInt(A.value(2)), ToInt(A.value(3)));
    });
    Routines.insert(QStringLiteral("RestoreNotesetAfterTranslation"), [](const QStringList &A) {
        return GoogleToolKit::RestoreNotesetAfterTranslation(A.value(0), A.value(1), ToBool(A.value(2)));
    });
    // The module name comes as one finished text here, such as "Themes{X}" already filled in,
    // unlike the two routines above, which take the English and the target name apart.
    Routines.insert(QStringLiteral("ExtractTranslation"), [](const QStringList &A) {
        return GoogleToolKit::ExtractTranslation(A.value(0), ToInt(A.value(1)), ToInt(A.value(2)));
    });
}

QList<TStep> BuildSteps()
{
    // The indent is part of the caption only. It shows a step as belonging to the one above it and
    // has no effect on how the step runs.
    const QString in = QStringLiteral("   ");
    // A step given by its caption alone gets an empty routine name, and that is how RunStep
    // recognises a heading.
    auto step = [](const QString &caption, const QString &routine = {}, const QStringList &arguments = {}) {
        return TStep{caption, routine, arguments};
    };
    const QStringList chain{"ThompsonChainIndex", "ThompsonChainIndex", "ThemeIndex"};
    // The position in this list is the index that RunStep and StepArguments take, and RunStep
    // treats index 0 specially. A new step must therefore not push the first one down, and
    // StepCount in the header has to be kept equal to the length of the list.
    return {
        step("Reserved for Future Use. (Do Not Use)", "StandardizeBibleNames", {"RVR60", "1602PS", "RV2017"}),
        step("Prepare Files For Translation"),
        step(in + "Prepare Proper Noun Replace.Lst from Target Bible", "PrepareProperNounReplaceLst", {"BibleId.Txt"}),
        step(in + "Sort Proper Noun Replace List", "SortProperNounReplaceLst"),
        step("Prepare Thompson Chain Index For Google Translation", "FormatThompsonChainIndexFileForTranslation", chain),
        step(in + "Assemble Thompson Chain Index After Google Translation",
             "AssembleThompsonChainIndexFileAfterTranslation", chain),
        step(in + "Prepare Thompson Chain Index After Google Translation Has Been Manually Checked",
             "FormatThompsonChainIndexFileAfterTranslation", chain),
        step("Prepare Greek Lexicon For Google Translation", "PrepareLexicon", {"GrkEng", "Grk{X}", "1", "5999"}),
        step(in + "Assemble Greek Lexicon After Google Translation into .EXT file", "RestoreNotesetAfterTranslation",
             {"GrkEng", "Grk{X}", "true"}),
        step(in + "Create Translated Greek Lexicon .EXP file", "ExtractTranslationFromLexicon",
             {"GrkEng", "Grk{X}", "0", "5999"}),
        step("Prepare Hebrew Lexicon For Google Translation", "PrepareLexicon", {"HebEng", "Heb{X}", "1", "8853"}),
        step(in + "Assemble Hebrew Lexicon After Google Translation into .EXT file", "RestoreNotesetAfterTranslation",
             {"HebEng", "Heb{X}", "true"}),
        step(in + "Create Translated Hebrew Lexicon .EXP file", "ExtractTranslationFromLexicon",
             {"HebEng", "Heb{X}", "0", "8853"}),
        step("Prepare Theme Index Titles For Google Translation", "FormatThemeIndexForTranslation",
             {"ThemeIndex", "ThemeIndex", "ThompsonChainIndex"}),
        step(in + "Assemble Theme Index Titles After Google Translation", "AssembleThemeIndexTitlesAfterTranslation",
             {"ThemeIndex", "ThemeIndex"}),
        step(in + "Prepare Theme Index Titles For Use After Translation",
             "PrepareThemeIndexTitlesForUseAfterTranslation", {"ThemeIndex", "ThemeIndex"}),
        step(in + "Create Translated ThemeIndex .EXP File", "CreateThemeIndexExpFileAfterTranslation",
             {"ThemeIndex", "ThemeIndex", "ThompsonChainIndex"}),
        step("Prepare Themes For Google Translation", "FormatThemesForTranslation",
             {"Themes", "Themes", "ThompsonChainIndex", "1", "4288"}),
        step(in + "Assemble Themes After Google Translation into .EXT file", "AssembleThemesAfterTranslation",
             {"Themes", "Themes", "ThompsonChainIndex"}),
        step(in + "Create Translated Theme .EXP File", "ExtractTranslation", {"Themes{X}", "1", "4288"}),
        step(in + "Create Themes Index .EXP File", "CreateTranslatedThemesIndexEXPFile",
             {"Themes", "Themes", "ThompsonChainIndex"}),
        step("Prepare Confession Of Faith For Google Translation", "PrepareNotesetForTranslation",
             {"Confession", "Confession", "0", "32"}),
        step(in + "Assemble Confession Of Faith After Google Translation into .EXT file",
             "RestoreNotesetAfterTranslation", {"Confession", "Confession", "false"}),
        step(in + "Create Translated Confession of Faith .EXP File", "ExtractTranslation", {"Confession{X}", "0", "32"}),
        step("Prepare Catechism For Google Translation", "PrepareNotesetForTranslation",
             {"Catechism", "Catechism", "0", "82"}),
        step(in + "Assemble Catechism After Google Translation into .EXT file", "RestoreNotesetAfterTranslation",
             {"Catechism", "Catechism", "false"}),
        step(in + "Create Translated Catechism .EXP File", "ExtractTranslation", {"Catechism{X}", "0", "82"}),
        step("Prepare Commentary For Google Translation", "PrepareNotesetForTranslation", {"RADU", "RADU", "1", "31102"}),
        step(in + "Assemble Commentary After Google Translation into .EXT file", "RestoreNotesetAfterTranslation",
             {"RADU", "RADU", "false"}),
        step(in + "Create Translated Commentary .EXP File", "ExtractTranslation", {"RADU{X}", "1", "31102"}),
        step("Prepare Devotional For Google Translation", "PrepareNotesetForTranslation", {"{D}", "{D}", "0", "733"}),
        step(in + "Assemble Devotional After Google Translation into .EXT file", "RestoreNotesetAfterTranslation",
             {"{D}", "{D}", "false"}),
        step(in + "Create Translated Devotional .EXP File", "ExtractTranslation", {"{D}{X}", "0", "733"}),
        step("Prepare Doctrine For Google Translation", "PrepareNotesetForTranslation", {"{E}", "{F}", "0", "0"}),
        step(in + "Assemble Doctrine After Google Translation into .EXT file", "RestoreNotesetAfterTranslation",
             {"{E}", "{F}", "false"}),
        step(in + "Create Translated Doctrine .EXP File", "ExtractTranslation", {"{F}{X}", "0", "92"}),
    };
}

} // namespace

TConversionSettings &Settings() { return Unit().Settings; }

// The registered routines are left in place on purpose: Routines() enters the built-in ones once
// per process, so clearing the table here would lose them for good.
void ResetUnitState()
{
    Unit().Settings = TConversionSettings{};
    Unit().Form = TFormChannels{};
}

// Touches only these four settings; target Bible, prefix and segment size keep their values. A key
// that is missing now overwrites an earlier value with an empty one.
void LoadSettings()
{
    TConversionSettings &settings = Settings();
    settings.ConversionFolder = WithSlash(Registry(ConversionFolderKey));
    settings.DevotionalAbr = Registry(DevotionalKey);
    settings.EnglishDoctrineAbr = Registry(EnglishDoctrineKey);
    settings.TargetDoctrineAbr = Registry(TargetDoctrineKey);
}

// With no folder set this is the bare name, which the system would resolve against the current
// directory. That is why the functions here that read, write or delete "BibleId.Txt" ask
// HasConversionFolder first.
QString ConversionPath(const QString &Name) { return Settings().ConversionFolder + Name; }

bool HasConversionFolder() { return !Settings().ConversionFolder.isEmpty(); }

QString SetTargetLanguage(const QString &Language)
{
    QString prefix = Language.trimmed().toLower();
    // The first character may only be addressed when there is one; an empty prefix is returned
    // empty.
    if (!prefix.isEmpty())
        prefix[0] = prefix[0].toUpper();
    // The comparison comes after the change of case, so "SPA", "spa" and " Spa " all end as "Esp",
    // while "FRE" just becomes "Fre".
    if (prefix == QLatin1String("Spa"))
        prefix = QStringLiteral("Esp");
    return prefix;
}

bool IsAddStrongsToBibleNoteSet(const QString &ModuleAbr)
{
    return ModuleAbr.compare(QLatin1String("_AddStrongsToBible"), Qt::CaseInsensitive) == 0;
}

QString BibleIdFileName() { return ConversionPath(QStringLiteral("BibleId.Txt")); }
QString LogFileName() { return ConversionPath(QStringLiteral("LogFile.Txt")); }

QString ReadBibleId()
{
    if (!HasConversionFolder())
        return {};
    TStringList lines;
    // A file that cannot be loaded and a file without lines both mean that no Bible was chosen.
    // The count has to be tested before lines[0] is read.
    if (!StrngLst::LoadFromFile(lines, BibleIdFileName()) || lines.Count() == 0)
        return {};
    return lines[0].trimmed();
}

QStringList TargetBibleTitles()
{
    QStringList titles;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return titles;
    // The walk starts before the first entry. Each call takes the last handle and moves it on, so
    // the variable must not be changed inside the loop.
    TModuleHandle handle = -1;
    while (catalogue->GetNextModuleHandle(handle)) {
        // The getters below read the entry the catalogue stands on, so it has to be moved to this
        // handle first.
        catalogue->SetModuleHandle(handle);
        if (catalogue->ValidHeader() && catalogue->GetModuleCode() == mcBible &&
            catalogue->GetModuleLanguageCode() != lcEnglish)
            titles << catalogue->GetModuleAbr() + QStringLiteral(" - ") + catalogue->GetModuleTitle();
    }
    catalogue->EndAccess();
    return titles;
}

// Takes either a list item from TargetBibleTitles or a bare abbreviation. When the catalogue lacks
// the Bible, it returns before any setting or file has been changed.
bool ChooseTargetBible(const QString &Item)
{
    // Blanks in front are skipped, so both "RVR60 - Title" and "  RVR60" give "RVR60". This relies
    // on abbreviations holding no blank.
    const QString abbr = Item.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    TConversionSettings &settings = Settings();
    {
        // The lookup lives only inside this block, so it has ended before InitializeBibleBooknames
        // below makes a lookup of its own.
        const BibleFil::TModuleLookup entry(abbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return false;
        // The name is taken from the entry and not from the item, so the setting and "BibleId.Txt"
        // carry the catalogue's own spelling.
        settings.TargetBible = entry->GetModuleAbr();
        settings.TargetBibleHandle = entry->GetModuleNotePtr();
        settings.LanguagePrefix = SetTargetLanguage(BibleFil::LanguageAbr(entry->GetModuleLanguageCode()));
    }
    if (HasConversionFolder()) {
        TStringList id;
        id.Add(settings.TargetBible);
        // A failed save is logged but does not undo the choice: the Bible stays the target for
        // this session and the result is still true.
        if (!StrngLst::SaveToFile(id, BibleIdFileName(), false))
            LogMessage(QStringLiteral("*** cannot save <") + BibleIdFileName() + QStringLiteral(">"));
    }
    InitializeBibleBooknames(settings.TargetBible);
    return true;
}

void ClearTargetBible()
{
    if (HasConversionFolder())
        QFile::remove(BibleIdFileName());
    // Only name and handle are reset. The prefix is replaced by the next PrepareRun, and -1 is the
    // same "no Bible" value the settings start with.
    TConversionSettings &settings = Settings();
    settings.TargetBible.clear();
    settings.TargetBibleHandle = -1;
}

void InitializeBibleBooknames(const QString &BibleAbr)
{
    TNoteType noteType;
    TNotePtr notePtr;
    {
        const BibleFil::TModuleLookup entry(BibleAbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return;
        // Type and pointer are copied out so that the lookup can end before the module is opened
        // below.
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    // The order of the tests matters: SetMdsPtr makes the Bible the current module, and only after
    // that can MdsPtr and its Version be tested and then dereferenced.
    if (!DLLCalls::SetMdsPtr(noteType, notePtr, {}, 0) || !DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version)
        return;
    const TDBControl &bible = *DLLVrsn::MdsPtr->Version;
    TConversionSettings &settings = Settings();
    // The loop appends, so both lists are emptied first. Otherwise a second Bible would leave 132
    // names, with the first Bible's still at 0 to 65.
    settings.BookNames.clear();
    settings.BookAbbreviations.clear();
    // Books count from 0 here, so a list index and a book number are the same thing.
    for (int book = 0; book < BookCount; ++book) {
        settings.BookNames << bible.GetBooks(book);
        settings.BookAbbreviations << bible.GetBookAbr(book);
    }
}

// Belongs before each RunStep, because the step reads the segment size and prefix from the
// settings and not from its caller.
void PrepareRun(int SegmentSize, const QString &Prefix)
{
    LanguageTranslationTool::LogFileClear();
    DLLCalls::ShutDownAllDatabases();
    if (HasConversionFolder()) {
        // The test above matters because a QDir made from an empty path means the current
        // directory, whose "*.Bak" files would then be deleted.
        const QDir folder(Settings().ConversionFolder);
        for (const QString &name : folder.entryList({QStringLiteral("*.Bak")}, QDir::Files))
            QFile::remove(folder.filePath(name));
    }
    TConversionSettings &settings = Settings();
    // Out-of-range sizes are pulled to the nearer end: 0 becomes 1 and 5000 becomes 1024.
    // PartSizeLimit multiplies by 2048, so the default 500 gives 1,024,000 and the maximum
    // 2,097,152, well inside an int.
    settings.SegmentSize = qBound(1, SegmentSize, 1024);
    // The prefix given here wins over the one ChooseTargetBible derived from the Bible's language.
    settings.LanguagePrefix = SetTargetLanguage(Prefix);
}

void SetFormChannels(TFormChannels Channels) { Unit().Form = std::move(Channels); }
void ClearFormChannels() { Unit().Form = TFormChannels{}; }
// The log channel alone decides. A form that set only a status channel would count as closed, and
// its log lines would go to the workbench.
bool IsFormOpen() { return bool(Unit().Form.Log); }

void LogMessage(const QString &Text)
{
    if (Unit().Form.Log) {
        Unit().Form.Log(Text);
        // Lets the form repaint while a long step keeps this thread busy. Other window messages
        // are handled here too, so code that logs must be ready for form handlers to run in
        // between.
        VB::Doevents();
        return;
    }
    // The workbench keeps its own list only while it is open.
    LanguageTranslationTool::LogMessage(Text);
}

void Status(const QString &Text, int N)
{
    if (!Unit().Form.Status)
        return;
    // Status("verses", 120) shows "120 verses". With an empty text the number is left out as well,
    // so the line really becomes blank.
    Unit().Form.Status(Text.isEmpty() ? QString() : QString::number(N) + QLatin1Char(' ') + Text);
    VB::Doevents();
}

void StatusText(const QString &Text)
{
    if (!Unit().Form.Status)
        return;
    Unit().Form.Status(Text);
    VB::Doevents();
}

namespace {

// The routine table, with this folder's own routines entered on first use
// (other units register theirs beside them at any time).
QHash<QString, TStepRoutine> &Routines()
{
    // The flag, and not an empty table, tells whether the built-in routines are in.
    // RegisterStepRoutine comes through here too, so they are always entered before any outside
    // routine, and a later registration under the same name replaces the built-in one.
    static bool builtIn = false;
    QHash<QString, TStepRoutine> &routines = Unit().Routines;
    if (!builtIn) {
        builtIn = true;
        RegisterBuiltInRoutines(routines);
    }
    return routines;
}

} // namespace

void RegisterStepRoutine(const QString &Name, TStepRoutine Routine) { Routines().insert(Name, std::move(Routine)); }

bool IsStepRoutineBuilt(const QString &Name) { return Routines().contains(Name); }

const QList<TStep> &Steps()
{
    // Built once and never changed, so references into the list, such as the one RunStep holds
    // during a step, stay valid.
    static const QList<TStep> steps = BuildSteps();
    return steps;
}

QStringList StepCaptions()
{
    QStringList captions;
    for (const TStep &step : Steps())
        captions << step.Caption;
    return captions;
}

// Fills the placeholders from the current settings: with prefix "Esp", "Grk{X}" becomes "GrkEsp",
// and with the devotional set to "Dev", "{D}{X}" becomes "DevEsp". An index outside the list gives
// an empty list.
QStringList StepArguments(int Index)
{
    if (Index < 0 || Index >= Steps().size())
        return {};
    const TConversionSettings &settings = Settings();
    // This is a copy. The table keeps its placeholders, so the same step can run again with
    // another prefix.
    QStringList arguments = Steps()[Index].Arguments;
    for (QString &argument : arguments) {
        argument.replace(QLatin1String("{X}"), settings.LanguagePrefix);
        argument.replace(QLatin1String("{D}"), settings.DevotionalAbr);
        argument.replace(QLatin1String("{E}"), settings.EnglishDoctrineAbr);
        argument.replace(QLatin1String("{F}"), settings.TargetDoctrineAbr);
    }
    return arguments;
}

// True means that nothing went wrong, not that work was done: a heading, and the first step on
// another computer, return true without calling a routine.
bool RunStep(int Index)
{
    if (Index < 0 || Index >= Steps().size())
        return false;
    const TStep &step = Steps()[Index];
    if (step.Routine.isEmpty())
        return true;
    // The name standardisation works on the developer's own Bible modules.
    if (Index == 0 && !KyvTypes::IsMyComputer())
        return true;
    // The test has to come before the call at the end, since value() gives an empty function for
    // an unknown name and calling that throws.
    if (!IsStepRoutineBuilt(step.Routine)) {
        LogMessage(QStringLiteral("*** ") + step.Routine + QStringLiteral(": not built"));
        return false;
    }
    const TConversionSettings &settings = Settings();
    // The raw arguments are examined here, because after filling in a blank abbreviation leaves no
    // trace: "{D}{X}" would turn into plain "Esp" and name a wrong module.
    for (const QString &argument : step.Arguments)
        if ((argument.contains(QLatin1String("{D}")) && settings.DevotionalAbr.isEmpty()) ||
            (argument.contains(QLatin1String("{E}")) && settings.EnglishDoctrineAbr.isEmpty()) ||
            (argument.contains(QLatin1String("{F}")) && settings.TargetDoctrineAbr.isEmpty())) {
            LogMessage(QStringLiteral("*** ") + step.Routine + QStringLiteral(": a module abbreviation is not set"));
            return false;
        }
    const QStringList arguments = StepArguments(Index);
    return Routines().value(step.Routine)(arguments);
}

} // namespace LanguageConversion
