// The print jobs over note sets the engine writes: a note's "\break sort"
// sections and the verses they cite, the separators of a range of lexicon
// entries, HTML files joined or split per note, notebook verses in HTML,
// topics (also of a topical book our tool chain compiles), the lexicon
// entries of the Strong's numbers of the verses printed
// (on a King James text with Strong's numbers that our compiler makes), the
// default modules of the main window's print command, analytical prefixes
// and sermon collections; the page title taken from a text window.
#include "textwin/tests/KjvNoteSetFixture.h"
#include "textwin/tests/KjvVariant.h"
#include "textwin/tests/TopicBookSupport.h"

#include "core/KeyRtns.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "testing/TestSupport.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/PrintJobs.h"
#include "textwin/ui/RichBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace PrintJobsTestUnit {

const QString Verse1v1 = "In the beginning God created";
const QString Verse1v3 = "Let there be light";
const QString Verse1v4 = "And God saw the light";
const QString Verse1v5 = "And God called the light Day";

constexpr int John1v1 = 26046;

// The King James source with Strong's numbers in Genesis 1:3 (Hebrew) and
// John 1:1 (Greek), compiled as "KJS" once per build of the compiler.
QString StrongsKjvFolder()
{
    const QMap<QString, QPair<QString, QString>> numbered = {
        {"Ge", {"1:3 ", "1:3 And God 430 said, Let there be light 216: and there was light."}},
        {"Joh", {"1:1 ", "1:1 In the beginning 746 was the Word 3056, and the Word was with God 2316, and the Word "
                         "was God."}}};
    return KjvVariant::Folder(QStringLiteral("KJS"), QStringLiteral("strongs-KJS"),
                              QStringLiteral("ModuleTitle \"Strong's King James\"\r\nModuleShortTitle KJS\r\n"
                                             "ModuleCode Bible\r\nLanguageCode English\r\nStrongsBase 0\r\n"),
                              [&](const QString &name, const QString &text) {
                                  if (!numbered.contains(name))
                                      return text;
                                  QStringList lines = text.split(u'\n');
                                  for (QString &line : lines)
                                      if (line.startsWith(numbered[name].first))
                                          line = numbered[name].second + (line.endsWith(u'\r') ? "\r" : "");
                                  return lines.join(u'\n');
                              });
}

class PrintJobsTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KyvTypes::Opt.PrinterFontName = "DejaVu Serif";
        KyvTypes::Opt.SetPrinterFontSize(11);
        jobs.VSN_NotePtrs = {0};
        jobs.prt_version = 0;
        folder = KyvTest::ScratchDir("print-jobs");
    }

    // Where each text first appears in Text (-1 when absent).
    static QList<qsizetype> Positions(const QString &text, const QStringList &parts)
    {
        QList<qsizetype> at;
        for (const QString &part : parts)
            at.append(text.indexOf(part));
        return at;
    }

    // Marks a catalogue entry selected, as the user's module choice does.
    static void Select(const QString &abbr)
    {
        ASSERT_TRUE(BibleFil::BibleCtl->FindModule(abbr));
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
    }

    // The items of a check list: text, and "+" when checked.
    static QStringList Items(const QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "");
        return items;
    }

    PrintJobs::TPrintJobs jobs;
    QString folder;
};

// The jobs show no window: one window mode is enough.
INSTANTIATE_TEST_SUITE_P(Plain, PrintJobsTest, ::testing::Values(false));

// A note with a "\break sort" line after its first paragraph: the first
// paragraph, its cited verses sorted and each once, the rest, then the
// rest's verses as cited.
TEST_P(PrintJobsTest, BreakSortPrintsEachSectionsVerses)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 1, {"#Ge 1:3; Ge 1:1; Ge 1:3", "", "\\break sort", "#Ge 1:5; Ge 1:4"});
    jobs.OpenClipboard();
    jobs.PrintNotes({set}, 1, 1, true, true);
    const QString text = jobs.ClipBoardText;
    EXPECT_EQ(text.count(Verse1v3), 1) << text.toStdString();
    EXPECT_EQ(text.count(Verse1v1), 1);
    const QList<qsizetype> at =
        Positions(text, {"Ge 1:3; Ge 1:1", Verse1v1, Verse1v3, "Ge 1:5; Ge 1:4", Verse1v5, Verse1v4});
    for (qsizetype i = 0; i < at.size(); ++i)
        ASSERT_GE(at[i], 0) << i << " in " << text.toStdString();
    for (qsizetype i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]) << "part " << i << " in " << text.toStdString();
    EXPECT_FALSE(text.contains("sort")) << "the break line's word is not printed";
    EXPECT_TRUE(text.contains("Genesis 1:1")) << "the note's title names its verse";
}

