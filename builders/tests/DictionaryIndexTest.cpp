// The index note of a dictionary or book held as a text note set, and the
// verse index of topics whose titles name Bible references, on the King
// James module compiled by our own compiler.
#include "builders/BmIndex.h"
#include "search/tests/DictionaryFixture.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/KyvTypes.h"
#include "engine/DLLNotes.h"
#include "engine/DLLCalls.h"

#include <QDir>
#include <QFile>

namespace {

// Builds the index of small text sets with BmIndex::BuildDictionaryIndex and checks its three
// results: the index written to note 0, the verse index file in the user folder and the log.
// topics() creates the source set, run() passes the module name and parameters through the runner,
// and indexNote() and log() read the outcome back. The builder takes no arguments, so the global
// SystemTools has to point at the prepared runner before run() is called. The current Bible
// version is global as well, set for each test and put back afterwards.
class DictionaryIndex : public DictionaryWorldTest {
protected:
    void SetUp() override
    {
        DictionaryWorldTest::SetUp();
        // When the base set-up skips, its world cannot be relied on, so no runner is made and
        // runner_ stays null.
        if (IsSkipped())
            return;
        BuildServices::SetUserDataFolder(root_ + "/User/");
        QDir().mkpath(root_ + "/User/");
        runner_ = std::make_unique<TSystemTools>();
        // The global only refers to the runner; runner_ owns it and has to outlive each call of
        // the builder.
        SystemTools = runner_.get();
        runner_->Caption = "Build Dictionary Index";
        runner_->ErrorFileName = "t.txt";
        runner_->SysLogOpen();
        KyvTypes::CurrentBibleVersion = 0;   // the King James module
    }
    void TearDown() override
    {
        // The version is global state, so it is cleared here lest a later test inherit the King
        // James module.
        KyvTypes::CurrentBibleVersion = TNotePtrNone;
        runner_.reset();
        DictionaryWorldTest::TearDown();
    }
    // Only Source and Parms change from run to run. Several runs within one test share the same
    // runner, which is why the log is searched for a message rather than compared as a whole.
    bool run(const QString &module, const QString &parms = QString())
    {
        runner_->Source = module + "/";
        runner_->Parms = parms;
        return BmIndex::BuildDictionaryIndex();
    }
    QStringList indexNote(TNotePtr notePtr)
    {
        QString header;
        TStringList lines;
        EXPECT_TRUE(DLLNotes::NoteTextRead(TPC, notePtr, 0, header, lines));
        return lines.ToQStringList();
    }
    QString log() const { return runner_->SystemLog.join('\n'); }

