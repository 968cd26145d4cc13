// The note-set builder on small note sets written into a scratch folder:
// the working file, the lists it leaves, and what stops a build.
#include "builders/BMBldNts.h"
#include "builders/BMFmtNotes.h"
#include "builders/tests/BuilderTestSupport.h"

#include "compiler/BuildServices.h"
#include "compiler/SysToolActions.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Builds small note sets in a scratch folder and checks the working file, the lists and the log
// lines a build leaves. makeSet writes the control file, note files and definition and points the
// catalogue at the set; a test then calls BuildNotes and reads the result with working. The
// runner's fields and the build's own run data are shared by each build in a test, so makeSet
// comes before a build and the log gathers lines from all of them. This definition describes a
// book of 10 numbered notes, the number up to which a build fills the working file.
const QStringList kBookDef = {"ModuleTitle \"Test Book\"", "ModuleShortTitle TBK", "ModuleCode Book",
                              "LanguageCode English", "NumberOfBooks 1", "NumberOfChapters 1",
                              "NumberOfVerses 10", "CaseSensitive"};
// A commentary has no counts of its own, and its note files use the letter v where the books here
// use t.
const QStringList kCommentaryDef = {"ModuleTitle \"Test Commentary\"", "ModuleShortTitle TCM", "ModuleCode Notes",
                                    "LanguageCode English", "CaseSensitive"};

// The fixture has the name of the function under test, so the tests call that one as
// BMBldNts::BuildNotes; unqualified, the name would mean this class.
class BuildNotes : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        root = scratch->folder + "/";
        for (const char *dir : {"src", "ctl", "dest", "work"})
            QDir().mkpath(root + dir);
        // The runner's folders are set directly, without its form, and end in a slash because the
        // set's name is appended to them as it stands.
        TSystemTools &t = runner();
        t.Source = root + "src/";
        t.Control = root + "ctl/";
        t.Destination = root + "dest/";
        t.Working = root + "work/";
        BuildServices::BeginBuildRecord();
    }
    void TearDown() override
    {
        // makeSet leaves a lookup function in the catalogue and one test fills the user verse
        // list. Both are global and would reach the next test if they stayed.
        Common::ResetNoteSetCatalogue();
        KyvTypes::UserVerseList.clear();
        BuildNotesTearDown();
    }
    void BuildNotesTearDown() { BuilderTest::TearDown(); }

    // A note set Abbr with its control file and one note file per entry of
    // Files (folder number 1, file names v00001...), defined by Def.
    void makeSet(const QString &abbr, const QStringList &def, const QList<QStringList> &files, const char *letter = "v")
    {
        TSystemTools &t = runner();
        t.ModuleName = abbr;
        t.Parms = abbr;
        // The control file only has to be there under the right name: its content is a dummy word,
        // and the settings of the set come from the definition saved in the control folder.
        const QString control = t.Source + abbr + "00/";
        QDir().mkpath(control);
        KyvTest::WriteAll(control + letter + QStringLiteral("03000"), "control\r\n");
        QDir().mkpath(t.Source + abbr + "01/");
        // Entry 0 becomes file 00001 behind the letter, entry 1 becomes 00002. A second makeSet in
        // a test overwrites files of the same number but does not delete others, so a shorter list
        // leaves the old surplus files in place.
        for (int i = 0; i < files.size(); ++i)
            KyvTest::WriteAll(t.Source + abbr + "01/" + letter + QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                              files[i].join("\r\n").toUtf8() + "\r\n");
        BuildServices::SaveToFile(def, t.Control + abbr + ".Def");
        const QString path = t.Source + abbr;
        // The function is called long after makeSet has returned, so it holds copies of the name
        // and the path. It knows this one set, in any letter case, and replaces the lookup of an
        // earlier makeSet.
        Common::NoteSetCatalogue().FindModule = [abbr, path](const QString &name, Common::TNoteSetModule &m) {
            if (name.compare(abbr, Qt::CaseInsensitive) != 0)
                return false;
            m.Abbr = abbr;
            m.Path = path;
            m.TextForm = true;
            m.Active = true;
            return true;
        };
    }
    // The working file is named after the module alone, with no extension, so each build of the
    // same set replaces the one before.
    QStringList working()
    {
        QStringList lines;
        BuildServices::LoadFromFile(lines, runner().Working + runner().ModuleName);
        return lines;
    }
    // Text long enough for the build's minimum size.
    static QString filler(int n) { return "Filler text number " + QString::number(n) + QString(60, u'x').replace(10, 1, u' '); }

    QString root;
};

