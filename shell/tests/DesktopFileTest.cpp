// Desktop files read and written through real files: a golden desktop that
// holds every global key comes back byte for byte, each reading rule is one
// row of a table, damaged files are reported with their line, and a failed
// save leaves the old file as it was.
#include "shell/DesktopFile.h"

#include "core/StrngLstFiles.h"
#include "shell/tests/DesktopTestSupport.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>

using namespace DesktopFile;
using DesktopTesting::Crlf;

namespace {

// Every global key the writer puts, in its order, with the tool-bar group,
// the input histories and two window blocks (one with a verse list and a
// history of two entries, one search window with its word description).
const char *const GoldenLines[] = {
    "RunNumber=41",
    "DeskTop=Study Desk",
    "ClientOriginYNonMidFormAdjust=23",
    "MdiSyncFlg=T",
    "PowerUser=Y",
    "Sockets=Y",
    "Windows=CustomCascade",
    "ScreenHeight=1050",
    "ScreenLeft=0",
    "ScreenTop=0",
    "ScreenWidth=1680",
    "DeskTopWindowState=Normal",
    "MdiTop=10",
    "MdiLeft=20",
    "MdiWidth=1500",
    "MdiHeight=900",
    "DefaultHeight=400",
    "KyvStyleHeight=300",
    "KyvStyleWidth=600",
    "KyvStyleNoteWidth=250",
    "DefaultDirectory=\"/home/u/data/\" \"/home/u/backup/\" \"/home/u/export/\" \"/home/u/texts/\" \"/home/u/notes/\"",
    "WindowTabModule=KJV",
    "WindowTabModule=MyNotes",
    "MultiLineTabs=T",
    "ReverseHebrewText=T",
    "ShowHints=F",
    "ShowToolBar=F",
    "ShowWindowsToolBar=F",
    "ShowStatusLine=F",
    "WordWrap=F",
    "AutomaticPasteIntoWordProcessor=F",
    "FloatingWindowWordLookup=F",
    "DictionaryWidth=220",
    "ShowTabs=F",
    "CopyIncludeVerseNumbers=Y",
    "CopyRTFMode=N",
    "NewWindowFlg=T",
    "OpenAssociatedResources=T",
    "IconSize=32",
    "InitializeToolBarInconSize=T",
    "ProjectorMode=T",
    "IconToolBar=T",
    "SearchForWords=T",
    "SearchShowBiblesOnly=T",
    "SearchModules=KJV\\ASV\\My/Notes",
    "ShowAlternateVersions=F",
    "UL=1",
    "UL=31102",
    "FunctionKey=HelpContents",
    "FunctionShortCut=Ctrl+F1",
    "FunctionIcon=F1",
    "FunctionHypertext=",
    "FunctionHint=Help",
    "FunctionKey=0",
    "FunctionShortCut=",
    "FunctionIcon=Link",
    "FunctionHypertext=http://example.org/page",
    "FunctionHint=Our page",
    "",
    "[KeyBoard Stack]",
    "",
    "KeyEntry=SCH love",
    "KeyEntry=SCH faith hope",
    "KeyEntry=PTN  keep  blanks ",
    "KeyEntry=VSN John 3:16",
    "",
    "DefaultVersion=KJV",
    "DefaultAltVersion=ASV",
    "DefaultAltVersion=WEB",
    "DefaultDictionary=SysDct",
    "DefaultLibrary=SysLib",
    "DefaultStrongs=T",
    "DefaultFootNotes=T",
    "DefaultGrammarSymbols=T",
    "DefaultVariants=T",
    "DefaultParagraphMode=T",
    "AdvancedShowPassageStyle=T",
    "FloatingWindowLookup=F",
    "SourcePath=/src/",
    "DestinationPath=/dst/",
    "WorkingPath=/work/",
    "ControlPath=/ctl/",
    "ControlParm=-x 1",
    "UseUSSpellings=T",
    "SmartMouseMove=F",
    "GermanVerseStyle=T",
    "StandardMenuCaptions=XrefLong",
    "ShortBookNames=Y",
    "IgnoreNumbersFilenamesInternetAddresses=N",
    "BackupCompression=Internet",
    "DefaultRange=Gen-Rev",
    "TextColour=0.0.1 0.0.2 0.0.3 0.0.4 0.0.5 0.0.6 0.0.7 0.0.8 0.0.9 0.0.0 0.0.0",
    "BackgroundColour=1.0.1 1.0.2 1.0.3 1.0.4 1.0.5 1.0.6 1.0.7 1.0.8 1.0.9 212.255.255 212.255.255",
    "HighlightColour=2.0.1 2.0.2 2.0.3 2.0.4 2.0.5 2.0.6 2.0.7 2.0.8 2.0.9 0.128.0 0.128.0",
    "CustomCascadeDefault=ccVsn 10 20 300 400",
    "CustomCascadeDefault=ccDct 5 6 7 8",
    "EditorWrapEditorText=F",
    "EditorWindowMaximized=Y",
    "DoubleClick=N",
    "EditorEnglishGrammarCheck=T",
    "EditorSearchOT=T",
    "EditorSearchNT=T",
    "AstroCalendarSettings=lat=51 lon=0",
    "PersonalNotesFontName=DejaVu Sans",
    "SystemSpellingDictionary=English.Dct",
    "UserSpellingDictionary=Mine.Dct",
    "ShowTextModulesOnly=T",
    "LanguageTranslateValues=a|b|c",
    "VersesToClipboardSettings=1 2 3",
    "DefaultNotes=GrkEng",
    "DefaultNotes=HebEng",
    "DefaultNotes=TpcEng",
    "DefaultNotes=-1",
    "DefaultNotes=MyNotes",
    "EditorTop=100",
    "EditorLeft=30",
    "EditorWidth=700",
    "EditorHeight=500",
    "Versions=KJV",
    "Versions=ASV",
    "Notes=MyNotes",
    "GreekLexicon=GrkEng",
    "HebrewLexicon=HebEng",
    "Topics=TpcEng",
    "Images=Maps",
    "BookMark=John 3:16 KJV",
    "BookMark=Psalm 23:1 KJV",
    "[MdiChild Form]",
    "",
    "FormId=ctVSN",
    "NoteLang=ENG",
    "NoteType=ntVSN",
    "NotePtr=KJV",
    "NoteNmbr=26137",
    "NoteLine=2",
    "NoteChar=5",
    "NoteStack=1",
    "VersionId=KJV",
    "ChildZOrder=2",
    "AltVersionId=ASV",
    "AltVersionId=WEB",
    "NoteTypeImage=nt???",
    "NotePtrImage=-1",
    "ShowHint=F",
    "StrongsFlg=T",
    "VariantsFlg=T",
    "FootNotesFlg=T",
    "GrammarSymbols=T",
    "ChildWordWrap=F",
    "SyncScroll=F",
    "WindowMaximized=Y",
    "Top=11",
    "Left=12",
    "Height=513",
    "Width=614",
    "NormalTop=15",
    "NormalLeft=16",
    "NormalHeight=317",
    "NormalWidth=418",
    "ChildCallerZOrder=1",
    "ChildFontSize=12",
    "LockedWindow=Y",
    "ParagraphMode=T",
    "TSKXrefs=Y",
    "",
    "VerseListTitle=Cross references of John 3:16",
    "SearchPtr=1",
    "SearchText=love",
    "IndexPtr=2",
    "XrefVerseNo=26137",
    "[Mdi Verse List]",
    "",
    "VL=3",
    "VL=1",
    "VL=2",
    "VL=3",
    "",
    "[Mdi Topic Stack]",
    "TopicLang=ENG",
    "TopicType=ntVSN",
    "TopicPtr=KJV",
    "TopicNmbr=26137",
    "TopicLine=4",
    "TopicCaption=John 3:16",
    "TopicFormId=ctVSN",
    "SrchVerseList=0",
    "SrchSearchText=",
    "SrchIndexLow=0",
    "SrchIndexHigh=0",
    "SrchIndexPtr=0",
    "AltVersions=ASV WEB",
    "TopicLang=ENG",
    "TopicType=ntVSN",
    "TopicPtr=KJV",
    "TopicNmbr=1",
    "TopicLine=0",
    "TopicCaption=Genesis 1:1",
    "TopicFormId=ctSCH",
    "SrchVerseList=2 1 31102",
    "SrchSearchText=beginning",
    "SrchIndexLow=1",
    "SrchIndexHigh=2",
    "SrchIndexPtr=1",
    "AltVersions=",
    "[MdiChild End]",
    "[MdiChild Form]",
    "",
    "FormId=ctSCH",
    "NoteLang=ENG",
    "NoteType=ntVSN",
    "NotePtr=KJV",
    "NoteNmbr=0",
    "NoteLine=0",
    "NoteChar=0",
    "NoteStack=-1",
    "VersionId=KJV",
    "ChildZOrder=1",
    "NoteTypeImage=nt???",
    "NotePtrImage=-1",
    "Top=0",
    "Left=0",
    "Height=400",
    "Width=500",
    "NormalTop=0",
    "NormalLeft=0",
    "NormalHeight=400",
    "NormalWidth=500",
    "ChildCallerZOrder=0",
    "ChildFontSize=10",
    "",
    "VerseListTitle=love",
    "SearchPtr=1",
    "SearchText=love",
    "IndexPtr=1",
    "XrefVerseNo=0",
    "[Mdi Verse List]",
    "",
    "VL=2",
    "VL=100",
    "VL=200",
    "VL=2",
    "VL=77",
    "VL=78",
    "",
    "[MdiChild End]",
};

// Builds a fresh list from GoldenLines on each call, so a test may change its copy freely. The
// round trip, the damaged inputs and the failed save all start from it, each after Crlf has turned
// it into file bytes.
QStringList Golden()
{
    QStringList lines;
    for (const char *line : GoldenLines)
        lines << QString::fromUtf8(line);
    return lines;
}

// A reading context whose screen equals the one in the golden lines (height 1050, left 0, top 0,
// width 1680), so the scale stays at 100 percent and sizes come back as written. TScreenArea is
// filled in the order height, left, top, width. Screens stays empty, so the reader falls back to
// CurrentScreen.
TReadContext SameScreen()
{
    TReadContext context;
    context.CurrentScreen = {1050, 0, 0, 1680};
    return context;
}

// A small desktop of global lines (a screen line so that nothing rescales).
QStringList Small(const QStringList &more)
{
    return QStringList{"RunNumber=3", "DeskTop=T"} + more;
}

TReadResult Read(const QStringList &lines, const TReadContext &context = SameScreen()) { return ReadDesktop(lines, context); }

class DesktopFileTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so ScratchDir is called anew, with the same
    // name each time. The tests therefore use file names of their own, and none may create
    // Missing.Usr, which the last test needs to be absent.
    QString dir = KyvTest::ScratchDir("DesktopFile");
    QString Path(const QString &name) const { return dir + "/" + name; }
};