// A reference that names no book is read from the note's own verse: in a
// note on John 1:1, "#3:16" cites John 3:16, not Genesis 3:16.
TEST_P(PrintJobsTest, ANotesCitedVersesAreReadFromItsOwnPlace)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, John1v1, {"The gospel in one verse:", "", "#3:16"});
    jobs.OpenClipboard();
    jobs.PrintNotes({set}, John1v1, John1v1, true, true);
    const QString text = jobs.ClipBoardText;
    EXPECT_TRUE(text.contains("For God so loved the world")) << text.toStdString();
    EXPECT_FALSE(text.contains("Unto the woman he said")) << text.toStdString();
}

// Greek entries 5 to 7 each follow fifteen em dashes; entry 5 alone none.
TEST_P(PrintJobsTest, LexiconRangesSeparateTheirEntries)
{
    const TNotePtr set = CreateSet("Strong", mcGreek);
    for (int n = 5; n <= 7; ++n)
        Write(GRK, set, n, {"Entry number " + QString::number(n)});
    const QString dashes(15, QChar(0x2014));
    jobs.OpenClipboard();
    jobs.PrintFromRange = 5;
    jobs.PrintToRange = 7;
    jobs.PrintGreekLexicons({set}, 5, 7, false);
    EXPECT_EQ(jobs.ClipBoardText.count(dashes), 3) << jobs.ClipBoardText.toStdString();
    for (int n = 5; n <= 7; ++n)
        EXPECT_TRUE(jobs.ClipBoardText.contains("Entry number " + QString::number(n)));

    PrintJobs::TPrintJobs single;
    single.VSN_NotePtrs = {0};
    single.OpenClipboard();
    single.PrintFromRange = single.PrintToRange = 5;
    single.PrintGreekLexicons({set}, 5, 5, false);
    EXPECT_TRUE(single.ClipBoardText.contains("Entry number 5"));
    EXPECT_EQ(single.ClipBoardText.count(dashes), 0);
}

// HTML: one joined document, or with split files one file per note named
// Base + five digits + ".htm" and no main file.
TEST_P(PrintJobsTest, HtmlFilesJoinedOrSplit)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 1, {"The first note."});
    Write(NTS, set, 2, {"The second note."});

    jobs.Choices.HTMLFormat = true;
    jobs.Choices.File = folder + "/Joined.html";
    jobs.OpenFile(jobs.Choices.File);
    jobs.PrintNotes({set}, 1, 2, false, true);
    QString error;
    ASSERT_TRUE(jobs.CloseFile(error)) << error.toStdString();
    const QString joined = QString::fromUtf8(KyvTest::ReadAll(folder + "/Joined.html"));
    EXPECT_EQ(joined.count("<html", Qt::CaseInsensitive), 1) << joined.toStdString();
    EXPECT_EQ(joined.count("</html>", Qt::CaseInsensitive), 1);
    EXPECT_LT(joined.indexOf("The first note."), joined.indexOf("The second note."));
    EXPECT_TRUE(joined.contains("<H4>"));

    PrintJobs::TPrintJobs split;
    split.VSN_NotePtrs = {0};
    split.Choices.HTMLFormat = true;
    split.Choices.SplitFile = true;
    split.Choices.File = folder + "/Base.html";
    split.OpenFile(split.Choices.File);
    split.PrintNotes({set}, 1, 2, false, true);
    ASSERT_TRUE(split.CloseFile(error));
    EXPECT_FALSE(QFile::exists(folder + "/Base.html")) << "only the per-note files are written";
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "/Base00001.htm")).contains("The first note."));
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "/Base00002.htm")).contains("The second note."));
    EXPECT_EQ(split.FilesWritten.size(), 2);
}

