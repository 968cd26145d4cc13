// The publisher's side of the workbench without its widgets: abbreviations
// and file names, options, the word limit, which commands the files in the
// working folder allow, the repair of returned part names and the clean-up
// of a module's note folder.
#include "TranslationModuleFixture.h"

#include "translation/LanguageTranslationPublisher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace LanguageTranslationTool;

namespace {

// Creates the file, or cuts an existing one down to the same three bytes, since the tests look
// only at names. A failed ASSERT leaves Touch alone: the calling test is marked as failed but runs
// on.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x\r\n");
}

// Plain files only, without subfolders, so a test can compare a folder's whole content with one
// list and notice an unexpected extra file as well as a missing one.
QStringList FilesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

// Gives each test a log list of its own. The functions under test write to whatever list
// SetLogList last named, so what a test reads in log_ comes from its own calls.
class PublisherFunctionsTest : public TranslationModuleTest {
protected:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        SetLogList(&log_);
    }
    void TearDown() override
    {
        // Must happen before the fixture goes: log_ is a member, and the tool would otherwise keep
        // a pointer to a destroyed list into the next test.
        SetLogList(nullptr);
        TranslationModuleTest::TearDown();
    }
    TStringList log_;
};

// Needs no fixture, as these functions work on the strings alone; the folder /w/Text need not
// exist.
TEST(PublisherNames, AbbreviationsAndFiles)
{
    struct TCase {
        const char *Abr;
        bool Valid;
        const char *Language;
        const char *English;
    };
    // Valid means exactly three characters behind the dot. Two ("A.Es"), four ("Abc.Espa") or an
    // empty text are refused, and then both the language and the English file name come back empty
    // instead of partly filled.
    const TCase cases[] = {{"_A_230306_01.Esp", true, "Esp", "_A_230306_01.html"},
                           {"Words.Fra", true, "Fra", "Words.html"},
                           {"A.Es", false, "", ""},
                           {"Abc.Espa", false, "", ""},
                           {"", false, "", ""}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Abr);
        EXPECT_EQ(IsValidTranslationModuleAbr(QLatin1String(c.Abr)), c.Valid);
        EXPECT_EQ(ExtractTargetLanguage(QLatin1String(c.Abr)), QLatin1String(c.Language));
        EXPECT_EQ(ExtractEnglishHTMLFile(QLatin1String(c.Abr)), QLatin1String(c.English));
    }
    const TPublisherFiles files = PublisherFileNames(QStringLiteral("/w/Text"), QStringLiteral("_A_230306_01.Esp"));
    EXPECT_EQ(files.English, QStringLiteral("/w/Text/_A_230306_01.html"));
    EXPECT_EQ(files.JoinedEnglish, QStringLiteral("/w/Text/_A_230306_01.Xlate.html"));
    EXPECT_EQ(files.JoinedTranslated, QStringLiteral("/w/Text/_A_230306_01.Xlate.Esp.html"));
    // The part name is built from the joined English name: its .html is taken off, then come the
    // language, the number padded to three digits and the extension asked for.
    EXPECT_EQ(FilePartName(files.JoinedEnglish, QStringLiteral(".Txt"), QStringLiteral("Esp"), 1),
              QStringLiteral("/w/Text/_A_230306_01.Xlate.Esp.001.Txt"));
    // An empty language adds no dot of its own. Only the last three digits of the number reach the
    // name, 1234 giving 234, so part names are distinct only for numbers up to 999.
    EXPECT_EQ(FilePartName(files.JoinedEnglish, QStringLiteral(".html"), QString(), 1234),
              QStringLiteral("/w/Text/_A_230306_01.Xlate.234.html"));
}