TEST_F(DesktopFileTest, GoldenDesktopComesBackByteForByteThroughRealFiles)
{
    const QString source = Path("Golden.Usr");
    ASSERT_TRUE(KyvTest::WriteAll(source, Crlf(Golden())));
    QStringList lines;
    ASSERT_TRUE(LoadDesktopLines(source, lines));
    const TReadResult read = Read(lines);
    ASSERT_FALSE(read.Damaged) << read.Error.toStdString() << " at " << read.ErrorLine;
    // A golden key that the reader doesn't know would land in Invalid without making the desktop
    // Damaged, so both are checked.
    EXPECT_TRUE(read.Invalid.isEmpty()) << read.Invalid.value(0).Text.toStdString();

    // The copy goes to a second file, so the comparison can't succeed just because the source was
    // left untouched.
    const QString copy = Path("Copy.Usr");
    ASSERT_TRUE(SaveDesktopLines(copy, WriteDesktop(read.Desktop)));
    // The comparison covers order and line ends too. A key added to the writer needs its line at
    // the same place in GoldenLines, or this fails. Both sides become std::string so that gtest
    // prints a readable difference.
    EXPECT_EQ(QString::fromUtf8(KyvTest::ReadAll(copy)).toStdString(), QString::fromUtf8(Crlf(Golden())).toStdString());

    // Equal bytes alone would also come from a reader and a writer that make the same mistake,
    // such as swapping two fields, so some values are checked in the structure itself.
    const TDesktop &d = read.Desktop;
    EXPECT_EQ(d.RunNumber, 41);
    EXPECT_EQ(d.WinState, wsCustomCascade);
    EXPECT_EQ(d.KeyEntries.size(), 4);
    ASSERT_EQ(d.Windows.size(), 2);
    const TDesktopWindow &passage = d.Windows[0];
    EXPECT_EQ(passage.FormId, ctVSN);
    EXPECT_EQ(passage.AltVersionIds, (QStringList{"ASV", "WEB"}));
    // One entry for each "VL=" line. The first is a count and not a verse: 3, then the verses 1, 2
    // and 3.
    EXPECT_EQ(passage.VerseList, (TVerseListArray{3, 1, 2, 3}));
    // The history is stored newest last: the last group written is the oldest.
    ASSERT_EQ(passage.Topics.size(), 2);
    EXPECT_EQ(passage.Topics[0].Caption, "Genesis 1:1");
    EXPECT_EQ(passage.Topics[1].AltVersions, (QStringList{"ASV", "WEB"}));
    EXPECT_EQ(passage.Topics[0].VerseList, (TVerseListArray{2, 1, 31102}));
    // A search window can hold a second counted run after its verses: 2 verses (100, 200), then 2
    // numbers of the word description (77, 78).
    EXPECT_EQ(d.Windows[1].VerseList, (TVerseListArray{2, 100, 200, 2, 77, 78}));
    // Only the backslash separates modules here; the slash in "My/Notes" belongs to the name.
    EXPECT_EQ(d.SearchModules, (QStringList{"KJV", "ASV", "My/Notes"}));
    EXPECT_EQ(d.DefaultDirectories[4], "/home/u/notes/");
}