    // A book of topics: the first text line of each carries the headwords.
    TNotePtr topics(const QString &abbr, TModuleCode code)
    {
        const TNotePtr set = CreateTextSet(abbr, code);
        // Note 0 receives the index. Its "$Index" line is still the first line after the build,
        // with the entries below it.
        WriteNote(set, 0, {"$Index"});
        WriteNote(set, 1, {"\\\\GRACE\\\\ and \\\\Favour\\\\ are one", "text"});
        // A headword of more than one word counts as a phrase and is indexed only when the
        // parameter asks for phrases.
        WriteNote(set, 2, {"\\\\The Law\\\\ given", "text"});
        WriteNote(set, 3, {"\\\\Creation {Ge 1:1}\\\\"});
        // Text between "\$" marks is taken as a headword just like text between double
        // backslashes.
        WriteNote(set, 4, {"\\$Light {Ge 1:1}\\$"});
        // The bold text opens on the first line and closes on the second; it is expected as the
        // single entry "Odd Continued".
        WriteNote(set, 5, {"\\\\Odd", "continued\\\\ here"});
        // A book name without a chapter is no verse reference: the topic stays in the index, but
        // the log names it and the verse index leaves it out.
        WriteNote(set, 6, {"\\\\Nowhere {Genesis}\\\\"});
        WriteNote(set, 7, {"\\\\Waters {Ge 1:2}\\\\"});
        WriteNote(set, 8, {"no bold at all"});
        return set;
    }
    std::unique_ptr<TSystemTools> runner_;
};

TEST_F(DictionaryIndex, HeadwordsAreCleanedAsTheIndexStoresThem)
{
    // The cases cover capitals brought down to one initial, a leading article moved behind the
    // word yet ahead of a reference in braces, a dropped full stop, a long dash and angle quotes
    // turned into plain characters, surplus blanks and removed italic marks. The inputs are UTF-8
    // bytes, hence fromUtf8 on both sides.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"GRACE", "Grace"},
        {"The Law", "Law, The"},
        {"An Apple {Ge 3:6}", "Apple, An {Ge 3:6}"},
        {"Mr. Smith", "Mr Smith"},
        {"faith\xe2\x80\x94hope", "faith - hope"},
        {"\xc2\xab" "word" "\xc2\xbb", "\"word\""},
        {"  two   blanks ", "two blanks"},
        {"\\@Italic\\@ Word", "Italic Word"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BmIndex::CleanHeadword(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    QStringList entries;
    BmIndex::GetDictionaryEntries("\\\\One\\\\ and \\\\Two Words\\\\", false, entries);
    EXPECT_EQ(entries, QStringList({"One"}));
    // The list still holds "One" from the call before. The expected result has it once, so old
    // contents do not pile up.
    BmIndex::GetDictionaryEntries("\\\\One\\\\ and \\\\Two Words\\\\", true, entries);
    EXPECT_EQ(entries, QStringList({"One", "Two Words"}));
}

TEST_F(DictionaryIndex, ABookKeepsTopicOrderAndGetsAVerseIndex)
{
    if (IsSkipped())
        return;
    const TNotePtr set = topics("Topics", mcBook);
    ASSERT_TRUE(run("Topics", "Phrase"));
    const QStringList index = indexNote(set);
    const QString all = index.join('\n');
    ASSERT_GE(index.size(), 2) << all.toStdString();
    EXPECT_EQ(index[0], "$Index");
    const QStringList expected = {"Grace", "Favour", "Law, The", "Creation {Ge 1:1}", "Light {Ge 1:1}", "Odd Continued",
                                  "Nowhere {Genesis}", "Waters {Ge 1:2}"};
    // Each word has to be found further on than the one before, which proves topic order. Starting
    // at -1 also makes a missing word fail, since indexOf then returns -1, which is not greater.
    qsizetype last = -1;
    for (const QString &word : expected) {
        const qsizetype at = all.indexOf(word);
        EXPECT_GT(at, last) << word.toStdString() << "\n" << all.toStdString();
        last = at;
    }
    const QString logged = log();
    EXPECT_TRUE(logged.contains("Invalid Verse Reference in Title for Topic - 00006 <{Genesis}>")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("Missing BOLDED Index Entry at Topic - 00008")) << logged.toStdString();
    // A title with a valid reference must not be reported.
    EXPECT_FALSE(logged.contains("Creation")) << logged.toStdString();

    // The run ends saying what it wrote.
    EXPECT_TRUE(logged.contains(QString::number(index.size()) + " index lines written to note 0 of Topics; 7 verse "
                                "index lines saved in <" + root_ + "/User/TopicsIndex.Exp>"))
        << logged.toStdString();

    QStringList exp;
    ASSERT_TRUE(BuildServices::LoadFromFile(exp, root_ + "/User/TopicsIndex.Exp"));
    // The seven lines are two groups. Ge 1:1 has its header, the "\=" line and two topics, which
    // makes four; Ge 1:2 has header, "\=" line and one topic, which makes three. The five-digit
    // numbers are the topics' note numbers.
    EXPECT_EQ(exp, QStringList({"$$$ Ge 1:1", "\\=", "Creation {Ge 1:1} {\\\\See Topics 00003\\\\}",
                                "Light {Ge 1:1} {\\\\See Topics 00004\\\\}", "$$$ Ge 1:2", "\\=",
                                "Waters {Ge 1:2} {\\\\See Topics 00007\\\\}"}));
}

TEST_F(DictionaryIndex, ADictionaryIsSortedAndPhrasesNeedTheParameter)
{
    if (IsSkipped())
        return;
    const TNotePtr set = topics("Words", mcDictionary);
    ASSERT_TRUE(run("Words"));
    const QString all = indexNote(set).join('\n');
    // GRACE comes before Favour in the topic, so finding them the other way round shows the
    // sorting that a book does not get.
    EXPECT_LT(all.indexOf("Favour"), all.indexOf("Grace")) << all.toStdString();
    // "The Law" is a phrase, and this run was started without the parameter.
    EXPECT_FALSE(all.contains("Law")) << all.toStdString();
}

TEST_F(DictionaryIndex, OnlyTextBooksAndDictionariesAreIndexed)
{
    if (IsSkipped())
        return;
    // This set is in text format but holds notes, so it is refused for its kind. The two runs
    // below fail for other reasons: "Absent" is not defined at all, and "KJV" is not in text
    // format.
    const TNotePtr notes = CreateTextSet("Cmt", mcNotes);
    (void)notes;
    EXPECT_FALSE(run("Cmt"));
    EXPECT_TRUE(log().contains("Module not in a Dictionary or a Book: Cmt. Build Dictionary Index works on a "
                               "dictionary or a book; nothing was written."))
        << log().toStdString();
    EXPECT_FALSE(run("Absent"));
    EXPECT_TRUE(log().contains("Note Module not defined: Absent"));
    EXPECT_FALSE(run("KJV"));
    EXPECT_TRUE(log().contains("Module not in text format KJV"));
    EXPECT_FALSE(QFile::exists(root_ + "/User/CmtIndex.Exp"));
}

} // namespace

namespace {

// The King James text as a book of 1,189 chapter topics, each headed by its
// chapter in bold with the chapter's reference; with "phrase" every heading
// is a headword, and the verse index has a group for every verse.
TEST_F(DictionaryIndex, TheKingJamesChaptersAsABook)
{
    if (IsSkipped())
        return;
    QStringList file;
    ASSERT_TRUE(BuildServices::LoadFromFile(file, KyvTest::KjvTextFile()));
    const TNotePtr set = CreateTextSet("KjvBook", mcBook);
    WriteNote(set, 0, {"$Index"});
    QStringList headings;
    int verse = 0;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const QString &line = file[i];
        if (line.trimmed().isEmpty())
            continue;
        // Verse lines begin with a blank and chapter headings do not. At a heading, verse
        // therefore holds the number of verses before that chapter, and verse + 1 is its first
        // verse.
        if (line.startsWith(u' ')) {
            ++verse;
            continue;
        }
        // The chapter's reference as the Bible gives its first verse.
        const QString first = DLLCalls::VrsToRef(VSN, 0, verse + 1, fmXrefStandard);
        // The part before the colon is the chapter alone: the first heading meets verse 1, "Ge
        // 1:1", and becomes "Genesis 1 {Ge 1}".
        headings << line + " {" + first.section(u':', 0, 0) + u'}';
    }
    ASSERT_EQ(headings.size(), 1189);
    QStringList notes;
    for (qsizetype n = 0; n < headings.size(); ++n)
        WriteNote(set, int(n + 1), {"\\\\" + headings[n] + "\\\\", "The chapter's text."});
    ASSERT_TRUE(run("KjvBook", "phrase"));

    const QStringList index = indexNote(set);
    // One line more than the 1,189 headings, because "$Index" stays at the top; heading n is
    // therefore found at n + 1.
    ASSERT_EQ(index.size(), 1190) << log().toStdString();
    for (qsizetype n = 0; n < headings.size(); ++n)
        ASSERT_TRUE(index[n + 1].endsWith(BmIndex::CleanHeadword(headings[n]))) << index[n + 1].toStdString();
    QStringList exp;
    ASSERT_TRUE(BuildServices::LoadFromFile(exp, root_ + "/User/KjvBookIndex.Exp"));
    // A reference to a whole chapter counts for each verse in it, so 1,189 topics fill 31,102
    // groups.
    EXPECT_EQ(exp.filter(QRegularExpression("^\\$\\$\\$ ")).size(), 31102);
    EXPECT_EQ(exp.count("\\="), 31102);
    const qsizetype genesis = exp.indexOf("$$$ Ge 1:1");
    ASSERT_GE(genesis, 0);
    // Two lines below the group's header, past the "\=" line, stands its first topic.
    EXPECT_EQ(exp.value(genesis + 2), "Genesis 1 {Ge 1} {\\\\See KjvBook 00001\\\\}");
    EXPECT_FALSE(log().contains("Invalid Verse Reference")) << log().toStdString();
}

} // namespace
