/*
 * Keeps one constant table that ties each command id to its menu item name, help topic, sub-menu
 * mark and form class, and answers look-ups in it. Questions by id go through Find, which gives
 * null for an id without a row, and the callers turn that into a neutral answer: an empty name,
 * HelpContents or false. The order and the end of the table are checked at compile time against
 * TMenuItems. ParseCaptionEntry stands apart from the table and splits a caption line for
 * TMdiFormState::LoadMenuTitles.
 */
#include "shell/MenuCommands.h"

#include <array>
#include <iterator>

namespace MenuCommands {

namespace {

struct TCommand {
    // The value of the command in TMenuItems; CommandOfItem casts it back to that type, so the two
    // must agree.
    int Id;
    // Compared letter for letter, case included, by CommandOfItem; an odd spelling such as
    // LibraryIndicies is therefore part of the name and must be the same in the MayShareHelp list.
    const char *Item;
    // HelpContents doubles as the answer of HelpTopic for an id without a row, so that value alone
    // does not show that the command exists.
    Msgs::THelpIds Help;
    bool SubMenuOnly;
    // The class of the form the command opens; none for a command that opens
    // no form of its own (the wiring test opens each one named here).
    const char *Form = nullptr;
};

// One row a command, in the order of the ids; a new command's row goes last
// (its id is the one after the last command in TMenuItems, core/KyvTypes.h).
// Ids 83 and 112 are reserved and have no row. The help topics are the
// implementer's choice within the check's rules: one topic per item, the
// pairs that share theirs (MayShareHelp), none for the grammar symbols and
// the videos.
constexpr TCommand Commands[] = {
    {1, "mnuFile", Msgs::HelpContents, true},
    {2, "FileOpen", Msgs::HelpViewPassage, true},
    {3, "FileOpenUserMaterial", Msgs::HelpOpenUserMaterial, true},
    {4, "EditCurrentNote", Msgs::HelpEditModule, false},
    {5, "EditAnnotateVerse", Msgs::HelpAnnotateText, false},
    {6, "EditNote", Msgs::HelpEditNote, false},
    {7, "EditModule", Msgs::HelpEditModule, false},
    {8, "EditTextFile", Msgs::HelpEditTextFile, false},
    {9, "EditVerseList", Msgs::HelpEditVerseList, false},
    {10, "FileImport", Msgs::HelpFileImport, false},
    {11, "ImportModule", Msgs::HelpImportModule, false, "TImportNotes"},
    {12, "ImportVerseList", Msgs::HelpImportVerseList, false},
    {13, "FileExport", Msgs::HelpFileExport, false},
    {14, "ExportModule", Msgs::HelpExportModule, false, "TImportNotes"},
    {15, "ExportVerseList", Msgs::HelpExportVerseList, false},
    {16, "ExportVerses", Msgs::HelpVersesToClipboard, false},
    {17, "Print", Msgs::HelpPrintPassage, false},
    {18, "PrintSetPrinterOptions", Msgs::HelpSetupPrinter, false},
    {19, "FileExit", Msgs::HelpExitProgram, false},
    {20, "mnuEdit", Msgs::HelpContents, true},
    {21, "EditTools", Msgs::HelpEditTools, true},
    {22, "EditModuleCheck", Msgs::HelpEditModuleCheck, false, "TCompileModule"},
    {23, "EditCompileModule", Msgs::HelpEditCompileModule, false, "TCompileModule"},
    {24, "EditConversionTools", Msgs::HelpConversionTools, false, "TConversionTools"},
    {25, "EditCut", Msgs::HelpEditCut, false},
    {26, "EditCopy", Msgs::HelpEditCopy, false},
    {27, "EditPaste", Msgs::HelpEditPaste, false},
    {28, "mnuSearch", Msgs::HelpContents, true},
    {29, "SearchForPhrase", Msgs::HelpPhraseSearch, false},
    {30, "SearchForWord", Msgs::HelpPhraseSearch, false},
    {31, "SearchBookMark", Msgs::HelpBookMarks, false},
    {32, "mnuView", Msgs::HelpContents, true},
    {33, "ViewPassage", Msgs::HelpViewPassage, false},
    {34, "ViewVerseList", Msgs::HelpViewVerseList, false},
    {35, "ViewNote", Msgs::HelpViewNote, false},
    {36, "ViewDefinition", Msgs::HelpViewDefinition, false},
    {37, "ViewLibrary", Msgs::HelpLibrary, false},
    {38, "ViewTopic", Msgs::HelpViewTopic, false},
    {39, "ViewDevotional", Msgs::HelpViewDevotionals, false},
    {40, "ViewDictionary", Msgs::HelpViewDictionary, false},
    {41, "ViewMaps", Msgs::HelpViewMapsCharts, false},
    {42, "ViewNext", Msgs::HelpViewNext, false},
    {43, "ViewPrevious", Msgs::HelpViewPrevious, false},
    {44, "ViewBibleStories", Msgs::HelpBibleStories, false},
    {45, "ViewCrossReferences", Msgs::HelpViewCrossReferences, false},
    {46, "OptionsStrongs", Msgs::HelpSelectStrongs, false},
    {47, "OptionsFootNotes", Msgs::HelpSelectFootNotes, false},
    {48, "OptionsVariants", Msgs::HelpSelectVariants, false},
    {49, "OptionsGrammarSymbols", Msgs::HelpContents, false},
    {50, "OptionsParagraphMode", Msgs::HelpSelectParagraphMode, false},
    {51, "OptionsFloatingWindowLookup", Msgs::HelpSelectFloatingWindowLookup, false},
    {52, "OptionsFloatingWindowWordLookup", Msgs::HelpSelectFloatingWindowWordLookup, false},
    {53, "ViewProjectorMode", Msgs::HelpViewProjectorMode, false},
    {54, "ViewMeditationAid", Msgs::HelpViewMeditationAid, false},
    {55, "mnuWindow", Msgs::HelpContents, true},
    {56, "WindowTileDefault", Msgs::HelpTileDefault, false},
    {57, "WindowTileCascade", Msgs::HelpCascadeWindows, false},
    {58, "WindowTileHorizontal", Msgs::HelpTileHorizontal, false},
    {59, "WindowTileVertical", Msgs::HelpTileVertical, false},
    {60, "WindowTileVerticalHorizontal", Msgs::HelpTileVerticalHorizontal, false},
    {61, "WindowTileKYVStyle", Msgs::HelpTileKYVStyle, false},
    {62, "WindowTileSingleWindow", Msgs::HelpTileScreenReader, false},
    {63, "WindowTileCustomCascade", Msgs::HelpTileCustomCascade, false},
    {64, "WindowSynchroniseScrolling", Msgs::HelpSynchroniseScrolling, false},
    {65, "WindowOpenNewWindow", Msgs::HelpOpenNewWindow, false},
    {66, "WindowCloseAllWindows", Msgs::HelpCloseAllWindows, false},
    {67, "WindowArrangeIcons", Msgs::HelpArrangeIcons, false},
    {68, "WindowResourcesMenu", Msgs::HelpSelectResourcesMenu, false},
    {69, "DeskTopLoad", Msgs::HelpLoadDesktop, false},
    {70, "mnuTools", Msgs::HelpContents, false},
    {71, "ToolsUserMaterialTools", Msgs::HelpUserMaterialTools, true},
    {72, "ToolsCustomise", Msgs::HelpCustomise, false, "TCustomise"},
    {73, "ToolsCreateUserMaterial", Msgs::HelpCreateUserMaterial, false, "TCreateNotes"},
    {74, "ToolsCopyCDFilestoDisk", Msgs::HelpCopyCDFilestoDisk, false},
    {75, "ToolsDeleteFilesFromDisk", Msgs::HelpDeleteFilesFromDisk, false},
    {76, "ToolsModuleStatus", Msgs::HelpModuleStatus, false},
    {77, "ToolsBackupKYV", Msgs::HelpBackupRestoreKYV, false, "TBackupRestoreTargetDirectory"},
    {78, "ToolsRestoreKYV", Msgs::HelpBackupRestoreKYV, false, "TBackupRestoreTargetDirectory"},
    {79, "ToolsGenerationControlFile", Msgs::HelpGenerationControlFile, false},
    {80, "ToolsBackup", Msgs::HelpBackup, false, "TBackup"},
    {81, "ToolsRestore", Msgs::HelpRestoreBackups, false, "TRestr"},
    {82, "ToolsAddSupplementaryMaterial", Msgs::HelpAddSupplementaryMaterial, false},
    {84, "ToolsPDASync", Msgs::HelpPDASync, false, "TPDAHotsync"},
    {85, "ToolsDirectoryBackup", Msgs::HelpDirectoryBackup, false, "TDirectoryBackup"},
    {86, "ToolsReconfigureSystem", Msgs::HelpReconfigureSystem, false, "TReconfigure"},
    {87, "ToolsDiagnostics", Msgs::HelpDiagnostics, true},
    {88, "ToolsDiagnosticsTestPrinter", Msgs::HelpTestPrinter, false, "TTstPrinter"},
    {89, "ToolsDiagnosticsTestMouse", Msgs::HelpTestMouse, false, "TTestMouse"},
    {90, "ToolsDiagnosticsTestVGA", Msgs::HelpTestVideo, false, "TTstVideo"},
    {91, "ToolsDiagnosticsTestAudio", Msgs::HelpTestAudio, false},
    {92, "ToolsDiagnosticsTestCDRom", Msgs::HelpVerifyCDROM, false, "TVerifyCD"},
    {93, "ToolsDiagnosticsWindowsResources", Msgs::HelpShowResources, false, "TResources"},
    {94, "ToolsResetProgram", Msgs::HelpResetProgram, false},
    {95, "ToolsCalendar", Msgs::HelpCalendar, false},
    {96, "ToolsAstroCalendar", Msgs::HelpAstroCalendar, false},
    {97, "ToolsLanguageConversion", Msgs::HelpLanguageConversion, false, "TLanguageConversionForm"},
    {98, "ToolsLanguageTranslation", Msgs::HelpLanguageTranslation, false, "TLanguageTranslationToolForm"},
    {99, "mnuLibrary", Msgs::HelpContents, true},
    {100, "LibraryIndicies", Msgs::HelpLibrary, false},
    {101, "LibrarySelectionPreferences", Msgs::HelpPreSelectItems, false},
    {102, "mnuAudio", Msgs::HelpAudio, true},
    {103, "AudioReadCurrentVerse", Msgs::HelpAudioReadCurrentVerse, false},
    {104, "AudioStartReadingFromCurrentVerse", Msgs::HelpAudioStartReadingFromCurrentVerse, false},
    {105, "mnuHelp", Msgs::HelpContents, true},
    {106, "HelpGettingStartedTutorial", Msgs::HelpTutorial, false},
    {107, "HelpWhatIsNew", Msgs::HelpWhatsNew, false},
    {108, "HelpVideos", Msgs::HelpContents, false},
    {109, "HelpTableOfContents", Msgs::HelpContents, false},
    {110, "HelpTechSupport", Msgs::HelpTechnicalSupport, false},
    {111, "HelpWebsite", Msgs::HelpValdruneWebSite, false},
    {113, "HelpOrdering", Msgs::HelpOrderingInformationHelp, false},
    {114, "HelpSubmitErrorReport", Msgs::HelpSubmitErrorReportHelp, false},
    {115, "HelpCheckForProgramUpdates", Msgs::HelpCheckForProgramUpdatesHelp, false},
    {116, "HelpHallOfShame", Msgs::HelpHallOfShameHelp, false},
    {117, "HelpAbout", Msgs::HelpAboutHelp, false},
};

// Strictly rising ids rule out both a misplaced and a repeated row, while gaps stay allowed: 82
// followed by 84 passes, 84 followed by 84 does not.
constexpr bool InIdOrder()
{
    for (size_t i = 1; i < std::size(Commands); ++i)
        if (Commands[i].Id <= Commands[i - 1].Id)
            return false;
    return true;
}
static_assert(InIdOrder(), "the command table's rows follow the ids");
// CommandCount is miHypertext less one, so a command added to TMenuItems before miHypertext
// without a row here stops the build, as does a row past the last command.
static_assert(std::size(Commands) > 0 && std::end(Commands)[-1].Id == CommandCount,
              "the last row of the command table is the last command of TMenuItems (the id before miHypertext)");

// A search rather than an index, because the reserved ids leave gaps: command 82 sits at index 81
// but command 84 at index 82. Null comes back for 83, 112, 0 and any number above the last row.
const TCommand *Find(int id)
{
    for (const TCommand &command : Commands)
        if (command.Id == id)
            return &command;
    return nullptr;
}

} // namespace

QString ItemName(int Id)
{
    const TCommand *command = Find(Id);
    return command ? QString::fromLatin1(command->Item) : QString();
}

// The inverse of ItemName, by a walk over the table; the names must be unique, since the first row
// that matches wins.
TMenuItems CommandOfItem(const QString &Name)
{
    for (const TCommand &command : Commands)
        if (Name == QLatin1String(command.Item))
            return TMenuItems(command.Id);
    return miUndefined;
}

Msgs::THelpIds HelpTopic(int Id)
{
    const TCommand *command = Find(Id);
    return command ? command->Help : Msgs::HelpContents;
}

bool IsSubMenuOnly(int Id)
{
    const TCommand *command = Find(Id);
    // An id without a row gives false like an ordinary item, so this does not tell whether the
    // command exists; an empty ItemName does.
    return command && command->SubMenuOnly;
}

// Goes by the prefix alone and does not look in the table, so a new item whose name starts with
// mnu is taken for a top menu at once.
bool IsTopMenuName(const QString &Name) { return Name.startsWith(QLatin1String("mnu")); }

// Find leaves out the reserved and out-of-range ids; the two named commands do have rows, but
// theirs carry HelpContents in place of a topic of their own.
bool IsCheckedCommand(int Id) { return Find(Id) && Id != miOptionsGrammarSymbols && Id != miHelpVideos; }

QString FormClass(int Id)
{
    const TCommand *command = Find(Id);
    // Form is null in the rows that leave it out, hence the test before the conversion. Several
    // commands can name one form (11 and 14 both give TImportNotes), so the class does not lead
    // back to a command.
    return command && command->Form ? QString::fromLatin1(command->Form) : QString();
}

bool MayShareHelp(const QString &Name)
{
    // Each name is the later row of a pair with one topic: EditModule follows EditCurrentNote,
    // ToolsRestoreKYV follows ToolsBackupKYV, SearchForWord follows SearchForPhrase,
    // LibraryIndicies follows ViewLibrary and ViewPassage follows FileOpen. A change of topic in
    // the table that makes or ends such a pair has to be matched here.
    static const std::array<const char *, 5> sharing = {"EditModule", "ToolsRestoreKYV", "SearchForWord",
                                                        "LibraryIndicies", "ViewPassage"};
    for (const char *name : sharing)
        if (Name == QLatin1String(name))
            return true;
    return false;
}

TCaptionEntry ParseCaptionEntry(const QString &Line)
{
    const qsizetype dollar = Line.indexOf(QLatin1Char('$'));
    // Without a dollar sign the whole line is the caption and HasTitle is false, which keeps the
    // command out of the display title tables.
    if (dollar < 0)
        return {Line.trimmed(), QString(), false};
    // Open file $ Open gives the caption Open file and the title Open; a second dollar sign stays
    // in the title. A line that ends in its only dollar sign has HasTitle true with an empty
    // title, so it still gets a place among the display titles.
    return {Line.left(dollar).trimmed(), Line.mid(dollar + 1).trimmed(), true};
}

} // namespace MenuCommands