TEST_F(DesktopFileTest, ValueConversions)
{
    // StrToFormId takes the whole line with its keyword. An empty optional means that the kind is
    // unknown, which the reader reports as damage.
    struct TFormIdCase {
        const char *Line;
        std::optional<TChildType> Kind;
    };
    // The numbers 3 to 7 and the exact names are accepted; 2 and 8 lie just outside that range,
    // and "ctvsn" shows that case matters. Only the first row names its type, since the compiler
    // takes the type of the whole list from it.
    for (const TFormIdCase &c : {TFormIdCase{"FormId=6", ctXRF}, {"FormId=7", ctSCH}, {"FormId=3", ctIMG},
                                 {"FormId=4", ctNTS}, {"FormId=5", ctVSN}, {"FormId=ctNTS", ctNTS},
                                 {"FormId=8", std::nullopt}, {"FormId=2", std::nullopt}, {"FormId=ctvsn", std::nullopt}})
        EXPECT_EQ(StrToFormId(c.Line), c.Kind) << c.Line;

    struct TNoteTypeCase {
        const char *Line;
        TNoteType Type;
    };
    // Several old numbers share one type: 5, 6 and 7 all give VSN. Unlike a form kind, an unknown
    // note type is no failure but the ordinary value ntUndefined, and this holds for numbers out
    // of range as well as for names in the wrong case.
    for (const TNoteTypeCase &c : {TNoteTypeCase{"NoteType=7", VSN}, {"NoteType=5", VSN}, {"NoteType=6", VSN},
                                   {"NoteType=4", NTS}, {"NoteType=0", GRK}, {"NoteType=8", ntUndefined},
                                   {"NoteType=-1", ntUndefined}, {"NoteType=ntWine", ntReserved13},
                                   {"NoteType=ntBogus", ntUndefined}, {"NoteType=ntvsn", ntUndefined}})
        EXPECT_EQ(StrToNoteTypeInternal(c.Line), c.Type) << c.Line;
    EXPECT_EQ(StrToNoteType("7"), ntUndefined); // names only

    // Aliases are matched without regard to case but only as whole words: "greek" is replaced,
    // while "Greeks" passes through unchanged.
    EXPECT_EQ(RemoveAliasNames("greek"), "GrkEng");
    EXPECT_EQ(RemoveAliasNames("HEBREW"), "HebEng");
    EXPECT_EQ(RemoveAliasNames("Topics"), "TpcEng");
    EXPECT_EQ(RemoveAliasNames("Greeks"), "Greeks");

    EXPECT_EQ(VerseListToStr({}), "0");
    EXPECT_EQ(VerseListToStr({2, 5, 9}), "2 5 9");
    EXPECT_EQ(StrToVerseList("3 1 2"), (TVerseListArray{3, 1, 2})); // a claim beyond the tokens is kept as written
    // Empty text gives a list with the single count 0, not an empty list, and an empty list is
    // written as "0". Code that reads the count can so rely on an element being there after
    // reading.
    EXPECT_EQ(StrToVerseList(""), (TVerseListArray{0}));
    // One token that is no number fails the whole list; the 1 before it isn't kept.
    EXPECT_EQ(StrToVerseList("1 x"), std::nullopt);

    // The split is at the first equals sign, and the keyword keeps that sign. Later ones belong to
    // the value, so "A=B=C" gives "A=" and "B=C". Without any sign the whole line is the keyword
    // and the value is empty.
    EXPECT_EQ(GetKeyWord("A=B=C"), "A=");
    EXPECT_EQ(GetModifier("A=B=C"), "B=C");
    EXPECT_EQ(GetKeyWord("NoEquals"), "NoEquals");
    EXPECT_EQ(GetModifier("NoEquals"), "");
    EXPECT_EQ(EnvNumber("N=-12"), -12);
    // 2147483648 is one more than a signed 32-bit number can hold, so it is refused and not
    // wrapped to a negative value.
    EXPECT_EQ(EnvNumber("N=2147483648"), std::nullopt);
    EXPECT_EQ(EnvNumber("N=12a"), std::nullopt);
}