// Verse text with verse notes: only the verses that have a note are
// printed, each followed by its notes; the note titles carry no reference.
TEST_P(PrintJobsTest, VerseTextOnlyWhereANoteIs)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 2, {"A note on the second verse."});
    jobs.NTS_NotePtrs = {set};
    jobs.Choices.IncludeVerseText = false;
    jobs.Choices.IncludeVerseTextWithVerseNotes = true;
    jobs.OpenClipboard();
    jobs.PrintAll(1, 3, false, false, true, {});
    const QString text = jobs.ClipBoardText;
    EXPECT_FALSE(text.contains(Verse1v1)) << text.toStdString();
    EXPECT_FALSE(text.contains(Verse1v3));
    const qsizetype verse = text.indexOf("without form, and void");
    const qsizetype note = text.indexOf("A note on the second verse.");
    ASSERT_GE(verse, 0) << text.toStdString();
    EXPECT_LT(verse, note);
    EXPECT_TRUE(text.contains(" (Com)"));
    EXPECT_FALSE(text.contains("Genesis 1:2 (Com)")) << "the verse printed above names it";
}

// The verses a note cites, in HTML: one document for the note and its verses,
// the verses in a footer, each a paragraph of plain text, in the order cited.
TEST_P(PrintJobsTest, NotebookVersesInHtml)
{
    const TNotePtr set = CreateSet("Com", mcNotes);
    Write(NTS, set, 1, {"The verses cited:", "", "#Ge 1:3; Ge 1:1"});
    jobs.Choices.HTMLFormat = true;
    jobs.Choices.File = folder + "/Notebook.html";
    jobs.OpenFile(jobs.Choices.File);
    PrintJobs::TPrintJobs::SetupPrinter(prNTS, 0);
    jobs.PrintNotes({set}, 1, 1, true, true);
    QString error;
    ASSERT_TRUE(jobs.CloseFile(error)) << error.toStdString();
    const QString html = QString::fromUtf8(KyvTest::ReadAll(folder + "/Notebook.html"));
    EXPECT_EQ(html.count("<html", Qt::CaseInsensitive), 1) << html.toStdString();
    EXPECT_EQ(html.count("</html>", Qt::CaseInsensitive), 1);
    const QString paragraph = "<P STYLE=\"margin-top: 0cm;\">";
    const QList<qsizetype> at = Positions(html, {"The verses cited:", "<FOOTER STYLE=\"margin-top: 0.5cm;\"><HR>",
                                                 paragraph + "<small>Ge 1:3</small> And God said, Let there be light",
                                                 paragraph + "<small>Ge 1:1</small> " + Verse1v1,
                                                 "</FOOTER>"});
    for (qsizetype i = 0; i < at.size(); ++i)
        ASSERT_GE(at[i], 0) << i << " in " << html.toStdString();
    for (qsizetype i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]) << "part " << i << " in " << html.toStdString();
    EXPECT_FALSE(html.contains("\\par")) << "no RTF in an HTML file";
    EXPECT_FALSE(html.contains("\\cf")) << html.toStdString();
}

// Topics: each topic the module has, once, in order, each after the
// separator of a range and, from the second on, after a paragraph break.
TEST_P(PrintJobsTest, TopicsPrintEachTopicOnceInOrder)
{
    const TNotePtr set = CreateSet("Top", mcTopics);
    for (int n : {1, 2, 5})
        Write(TPC, set, n, {"Topic number " + QString::number(n) + "."});
    jobs.OpenClipboard();
    jobs.PrintFromRange = 1;
    jobs.PrintToRange = 6;
    jobs.PrintTopics(set, 1, 6, false);
    const QString text = jobs.ClipBoardText;
    const QList<qsizetype> at = Positions(text, {"Topic number 1.", "Topic number 2.", "Topic number 5."});
    for (qsizetype i = 0; i < at.size(); ++i)
        ASSERT_GE(at[i], 0) << i << " in " << text.toStdString();
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    for (int n : {1, 2, 5})
        EXPECT_EQ(text.count("Topic number " + QString::number(n) + "."), 1) << n;
    EXPECT_EQ(text.count(QString(15, QChar(0x2014))), 3) << text.toStdString();
    EXPECT_FALSE(text.contains("Topic number 3"));
}