// Headers in a book's note files count from zero and those in the working file from one: source
// 00003 appears as 00004 and 00007 as 00008. The numbers between are filled with bare headers,
// here 1 to 3 and 5 to 7, and then 9 and 10 up to NumberOfVerses.
TEST_F(BuildNotes, GapsBetweenHeadersAndTheTailAreFilled)
{
    // Only two of the ten notes are given. The filler lines become part of the second one, and
    // without them the set would be refused as too small.
    QStringList file = {"00003", "Third topic text", "00007", "Seventh topic"};
    for (int i = 0; i < 30; ++i)
        file << filler(i);
    makeSet("TBK", kBookDef, {file}, "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QStringList lines = working();
    ASSERT_GE(lines.size(), 10);
    QStringList shown;
    for (const QString &l : lines.mid(0, 10))
        shown << Shown(l);
    EXPECT_EQ(shown, QStringList({"00001", "00002", "00003", "00004 $", " Third topic text $", "00005", "00006",
                                  "00007", "00008 $", " Seventh topic $"}));
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"00009", "00010"})) << "the tail up to the verse count";
    EXPECT_FALSE(runner().CriticalError);
    // The whole file is compared byte for byte, so nothing left over from the first build may
    // change the second.
    const QByteArray first = KyvTest::ReadAll(runner().Working + "TBK");
    EXPECT_TRUE(BMBldNts::BuildNotes());
    EXPECT_EQ(KyvTest::ReadAll(runner().Working + "TBK"), first) << "a second build writes the same file";
}


// A book of ten topics with enough text for the minimum size.
QList<QStringList> tenTopics(const QStringList &extra = {})
{
    // Entries alternate between header and text, so index 2 is the header 00001 and index 3 its
    // text, which several tests replace by that position. The headers run from 00000 to 00009 and
    // become 1 to 10 in the working file. Lines in extra follow the text of the last topic and
    // belong to it unless they open with a header.
    QStringList file = {"00000", "Title page"};
    for (int n = 1; n < 10; ++n)
        file << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) << "Topic " + QString::number(n) + " "
                    + QString(300, u'x').replace(40, 1, u' ');
    return {file + extra};
}

TEST_F(BuildNotes, ASecondFileOpeningWithTextIsASequenceError)
{
    // The first file ends with header 00009, which counts as 10: the "Previous" of the message.
    // The second file opens with text, so there is no number yet and "New" is 0.
    QList<QStringList> files = tenTopics();
    files << QStringList({"Stray text before any header", "00011", "more"});
    makeSet("TBK", kBookDef, files, "t");
    EXPECT_FALSE(BMBldNts::BuildNotes());
    EXPECT_TRUE(runner().CriticalError);
    const QString second = runner().Source + "TBK01/t00002";
    EXPECT_TRUE(logged().contains("Note Sequence Error Previous: 10 New: 0 FileName " + second
                                  + " Line Number: 1 Note Line < Stray text before any header>"))
        << logged().join("\n").toStdString();
}

TEST_F(BuildNotes, EveryNoteIsFinishedAlikeTheLastOfAFileToo)
{
    QList<QStringList> files = tenTopics();
    // Index 3 is a note ended by the next header, while the last entry is ended only by the end of
    // the file. The two ways of closing a note must give the same finishing, so both get the same
    // treatment here.
    files[0][3] = "\\&Middle note";
    files[0].last() = "\\&Last note";
    makeSet("TBK", kBookDef, files, "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QStringList lines = working();
    EXPECT_TRUE(lines.contains(" Middle note \x1F"));
    EXPECT_TRUE(lines.contains(" Last note \x1F")) << "the last note of the file loses its \"\\&\" as well";

    // The brace check sees every note, the last one of a file included.
    files[0][3] = "\\&Middle a}b note";
    files[0].last() = "\\&Last c}d note";
    makeSet("TBK", kBookDef, files, "t");
    // The result is not looked at, since only the log matters. The quoted texts come without the
    // leading code, which shows that the braces are checked after it has been removed.
    BMBldNts::BuildNotes();
    const QStringList log = logged().filter("D-Missing { in <");
    ASSERT_EQ(log.size(), 2) << logged().join("\n").toStdString();
    EXPECT_TRUE(log[0].startsWith("D-Missing { in < Middle a}b > At - File: ")) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith("D-Missing { in < Last c}d > At - File: ")) << log[1].toStdString();
}

TEST_F(BuildNotes, AFailedFootnoteNumberCheckSaysWhatFailed)
{
    QStringList def = kBookDef;
    QList<QStringList> files = tenTopics();
    files[0][3] = "text {see 1234}";
    makeSet("TBK", def, files, "t");
    // The definition does not declare Strong's numbers, so the same kind of footnote passes
    // without a word.
    BMBldNts::BuildNotes();
    EXPECT_TRUE(logged().filter("Strong's number in footnote").isEmpty()) << "only Strong's-numbered sets check";

    // The flag is set straight in the run's data and the file is read by ReadFileName alone, with
    // no full build around it.
    BMBldNts::Run().StrongsNumbers = true;
    // The check as a build with Strong's numbers runs it, through the note finishing.
    QStringList file = {"00002", "text {see 1234}", "00003", "next {see 12-14}", "00004", "{see above}"};
    const QString path = root + "strongs.txt";
    KyvTest::WriteAll(path, file.join("\r\n").toUtf8());
    StrngLst::TStrngLst *out = nullptr;
    ASSERT_TRUE(StrngLst::OpenList(root + "out.tmp", StrngLst::ioOutputText, out, StrngLst::kfTemporary));
    int previous = 0;
    int last = 0;
    // The file is still accepted: a number in a footnote is reported, not treated as a failure. Of
    // the three notes two have digits inside the braces and are logged; "{see above}" has none and
    // is not.
    EXPECT_TRUE(BMBldNts::ReadFileName(path, last, out, "TBK", false, previous)) << logged().join("\n").toStdString();
    StrngLst::CloseList(out);
    const QStringList log = logged().filter("Strong's number in footnote");
    ASSERT_EQ(log.size(), 2) << logged().join("\n").toStdString();
    EXPECT_TRUE(log[0].startsWith("Strong's number in footnote {see 1234} At - File: " + path + "-"));
    EXPECT_TRUE(log[1].startsWith("Strong's number in footnote {see 12-14} At - File: " + path + "-"))
        << "the last note of the file is checked too";
}