TEST_F(DesktopFileTest, ReadingRules)
{
    // One row is a whole small desktop and a check on what was read from it. Rows about a written
    // line call WriteDesktop inside their check.
    struct TCase {
        const char *Name;
        QStringList Lines;
        std::function<void(const TReadResult &)> Check;
    };
    const TCase cases[] = {
        {"icon size 24 reads as 16",
         Small({"IconSize=24", "InitializeToolBarInconSize=T"}),
         [](const TReadResult &r) { EXPECT_EQ(r.Desktop.IconSize, 16); }},
        {"icon size without the marker ends at 16",
         Small({"IconSize=48"}),
         [](const TReadResult &r) { EXPECT_EQ(r.Desktop.IconSize, 16); }},
        {"icon size with the marker stays",
         Small({"IconSize=48", "InitializeToolBarInconSize=T"}),
         [](const TReadResult &r) { EXPECT_EQ(r.Desktop.IconSize, 48); }},
        {"obsolete prefixes are removed before reading",
         Small({"FontName=Arial", "  PrinterIndex=3", "EditorFontColour=1", "TranslateNotes=F", "Sockets=Y"}),
         [](const TReadResult &r) {
             // The removed lines must not show up as unknown keywords either. "  PrinterIndex=3"
             // has leading blanks and is still recognised, and Sockets=Y after them proves that
             // reading went on.
             EXPECT_TRUE(r.Invalid.isEmpty());
             EXPECT_TRUE(r.Desktop.Sockets);
         }},
        {"ten colours gain the wcTab default as ninth",
         Small({"TextColour=0.0.1 0.0.2 0.0.3 0.0.4 0.0.5 0.0.6 0.0.7 0.0.8 0.0.10 0.0.11",
                "BackgroundColour=1.0.1 1.0.2 1.0.3 1.0.4 1.0.5 1.0.6 1.0.7 1.0.8 1.0.10 1.0.11"}),
         [](const TReadResult &r) {
             // The last of the three numbers is the lowest byte, so "0.0.8" is 8. The first eight
             // colours keep their places; the new one goes in at index 8, ahead of the former
             // ninth and tenth.
             EXPECT_EQ(r.Desktop.TextColours[7], 8u);
             EXPECT_EQ(r.Desktop.TextColours[wcTab], 0u); // the wcTab default text colour
             // In the dotted form of the file this default would be 216.233.236.
             EXPECT_EQ(r.Desktop.BackgroundColours[wcTab], (216u << 16) | (233u << 8) | 236u);
         }},
        {"fewer than eleven colours leave the colours unchanged",
         Small({"TextColour=0.0.1 0.0.2"}),
         [](const TReadResult &r) { EXPECT_EQ(r.Desktop.TextColours, TDesktop().TextColours); }},
        {"an unknown keyword gives one message and reading goes on",
         Small({"Bogus=1", "Sockets=Y", "ShowHints=Maybe", "PowerUser=Y"}),
         [](const TReadResult &r) {
             // "Bogus=1" has an unknown keyword and "ShowHints=Maybe" a known keyword with a bad
             // word. Both only add a message, whereas a bad number such as "MdiWidth=wide" makes
             // the desktop Damaged.
             ASSERT_EQ(r.Invalid.size(), 2);
             EXPECT_EQ(r.Invalid[0].Line, 3);
             EXPECT_EQ(InvalidKeywordText(r.Invalid[0].Text), "Invalid KeyWord=\"Bogus=\"**\"Bogus=1\" (ignored)");
             // Each of these two flags stands right after one of the bad lines, so they show that
             // neither line ended the reading.
             EXPECT_TRUE(r.Desktop.Sockets);
             EXPECT_TRUE(r.Desktop.PowerUser);
         }},
        {"a window of a missing kind keeps the kind before",
         Small({"[MdiChild Form]", "FormId=6", "[MdiChild End]", "[MdiChild Form]", "NotePtr=X", "[MdiChild End]"}),
         [](const TReadResult &r) {
             ASSERT_EQ(r.Desktop.Windows.size(), 2);
             // The second block has no "FormId=" line. The kind is carried over from the block
             // before, where 6 stands for ctXRF, so the order of the blocks matters when the line
             // is absent.
             EXPECT_EQ(r.Desktop.Windows[1].FormId, ctXRF);
             EXPECT_EQ(r.Desktop.Windows[1].NotePtr, "X");
         }},
        {"the first window is ctNTS without a kind",
         Small({"[MdiChild Form]", "[MdiChild End]"}),
         [](const TReadResult &r) { EXPECT_EQ(r.Desktop.Windows.value(0).FormId, ctNTS); }},
        {"a window's debug flag never comes back",
         Small({"[MdiChild Form]", "DebugFlg=T", "[MdiChild End]"}),
         [](const TReadResult &r) {
             // The keyword is known to the reader, so it gives no message, but the writer leaves
             // it out. A window saved with it loses it at the next save.
             EXPECT_TRUE(r.Invalid.isEmpty());
             EXPECT_FALSE(WriteDesktop(r.Desktop).contains("DebugFlg=T"));
         }},
        {"today's devotional reading",
         Small({"[MdiChild Form]", "NoteNmbr=$", "[MdiChild End]"}),
         [](const TReadResult &r) { EXPECT_TRUE(r.Desktop.Windows.value(0).TodaysReading); }},
        {"the n-th default notes line sets note type n",
         Small({"DefaultNotes=A", "DefaultNotes=B", "DefaultNotes=C", "DefaultNotes=D", "DefaultNotes=E", "DefaultNotes=F"}),
         [](const TReadResult &r) {
             // The lines carry no type of their own; their position alone decides, counted from 0,
             // so "B" is type 1 and "E" is type 4. A line left out would shift all that follow.
             EXPECT_EQ(r.Desktop.DefaultNotes[1], "B");
             EXPECT_EQ(r.Desktop.DefaultNotes[4], "E");
         }},
        {"selection of lexicons is explicit only with their lines",
         Small({"Versions=KJV", "Notes=N"}),
         [](const TReadResult &r) { EXPECT_FALSE(r.Desktop.ExplicitSelection); }},
        {"double click: none read switches it on",
         Small({}),
         [](const TReadResult &r) {
             // The field is an optional so that a desktop without the line can be told from one
             // that says N. The writer turns the unset state into Y, while the golden desktop
             // keeps its N.
             EXPECT_FALSE(r.Desktop.DoubleClick.has_value());
             EXPECT_TRUE(WriteDesktop(r.Desktop).contains("DoubleClick=Y"));
         }},
        {"an unknown backup word leaves the setting",
         Small({"BackupCompression=Off", "BackupCompression=off"}),
         [](const TReadResult &r) { EXPECT_EQ(r.Desktop.BackupCompression, bcOff); }},
        {"a cascade's sixth token is cut",
         Small({"CustomCascadeDefault=5 1 2 3 4 junk"}),
         [](const TReadResult &r) {
             ASSERT_EQ(r.Desktop.CustomCascades.size(), 1);
             // The code may be a number or a name: 5 here and "ccVsn" in the golden desktop give
             // the same value. Width is the fifth token, the last one used.
             EXPECT_EQ(r.Desktop.CustomCascades[0].Code, ccVsn);
             EXPECT_EQ(r.Desktop.CustomCascades[0].Width, 4);
         }},
        {"the input histories skip the line after their header",
         Small({"[KeyBoard Stack]", "KeyEntry=SCH lost", "KeyEntry=SCH kept", "KeyEntry=ZZZ dropped", "Junk",
                "", "Sockets=Y"}),
         [](const TReadResult &r) {
             // The line after the header is skipped whatever it holds; in the golden desktop it is
             // the empty line. That is why "lost" is gone. The entry with the unknown code ZZZ is
             // dropped, and kept entries retain their "KeyEntry=" keyword.
             EXPECT_EQ(r.Desktop.KeyEntries, QStringList{"KeyEntry=SCH kept"});
             EXPECT_TRUE(r.Desktop.Sockets);
         }},
    };
    for (const TCase &c : cases) {
        // The row's name is added to failures reported from here and from inside its check; the
        // shared line below would not tell which row failed.
        SCOPED_TRACE(c.Name);
        const TReadResult r = Read(c.Lines);
        EXPECT_FALSE(r.Damaged) << r.Error.toStdString();
        // A failed ASSERT inside a check returns only from that lambda, which protects the
        // indexing after it; the loop still goes on to the next row.
        c.Check(r);
    }
}