// Verses with their lexicon entries: reading a verse marks the Strong's
// numbers it shows; the Hebrew entries of an Old Testament verse and the
// Greek ones of a New Testament verse follow it, in number order, each once.
TEST_P(PrintJobsTest, ExegesisFollowsEachVerseWithItsLexiconEntries)
{
    const QString strongs = StrongsKjvFolder();
    ASSERT_FALSE(strongs.isEmpty());
    const TNotePtr kjs = engine.AddBible("KJS", mcBible, strongs);
    DLLCalls::InstallServiceHooks();
    const TNotePtr greek = CreateSet("GLex", mcGreek);
    const TNotePtr hebrew = CreateSet("HLex", mcHebrew);
    Write(GRK, greek, 746, {"Greek arche, beginning."});
    Write(GRK, greek, 2316, {"Greek theos, God."});
    Write(GRK, greek, 3056, {"Greek logos, word."});
    Write(HEB, hebrew, 216, {"Hebrew or, light."});
    Write(HEB, hebrew, 430, {"Hebrew elohim, God."});
    jobs.VSN_NotePtrs = {kjs};
    jobs.prt_version = kjs;
    jobs.GRK_NotePtrs = {greek};
    jobs.HEB_NotePtrs = {hebrew};
    jobs.Choices.VerseList = true;
    jobs.prt_VerseList = {2, 3, John1v1};
    jobs.OpenClipboard();
    jobs.PrintAll(0, 0, true, false, false, {});
    const QString text = jobs.ClipBoardText;
    const QStringList parts = {"Let there be light", "Hebrew or, light.", "Hebrew elohim, God.", "was the Word",
                               "Greek arche, beginning.", "Greek theos, God.", "Greek logos, word."};
    const QList<qsizetype> at = Positions(text, parts);
    for (qsizetype i = 0; i < at.size(); ++i)
        ASSERT_GE(at[i], 0) << parts[i].toStdString() << " in " << text.toStdString();
    for (qsizetype i = 1; i < at.size(); ++i)
        EXPECT_LT(at[i - 1], at[i]) << parts[i].toStdString() << " in " << text.toStdString();
    for (const QString &entry : parts.mid(1))
        if (entry.startsWith("Greek") || entry.startsWith("Hebrew"))
            EXPECT_EQ(text.count(entry), 1) << entry.toStdString();
}

// The main window's print command (everything, by verse): the default modules
// come checked in their lists, the other chosen modules unchecked; OK keeps
// the modules then checked as the new defaults and prints with them.
TEST_P(PrintJobsTest, DefaultModulesOfTheMainWindowsPrint)
{
    const TNotePtr com = CreateSet("Com", mcNotes);
    CreateSet("Aaa", mcNotes);
    CreateSet("GLex", mcGreek);
    Write(NTS, com, 1, {"A note on the first verse."});
    for (const QString abbr : {"Com", "Aaa", "GLex"})
        Select(abbr);
    QStringList defaults{"Com", "GLex"};
    QStringList *const savedDefaults = KyvTypes::Opt.PrinterModules;
    KyvTypes::Opt.PrinterModules = &defaults;
    KeyRtns::KeyClearStack();

    TPrinter dialog;
    dialog.FormInit(prALL, ntUndefined, -1, QString(), QString(), {0}, {}, {});
    EXPECT_EQ(Items(dialog.PrinterNotes), QStringList({"Aaa - Aaa", "Com - Com+"}));
    EXPECT_EQ(Items(dialog.PrinterGreek), QStringList({"GLex - GLex+"}));
    EXPECT_FALSE(dialog.P_IncludeVerseNotes->isChecked()) << "filling the lists is not the user's choice";
    dialog.PrinterGreek->item(0)->setCheckState(Qt::Unchecked);
    dialog.P_IncludeVerseNotes->setChecked(true);
    dialog.P_RangeTxt->setEditText("Ge 1:1");
    dialog.P_FileOutput->click();
    dialog.P_File->setEditText(folder + "/All.Rtf");
    dialog.CmdOkClick();
    KyvTypes::Opt.PrinterModules = savedDefaults;

    EXPECT_TRUE(dialog.Closed);
    EXPECT_EQ(defaults, QStringList({"Com"}));
    const QString rtf = QString::fromLatin1(KyvTest::ReadAll(folder + "/All.Rtf"));
    const qsizetype verse = rtf.indexOf(Verse1v1);
    const qsizetype title = rtf.indexOf("Genesis 1:1 (Com)");
    const qsizetype note = rtf.indexOf("A note on the first verse.");
    ASSERT_GE(verse, 0) << rtf.toStdString();
    EXPECT_LT(verse, title);
    EXPECT_LT(title, note);
}