TEST_F(BuildNotes, ANoteFileThatCannotBeOpenedIsLogged)
{
    makeSet("TBK", kBookDef, tenTopics(), "t");
    StrngLst::TStrngLst *out = nullptr;
    // ReadFileName writes to a list the caller has opened, so one is opened here even though no
    // note will reach it, and it is closed by the caller too.
    ASSERT_TRUE(StrngLst::OpenList(root + "out.tmp", StrngLst::ioOutputText, out, StrngLst::kfTemporary));
    int last = 0, previous = 0;
    // The folder does not exist, so opening fails at once. The caller learns it from the false
    // result, the user from the logged path.
    EXPECT_FALSE(BMBldNts::ReadFileName(root + "missing/t00001", last, out, "TBK", false, previous));
    StrngLst::CloseList(out);
    EXPECT_TRUE(logged().contains("Unable to Open Notes File " + root + "missing/t00001"));
}

TEST_F(BuildNotes, AnInvalidHeaderFailsTheBuild)
{
    // The five signs stand alone on a line after the last topic, where a header could stand. They
    // are not taken as text of topic 9: the build fails and names them once.
    QList<QStringList> files = tenTopics({"@@@@@", "text of a numbered note"});
    makeSet("TBK", kBookDef, files, "t");
    EXPECT_FALSE(BMBldNts::BuildNotes());
    EXPECT_TRUE(runner().CriticalError);
    EXPECT_EQ(logged().filter("Invalid Note Header <@@@@@>").size(), 1);
}

TEST_F(BuildNotes, TooSmallASetIsRefused)
{
    // Apart from the missing filler this set is in order, so its size is the only reason for the
    // refusal.
    makeSet("TBK", kBookDef, {{"00001", "short"}}, "t");
    EXPECT_FALSE(BMBldNts::BuildNotes());
    EXPECT_TRUE(logged().contains("BMBldNts: Module too Small to Compile TBK"));
    EXPECT_TRUE(runner().CriticalError) << "the compiler does not run";
}

// An empty set of a case-insensitive module has no small letters either:
// it is told it is too small, and asked nothing about the case of its text.
TEST_F(BuildNotes, AnEmptySetIsToldItIsTooSmallAndAskedNothing)
{
    QStringList def = kBookDef;
    def.removeAll("CaseSensitive");
    // A header alone, with no text at all. An answer is scripted so that a question asked against
    // expectation would be answered and show up in Shown, not hold the test up.
    makeSet("TBK", def, {{"00001"}}, "t");
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK});
    EXPECT_FALSE(BMBldNts::BuildNotes());
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << dialogs->Shown().value(0).Text.toStdString();
    EXPECT_EQ(logged().filter("Module too Small").size(), 1);
    EXPECT_TRUE(runner().CriticalError);
}

TEST_F(BuildNotes, CapitalsOnlyInACaseInsensitiveModuleFail)
{
    QStringList def = kBookDef;
    def.removeAll("CaseSensitive");
    QList<QStringList> files = tenTopics();
    // The lines are changed in place through the reference. Headers consist of digits, so toUpper
    // leaves them as they are and only the text loses its small letters.
    for (QString &line : files[0])
        line = line.toUpper();
    makeSet("TBK", def, files, "t");
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK});
    EXPECT_FALSE(BMBldNts::BuildNotes());
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Set module to CaseSensitive to compile correctly.");

    // The definition is the same as before and only the text has small letters again, so the
    // refusal depends on the text and not on the missing CaseSensitive line by itself.
    makeSet("TBK", def, tenTopics(), "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << "small letters: nothing to ask";
}

