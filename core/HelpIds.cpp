/*
 * Maps the program's help ids to topic names, topic numbers and help page files through one
 * constant table. A help id is simply a row index, so each lookup by id goes through InRange
 * before it touches the table. The names feed the page functions: HelpPageFileName builds on
 * HelpPageName, which builds on HelpName and replaces just the contents topic. HelpIdOfTopic goes
 * the other way with a linear search, and since several rows share a topic number, that way back
 * does not always return the id one started from.
 */
#include "core/HelpIds.h"

#include <array>

namespace Msgs {

namespace {

// The name in place rather than a pointer to it: a table of pointers is
// written by the loader at every start of every program.
struct HelpTopic {
    // Room for 39 characters and the closing zero. The longest name now,
    // "HelpAudioStartReadingFromCurrentVerse", takes 37; a literal too long for the array does not
    // compile.
    char name[40];
    int topic;
};

// The position of a row is its help id, and the number in the trailing comment repeats that
// position. A row inserted or removed in the middle shifts the ids of all later rows, so the order
// must stay in step with the id constants. Too many rows fail to compile, but too few do not: the
// missing ones at the end become an empty name with topic 0. The topic number is independent of
// the position, as id 3 with topic 31 shows.
const std::array<HelpTopic, HelpIdCount> HelpTopics = {{
    {"Help Contents", 0}, // 0
    {"HelpAboutHelp", 1}, // 1
    {"HelpAddSupplementaryMaterial", 2}, // 2
    {"HelpAnnotateText", 31}, // 3
    {"HelpArrangeIcons", 3}, // 4
    {"HelpAstroCalendar", 4}, // 5
    {"HelpAudio", 5}, // 6
    {"HelpAudioReadCurrentVerse", 6}, // 7
    {"HelpAudioStartReadingFromCurrentVerse", 7}, // 8
    {"HelpBackup", 8}, // 9
    {"HelpBackupRestoreKYV", 152}, // 10
    {"HelpBasicEditor", 151}, // 11
    {"HelpBibleStories", 9}, // 12
    {"HelpBookMarks", 10}, // 13
    {"HelpButton", 11}, // 14
    {"HelpCalendar", 12}, // 15
    {"HelpCascadeWindows", 13}, // 16
    {"HelpCheckForProgramUpdatesHelp", 148}, // 17
    {"HelpChildImage", 15}, // 18
    {"HelpChildNotes", 16}, // 19
    {"HelpChildPassage", 17}, // 20
    {"HelpChildSearch", 18}, // 21
    {"HelpChildXref", 19}, // 22
    {"HelpCloseAllWindows", 20}, // 23
    {"HelpConfigureUserSystem", 100}, // 24
    {"HelpConversionTools", 22}, // 25
    {"HelpCopyCDFilestoDisk", 23}, // 26
    {"HelpCreateUserMaterial", 25}, // 27
    {"HelpCustomise", 26}, // 28
    {"HelpDailyDesktop", 27}, // 29
    {"HelpDeleteDesktop", 28}, // 30
    {"HelpDeleteFilesFromDisk", 29}, // 31
    {"HelpDiagnostics", 30}, // 32
    {"HelpDirectoryBackup", 147}, // 33
    {"HelpEditCompileModule", 32}, // 34
    {"HelpEditCopy", 33}, // 35
    {"HelpEditCut", 34}, // 36
    {"HelpEditModule", 35}, // 37
    {"HelpEditModuleCheck", 36}, // 38
    {"HelpEditNote", 38}, // 39
    {"HelpEditPaste", 40}, // 40
    {"HelpEditTextFile", 41}, // 41
    {"HelpEditTools", 42}, // 42
    {"HelpEditVerseList", 44}, // 43
    {"HelpExitProgram", 45}, // 44
    {"HelpExportModule", 46}, // 45
    {"HelpExportVerseList", 47}, // 46
    {"HelpFileExport", 48}, // 47
    {"HelpFileImport", 49}, // 48
    {"HelpGenerationControlFile", 153}, // 49
    {"HelpHallOfShameHelp", 50}, // 50
    {"HelpImportModule", 51}, // 51
    {"HelpImportVerseList", 52}, // 52
    {"HelpInstallFailure", 53}, // 53
    {"HelpReserved54", 0}, // 54
    {"HelpLanguageConversion", 14}, // 55
    {"HelpLanguageTranslation", 37}, // 56
    {"HelpLibrary", 56}, // 57
    {"HelpLoadDesktop", 57}, // 58
    {"HelpLockDesktop", 55}, // 59
    {"HelpMailClientMemo", 58}, // 60
    {"HelpMailCombineDuplicateRecords", 59}, // 61
    {"HelpMailConfiguration", 60}, // 62
    {"HelpMailCustomItem", 61}, // 63
    {"HelpMailInventoryMaintenance", 62}, // 64
    {"HelpMailNameAndAddress", 64}, // 65
    {"HelpMailOrderDetail", 65}, // 66
    {"HelpMailOrderSummary", 66}, // 67
    {"HelpMailOrderSystem", 67}, // 68
    {"HelpMailPrintDonationReceipt", 68}, // 69
    {"HelpMailReports", 69}, // 70
    {"HelpMailSearchForClient", 70}, // 71
    {"HelpMeditation", 72}, // 72
    {"HelpMergeDesktop", 73}, // 73
    {"HelpModuleStatus", 76}, // 74
    {"HelpNewDesktop", 74}, // 75
    {"HelpValdruneWebSite", 75}, // 76
    {"HelpOpenNewWindow", 77}, // 77
    {"HelpOpenUserMaterial", 78}, // 78
    {"HelpOrderingInformationHelp", 79}, // 79
    {"HelpPDASync", 80}, // 80
    {"HelpPhraseSearch", 81}, // 81
    {"HelpPreSelectItems", 82}, // 82
    {"HelpPrintAll", 83}, // 83
    {"HelpPrintGreek", 84}, // 84
    {"HelpPrintHebrew", 85}, // 85
    {"HelpPrintNotes", 86}, // 86
    {"HelpPrintPassage", 87}, // 87
    {"HelpPrintTopics", 88}, // 88
    {"HelpPrintVerseList", 89}, // 89
    {"HelpReconfigureSystem", 90}, // 90
    {"HelpRenameDeskTop", 91}, // 91
    {"HelpResetProgram", 80}, // 92
    {"HelpRestoreBackups", 92}, // 93
    {"HelpSaveDesktop", 93}, // 94
    {"HelpSearchPattern", 94}, // 95
    {"HelpSearchReplace", 95}, // 96
    {"HelpSearchWordCount", 96}, // 97
    {"HelpSelectColours", 97}, // 98
    {"HelpSelectFloatingWindowLookup", 63}, // 99
    {"HelpSelectFloatingWindowWordLookup", 149}, // 100
    {"HelpSelectFont", 98}, // 101
    {"HelpSelectFootNotes", 99}, // 102
    {"HelpSelectParagraphMode", 43}, // 103
    {"HelpSelectResourcesMenu", 146}, // 104
    {"HelpSelectStrongs", 101}, // 105
    {"HelpSelectVariants", 102}, // 106
    {"HelpSelectWordProcessor", 21}, // 107
    {"HelpSetPreferences", 103}, // 108
    {"HelpSetRange", 104}, // 109
    {"HelpSetupEditor", 105}, // 110
    {"HelpSetupPrinter", 106}, // 111
    {"HelpSetupToolBar", 107}, // 112
    {"HelpShowResources", 108}, // 113
    {"HelpSpellCheck", 24}, // 114
    {"HelpSubmitErrorReportHelp", 112}, // 115
    {"HelpSynchroniseScrolling", 109}, // 116
    {"HelpTableOfContents", 110}, // 117
    {"HelpTechnicalSupport", 111}, // 118
    {"HelpTestAudio", 113}, // 119
    {"HelpTestMouse", 114}, // 120
    {"HelpTestOnlineHelps", 115}, // 121
    {"HelpTestPrinter", 116}, // 122
    {"HelpTestVideo", 117}, // 123
    {"HelpTileCustomCascade", 148}, // 124
    {"HelpTileDefault", 118}, // 125
    {"HelpTileHorizontal", 119}, // 126
    {"HelpTileKYVStyle", 120}, // 127
    {"HelpTileScreenReader", 121}, // 128
    {"HelpTileVertical", 122}, // 129
    {"HelpTileVerticalHorizontal", 123}, // 130
    {"HelpTutorial", 124}, // 131
    {"HelpReserved132", 0}, // 132
    {"HelpUserMaterialTools", 127}, // 133
    {"HelpVIPreSelectItems", 128}, // 134
    {"HelpVISearchSelect", 129}, // 135
    {"HelpVISupport", 130}, // 136
    {"HelpVerifyCDROM", 131}, // 137
    {"HelpVersesToClipboard", 132}, // 138
    {"HelpViewCrossReferences", 133}, // 139
    {"HelpViewDefinition", 134}, // 140
    {"HelpViewDevotionals", 39}, // 141
    {"HelpViewDictionary", 135}, // 142
    {"HelpViewMapsCharts", 136}, // 143
    {"HelpViewMeditationAid", 150}, // 144
    {"HelpViewNext", 137}, // 145
    {"HelpViewNote", 138}, // 146
    {"HelpViewPassage", 139}, // 147
    {"HelpViewPrevious", 140}, // 148
    {"HelpViewProjectorMode", 141}, // 149
    {"HelpViewTopic", 142}, // 150
    {"HelpViewVerseList", 71}, // 151
    {"HelpWhatsNew", 143}, // 152
    {"HelpWordSearch", 144}, // 153
    {"HelpWordWheel", 145}, // 154
}};

// Guards the unchecked indexing of the table; negative ids and HelpIdCount itself are refused.
bool InRange(int helpId)
{
    return helpId >= 0 && helpId < HelpIdCount;
}

} // namespace

// An id outside the table gives a null string, which callers can tell from a name because no row
// has an empty one.
QString HelpName(int helpId)
{
    return InRange(helpId) ? QString::fromLatin1(HelpTopics[helpId].name) : QString();
}

QString HelpPageName(int helpId)
{
    // The contents topic is the one whose page is not called after its table name; its file
    // becomes "index.htm".
    if (helpId == HelpContents)
        return QStringLiteral("Index");
    return HelpName(helpId);
}

// The -1 for an unknown id cannot be mistaken for a topic, since the table holds no negative
// numbers. Topic 0 is a real answer, so test for a negative result and not for zero.
int HelpTopicNumber(int helpId)
{
    return InRange(helpId) ? HelpTopics[helpId].topic : -1;
}

QString HelpPageFileName(int helpId)
{
    // Tested here as well, because an unknown id would otherwise turn its empty page name into the
    // file name ".htm".
    if (!InRange(helpId))
        return QString();
    // The whole name goes to lower case, so id 9, "HelpBackup", gives "helpbackup.htm". On a file
    // system that tells letter case apart the page files must be named in lower case to be found.
    return (HelpPageName(helpId) + QStringLiteral(".htm")).toLower();
}

// Returns the first row with the topic. Topic 80 belongs to ids 80 and 92 and gives 80; topic 148
// belongs to ids 17 and 124 and gives 17; topic 0 gives 0, not the reserved rows 54 and 132.
// Moving rows can therefore change which id a shared topic leads to.
int HelpIdOfTopic(int topic)
{
    for (int id = 0; id < HelpIdCount; ++id)
        if (HelpTopics[id].topic == topic)
            return id;
    return -1;
}

} // namespace Msgs