// A refused OK (no note set ticked for the verse notes, a range that does
// not parse, an empty range) leaves the dialog open; the good OK after it
// prints every verse and every note once, with no version tags.
TEST_P(PrintJobsTest, AGoodOkAfterARefusedOnePrintsEachVerseOnce)
{
    const TNotePtr com = CreateSet("Com", mcNotes);
    Write(NTS, com, 1, {"A note on the first verse."});
    for (const QString abbr : {"KJV", "Com"})
        Select(abbr);
    QStringList defaults{"KJV", "Com"};
    QStringList *const savedDefaults = KyvTypes::Opt.PrinterModules;
    KyvTypes::Opt.PrinterModules = &defaults;
    const struct {
        const char *refusal;
        QString range;
        bool notesTicked;
    } cases[] = {
        {"no note set for the verse notes", "Ge 1:1-3", false},
        {"a range that does not parse", "Nowhere 99", true},
        {"an empty range", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        KeyRtns::KeyClearStack();
        const QString file = folder + "/All-" + QString::number(&c - cases) + ".Rtf";
        TPrinter dialog;
        dialog.FormInit(prALL, ntUndefined, -1, QString(), QString(), {0}, {}, {});
        QListWidget *notes = dialog.PrinterNotes;
        ASSERT_EQ(notes->count(), 1);
        notes->item(0)->setCheckState(c.notesTicked ? Qt::Checked : Qt::Unchecked);
        dialog.P_IncludeVerseNotes->setChecked(true);
        dialog.P_RangeTxt->setEditText(c.range);
        dialog.P_FileOutput->click();
        dialog.P_File->setEditText(file);
        dialog.CmdOkClick();
        ASSERT_FALSE(dialog.Closed) << "the first OK is refused";
        EXPECT_FALSE(QFile::exists(file));

        notes->item(0)->setCheckState(Qt::Checked);
        dialog.P_RangeTxt->setEditText("Ge 1:1-3");
        dialog.CmdOkClick();
        ASSERT_TRUE(dialog.Closed);
        const QString rtf = QString::fromLatin1(KyvTest::ReadAll(file));
        EXPECT_EQ(rtf.count(Verse1v1), 1) << rtf.toStdString();
        EXPECT_EQ(rtf.count(Verse1v5), 1);
        EXPECT_EQ(rtf.count("A note on the first verse."), 1);
        EXPECT_EQ(rtf.count("(KJV)"), 0) << "one version prints no tags";
    }
    KyvTypes::Opt.PrinterModules = savedDefaults;
}

// Analytical modules print their untranslated prefixes in the external form:
// the note prints as the same note written that way in another module.
TEST_P(PrintJobsTest, AnalyticalPrefixesPrintInTheirExternalForm)
{
    const QString untranslated = "Root w-\\^rma\\^ here.";
    const QString external = "Root w\\^-rma\\^ here.";
    const TNotePtr analytical = CreateSet("Analytical", mcNotes);
    const TNotePtr other = CreateSet("Other", mcNotes);
    Write(NTS, analytical, 1, {untranslated});
    Write(NTS, other, 1, {external});
    Write(NTS, other, 2, {untranslated});
    const auto print = [](TNotePtr set, int n) {
        PrintJobs::TPrintJobs print;
        print.VSN_NotePtrs = {0};
        print.OpenClipboard();
        print.PrintNotes({set}, n, n, false, false);
        return print.ClipBoardText;
    };
    const QString mapped = print(analytical, 1);
    ASSERT_TRUE(mapped.contains("Root")) << mapped.toStdString();
    EXPECT_EQ(QString(mapped).replace("(Analytical)", "(Other)"), print(other, 1)) << mapped.toStdString();
    EXPECT_NE(print(other, 2), print(other, 1)) << "the two forms print differently";
}

// A sermon collection: the other sermons on its text and its hymns are added
// before it prints, and a split HTML file takes the sermon's file name.
TEST_P(PrintJobsTest, SermonCollectionsGetTheirAdditionsAndFileNames)
{
    const TNotePtr sermons = CreateSet("Sermons", mcTopics);
    const TNotePtr topics = CreateSet("Top", mcTopics);
    Write(TPC, sermons, 7, {"The sermon."});
    Write(TPC, topics, 7, {"A topic."});
    PrintJobs::TSermonHooks &hooks = PrintJobs::SermonHooks;
    QStringList calls;
    hooks.IsSpurgeonSermon.Set([sermons](TNoteType type, TNotePtr module) { return type == TPC && module == sermons; });
    hooks.InsertOtherSermonInformationIntoSermon.Set([&calls](TStringList &lines) {
        calls << "other sermons";
        lines.Add("Other sermons on this text.");
    });
    hooks.AppendHymnsToSermon.Set([&calls](TStringList &lines) {
        calls << "hymns";
        lines.Add("A hymn.");
    });
    hooks.GetSermonFileNameForTopicNumber.Set([](int n) { return QString("SP%1").arg(n * 100, 5, 10, QChar('0')); });
    jobs.Choices.HTMLFormat = true;
    jobs.Choices.SplitFile = true;
    jobs.Choices.File = folder + "/Sermons.html";
    jobs.OpenFile(jobs.Choices.File);
    jobs.PrintTopics(sermons, 7, 7, false);
    jobs.PrintTopics(topics, 7, 7, false);
    QString error;
    ASSERT_TRUE(jobs.CloseFile(error)) << error.toStdString();
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &hooks.IsSpurgeonSermon, &hooks.InsertOtherSermonInformationIntoSermon, &hooks.AppendHymnsToSermon,
             &hooks.GetSermonFileNameForTopicNumber})
        hook->Reset();

    EXPECT_EQ(calls, QStringList({"other sermons", "hymns"})) << "the plain topic gets no additions";
    const QString sermon = QString::fromUtf8(KyvTest::ReadAll(folder + "/SP00700.htm"));
    const QList<qsizetype> at = Positions(sermon, {"The sermon.", "Other sermons on this text.", "A hymn."});
    ASSERT_GE(at[0], 0) << sermon.toStdString();
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "/Sermons00007.htm")).contains("A topic."));
}