TEST_F(PublisherFunctionsTest, OptionsAreWordsOfTheStoredText)
{
    struct TCase {
        const char *Text;
        bool Basic, ClosedCaption, LowerCase, Radio;
    };
    // The options are told apart by position: the second word is the basic service, the fifth the
    // radio script. A missing word reads as false, as the fifth does in "1 0 1 1", and T counts as
    // true just like 1.
    const TCase cases[] = {{"0 1 0 0 0", true, false, false, false},
                           {"1 0 1 1", false, true, true, false},
                           {"", false, false, false, false},
                           {"0 0 0 0 T", false, false, false, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        HTMLPrepareOptionsValue = QLatin1String(c.Text);
        EXPECT_EQ(IsBasicGoogleTranslate(), c.Basic);
        EXPECT_EQ(IsClosedCaption(), c.ClosedCaption);
        EXPECT_EQ(IsUseLowerCaseFileName(), c.LowerCase);
        EXPECT_EQ(IsRadioScript(), c.Radio);
    }
    // The list has five entries however short the text is: three words here, and the last two are
    // filled with false. The small t is accepted too.
    EXPECT_EQ(SetHTMLPrepareOptions(QStringLiteral("1 0 t")), (QList<bool>{true, false, true, false, false}));
    EXPECT_EQ(GetHTMLPrepareOptions({false, true, false, false, false}), QStringLiteral("0 1 0 0 0"));
    // A word that is no truth value is reported and reads as unchecked.
    EXPECT_EQ(SetHTMLPrepareOptions(QStringLiteral("1 x")), (QList<bool>{true, false, false, false, false}));
    EXPECT_FALSE(Messages().isEmpty());

    // The rules change the list in place, and the second call works on the result of the first.
    // With false the third entry is cleared and the fifth stays; with true the third is set,
    // though it was just cleared, and the fifth is cleared.
    QList<bool> checked{false, false, true, false, true};
    ApplyPrepareOptionRules(checked, false);
    EXPECT_EQ(checked, (QList<bool>{false, false, false, false, true}));
    ApplyPrepareOptionRules(checked, true);
    EXPECT_EQ(checked, (QList<bool>{false, false, true, false, false}));

    TargetLanguageCode = lcSpanish;
    EXPECT_TRUE(IsSpanish());
    EXPECT_FALSE(IsFrench());
    // The language code is a global, so it is put back here to keep Spanish from reaching later
    // tests.
    TargetLanguageCode = lcUndefined;
}

TEST_F(PublisherFunctionsTest, WordLimitFallsBackTo4750)
{
    // Empty, not a number, zero and blank all count as no limit. GetWordLimit is more than a
    // reader: it also writes the fallback into the stored text, which the second check proves.
    for (const char *text : {"", "abc", "0", " "}) {
        ComputerStatus.EnglishWordLimit = QLatin1String(text);
        EXPECT_EQ(GetWordLimit(), 4750) << text;
        EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("4750")) << text;
    }
    ComputerStatus.EnglishWordLimit = QStringLiteral("5000");
    EXPECT_EQ(GetWordLimit(), 5000);
    SetWordLimit(1200);
    EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("1200"));
}

// The commands build on each other: Prepare needs the English file, Assemble needs that and
// something translated, Create needs Assemble and the last argument. The folder is filled step by
// step, so each stage depends on the files left by the one before.
TEST_F(PublisherFunctionsTest, CommandsFollowTheFilesPresent)
{
    QTemporaryDir dir;
    const QString abr = QStringLiteral("_A_230306_01.Esp");
    const QString prepare = TPublisherCaptions().Prepare;
    const QString assemble = TPublisherCaptions().Assemble;
    const QString create = TPublisherCaptions().Create;

    TPublisherCommands commands = EnableDisablePublisherCommands(dir.path(), abr, QStringLiteral("Esp"), true);
    EXPECT_FALSE(commands.Prepare);
    EXPECT_FALSE(commands.Assemble);
    EXPECT_FALSE(commands.Create);
    EXPECT_TRUE(commands.PublisherTab);
    const QString english = dir.filePath(QStringLiteral("_A_230306_01.html"));
    // The log is compared whole, so wording and order count: Prepare, Assemble, Create. Assemble
    // names the English file here because that is the first thing it misses.
    EXPECT_EQ(log_.ToQStringList(),
              (QStringList{"<" + prepare + "> Not enabled. File does not exist <" + english + ">",
                           "<" + assemble + "> Not enabled. File does not exist <" + english + ">",
                           "<" + create + "> not enabled because either form not initialized or HTML Assemble not "
                                          "enabled."}));

    // E present, neither X nor a translated part.
    Touch(english);
    // Messages pile up in the list; without this the three refusals from the empty folder would
    // still stand before the new ones and the exact comparison would fail.
    log_.Clear();
    commands = EnableDisablePublisherCommands(dir.path(), abr, QStringLiteral("Esp"), true);
    EXPECT_TRUE(commands.Prepare);
    EXPECT_FALSE(commands.Assemble);
    EXPECT_FALSE(commands.Create);
    // With the English file there, the refusal of Assemble moves on to the next thing missing and
    // names the first translated part, 001.
    EXPECT_EQ(log_.ToQStringList(),
              (QStringList{"<" + assemble + "> Not enabled. File does not exist <" +
                               dir.filePath(QStringLiteral("_A_230306_01.Xlate.Esp.001.html")) + ">",
                           "<" + create + "> not enabled because either form not initialized or HTML Assemble not "
                                          "enabled."}));

    // A translated part: assemble; create only with the item index.
    Touch(dir.filePath(QStringLiteral("_A_230306_01.Xlate.Esp.001.html")));
    log_.Clear();
    commands = EnableDisablePublisherCommands(dir.path(), abr, QStringLiteral("Esp"), false);
    EXPECT_TRUE(commands.Assemble);
    EXPECT_FALSE(commands.Create);
    // Same folder as in the call before; only the last argument differs, so it alone decides about
    // Create.
    commands = EnableDisablePublisherCommands(dir.path(), abr, QStringLiteral("Esp"), true);
    EXPECT_TRUE(commands.Create);

    // The joined translation alone is enough; no language, no tab.
    QFile::remove(dir.filePath(QStringLiteral("_A_230306_01.Xlate.Esp.001.html")));
    Touch(dir.filePath(QStringLiteral("_A_230306_01.Xlate.Esp.html")));
    commands = EnableDisablePublisherCommands(dir.path(), abr, QString(), true);
    EXPECT_TRUE(commands.Assemble);
    EXPECT_FALSE(commands.PublisherTab);
}