TEST_F(DesktopFileTest, EarlyHighlightColourEndsReadingBeforeTheWindowIsLoaded)
{
    const QStringList lines = Small({"HighlightColour=0.0.1 0.0.2", "Sockets=Y", "[MdiChild Form]", "[MdiChild End]"});
    TReadContext early = SameScreen();
    // It takes both the flag and the highlight line to end the reading. Everything after that
    // line, Sockets and the window block included, keeps its default, and StoppedAtHighlight tells
    // the caller that the desktop is only partly read.
    early.MainWindowLoaded = false;
    const TReadResult r = Read(lines, early);
    EXPECT_TRUE(r.StoppedAtHighlight);
    EXPECT_FALSE(r.Desktop.Sockets);
    EXPECT_TRUE(r.Desktop.Windows.isEmpty());

    // The same lines with the default context are read to the end, so the stop comes from the
    // context and not from the short colour list.
    const TReadResult loaded = Read(lines);
    EXPECT_FALSE(loaded.StoppedAtHighlight);
    EXPECT_TRUE(loaded.Desktop.Sockets);
}

TEST_F(DesktopFileTest, DamagedLinesAreReportedWithTheirLine)
{
    struct TCase {
        QStringList Lines;
        int Line;
    };
    // The rows cover an unknown kind, text in place of a number, a number beyond 32 bits, a bad
    // verse after a good one, an unknown cascade name and an unknown kind in a history group.
    for (const TCase &c : {TCase{Small({"[MdiChild Form]", "FormId=8"}), 4},
                           {Small({"MdiWidth=wide"}), 3},
                           {Small({"DictionaryWidth=99999999999"}), 3},
                           {Small({"[MdiChild Form]", "VL=1", "VL=x"}), 5},
                           {Small({"CustomCascadeDefault=ccBad 1 2 3 4"}), 3},
                           {Small({"[Mdi Topic Stack]", "TopicFormId=9"}), 4}}) {
        const TReadResult r = Read(c.Lines);
        EXPECT_TRUE(r.Damaged) << c.Lines.join('|').toStdString();
        EXPECT_EQ(r.ErrorLine, c.Line) << c.Lines.join('|').toStdString();
    }
}