// Each case fills a fresh catalogue, makes its first Bible the current one and builds a book named
// TBK. The build is refused only when the current Bible has that name, in any letter case. A
// second Bible called TBK does not matter, and neither does an empty catalogue.
TEST_F(BuildNotes, TheDefaultBibleIsNotRebuiltAnotherOfItsNameIs)
{
    // The catalogue's Bibles by abbreviation; the default one is the first.
    struct Case {
        const char *name;
        QStringList bibles;
        bool built;
    };
    const Case cases[] = {
        {"the default Bible", {"TBK"}, false},
        {"the default Bible, other letter case", {"tbk"}, false},
        {"a Bible that is not the default", {"KJV", "TBK"}, true},
        {"no Bible catalogued", {}, true},
    };
    const QString refused = "Cannot compile default Bible version, change default Bible to anything but TBK";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchCatalogue catalogue;
        KyvTypes::CurrentBibleVersion = TNotePtrNone;
        for (const QString &abbr : c.bibles) {
            TBibleCtl &entries = *BibleFil::BibleCtl;
            entries.AddModuleWithModuleCode(abbr, mcBible);
            entries.SetModuleCode(mcBible);
            entries.SetModuleDBCode(dbBinary);
            entries.SetModulePath(root + abbr);
            // The pointer is read while the new entry is still the current one, before EndAccess.
            const TNotePtr bible = entries.GetModuleNotePtr();
            entries.EndAccess();
            // Only the first Bible of a case gets here with no current version set, so later ones
            // are catalogued but do not become the default.
            if (KyvTypes::CurrentBibleVersion == TNotePtrNone)
                KyvTypes::CurrentBibleVersion = bible;
        }
        makeSet("TBK", kBookDef, tenTopics(), "t");
        // The log holds the lines of earlier cases too, so the refusal is counted as a difference.
        // CriticalError, on the other hand, must be down again in the third case although the two
        // before it were refused.
        const qsizetype before = logged().count(refused);
        EXPECT_EQ(BMBldNts::BuildNotes(), c.built);
        EXPECT_EQ(logged().count(refused) - before, c.built ? 0 : 1);
        EXPECT_EQ(runner().CriticalError, !c.built);
        // The pointer refers to an entry of this case's catalogue, which ends with the loop body,
        // so it is dropped first.
        KyvTypes::CurrentBibleVersion = TNotePtrNone;
    }
}

TEST_F(BuildNotes, OnlyTheCompilesOwnFastIndexFilesAreDeleted)
{
    makeSet("TBK", kBookDef, tenTopics(), "t");
    // Only x or X followed by exactly five digits is deleted, here x00001 and X12345. The others
    // each miss by one thing: four digits, letters for digits, or a longer name.
    for (const char *name : {"x00001", "X12345", "xabcde", "x0001", "xylophone.txt"})
        KyvTest::WriteAll(runner().Destination + name, "x");
    BMBldNts::BuildNotes();
    QStringList left = QDir(runner().Destination).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, QStringList({"x0001", "xabcde", "xylophone.txt"}));
}

// A demo build is compared with a full build of the same text. It keeps the lines up to 5% of the
// size and after that the headers alone, so each topic number still exists.
TEST_F(BuildNotes, ADemoKeepsEveryHeaderAndTheFirstPart)
{
    QStringList file;
    for (int n = 0; n < 10; ++n) {
        file << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
        for (int k = 0; k < 100; ++k)
            file << "Line " + QString::number(k) + " of topic " + QString::number(n) + " " + QString(80, u'y');
    }
    makeSet("TBK", kBookDef, {file}, "t");
    EXPECT_TRUE(BMBldNts::BuildNotes());
    const QStringList whole = working();
    // The size counts two characters for the line end of each line, as the file has them. The
    // running total further down counts the characters only, so the limit is 5% of the larger
    // figure.
    qint64 size = 0;
    for (const QString &line : whole)
        size += line.size() + 2;
    ASSERT_GT(size, 100000);

    Services::CompileDialogQueries.IsDemoModule.Set([] { return true; });
    EXPECT_TRUE(BMBldNts::BuildNotes());
    const QStringList demo = working();
    // Text lines begin with a blank in the working file, so five digits at the start of a line
    // mark a header.
    EXPECT_EQ(demo.filter(QRegularExpression("^\\d{5}")), whole.filter(QRegularExpression("^\\d{5}")))
        << "every header stays";
    qint64 total = 0;
    int kept = 0;
    for (const QString &line : whole) {
        total += line.size();
        // The line that reaches the limit is already outside, so the test stops before counting
        // it. With lines of about 100 characters and just over 100000 in all, some fifty lines are
        // kept.
        if (total >= size * 5 / 100)
            break;
        ++kept;
    }
    EXPECT_EQ(demo.mid(0, kept), whole.mid(0, kept)) << "the lines up to a running total of 5%";
    // Past the kept part the demo may contain nothing but headers: its length has to be the kept
    // lines plus the headers that follow them.
    EXPECT_EQ(demo.size(), kept + demo.mid(kept).filter(QRegularExpression("^\\d{5}")).size());
}

