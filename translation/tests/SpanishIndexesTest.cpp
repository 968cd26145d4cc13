// The chain index, the theme index, the themes and the lexicons through the
// language conversion's steps as the program installs them: prepared, sent
// through a "service" that gives the parts back, assembled, checked and
// exported.
#include "NoteSetConversionFixture.h"

#include "engine/BookTables.h"
#include "testing/TestSupport.h"
#include "translation/Spanish.h"

#include <QFileInfo>

namespace LC = LanguageConversion;

namespace {

// Runs the Spanish conversion steps over small note sets and index files written to disk, and
// checks the files, log and status text they leave. Each test writes its input, looks a step up by
// its routine name, runs it, and lets TranslateParts stand in for the translator before the
// assembling steps run. The steps hand work to one another through files in conversion_ and in the
// module's control folder, so their order within a test matters. Book names, the conversion folder
// and the status callback sit in shared settings that SetUp fills before each test.
class SpanishIndexesTest : public NoteSetConversionTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because conversion_, used for the context and for
        // Replace.Lst below, belongs to it.
        NoteSetConversionTest::SetUp();
        Translation::InstallServices();
        Spanish::Context().ConversionFolder = conversion_;
        // The target Bible's book names: Genesis and John in Spanish.
        const TBuiltInBookSet &english = BookTables::BibleSet();
        // Takes the first BookCount English names and then overwrites two, so the other books keep
        // their English names. Indexes count from zero: 0 is Genesis and 42 is John, the 43rd
        // book.
        LC::Settings().BookNames = english.Names.mid(0, LC::BookCount);
        LC::Settings().BookAbbreviations = english.Abbreviations.mid(0, LC::BookCount);
        LC::Settings().BookNames[0] = QStringLiteral("G\u00E9nesis");
        LC::Settings().BookAbbreviations[0] = QStringLiteral("G\u00E9n");
        LC::Settings().BookNames[42] = QStringLiteral("Juan");
        LC::Settings().BookAbbreviations[42] = QStringLiteral("Jn");
        // Each line holds the English word, a space and the Spanish word. Genesis and John are
        // left out on purpose of this list: their Spanish forms can come only from the book names
        // above.
        Save(conversion_ + "Replace.Lst", {"Aaron Aar\u00F3n", "Abraham Abrah\u00E1n", "Moses Mois\u00E9s"});
    }
    void TearDown() override
    {
        // The context outlives a single test. Clearing it keeps the next test from starting with
        // this test's conversion folder or with a status callback that writes into this fixture.
        Spanish::Context() = {};
        NoteSetConversionTest::TearDown();
    }

    static void Save(const QString &path, const QStringList &lines)
    {
        TStringList list;
        list.SetLines(lines);
        // A failed ASSERT returns from this helper only. The test is marked as failed, but the
        // caller carries on.
        ASSERT_TRUE(StrngLst::SaveToFile(list, path, false));
    }
    // Gives the index of the first step at or after from whose routine matches. The start position
    // is there for a routine that has to be found after a certain other step. An unknown name
    // records a failure and gives -1, without stopping the caller.
    static int Step(const QString &routine, int from = 0)
    {
        for (int i = from; i < LC::Steps().size(); ++i)
            if (LC::Steps()[i].Routine == routine)
                return i;
        ADD_FAILURE() << routine.toStdString();
        return -1;
    }
    // The module must already be written, since the path is that of the entry FindModule selects.
    // The path is copied before EndAccess ends the use of the catalogue. Callers append a bare
    // file name to it.
    static QString ControlFolder(const QString &abbr)
    {
        TBibleCtl *catalogue = BibleFil::BibleCtl;
        EXPECT_TRUE(catalogue->FindModule(abbr));
        const QString folder = catalogue->GetModuleNoteControlPath();
        catalogue->EndAccess();
        return folder;
    }
    QString Golden(const QString &name) const
    {
        return QString::fromUtf8(KyvTest::ReadAll(KyvTest::SourceDir() + QStringLiteral("/translation/tests/golden/") + name));
    }
    // One string of all messages, so that a test can look for a message anywhere in it or, with
    // startsWith, demand that it came first.
    QString Log() const { return log_.join(u'\n'); }
};