TEST_F(DesktopFileTest, RescalingToAnotherScreen)
{
    // MdiWidth stands both before and after the screen lines. The later line overwrites the
    // earlier one, so the result checked below comes from the rescaled one.
    const QStringList lines = Small({"MdiWidth=1001", "ScreenHeight=1000", "ScreenLeft=0", "ScreenTop=0",
                                     "ScreenWidth=1600", "MdiLeft=0", "MdiWidth=1001", "DefaultHeight=500",
                                     "DictionaryWidth=300", "[MdiChild Form]", "Top=50", "Width=1001", "Height=500",
                                     "NormalWidth=1001", "[MdiChild End]"});
    TReadContext smaller;
    smaller.CurrentScreen = {800, 0, 0, 1280};
    const TReadResult r = Read(lines, smaller);
    ASSERT_FALSE(r.Damaged);
    // The scale is a whole percentage for each direction: 1280 * 100 / 1600 = 80 across and 800 *
    // 100 / 1000 = 80 down.
    EXPECT_EQ(r.ReSizeX, 80);
    EXPECT_EQ(r.ReSizeY, 80);
    // 1001 * 80 / 100 is 800.8, and the fraction is cut off, not rounded up.
    EXPECT_EQ(r.Desktop.MdiWidth, 800);
    EXPECT_EQ(r.Desktop.DefaultHeight, 400);
    EXPECT_EQ(r.Desktop.DictionaryWidth, 300); // taken as written
    const TDesktopWindow &w = r.Desktop.Windows.value(0);
    EXPECT_EQ(w.Width, 800);
    EXPECT_EQ(w.Height, 400);
    // In a window block only some numbers follow the scale. Width and Height shrink, but Top stays
    // 50 where scaling would give 40, and NormalWidth stays 1001.
    EXPECT_EQ(w.Top, 50);
    EXPECT_EQ(w.NormalWidth, 1001);

    // Lines before "ScreenWidth=" are not rescaled.
    EXPECT_EQ(Read(Small({"MdiWidth=1001", "ScreenWidth=1600"}), smaller).Desktop.MdiWidth, 1001);

    TReadContext maximised = smaller;
    // With a maximised main window the scale is held at 100, so the same lines on the same smaller
    // screen keep their saved sizes.
    maximised.MainWindowMaximized = true;
    const TReadResult m = Read(lines, maximised);
    EXPECT_EQ(m.ReSizeX, 100);
    EXPECT_EQ(m.Desktop.MdiWidth, 1001);

    // A product beyond 32 bits is damage, not a wrapped number.
    TReadContext wider;
    // 3200 against 1600 is a scale of 200 percent, so 2000000000 would become 4000000000, beyond
    // the 2147483647 that fits in 32 bits.
    wider.CurrentScreen = {1000, 0, 0, 3200};
    EXPECT_TRUE(Read(Small({"ScreenHeight=1000", "ScreenWidth=1600", "MdiWidth=2000000000"}), wider).Damaged);
}