TEST_F(BuildNotes, CancelStopsAfterTheCurrentFile)
{
    QList<QStringList> files = tenTopics();
    files << QStringList({"00010", "second file"});
    makeSet("TBK", kBookDef, files, "t");
    struct CancelOnFirstFile : TSystemToolsView {
        TSystemTools *runner = nullptr;
        void StatusChanged() override
        {
            // The flag goes up when the status names the first file, before its notes are done.
            // The build still finishes that file and stops ahead of the second, whose text must
            // not appear.
            if (runner->RunStatus.endsWith("t00001"))
                runner->CancelFlg = true;
        }
    } view;
    view.runner = &runner();
    runner().SetView(&view);
    EXPECT_FALSE(BMBldNts::BuildNotes());
    // The view is a local object, so the runner has to let go of it before the test returns.
    runner().SetView(nullptr);
    EXPECT_FALSE(working().contains(" second file \x1F"));
}

TEST_F(BuildNotes, OrphanTokensSeenMoreThanTenTimesAreSummed)
{
    // Eleven lines give the comma and the double semicolon 11 occurrences each, the first number
    // above ten. The colon standing alone occurs once and gets no summary line.
    QStringList extra;
    for (int i = 0; i < 11; ++i)
        extra << "one , two ;; three";
    extra << "lonely : colon";
    makeSet("TBK", kBookDef, tenTopics(extra), "t");
    BMBldNts::BuildNotes();
    const QStringList log = logged().filter("Orphan Token Summary");
    EXPECT_EQ(log, QStringList({"Orphan Token Summary: 00011 <,>", "Orphan Token Summary: 00011 <;;>"}));
}

TEST_F(BuildNotes, LettersListCountsEveryCharacterAndLineEnd)
{
    // The first note is an A and a b with a combining acute, the second a single b. Header digits
    // are not counted; the blank is, because the builder puts one before the text of each note.
    // That gives two blanks, two b, and one LF and one CR for each of the two text lines.
    makeSet("TBK", kBookDef, {{"00001", "Ab\u0301", "00002", "b"}}, "t");
    // The result is left unchecked: a set this small is not expected to pass as a build, but the
    // list must be written all the same.
    BMBldNts::BuildNotes();
    QByteArray raw = KyvTest::ReadAll(runner().Source + "TBK00/Letters.Lst");
    // A byte-order mark at the start is allowed but not required, so it is taken off before the
    // comparison.
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    // The first occurrence: where it was, then the line with the character marked.
    const QString at = " First Occurance at \r\n   File: " + runner().Source + "TBK01/t00001 Line: 2 (2-1)\r\n   <";
    // Characters come in order of their code. Each first entry quotes the line with the character
    // set between arrows, and the combining mark, which cannot stand alone, is listed as an
    // asterisk. The part under Fonts.Map offers a map line for the one character beyond ASCII, and
    // the list then repeats without the characters themselves.
    const QStringList expected = {
        "<{LF}> #10 $000A Count: 2 Other (ucControl)" + at + "{LF}{CR}>",
        "<{CR}> #13 $000D Count: 2 Other (ucControl)" + at + "{LF}{CR}>",
        "< > #32 $0020 Count: 2 Other (ucSpaceSeparator)" + at + "-> <-Ab\u0301>",
        "<A> #65 $0041 Count: 1 Upper (ucUppercaseLetter)" + at + " ->A<-b\u0301>",
        "<b> #98 $0062 Count: 2 Lower (ucLowercaseLetter)" + at + " A->b<-\u0301>",
        "<*> #769 $0301 Count: 1 Lower (ucNonSpacingMark)" + at + " Ab->\u0301<->",
        "Fonts.Map",
        "\u0301 769 0301 * XXXX",
        "{---------- List repeated without displaying the charcters ----------}",
        "10 $000A Count: 2 Other (ucControl)",
        "13 $000D Count: 2 Other (ucControl)",
        "32 $0020 Count: 2 Other (ucSpaceSeparator)",
        "65 $0041 Count: 1 Upper (ucUppercaseLetter)",
        "98 $0062 Count: 2 Lower (ucLowercaseLetter)",
        "769 $0301 Count: 1 Lower (ucNonSpacingMark)",
        "769 0301 * XXXX",
    };
    EXPECT_EQ(QString::fromUtf8(raw), expected.join("\r\n") + "\r\n");
}

TEST_F(BuildNotes, ACheckOfTheUserVerseListWritesOnlyTheirNotes)
{
    QStringList file = {"00000", "Preamble"};
    for (int n = 1; n <= 9; ++n)
        file << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) << "Note " + QString::number(n);
    makeSet("TCM", kCommentaryDef, {file});
    // The user verse list holds the verse of note 5 alone.
    KyvTypes::UserVerseList = {1, DLLNotes::NoteMapHeaderNoToNoteNmbr(NTS, 0, 5)};
    // With the check flag up and a user verse list present, the build first asks whether to check
    // only those notes. The scripted Yes leaves note 5 alone.
    runner().CheckFlg = true;
    Platform::TScopedScriptedDialogs dialogs({Platform::dbYes});
    BMBldNts::BuildNotes();
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Only Check Notes in User Verse List?");
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Check Module");
    const QStringList text = working().filter(QRegularExpression("^ "));
    EXPECT_EQ(text, QStringList({" Note 5 \x1F"}));
    // The header is the line directly before the text. If the text were missing, indexOf would
    // give -1 and the index -2, which the ASSERT catches before the list is read.
    const int header = working().indexOf(" Note 5 \x1F") - 1;
    ASSERT_GE(header, 0);
    // The commentary keeps its source number, 00005, where a book's header would have gone up by
    // one.
    EXPECT_EQ(working()[header], "00005") << "the note stands under its own header";
    EXPECT_TRUE(logged().filter("Module too Small").isEmpty()) << "a selective check is small by design";

    // Answered No, every note is checked.
    Platform::TScopedScriptedDialogs no({Platform::dbNo});
    BMBldNts::BuildNotes();
    // The pattern finds the nine numbered notes and leaves out the preamble, whose text does not
    // begin with "Note".
    EXPECT_EQ(working().filter(QRegularExpression("^ Note")).size(), 9);
}