TEST_F(PublisherFunctionsTest, BasicServicePartsGetTheirTextExtension)
{
    QTemporaryDir dir;
    // The 1 in second place turns the basic service on, which is what makes the call below look
    // for parts without an extension.
    HTMLPrepareOptionsValue = QStringLiteral("0 1 0 0 0");
    const QString joined = dir.filePath(QStringLiteral("Words.Xlate.html"));
    Touch(dir.filePath(QStringLiteral("Words.Xlate.Esp.001")));
    Touch(dir.filePath(QStringLiteral("Words.Xlate.Esp.002")));
    Touch(dir.filePath(QStringLiteral("Words.html")));
    // Asking for the commands has a side effect: the same call renames the returned parts,
    // Words.Xlate.Esp.001 becoming Words.Xlate.Esp.001.Txt, and still reports that they can be
    // assembled.
    const TPublisherCommands commands = EnableDisablePublisherCommands(dir.path(), QStringLiteral("Words.Esp"),
                                                                       QStringLiteral("Esp"), true);
    EXPECT_TRUE(commands.Assemble);
    EXPECT_EQ(FilesIn(dir.path()),
              (QStringList{"Words.Xlate.Esp.001.Txt", "Words.Xlate.Esp.002.Txt", "Words.html"}));
    HTMLPrepareOptionsValue = QStringLiteral("0 0 0 0 0");
    EXPECT_FALSE(AddTextExtToGoogleTranslatedFileParts(joined, QStringLiteral("Esp")));
}

TEST_F(PublisherFunctionsTest, ReturnedPartsGetTheirHtmlSuffix)
{
    QTemporaryDir dir;
    for (const char *name : {"x.Xlate.Esp.001", "x.801", "x.Txt"})
        Touch(dir.filePath(QLatin1String(name)));
    EXPECT_TRUE(AddHtmlSuffixes(dir.path()));
    // Three digits at the end are not enough for a rename: x.801 keeps its name, while
    // x.Xlate.Esp.001 gets its suffix.
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"x.801", "x.Txt", "x.Xlate.Esp.001.html"}));
    EXPECT_EQ(log_.ToQStringList(),
              QStringList{"Translated File part renamed from <" + dir.filePath("x.Xlate.Esp.001") + "> to <" +
                          dir.filePath("x.Xlate.Esp.001.html") + ">"});
    // The rename is reported twice over, once in the log and once as a message.
    ASSERT_EQ(Messages().size(), 1);
    // The result tells whether anything was renamed, so a second run over the same folder gives
    // false.
    EXPECT_FALSE(AddHtmlSuffixes(dir.path()));
}

TEST_F(PublisherFunctionsTest, CleanupKeepsWhatIsNotAStrayNoteFile)
{
    TLanguageTranslationToolState state;
    CreateModule(state, QStringLiteral("Words.Esp"));
    // The note folder is derived from the path of one of the module's notes, the same module that
    // CleanupDirectory later finds by its abbreviation.
    const QString folder = QFileInfo(DLLNotes::NotePth(state.NoteType, state.NotePtr, FirstItemNote)).path();
    QDir().mkpath(folder);
    const QStringList kept{"t00016", "Replace.Lst", "Articles.Txt", "a.Exp", "b.zip", "c.801", "x.html", "notes.txt"};
    // The last two are the strays: t00017 has the same form as the kept t00016, and t0016 is one
    // digit short.
    for (const QString &name : kept + QStringList{"t00017", "t0016"})
        Touch(folder + QLatin1Char('/') + name);
    CleanupDirectory(state.ModuleAbr);
    QStringList left = FilesIn(folder);
    QStringList expected = kept;
    // This file is not made by the test itself, so it is expected only if it is there after the
    // clean-up.
    if (QFileInfo::exists(folder + QStringLiteral("/t03000")))
        expected << QStringLiteral("t03000");
    // Both lists are sorted by the same rule, because the order of a directory listing need not
    // match that of QStringList::sort for names mixing capitals and small letters.
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
    const QStringList logged = log_.ToQStringList();
    // Two of the kept names are unknown to the clean-up: it reports them but leaves them in place.
    // The other six stay without a word.
    EXPECT_EQ(logged.filter(QStringLiteral("Unknown file left")).size(), 2) << logged.join(u'\n').toStdString();
    EXPECT_EQ(logged.filter(QStringLiteral("Stray note file deleted")).size(), 2);
    // An unknown file is logged once, not at every module choice.
    log_.Clear();
    CleanupDirectory(state.ModuleAbr);
    EXPECT_TRUE(log_.ToQStringList().isEmpty()) << log_.ToQStringList().join(u'\n').toStdString();
}

} // namespace