TEST_F(DesktopFileTest, ADesktopGoesBackToTheMonitorItWasSavedOn)
{
    // A primary of 1600 x 1000 and a second monitor of 1280 x 1024 to its right.
    const TScreenArea primary{1000, 0, 0, 1600}, second{1024, 1600, 0, 1280};
    TReadContext context;
    // CurrentScreen stays the primary throughout this test. It is the answer when the list of
    // screens is empty, as the last row shows.
    context.CurrentScreen = primary;
    context.Screens = {primary, second};
    // Saved is the area stored in the desktop, Screens the monitors there now, and Placed the one
    // expected. The third row has the second monitor's corner (1600, 0) but another size, and
    // still finds it. The fifth spans -1024 to 0 across and so touches neither monitor.
    const struct {
        const char *Case;
        TScreenArea Saved;
        QList<TScreenArea> Screens;
        TScreenArea Placed;
    } cases[] = {
        {"saved on the second, which is there", second, {primary, second}, second},
        {"saved on the primary", primary, {primary, second}, primary},
        {"the second at another size: still the second", {900, 1600, 0, 1440}, {primary, second}, second},
        {"the second is gone", second, {primary}, primary},
        {"saved on a monitor off every one there is", {768, -1024, 0, 1024}, {primary, second}, primary},
        {"no list: the area the caller gave", second, {}, primary},
    };
    for (const auto &c : cases) {
        context.Screens = c.Screens;
        EXPECT_EQ(PlacementScreen(c.Saved, context), c.Placed) << c.Case;
    }

    // Through the reader: the main window's corner keeps its place on the
    // second monitor, and lands on the primary, scaled, without it.
    const QStringList lines = Small({"ScreenHeight=1024", "ScreenLeft=1600", "ScreenTop=0", "ScreenWidth=1280",
                                     "MdiTop=24", "MdiLeft=1728", "MdiWidth=640", "MdiHeight=512"});
    context.Screens = {primary, second};
    TReadResult r = Read(lines, context);
    ASSERT_FALSE(r.Damaged);
    // The saved monitor is found again at its old size, so the scale is 100 even though
    // CurrentScreen is the primary.
    EXPECT_EQ(r.ReSizeX, 100);
    EXPECT_EQ(QRect(r.Desktop.MdiLeft, r.Desktop.MdiTop, r.Desktop.MdiWidth, r.Desktop.MdiHeight),
              QRect(1728, 24, 640, 512));
    context.Screens = {primary};
    r = Read(lines, context);
    ASSERT_FALSE(r.Damaged);
    // Without the second monitor the scale is 1600 * 100 / 1280 = 125 across and 1000 * 100 / 1024
    // = 97 down, cut from 97.6.
    EXPECT_EQ(r.ReSizeX, 125);
    // The corner is scaled relative to its monitor. Left was 1728 - 1600 = 128 from the edge, and
    // 128 * 125 / 100 = 160; top is 24 * 97 / 100 = 23. Width gives 800, and height 512 * 97 / 100
    // = 496.
    EXPECT_EQ(QRect(r.Desktop.MdiLeft, r.Desktop.MdiTop, r.Desktop.MdiWidth, r.Desktop.MdiHeight),
              QRect(160, 23, 800, 496));
}

TEST_F(DesktopFileTest, WriterBoundsVerseListsByTheirSize)
{
    TDesktop d;
    TDesktopWindow w;
    w.FormId = ctSCH;
    w.VerseList = {1000000, 5, 6}; // claims more than it holds
    d.Windows << w;
    // One verse (5), then a second count with only the 9 behind it. Adding such a count to a
    // position would overflow a 32-bit int, so the writer has to compare it with what is left in
    // the list. The list was copied into d.Windows above, so w can be reused.
    w.VerseList = {1, 5, 2147483647, 9}; // a word-description count far beyond the list
    d.Windows << w;
    const QStringList lines = WriteDesktop(d);
    // Once for each window: numbers that are there get written even though the counts are wrong.
    EXPECT_EQ(lines.count("VL=5"), 2);
    EXPECT_EQ(lines.count("VL=9"), 1);
    const TReadResult r = Read(lines);
    ASSERT_FALSE(r.Damaged);
    // The false count itself survives writing and reading unchanged, so code that uses a verse
    // list has to check the count against the size.
    EXPECT_EQ(r.Desktop.Windows.value(0).VerseList, (TVerseListArray{1000000, 5, 6}));
}