// The page title is the text selected in the active text window when there
// is one shorter than 60 characters, else the title the window passes.
TEST_P(PrintJobsTest, PageTitleIsTheActiveWindowsShortSelection)
{
    TMdiChild *child = MdiCTL::TB_Text(nullptr, 1, 0, {}, {});
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(MdiCTL::ActiveMdiChildForm(), child);
    KeyRtns::KeyClearStack();
    const auto title = [] {
        TPrinter dialog;
        dialog.FormInit(prVSN, VSN, 0, "Ge 1:1", "Genesis 1:1", {}, {}, {});
        return dialog.P_PageTitle->currentText();
    };
    EXPECT_EQ(title(), "Genesis 1:1") << "nothing selected";
    TRichBox *box = child->MWPBox;
    QList<qsizetype> taken, passed;
    for (int length : {16, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 100}) {
        box->SetSelStart(0);
        box->SetSelLength(length);
        const QString selection = box->GetSelText();
        ASSERT_FALSE(selection.isEmpty());
        const QString shown = title();
        if (shown == selection)
            taken << selection.size();
        else if (shown == "Genesis 1:1")
            passed << selection.size();
        else
            ADD_FAILURE() << shown.toStdString();
    }
    ASSERT_FALSE(taken.isEmpty());
    ASSERT_FALSE(passed.isEmpty());
    EXPECT_LT(*std::max_element(taken.begin(), taken.end()), 60) << "only a selection under 60 characters is taken";
    EXPECT_GE(*std::min_element(passed.begin(), passed.end()), 60) << "every selection under 60 characters is taken";
}