TEST_F(BuildNotes, ImagesAndTheLinksToThemAreMatched)
{
    // Images 3 and 5 in the set; topic 10 links to 3 twice (once through the
    // other bold code) and to 7, which the set does not hold.
    makeSet("TBK", kBookDef,
            tenTopics({"00010", "Look at \\\\See figure 3\\\\ here, at \\@See figure 3\\\\ again",
                       "and at \\\\See figure 7\\\\ and \\\\Ge 1:1 #Ge1.1\\\\."}),
            "t");
    for (const char *image : {"i00003", "i00005"})
        ASSERT_TRUE(KyvTest::WriteAll(runner().Source + "TBK01/" + image, "GIF89a"));
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    // Image 3 has a link and link 3 an image, so neither is mentioned. Link 7 has no image and
    // image 5 no link, one line each, and neither fails the build. The link is reported under 10,
    // the number in the note file. The cross-reference to Ge 1:1 has digits as well but is not an
    // image link.
    const QStringList images = logged().filter("CheckImages");
    EXPECT_EQ(images, QStringList({"CheckImages Missing Image for hyperlink ->\"\\\\See figure 7\\\\\" 10",
                                   "CheckImagesMissingHyperlinks Missing Hyperlink for Image->5<-"}));
}

TEST_F(BuildNotes, ImageLinksAreTheBoldTextsWithADigitAndNoCrossReference)
{
    // The paragraph is given as note 5 and its links are listed under 4, one less, which turns the
    // working file's number back into that of the note file. Both opening codes are reported in
    // the same form, text from "@@" on is cut off, and text in quotes or without a closing code
    // gives no link.
    struct {
        const char *paragraph;
        QStringList links;
    } cases[] = {
        {"no codes 12", {}},
        {"\\\\See figure 12\\\\", {"\"\\\\See figure 12\\\\\" 4"}},
        {"\\@Map 3\\\\ and !!\\\\Picture 1000004\\\\", {"\"\\\\Map 3\\\\\" 4", "\"\\\\Picture 1000004\\\\\" 4"}},
        {"\\\\See figure 12 @@ the caption\\\\", {"\"\\\\See figure 12\\\\\" 4"}},
        {"\\\\Ge 1:1 #Ge1.1\\\\ \\\\no digit\\\\ \\\\\"quoted 3\"\\\\", {}},
        {"\\\\unclosed 12", {}},
    };
    // The list is compared whole after each call, so links of one paragraph must not remain in it
    // when the next is read.
    for (const auto &c : cases) {
        BMBldNts::CollectImageHyperlinks(c.paragraph, 5);
        EXPECT_EQ(BMBldNts::Run().ImageHyperText, c.links) << c.paragraph;
    }
}

} // namespace

namespace {

// The note "00001" of tenTopics() replaced by Lines.
QList<QStringList> withFirstNote(const QStringList &lines)
{
    QList<QStringList> files = tenTopics();
    QStringList &file = files[0];
    // Index 3 is the text under header 00001. Once it is out, the new lines go in at 3, 4 and so
    // on, which keeps their order; the neighbouring headers do not change.
    file.removeAt(3);
    for (int i = 0; i < lines.size(); ++i)
        file.insert(3 + i, lines[i]);
    return files;
}

} // namespace