TEST_F(DesktopFileTest, DamagedFilesNeverCrash)
{
    const QByteArray golden = Crlf(Golden());
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(34);
    QList<QByteArray> inputs;
    // Cuts the golden bytes at every 97th position, beginning with an empty file, so that files
    // end inside keywords, numbers and blocks.
    for (int cut = 0; cut < golden.size(); cut += 97)
        inputs << golden.left(cut);
    for (int i = 0; i < 20; ++i) {
        QByteArray noise(int(random.bounded(1, 3000)), Qt::Uninitialized);
        for (char &c : noise)
            c = char(random.bounded(256));
        inputs << noise;
        // Up to 30 bytes of the golden desktop are overwritten. Most of its structure survives,
        // which takes the reader deeper than pure noise does.
        QByteArray flipped = golden;
        for (int j = 0; j < 30; ++j)
            flipped[int(random.bounded(flipped.size()))] = char(random.bounded(256));
        inputs << flipped;
    }
    // A run number too big for any integer type, and a saved screen of 1 x 1, which against the
    // 900 x 700 screen below means a scale of 90000 percent across.
    inputs << "RunNumber=99999999999999999999\r\nDeskTop=X\r\nScreenHeight=1\r\nScreenWidth=1\r\nMdiWidth=2147483647\r\n";
    // The largest and the smallest 32-bit numbers, the first of them as the count of a verse list.
    inputs << "RunNumber=1\r\n[MdiChild Form]\r\nFormId=ctSCH\r\nVL=2147483647\r\nVL=-2147483648\r\n[MdiChild End]\r\n";
    const QString path = Path("Damaged.Usr");
    int damaged = 0;
    for (const QByteArray &bytes : inputs) {
        ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
        QStringList lines;
        // A file that the loader refuses is an accepted outcome; the checks below apply to those
        // that load.
        if (!LoadDesktopLines(path, lines))
            continue;
        TReadContext context = SameScreen();
        // Differs from the golden screen, so inputs whose screen lines survived also go through
        // the rescaling.
        context.CurrentScreen = {700, 0, 0, 900};
        const TReadResult r = Read(lines, context);
        damaged += r.Damaged ? 1 : 0;
        // What was read can always be written, read again and written the same.
        const QStringList written = WriteDesktop(r.Desktop);
        // This holds for a damaged desktop too: whatever was read up to the damage must be written
        // as a sound one. The second reading must not rescale again, or the comparison of the
        // lines would fail.
        const TReadResult again = ReadDesktop(written, TReadContext{});
        EXPECT_FALSE(again.Damaged) << again.Error.toStdString();
        EXPECT_EQ(WriteDesktop(again.Desktop), written);
        EXPECT_TRUE(QFile::exists(path)); // reading never removes a file
    }
    // Without this the loop would also pass if no input ever reached the reader's damage handling.
    EXPECT_GT(damaged, 0);
}

TEST_F(DesktopFileTest, FailedSaveLeavesTheOldFileWhole)
{
    const QString path = Path("Kept.Usr");
    ASSERT_TRUE(KyvTest::WriteAll(path, Crlf(Golden())));
    const QByteArray before = KyvTest::ReadAll(path);
    // Declared only after the old file has been written and read back, so that the save below is
    // what meets the failing writes.
    DesktopTesting::TFailingWrites failing;
    // The new content is far shorter than the old, so even a partly replaced file would show in
    // the comparison.
    EXPECT_FALSE(SaveDesktopLines(path, Small({"Sockets=Y"})));
    EXPECT_EQ(KyvTest::ReadAll(path), before);
    // A failed save must not leave its temporary file behind either.
    EXPECT_EQ(QDir(dir).entryList({"*.$$$"}, QDir::Files).size(), 0);
}

TEST_F(DesktopFileTest, RunNumberAndTemplates)
{
    EXPECT_EQ(RunNumberOf({"RunNumber=17", "DeskTop=A"}), 17);
    // An empty value, a missing key and an empty list all give -1, so a caller can't tell them
    // apart.
    EXPECT_EQ(RunNumberOf({"RunNumber=", "DeskTop=A"}), -1);
    EXPECT_EQ(RunNumberOf({"DeskTop=A"}), -1);
    EXPECT_EQ(RunNumberOf({}), -1);
    QStringList lines{"X=1", "RunNumber=5", "RunNumber=6"};
    // Changes the list in place. The key is found wherever it stands, and only its first
    // occurrence is changed; the second stays 6.
    EnvDeskTopSetRunNumber(lines, 1);
    EXPECT_EQ(lines, (QStringList{"X=1", "RunNumber=1", "RunNumber=6"}));

    const QString path = Path("Desktop.Idt");
    ASSERT_TRUE(KyvTest::WriteAll(path, "RunNumber=0   // set when installed\r\nSourcePath=http://x.org/a // c\r\n"
                                        "// only a comment\r\nDeskTop=X\r\n"));
    QStringList template_;
    // The third argument asks for comments to be removed, along with the blanks before them. A
    // "//" after a blank or at the start of a line begins a comment, while the one right after
    // "http:" stays. A line that is only a comment vanishes and leaves no empty line, so later
    // lines move up.
    ASSERT_TRUE(LoadDesktopLines(path, template_, true));
    EXPECT_EQ(template_, (QStringList{"RunNumber=0", "SourcePath=http://x.org/a", "DeskTop=X"}));
    EXPECT_FALSE(LoadDesktopLines(Path("Missing.Usr"), template_));
}

} // namespace