// A topical book compiled by our own tool chain: a title page (topic 0) and
// five topics. A range of topics stops at the book's last topic, whatever
// upper bound it asks for; a range starting past it prints nothing; the book
// is the current module afterwards.
TEST_P(PrintJobsTest, CompiledTopicsStopAtTheBooksLastTopic)
{
    const auto words = [](int topic, int line) {
        QStringList out;
        for (int i = 0; i < 20; ++i)
            out << QString("%1%2%3word").arg(QChar('a' + topic)).arg(QChar('a' + line)).arg(QChar('a' + i));
        return out.join(' ');
    };
    QList<QStringList> topics{{"The title page of the book."}};
    for (int n = 1; n <= 5; ++n)
        topics.append({"Topic number " + QString::number(n) + ".", words(n, 0), words(n, 1), words(n, 2), words(n, 3)});
    const TopicBookSupport::TTopicBook book =
        TopicBookSupport::CompileTopicBook("TTB", topics, KyvTest::ScratchDir("topic-book"));
    ASSERT_TRUE(book.Ok) << book.Error.toStdString();
    const TNotePtr module = engine.AddBible("TTB", mcBook, book.Folder);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(TPC, module, {}, 0));
    EXPECT_EQ(DLLVrsn::MdsPtr->Version->TotalVerses(), 6) << "the title page counts as a topic";

    struct TCase {
        int from, to;
        QList<int> printed;
    };
    const TCase cases[] = {
        {1, 1000, {1, 2, 3, 4, 5}}, {1, 2, {1, 2}}, {2, 4, {2, 3, 4}}, {5, 1000, {5}}, {6, 60, {}},
    };
    const QString dashes(15, QChar(0x2014));
    for (const TCase &c : cases) {
        SCOPED_TRACE(QString("%1..%2").arg(c.from).arg(c.to).toStdString());
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
        PrintJobs::TPrintJobs print;
        print.VSN_NotePtrs = {0};
        print.OpenClipboard();
        print.PrintFromRange = c.from;
        print.PrintToRange = c.to;
        print.PrintTopics(module, c.from, c.to, false);
        const QString text = print.ClipBoardText;
        qsizetype last = -1;
        for (int n = 1; n <= 5; ++n) {
            const QString topic = "Topic number " + QString::number(n) + ".";
            if (!c.printed.contains(n)) {
                EXPECT_FALSE(text.contains(topic)) << n << " in " << text.toStdString();
                continue;
            }
            const qsizetype at = text.indexOf(topic);
            EXPECT_GT(at, last) << n << " in " << text.toStdString();
            EXPECT_EQ(text.count(topic), 1) << n;
            EXPECT_TRUE(text.contains(words(n, 0) + " " + words(n, 1) + " " + words(n, 2) + " " + words(n, 3)))
                << "the lines of a topic make one paragraph: " << text.toStdString();
            last = at;
        }
        EXPECT_FALSE(text.contains("title page")) << "topic 0 is the book's title page";
        EXPECT_EQ(text.count(dashes), c.printed.size()) << "one separator a topic: " << text.toStdString();
        if (c.printed.isEmpty())
            EXPECT_TRUE(text.isEmpty()) << "no paragraph breaks for topics the book does not have: "
                                        << text.toStdString();
        ASSERT_NE(DLLVrsn::MdsPtr, nullptr);
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.NoteType, TPC);
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.NotePtr, module);
    }
}

} // namespace PrintJobsTestUnit