// A five-digit number, two spaces and the title. The titles differ in what they try: a name before
// a comma, a possessive, a book name inside parentheses, and a name as the first word.
const QStringList ChainIndex{
    "00001  Abraham, the Friend of God",
    "00002  Aaron's rod that budded",
    "00003  The Creation (Genesis 1)",
    "00004  Moses and the Law",
};

// Three notes keyed by verse: Genesis 1:1, 1:2 and 1:3.
const QList<QStringList> ThemeNotes{
    {"\\\\The Creation of the World\\\\", "{\\\\See Themes on 3 Gen_1:1 John_1:3\\\\}", "God the Maker of heaven",
     "{#Ps 33:6}"},
    {"The Spirit upon the waters", "The Lord\u2019s Day of rest", "In 4000 BC", "\\!cf.\\! {\\\\#Genesis 2:7\\\\}"},
    {"\\\\Light\\\\", "Light out of darkness", "{\\\\See Themes on 1 Gen_1:3}"},
};

TEST_F(SpanishIndexesTest, ChainIndexAndThemeIndexThroughTheService)
{
    WriteSet(QStringLiteral("ThemeIndex"), 1, ThemeNotes);
    const QString control = ControlFolder(QStringLiteral("ThemeIndex"));
    // The control folder is where the formatting step looks for the chain index; without this file
    // it stops with "File not found".
    Save(control + "ThompsonChainIndex.Txt", ChainIndex);
    // The module's own replacement list is put aside while a step runs.
    Save(control + "Replace.Lst", {"Own Own"});

    // The chain index: names from the list and the book names in Spanish.
    ASSERT_TRUE(LC::RunStep(Step("FormatThompsonChainIndexFileForTranslation"))) << Log().toStdString();
    const QString part = QString::fromUtf8(KyvTest::ReadAll(GoogleToolKit::FileNameForTranslation("ThompsonChainIndex", 0)));
    EXPECT_TRUE(part.contains(QStringLiteral("(Abrah\u00E1n, the Friend of God)"))) << part.toStdString();
    // Each title is sent in parentheses of its own, so one that already ends in a parenthesis has
    // two at its end.
    EXPECT_TRUE(part.contains(QStringLiteral("(The Creation (G\u00E9nesis 1))"))) << part.toStdString();
    EXPECT_TRUE(part.contains(QStringLiteral("(Mois\u00E9s and the Law)"))) << part.toStdString();
    // Only two phrases are translated. The other titles come back as they were sent, which is why
    // English text remains in the results below.
    TranslateParts(QStringLiteral("ThompsonChainIndex"), [](QString text) {
        return text.replace(QStringLiteral("the Friend of God"), QStringLiteral("el amigo de Dios"))
            .replace(QStringLiteral("and the Law"), QStringLiteral("y la ley"));
    });
    ASSERT_TRUE(LC::RunStep(Step("AssembleThompsonChainIndexFileAfterTranslation"))) << Log().toStdString();
    const QStringList pairs = Load(conversion_ + "ThompsonChainIndex.Esp.Wrk");
    // Four titles give eight lines: each numbered English entry is followed by its translation,
    // still in parentheses.
    ASSERT_EQ(pairs.size(), 8) << pairs.join(u'\n').toStdString();
    EXPECT_EQ(pairs[0], ChainIndex[0]);
    EXPECT_EQ(pairs[1], QStringLiteral("(Abrah\u00E1n, el amigo de Dios)"));
    ASSERT_TRUE(LC::RunStep(Step("FormatThompsonChainIndexFileAfterTranslation"))) << Log().toStdString();
    // The finished file has one line a title, without number or parentheses, so value(3) is the
    // fourth entry.
    EXPECT_EQ(Load(conversion_ + "ThompsonChainIndex.Esp.Txt").value(3), QStringLiteral("Mois\u00E9s y la ley"));

    // The theme index: its titles, each numbered, through the service.
    ASSERT_TRUE(LC::RunStep(Step("FormatThemeIndexForTranslation"))) << Log().toStdString();
    // Six titles remain from the three notes. The "See Themes" links, the verse references, the
    // "cf." line and the date line "In 4000 BC" are left out, and "The Lord's Day" becomes "The
    // Sunday". Numbering starts at 0 and runs on across the notes.
    EXPECT_EQ(Load(conversion_ + "ThemeIndex.Eng.Txt"),
              QStringList({"00000 (\\\\The Creation of the World\\\\)", "00001 (God the Maker of heaven)",
                           "00002 (The Spirit upon the waters)", "00003 (The Sunday of rest)", "00004 (\\\\Light\\\\)",
                           "00005 (Light out of darkness)"}));
    EXPECT_TRUE(QFileInfo::exists(GoogleToolKit::HyperTextFileName("ThemeIndex")));
    // The module's own list must be back in place once the step has ended.
    EXPECT_EQ(Load(control + "Replace.Lst"), QStringList{"Own Own"});
    TranslateParts(QStringLiteral("ThemeIndex"));
    ASSERT_TRUE(LC::RunStep(Step("AssembleThemeIndexTitlesAfterTranslation"))) << Log().toStdString();
    ASSERT_TRUE(LC::RunStep(Step("PrepareThemeIndexTitlesForUseAfterTranslation"))) << Log().toStdString();
    // Title 00004 was sent as "(\\Light\\)"; preparing it for use takes off the number, the
    // parentheses and the backslashes.
    EXPECT_EQ(Load(conversion_ + "ThemeIndex.Esp.Txt").value(4), QStringLiteral("Light"));
    ASSERT_TRUE(LC::RunStep(Step("CreateThemeIndexExpFileAfterTranslation"))) << Log().toStdString();
    const QString exported = Load(conversion_ + "_ThemeIndexEsp.Exp").join(u'\n') + u'\n';
    EXPECT_EQ(exported, Golden("_ThemeIndexEsp.Exp"));
    // Writing comes after the comparison, so the run that renews the golden file is still judged
    // against the old one.
    if (qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN"))
        KyvTest::WriteAll(KyvTest::SourceDir() + QStringLiteral("/translation/tests/golden/_ThemeIndexEsp.Exp"), exported.toUtf8());
    EXPECT_EQ(Load(control + "Replace.Lst"), QStringList{"Own Own"});

    // The themes index note numbers the chain titles from 1.
    ASSERT_TRUE(LC::RunStep(Step("CreateTranslatedThemesIndexEXPFile"))) << Log().toStdString();
    // "Aaron’s" stays English although Aaron is in the list: the possessive is not matched as the
    // name. Its straight apostrophe has become a typographic one.
    EXPECT_EQ(Load(conversion_ + "_ThemesEsp.Exp"),
              QStringList({"$$$ 0", "$Index", QStringLiteral("00001 Abrah\u00E1n, el amigo de Dios"),
                           QStringLiteral("00002 Aaron\u2019s rod that budded"), QStringLiteral("00003 The Creation (G\u00E9nesis 1)"),
                           QStringLiteral("00004 Mois\u00E9s y la ley")}));
    EXPECT_TRUE(log_.isEmpty()) << Log().toStdString();
}

TEST_F(SpanishIndexesTest, MissingInputsStopTheirStep)
{
    struct Case {
        const char *Routine;
        const char *Logged;
    };
    // The logged routine name is not always the step's own: FormatThemeIndexForTranslation reports
    // as PrepareThemeIndexForTranslation. The expected text is therefore spelled out for each
    // case.
    const Case cases[] = {
        {"FormatThompsonChainIndexFileForTranslation", "FormatThompsonChainIndexFileForTranslation: Module not found: ThemeIndex"},
        {"AssembleThompsonChainIndexFileAfterTranslation", "AssembleThompsonChainIndexAfterTranslation: Module not found: ThemeIndex"},
        {"PrepareLexicon", "*** Spanish.PrepareLexicon: Module not found: GrkEng"},
        {"ExtractTranslationFromLexicon", "Spanish.ExtractTranslation: Module not found: GrkEsp"},
        {"FormatThemeIndexForTranslation", "PrepareThemeIndexForTranslation: Module not found: ThemeIndex"},
        {"AssembleThemeIndexTitlesAfterTranslation", "AssembleThemeIndexTitlesAfterTranslation: File not found: <"},
        {"FormatThemesForTranslation", "PrepareNotesetForTranslation: Module not found: Themes"},
    };
    for (const Case &c : cases) {
        // Cleared for each case so that a message from an earlier step cannot satisfy the check.
        log_.clear();
        EXPECT_FALSE(LC::RunStep(Step(c.Routine))) << c.Routine;
        EXPECT_TRUE(Log().contains(QString::fromUtf8(c.Logged))) << c.Routine << "\n" << Log().toStdString();
    }
    // The index module without its chain index file.
    WriteSet(QStringLiteral("ThemeIndex"), 1, ThemeNotes);
    log_.clear();
    EXPECT_FALSE(LC::RunStep(Step("FormatThompsonChainIndexFileForTranslation")));
    EXPECT_TRUE(Log().startsWith(QStringLiteral("FormatThompsonChainIndexFileForTranslation: File not found: <"))) << Log().toStdString();
    // Translated parts with a line too many.
    Save(ControlFolder(QStringLiteral("ThemeIndex")) + "ThompsonChainIndex.Txt", ChainIndex);
    ASSERT_TRUE(LC::RunStep(Step("FormatThompsonChainIndexFileForTranslation")));
    // Splits the paragraph of the second title in two, so four titles go out and five come back.
    // Assembly pairs lines by position and has to refuse this.
    TranslateParts(QStringLiteral("ThompsonChainIndex"),
                   [](QString text) { return text.replace(QStringLiteral("(Aaron"), QStringLiteral("(Uno)</p>\n<p>(Aaron")); });
    log_.clear();
    EXPECT_FALSE(LC::RunStep(Step("AssembleThompsonChainIndexFileAfterTranslation")));
    EXPECT_TRUE(Log().contains(QStringLiteral("AssembleThompsonChainIndexAfterTranslation: Line difference after translation")))
        << Log().toStdString();
}

// The form's status line shows a step's progress with its count and its
// totals as they stand.
TEST_F(SpanishIndexesTest, StatusLineOfTheSpanishSteps)
{
    // The step fails because no ThemeIndex module exists in this test, yet running it is enough to
    // connect the status callback.
    EXPECT_FALSE(LC::RunStep(Step("FormatThompsonChainIndexFileForTranslation")));
    // An ASSERT, because the lines below call the callback and it must not be empty.
    ASSERT_TRUE(bool(Spanish::Context().Status));
    Spanish::Context().Status(QStringLiteral("300 Aaron"));
    EXPECT_EQ(status_, QStringLiteral("300 Aaron"));
    Spanish::Context().Status(QStringLiteral("Count=3125 Manual Count=2890"));
    EXPECT_EQ(status_, QStringLiteral("Count=3125 Manual Count=2890"));
    Spanish::Context().Status(QString());
    EXPECT_EQ(status_, QString());
}

TEST_F(SpanishIndexesTest, NamesOfTheChainIndex)
{
    ::TReplaceList list;
    // The loaded list joins Replace.Lst with the book names and abbreviations: "Aaron" comes from
    // the file, "John" from the names, and "Ge" becomes "Gén" from the abbreviations. A word found
    // in none of them, such as "Friend", is returned unchanged.
    ASSERT_TRUE(Spanish::LoadEnglishNamesToSpanishReplacementList(list));
    struct Case {
        const char *Word, *Spanish;
    };
    const Case cases[] = {{"Aaron", "Aar\u00F3n"}, {"Moses", "Mois\u00E9s"}, {"Genesis", "G\u00E9nesis"},
                          {"John", "Juan"},        {"Ge", "G\u00E9n"},           {"Friend", "Friend"}};
    for (const Case &c : cases)
        EXPECT_EQ(Spanish::ConvertEnglishNamesToSpanish(QString::fromUtf8(c.Word), list), QString::fromUtf8(c.Spanish))
            << c.Word;
    // The same list object is loaded again without its file. "Aaron" must now come back unchanged,
    // so a failed load may not leave the earlier entries in it.
    QFile::remove(conversion_ + "Replace.Lst");
    EXPECT_FALSE(Spanish::LoadEnglishNamesToSpanishReplacementList(list));
    EXPECT_EQ(Spanish::ConvertEnglishNamesToSpanish(QStringLiteral("Aaron"), list), QStringLiteral("Aaron"));
}

// Three entries of a Greek lexicon with English headers; the "service"
// translates love, and every header comes back in English.
TEST_F(SpanishIndexesTest, LexiconEntriesKeepTheirEnglishHeaders)
{
    const QList<QStringList> entries{
        {"\\\\agapao\\\\", "", "AV-love 135, beloved 7", "", "1) to welcome, to entertain", "2) to love dearly"},
        {"\\\\phileo\\\\", "", "AV-love 22, kiss 3", "", "1) to love, to approve of", "2) to kiss"},
        {"\\\\storge\\\\", "", "AV-love of kindred 1", "", "1) love of parents and children"},
    };
    WriteSet(QStringLiteral("GrkEng"), 1, entries, mcNotes);
    ASSERT_TRUE(LC::RunStep(Step("PrepareLexicon"))) << Log().toStdString();
    const QString part = QString::fromUtf8(KyvTest::ReadAll(GoogleToolKit::FileNameForTranslation("GrkEsp", 0)));
    // Neither the "AV-" lines nor the headwords go out, so the translator cannot alter them.
    EXPECT_FALSE(part.contains(QStringLiteral("AV-"))) << part.toStdString();
    EXPECT_FALSE(part.contains(QStringLiteral("agapao"))) << part.toStdString();
    EXPECT_TRUE(part.contains(QStringLiteral("to welcome"))) << part.toStdString();
    EXPECT_TRUE(part.contains(GoogleToolKit::BuildNoteSeparator(3))) << part.toStdString();
    EXPECT_TRUE(QFileInfo::exists(GoogleToolKit::HyperTextFileName("GrkEsp")));
    // Replaces every "love" in the part. Had a header been sent, "AV-love 22" would come back as
    // "AV-amor 22" and the header checks below would fail.
    TranslateParts(QStringLiteral("GrkEsp"), [](QString text) { return text.replace(QStringLiteral("love"), QStringLiteral("amor")); });
    // The search starts at PrepareLexicon so that the restore step found is the one that follows
    // it in the list.
    ASSERT_TRUE(LC::RunStep(Step("RestoreNotesetAfterTranslation", Step("PrepareLexicon")))) << Log().toStdString();
    // The restored export imported into a set of its own.
    QList<QStringList> notes;
    // A "$$$ " line opens a new note and is not kept itself; the lines after it belong to that
    // note, and lines before the first one are dropped.
    for (const QString &line : Load(GoogleToolKit::RestoredNoteSetFileName("GrkEsp"))) {
        if (line.startsWith(QLatin1String("$$$ ")))
            notes.append(QStringList{});
        else if (!notes.isEmpty())
            notes.last() << line;
    }
    ASSERT_EQ(notes.size(), 3);
    WriteSet(QStringLiteral("_GrkEsp"), 1, notes);
    ASSERT_TRUE(LC::RunStep(Step("ExtractTranslationFromLexicon"))) << Log().toStdString();
    const QStringList extracted = Load(conversion_ + "_GrkEsp.Exp");
    // contains on the list compares whole lines, so a header that is only partly restored does not
    // pass.
    for (const QString &header : {QStringLiteral("AV-love 135, beloved 7"), QStringLiteral("AV-love 22, kiss 3"),
                                  QStringLiteral("AV-love of kindred 1")})
        EXPECT_TRUE(extracted.contains(header)) << header.toStdString() << "\n" << extracted.join(u'\n').toStdString();
    EXPECT_EQ(extracted.value(0), QStringLiteral("$$$ 1"));
    EXPECT_EQ(extracted.value(1), QStringLiteral("\\\\agapao\\\\"));
    EXPECT_TRUE(extracted.join(u'\n').contains(QStringLiteral("amor"))) << extracted.join(u'\n').toStdString();
}

} // namespace