TEST_F(BuildNotes, ALongIndexNoteGoesToAFastIndexFile)
{
    // One title line and 249 entries make 250 lines, enough to be moved out of the working file.
    // The fast index file has 251: its first line repeats its own name without the x, and the 250
    // lines follow.
    QStringList index = {"$Index Entries"};
    for (int n = 1; n < 250; ++n)
        index << "Entry " + QString::number(n);
    makeSet("TBK", kBookDef, withFirstNote(index), "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    EXPECT_EQ(working().filter("Index Optimised").size(), 1)
        << working().mid(0, 8).join("\n").toStdString();
    EXPECT_FALSE(working().filter("Entry 100").size() > 0);
    const QStringList fast = QDir(runner().Destination).entryList({"x*"}, QDir::Files);
    ASSERT_EQ(fast.size(), 1) << fast.join(",").toStdString();
    QStringList lines;
    BuildServices::LoadFromFile(lines, runner().Destination + fast[0]);
    EXPECT_EQ(lines.size(), 251);
    EXPECT_EQ(fast[0], "x" + lines.value(0));

    // Removed by hand so that the last check sees only what the second build wrote. With 199 lines
    // the index stays in the working file, so the limit lies between 199 and 250.
    QDir(runner().Destination).remove(fast[0]);
    makeSet("TBK", kBookDef, withFirstNote(index.mid(0, 199)), "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    EXPECT_TRUE(working().filter("Index Optimised").isEmpty());
    EXPECT_TRUE(QDir(runner().Destination).entryList({"x*"}, QDir::Files).isEmpty());
}

TEST_F(BuildNotes, CurrencySignsBecomeMarksUnlessProtected)
{
    // Two exclamation marks before the sign protect it, and both stay in the text. Otherwise the
    // sign becomes the character 1E, and a blank before it disappears: "5 ¤ marked" turns into 5,
    // the mark, and " marked".
    makeSet("TBK", kBookDef, withFirstNote({"Price !!\u00A4 kept and 5 \u00A4 marked and \u00A4bare"}), "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QStringList line = working().filter("Price");
    ASSERT_EQ(line.size(), 1) << working().mid(0, 8).join("\n").toStdString();
    EXPECT_TRUE(line[0].contains("!!\u00A4 kept")) << line[0].toStdString();
    EXPECT_TRUE(line[0].contains("5\x1E marked")) << line[0].toStdString();
    // The literal is split because b, a and e are hexadecimal digits and would otherwise be read
    // as part of the escape.
    EXPECT_TRUE(line[0].contains("\x1E" "bare")) << line[0].toStdString();
}

TEST_F(BuildNotes, AnUnbalancedCodeIsReportedWithItsNote)
{
    // The note has two paragraphs with one problem each: a bold code that is never closed, and a
    // Latin code followed directly by a W. Each is reported once, and the log also names the note
    // file to look in.
    makeSet("TBK", kBookDef, withFirstNote({"One \\\\bold code alone", "", "A \\;Wotan\\; word"}), "t");
    BMBldNts::BuildNotes();
    const QStringList log = logged();
    EXPECT_EQ(log.filter("(\\\\)").size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(log.filter("Latin--->\\;W<---").size(), 1) << log.join("\n").toStdString();
    const QString file = runner().Source + "TBK01/t00001";
    EXPECT_FALSE(log.filter("At - File: " + file).isEmpty()) << log.join("\n").toStdString();
}

TEST_F(BuildNotes, EveryParagraphOfALongNoteIsMarkedAfterAHugeOneToo)
{
    QStringList note;
    for (int p = 0; p < 3; ++p) {
        note << "";
        // The lines have about 220 characters, so 80 of them make some 17600, above the limit of
        // 16384, while 60 make about 13200 and stay below. Only the middle paragraph is huge, with
        // one before it and two after.
        for (int l = 0; l < (p == 1 ? 80 : 60); ++l)
            note << "Paragraph " + QString::number(p) + " line " + QString::number(l) + " " + QString(200, u'y');
    }
    note << "" << "Short closing paragraph.";
    makeSet("TBK", kBookDef, withFirstNote(note), "t");
    EXPECT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QStringList log = logged();
    EXPECT_EQ(log.filter("Breakup Huge Paragraph (> 16384 bytes!) in Note: ").size(), 1) << log.join("\n").toStdString();
    // Each paragraph after the first opens with its mark (here the blank
    // lines between them), the ones after the huge paragraph as well.
    const QStringList lines = working();
    const QStringList marked = lines.filter(QChar(0x14));
    // Four paragraphs give three marks, since the first one has none. A count of one or two would
    // mean that marking stopped at the huge paragraph.
    EXPECT_EQ(marked.size(), 3) << marked.join("|").toStdString();
    const qsizetype closing = lines.indexOf(QRegularExpression(".*Short closing.*"));
    // The position must be above zero because the line before it is read as well: the mark may
    // stand on the closing line or on the one just ahead of it.
    ASSERT_GT(closing, 0);
    EXPECT_TRUE(lines[closing].contains(QChar(0x14)) || lines[closing - 1].contains(QChar(0x14)))
        << lines[closing - 1].toStdString() << "|" << lines[closing].toStdString();
}

namespace {

// Strict checking hands each note to the editor's full check; a note that
// fails it is reported with the editor check's message and is still written.
TEST_F(BuildNotes, StrictModeAsksForTheEditorCheckAndKeepsTheNote)
{
    // The shared definition is constant, so a copy takes the extra line that turns strict checking
    // on.
    makeSet("TBK", QStringList(kBookDef) << "CheckStrict", withFirstNote({"One \\\\bold code alone in a strict build."}),
            "t");
    BMBldNts::BuildNotes();
    const QStringList log = logged();
    const QStringList asked = log.filter("Do Editor Check to locate error (");
    ASSERT_EQ(asked.size(), 1) << log.join("\n").toStdString();
    // Empty parentheses would mean that the reason given by the editor check was lost on its way
    // to the log.
    EXPECT_FALSE(asked[0].contains("Do Editor Check to locate error ()")) << "the editor check's message is named";
    EXPECT_TRUE(log.filter("Unmatched").filter("(\\\\)").isEmpty()) << "the paragraph walk is the editor check's here";
    EXPECT_EQ(working().filter("bold code alone").size(), 1) << working().mid(0, 8).join("\n").toStdString();
}

// A working file the disk refuses to take fails the build with the file
// named, and the working file of the last build stays whole.
TEST_F(BuildNotes, ARefusedWorkingFileFailsTheBuildAndKeepsTheLastOne)
{
    makeSet("TBK", kBookDef, tenTopics(), "t");
    ASSERT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QString path = runner().Working + "TBK";
    const QByteArray last = KyvTest::ReadAll(path);
    ASSERT_FALSE(last.isEmpty());

    // The text has to change here. With the same notes a file written against expectation would
    // have the same bytes, and the comparison at the end would prove nothing.
    makeSet("TBK", kBookDef, withFirstNote({"A changed first topic"}), "t");
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetRetrySleep([](int) {});
    // Writes and moves under the work folder are refused and everything else goes through. Moves
    // are included so that a finished temporary file cannot replace the old working file either.
    // The retry pause is emptied above so that repeated attempts take no time.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &file) {
        const bool working = file.contains(QLatin1String("/work/"));
        return working && (op == Platform::FileFaults::Op::Write || op == Platform::FileFaults::Op::Move) ? 5 : 0;
    });
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK, Platform::dbOK, Platform::dbOK});
    EXPECT_FALSE(BMBldNts::BuildNotes());
    Platform::FileFaults::SetHook({});
    const QStringList log = logged();
    EXPECT_EQ(log.filter("Error Writing Note Output File " + runner().Working).size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(KyvTest::ReadAll(path), last) << "the last working file is left as it was";
}

// Greek and Hebrew in the program's own coding reach the working file as
// Unicode; a module shown right to left gets its Hebrew in display order.
TEST_F(BuildNotes, GreekAndHebrewReachTheWorkingFileAsUnicode)
{
    const QStringList note = {"The word \\~logos\\~ and the word \\^dbr\\^ here."};
    makeSet("TBK", kBookDef, withFirstNote(note), "t");
    ASSERT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QStringList plain = working().filter("The word");
    ASSERT_EQ(plain.size(), 1) << working().mid(0, 8).join("\n").toStdString();
    EXPECT_FALSE(plain[0].contains("logos")) << plain[0].toStdString();
    // The Greek word begins with lambda, so finding U+03BB and no "logos" shows that the word was
    // converted and not copied.
    EXPECT_TRUE(plain[0].contains(QChar(0x03BB))) << "a Greek lambda: " << plain[0].toStdString();
    EXPECT_FALSE(plain[0].contains("dbr")) << plain[0].toStdString();
    QString hebrew;
    // The range is the Hebrew block of Unicode. Collecting only its characters separates the three
    // consonants from the English around them, so the two builds can be compared.
    for (QChar c : plain[0])
        if (c.unicode() >= 0x0590 && c.unicode() <= 0x05FF)
            hebrew += c;
    ASSERT_EQ(hebrew.size(), 3) << plain[0].toStdString();

    makeSet("TBK", QStringList(kBookDef) << "ReverseDisplay", withFirstNote(note), "t");
    ASSERT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    const QStringList reversed = working().filter("The word");
    ASSERT_EQ(reversed.size(), 1);
    QString shown;
    for (QChar c : reversed[0])
        if (c.unicode() >= 0x0590 && c.unicode() <= 0x05FF)
            shown += c;
    // Turned round, the second build's letters must equal the first build's. The same three
    // letters are there, and only their order within the word differs.
    std::reverse(shown.begin(), shown.end());
    EXPECT_EQ(shown, hebrew) << "the run in display order";
}

// A Strong's note set is known by the installed language tools; the builder
// asks them, and splits the marked lines only when they say so.
TEST_F(BuildNotes, AStrongsNoteSetIsSplitWhenTheLanguageToolsSaySo)
{
    const QStringList note = {"Text", "$$ _Target line", "more"};
    makeSet("TBK", kBookDef, withFirstNote(note), "t");
    ASSERT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    // These lines are kept before the query is answered with no, because the next build writes to
    // the same working file.
    const QStringList split = working();

    Services::LanguageDataQueries.IsStrongsNoteSet.Set([](const QStringList &) { return false; });
    makeSet("TBK", kBookDef, withFirstNote(note), "t");
    ASSERT_TRUE(BMBldNts::BuildNotes()) << logged().join("\n").toStdString();
    // The same note is built twice and only the answer of the language tools differs, so any extra
    // lines come from the split. The check asks for more lines, not for an exact number.
    EXPECT_GT(split.size(), working().size()) << "the marked line split in three";
    EXPECT_NE(working(), split) << "not a Strong's note set: the lines stay as they are";
}

} // namespace
