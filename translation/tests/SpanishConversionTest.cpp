// The Spanish conversion steps that need no compiled Bible: the helpers of
// the proper-noun list and its sort, the chain and theme titles after
// translation, the themes index note and the dictionary check.
#include "DesktopMainForm.h"
#include "HtmlJobFixture.h"

#include "compiler/BuildServices.h"
#include "compiler/ConversionTools.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "translation/TranslationInstall.h"
#include "translation/Spanish.h"
#include "translation/SpanishBibleNames.h"

namespace {

class SpanishConversionTest : public HtmlJobTest {
protected:
    void SetUp() override
    {
        HtmlJobTest::SetUp();
        Conversion = Folder(QStringLiteral("Conversion"));
        Spanish::Context() = {};
        Spanish::Context().ConversionFolder = Conversion;
        Spanish::Context().Log = [this](const QString &Text) { SpanishLog << Text; };
    }
    void TearDown() override
    {
        Spanish::Context() = {};
        TranslationHooks::Hooks().FlagUnicodeCharacters.Reset();
        HtmlJobTest::TearDown();
    }
    bool SpanishLogged(const QString &Text) const
    {
        return std::any_of(SpanishLog.begin(), SpanishLog.end(), [&](const QString &l) { return l.contains(Text); });
    }

    QString Conversion;
    QStringList SpanishLog;
};

TEST_F(SpanishConversionTest, CandidateNamesOfAVerse)
{
    EXPECT_EQ(Spanish::ExtractAlphaCharacters(QStringLiteral("  \u00BFY dijo Jehov\u00E1: \u201CAar\u00F3n, 4:14!\u201D ")),
              QStringLiteral("Y dijo Jehov\u00E1 Aar\u00F3n"));
    EXPECT_EQ(Spanish::GetProperNamesForText(QStringLiteral("Los hijos de Israel; y Israel dijo: Mois\u00E9s, ve.")),
              QStringList({"Israel", QStringLiteral("Mois\u00E9s")}));
    // Los is a stop word; the initial of Israel matches.
    EXPECT_EQ(Spanish::EliminateNames(QStringLiteral("Israel"), Spanish::GetProperNamesForText(QStringLiteral("Los Israel"))),
              QStringList{"Israel"});
    // Philip folds to Filip and meets Felipe; Thomas to Tomas and meets Tom\u00E1s.
    EXPECT_EQ(Spanish::EliminateNames(QStringLiteral("Philip"), {"Felipe", "Andr\u00E9s"}), QStringList{"Felipe"});
    // The initial as written counts too.
    EXPECT_EQ(Spanish::EliminateNames(QStringLiteral("Philip"), {"Felipe", "Pedro"}), QStringList({"Felipe", "Pedro"}));
    EXPECT_EQ(Spanish::EliminateNames(QStringLiteral("Thomas"), {QStringLiteral("Tom\u00E1s"), "Juan"}),
              QStringList{QStringLiteral("Tom\u00E1s")});
    EXPECT_EQ(Spanish::EliminateNames(QStringLiteral("Eve"), {QStringLiteral("\u00C9va"), "Adan"}),
              QStringList{QStringLiteral("\u00C9va")});
    EXPECT_EQ(Spanish::EliminateNamesThatOnlyOccurOnce({"Aaron", "Moises", "Aaron", "Faraon", "Moises", "Moises"}),
              QStringList({"Moises", "Aaron"}));
}

TEST_F(SpanishConversionTest, LongLinesBreakAtBlanksAndATextWithoutBlanksEnds)
{
    const QString words = QStringLiteral("Y Aaron hablo todas las palabras que Jehova habia dicho a Moises, e hizo las "
                                         "senales delante de los ojos del pueblo.");
    const QString broken = Spanish::FormatLongLine(words);
    const QStringList lines = broken.split(QStringLiteral("\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_LT(lines[0].size(), 80);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   ")));
    EXPECT_EQ(QString(broken).remove(QStringLiteral("\n   ")).size() + 1, words.size());
    const QString solid(150, QLatin1Char('x'));
    EXPECT_EQ(Spanish::FormatLongLine(solid).remove(QStringLiteral("\n   ")), solid);
    EXPECT_EQ(Spanish::FormatLongLine(QString()), QString());
}

TEST_F(SpanishConversionTest, TheSortKeepsRealReplacementsOnly)
{
    WriteLines(Conversion + QStringLiteral("Replace.Lst"),
               {"Moses Moises \"#Exod 2:10\"", "Abraham Abraham \"#Gen 17:5\"", "   <Y llamo su nombre>",
                "Aaron Aaron\u0301n", "Eve Eva"});
    EXPECT_TRUE(Spanish::SortProperNounReplaceLst());
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("Replace.Lst")),
              QStringList({"Aaron Aaron\u0301n", "Eve Eva", "Moses Moises \"#Exod 2:10\""}));
    QFile::remove(Conversion + QStringLiteral("Replace.Lst"));
    EXPECT_FALSE(Spanish::SortProperNounReplaceLst());
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("Spanish.SortProperNounReplaceLst: File not found: <") +
                                           Conversion + QStringLiteral("Replace.Txt>")));
}

TEST_F(SpanishConversionTest, ChainTitlesAfterTranslation)
{
    WriteLines(Conversion + QStringLiteral("ThompsonChainIndex.Esp.Wrk"),
               {"01233 (The Shepherd)", "(El Pastor)", "01234 (Title)", "Title)", "04220 Title", "Title",
                "04221 (Vine , branches)", "(Vid , ramas \u201D)"});
    EXPECT_TRUE(Spanish::FormatThompsonChainIndexFileAfterTranslation(QStringLiteral("ThompsonChainIndex"),
                                                                      QStringLiteral("ThompsonChainIndex"),
                                                                      QStringLiteral("ThemeIndex")));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("ThompsonChainIndex.Esp.Txt")),
              QStringList({"El Pastor", "Title", "Title", QStringLiteral("Vid, ramas\u201D")}));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("FormatThompsonChainIndexFileAfterTranslation: Line corrupted: <01234 Title)>")));
    EXPECT_FALSE(SpanishLogged(QStringLiteral("<04220")));

    // The themes index note numbers the titles from 1.
    EXPECT_TRUE(Spanish::CreateTranslatedThemesIndexEXPFile(QStringLiteral("Themes"), QStringLiteral("Themes"),
                                                            QStringLiteral("ThompsonChainIndex")));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("_ThemesEsp.Exp")),
              QStringList({"$$$ 0", "$Index", "00001 El Pastor", "00002 Title", "00003 Title",
                           QStringLiteral("00004 Vid, ramas\u201D")}));
}

TEST_F(SpanishConversionTest, ThemeTitlesAfterTranslation)
{
    EXPECT_FALSE(Spanish::PrepareThemeIndexTitlesForUseAfterTranslation(QStringLiteral("ThemeIndex"),
                                                                        QStringLiteral("ThemeIndex")));
    WriteLines(Conversion + QStringLiteral("ThemeIndex.Esp.Wrk"),
               {"00000 (The Lord <my> shepherd ???)", "00000 (el Se\u00F1or <mi> pastor ???)",
                "x (bad)", "x (malo)",
                "00002 (Faith (?))", "00003 (Fe (?))",
                "00004 (Hope)", "00004 Esperanza",
                "00005 (Go)", "00005 ()",
                "00006 (Love \u2026)", "00006 (Amor \u2026)",
                "00007 (Light)", "00007 (Luz",
                "00008 (After)", "00008 (Despues)"});
    EXPECT_TRUE(Spanish::PrepareThemeIndexTitlesForUseAfterTranslation(QStringLiteral("ThemeIndex"),
                                                                       QStringLiteral("ThemeIndex")));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("ThemeIndex.Esp.Txt")),
              QStringList({QStringLiteral("El Se\u00F1or {mi} pastor"), QStringLiteral("Amor\u2026")}));
    const QString unit = QStringLiteral("PrepareThemeIndexTitlesForUseAfterTranslation: ");
    EXPECT_TRUE(SpanishLogged(unit + QStringLiteral("Index Line corrupted: <x (bad)>")));
    EXPECT_TRUE(SpanishLogged(unit + QStringLiteral("Index Line corrupted: <00002 (Faith (?))> <00003 (Fe (?))>")));
    EXPECT_TRUE(SpanishLogged(unit + QStringLiteral("Line corrupted, missing \"(\": <00004 00004 Esperanza>")));
    EXPECT_TRUE(SpanishLogged(unit + QStringLiteral("Line corrupted, Too Short: <00005 ()>")));
    EXPECT_TRUE(SpanishLogged(unit + QStringLiteral("Line corrupted, missing \")\": <00007 (Luz>")));

    struct Case {
        const char *line;
        bool title;
    };
    const Case cases[] = {{"", false},           {"\\= note", false},         {"\\\\The Shepherd\\\\", true},
                          {"See {\\#Ps 23}", false}, {"In 1000 BC", false},   {"David king in 1000 BC", true},
                          {"The Good Shepherd", true}};
    for (const Case &c : cases)
        EXPECT_EQ(Spanish::IsLineToTranslate(QString::fromUtf8(c.line)), c.title) << c.line;
}

TEST_F(SpanishConversionTest, DictionaryCheckMarksWideCharactersThroughTheMarkupChecks)
{
    const QString file = Dir(QStringLiteral("Developer")) + QStringLiteral("/SpanishDictionary.Txt");
    WriteLines(file, {QStringLiteral("\u03B1 alfa"), "beta"});
    Settings[Spanish::SpanishDictionaryFileKey] = file;
    // Without the marking routine nothing changes.
    TranslationHooks::Hooks().FlagUnicodeCharacters.Reset();
    Spanish::ProcessSpanishBible();
    EXPECT_EQ(FileLines(file).first(), QStringLiteral("\u03B1 alfa"));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("FlagUnicodeCharacters not built")));
    TranslationHooks::Hooks().FlagUnicodeCharacters.Set([](TStringList &Lines) {
        for (int i = 0; i < Lines.Count(); ++i) {
            QString line;
            for (QChar c : Lines[i])
                line += c.unicode() > 255 ? QString(c) + QStringLiteral("<%1-%2???>")
                                                             .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                             .arg(c.unicode())
                                                             .toUpper()
                                          : QString(c);
            Lines.Put(i, line);
        }
        return true;
    });
    Spanish::ProcessSpanishBible();
    EXPECT_EQ(FileLines(file), QStringList({QStringLiteral("\u03B1<03B1-945???> alfa"), "beta"}));
    EXPECT_FALSE(Spanish::FlagUnicodeInFile(file + QStringLiteral(".none")));

    EXPECT_FALSE(Spanish::IsSpanishConversion(QStringLiteral("Work Spanish Conversion")));
    // Through the program's installation the mark-up checks' routine marks them.
    WriteLines(file, {QStringLiteral("\u03B1 alfa"), "beta"});
    Translation::InstallServices();
    Spanish::ProcessSpanishBible();
    EXPECT_NE(FileLines(file).first(), QStringLiteral("\u03B1 alfa"));
    EXPECT_EQ(FileLines(file).value(1), QStringLiteral("beta"));
}

// The developer's custom tool on a desktop named for the Spanish conversion
// marks the dictionary's wide characters, through the program's installation.
TEST_F(SpanishConversionTest, TheCustomToolOnASpanishConversionDesktop)
{
    const QString file = Dir(QStringLiteral("Developer")) + QStringLiteral("/SpanishDictionary.Txt");
    WriteLines(file, {QStringLiteral("\u03B1 alfa"), QStringLiteral("b\u00E9ta")});
    Settings[Spanish::SpanishDictionaryFileKey] = file;
    Translation::InstallServices();
    TDesktopMainForm main;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    BuildServices::SetDeveloperMode(true);
    main.DeskTopTitle = QStringLiteral("Work Spanish Conversion");
    EXPECT_EQ(ConversionTools::ConvertTextRoutines(main.DeskTopTitle), QStringList{"ProcessSpanishBible"});
    EXPECT_TRUE(ConversionTools::ConvertText());
    EXPECT_EQ(FileLines(file), QStringList({QStringLiteral("\u03B1<03B1-945???> alfa"), QStringLiteral("b\u00E9ta")}));
    // Another desktop leaves the file alone.
    WriteLines(file, {QStringLiteral("\u03B1 alfa")});
    main.DeskTopTitle = QStringLiteral("Work Spanish");
    EXPECT_TRUE(ConversionTools::ConvertText());
    EXPECT_EQ(FileLines(file), QStringList{QStringLiteral("\u03B1 alfa")});
    BuildServices::SetDeveloperMode(developer);
}

TEST_F(SpanishConversionTest, NamesOfAVerseAndTheirReport)
{
    WriteLines(Conversion + QStringLiteral("Replace.Lst"),
               {"Moses mois\u00E9s", "Aaron aar\u00F3n", "Lord dios", "Cain ca\u00EDn", "Abel Abel", "Noah *no\u00E9",
                "Adam ad\u00E1n"});
    TStringList valid;
    ASSERT_TRUE(Spanish::LoadValidNames(valid));
    EXPECT_EQ(valid.ToQStringList(), QStringList({"Aar\u00F3n", "Ad\u00E1n", "Ca\u00EDn", "Dios", "Mois\u00E9s"}));
    QStringList names;
    // The first word is never taken; Se\u00F1or is looked up as Dios; the first
    // entry of the list never counts.
    Spanish::GetNamesFromVerse(QStringLiteral("Mois\u00E9s dijo al Se\u00F1or: Aar\u00F3n y Mois\u00E9s-Cain 3:4"),
                               valid, names, {});
    EXPECT_EQ(names, QStringList{"Dios"});
    Spanish::GetNamesFromVerse(QStringLiteral("Y Jehov\u00E1 habl\u00F3 a Mois\u00E9s y a Ad\u00E1n"), valid, names,
                               {QStringLiteral("habl\u00F3")});
    EXPECT_EQ(names, QStringList({QStringLiteral("Ad\u00E1n"), "Dios", QStringLiteral("Mois\u00E9s"),
                                  QStringLiteral("habl\u00F3")}));

    QStringList primary, secondary, verse;
    EXPECT_EQ(Spanish::EliminateCommonNames("RVR60", "RV2017", {"Moises", "Aaron"}, {QStringLiteral("Mois\u00E9s"), "Hur"},
                                            primary, secondary, verse),
              QStringLiteral("RVR60: Aaron RV2017: Hur"));
    EXPECT_EQ(verse, QStringList({"Aaron", "Hur"}));
    EXPECT_EQ(Spanish::EliminateCommonNames("P", "S", {"Dios"}, {"dios"}, primary, secondary, verse), QString());

    EXPECT_EQ(Spanish::StripRTF(QStringLiteral("\\b Y dijo \\i1 Dios\\i0  || luz\\par ")), QStringLiteral("Y dijo [Dios]  luz"));
    EXPECT_EQ(Spanish::TagToken(QStringLiteral("mois\u00E9s"), {QStringLiteral("Mois\u00E9s")}),
              QStringLiteral("*mois\u00E9s"));
    const QStringList tagged{QStringLiteral("Mois\u00E9s")};
    EXPECT_EQ(Spanish::TagVerse(QStringLiteral("Y Mois\u00E9s, 3 veces."), &tagged), QStringLiteral("Y *Mois\u00E9s, 3 veces."));
    EXPECT_EQ(Spanish::TagVerse(QStringLiteral("Y Mois\u00E9s"), nullptr), QStringLiteral("Y Mois\u00E9s"));
    EXPECT_TRUE(Spanish::SkipWord(QStringLiteral("Cain")));
    EXPECT_FALSE(Spanish::SkipWord(QStringLiteral("cain")));

    QStringList counts{"Ana", "Ana", "Luis"};
    Spanish::FormatNames(counts);
    EXPECT_EQ(counts, QStringList({"00001 Luis", "00002 Ana"}));
}

TEST_F(SpanishConversionTest, VerseLayoutForTheReport)
{
    const QString seventy(70, QLatin1Char('a'));
    EXPECT_EQ(Spanish::FormatVerseText(seventy), QStringLiteral("*  ") + seventy);
    // The end of the text lies nearer than its only blank.
    const QString seventyOne = QString(39, QLatin1Char('a')) + QLatin1Char(' ') + QString(31, QLatin1Char('b'));
    EXPECT_EQ(Spanish::FormatVerseText(seventyOne), QStringLiteral("*  ") + seventyOne);
    // Blanks at 60 and 95: the break is at 60.
    const QString hundred = QString(59, QLatin1Char('a')) + QLatin1Char(' ') + QString(34, QLatin1Char('b')) +
                            QLatin1Char(' ') + QString(5, QLatin1Char('c'));
    EXPECT_EQ(Spanish::FormatVerseText(hundred),
              QStringLiteral("*  ") + QString(59, QLatin1Char('a')) + QStringLiteral("\n   ") + hundred.mid(60));
    // A text without blanks ends, cut at the width, and keeps every character.
    const QString solid(150, QLatin1Char('x'));
    const QString laid = Spanish::FormatVerseText(solid);
    EXPECT_EQ(laid.split(QLatin1Char('\n')).size(), 2);
    EXPECT_EQ(QString(laid).remove(QStringLiteral("\n   ")).mid(3), solid);
}

TEST_F(SpanishConversionTest, LexiconHeadersStayEnglish)
{
    TStringList entry, header;
    entry.SetLines({"\\\\agapao\\\\", "", "AV-love 135", "", "1. to love", "", "2. to be fond of"});
    EXPECT_TRUE(Spanish::ExtractLexiconHeader(entry, header));
    EXPECT_EQ(header.ToQStringList(), QStringList({"\\\\agapao\\\\", "", "AV-love 135"}));
    TStringList translated;
    translated.SetLines({"1. amar", "", "2. tener cari\u00F1o"});
    EXPECT_TRUE(Spanish::InsertLexiconHeader(translated, header));
    EXPECT_EQ(translated.ToQStringList(),
              QStringList({"\\\\agapao\\\\", "", "AV-love 135", "1. amar", "", QStringLiteral("2. tener cari\u00F1o")}));
    // No "AV-": no header; "AV-" without a second empty line: refused.
    entry.SetLines({"A note", "", "text"});
    EXPECT_TRUE(Spanish::ExtractLexiconHeader(entry, header));
    EXPECT_EQ(header.Count(), 0);
    entry.SetLines({"AV-love", "", "1. to love"});
    EXPECT_FALSE(Spanish::ExtractLexiconHeader(entry, header));
}

TEST_F(SpanishConversionTest, TheFormsStepsReachTheirRoutines)
{
    WriteLines(Conversion + QStringLiteral("ThompsonChainIndex.Esp.Txt"), {"El Pastor"});
    for (const QString &name : Spanish::StepRoutines())
        EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(Spanish::RunStep(QStringLiteral("CreateTranslatedThemesIndexEXPFile"),
                                 {"Themes", "Themes", "ThompsonChainIndex"}));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("_ThemesEsp.Exp")), QStringList({"$$$ 0", "$Index", "00001 El Pastor"}));
    EXPECT_FALSE(Spanish::RunStep(QStringLiteral("PrepareLexicon"), {}));
    EXPECT_FALSE(Spanish::RunStep(QStringLiteral("StandardizeBibleNames"), {"RVR60", "1602PS", "RV2017"}));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("StandardizeBibleNames: Primary Name Not Found: RVR60")));
    // The setting names the Bibles when it holds three.
    Settings[Spanish::StandardizeBiblesKey] = QStringLiteral("RVA NVI LBLA");
    EXPECT_FALSE(Spanish::RunStep(QStringLiteral("StandardizeBibleNames"), {"RVR60", "1602PS", "RV2017"}));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("StandardizeBibleNames: Primary Name Not Found: RVA")));
    EXPECT_EQ(Spanish::EnglishBible(), QStringLiteral("AV"));
}

TEST_F(SpanishConversionTest, ChainLinksOfTheTranslatedThemeIndex)
{
    const QStringList chain{"El Pastor", "La Vid"};
    TranslationHooks::Hooks().ConvertEnglishBibleNamesToTargetLanguageInHypertext.Set([](const QString &Text) {
        return QString(Text).replace(QStringLiteral("Psalms"), QStringLiteral("Salmos"));
    });
    EXPECT_EQ(Spanish::ConvertThompsonChainEntry(QStringLiteral("{\\\\See Themes on 2 Psalms_23:1 John_15:5}"), chain,
                                                 QStringLiteral("Psalms 23:1")),
              QStringLiteral("La Vid !!{\\\\==> ThemesEsp 2 !!\\\\} !!{\\\\==> \"Salmos_23:1\" !!\\\\} "
                             "!!{\\\\==> \"John_15:5\" !!\\\\}"));
    // A topic past the titles, or an entry without its text: an empty line, logged.
    EXPECT_EQ(Spanish::ConvertThompsonChainEntry(QStringLiteral("{\\\\See Themes on 9 Psalms_23:1}"), chain,
                                                 QStringLiteral("Psalms 23:1")),
              QString());
    EXPECT_TRUE(SpanishLogged(QStringLiteral("ConvertThompsonChainEntry: Invalid Thompson Chain Link Entry: 9 <Psalms 23:1>")));
    EXPECT_EQ(Spanish::ConvertThompsonChainEntry(QStringLiteral("See Themes"), chain, QStringLiteral("Psalms 23:1")),
              QString());
    // A link without its first reference below topic 4223 is reported.
    EXPECT_EQ(Spanish::ConvertThompsonChainEntry(QStringLiteral("{\\\\See Themes on 1}"), chain, QStringLiteral("Psalms 23:1")),
              QStringLiteral("El Pastor !!{\\\\==> ThemesEsp 1 !!\\\\}"));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("Missing Thompson Chain First Link Entry")));

    Settings[Spanish::DevotionalAbrKey] = QStringLiteral("MornEve");
    EXPECT_EQ(Spanish::ProcessThompsonChainEntry(QStringLiteral("  {\\\\See MornEve 12}  "), chain, QString()),
              QStringLiteral("{\\\\See MornEveEsp 12}"));
    EXPECT_EQ(Spanish::ProcessThompsonChainEntry(QStringLiteral("\\!cf.\\! {\\\\#Psalms 23:1}"), chain, QString()),
              QStringLiteral("\\!cf.\\! {\\\\#Salmos 23:1}"));
    EXPECT_EQ(Spanish::ProcessThompsonChainEntry(QStringLiteral("\\="), chain, QString()), QStringLiteral("\\="));
    TranslationHooks::Hooks().ConvertEnglishBibleNamesToTargetLanguageInHypertext.Reset();

    // The titles are needed first.
    EXPECT_FALSE(Spanish::CreateThemeIndexExpFileAfterTranslation(QStringLiteral("ThemeIndex"), QStringLiteral("ThemeIndex"),
                                                                 QStringLiteral("ThompsonChainIndex")));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("CreateThemeIndexExpFileAfterTranslation: File Not Found <") + Conversion +
                              QStringLiteral("ThompsonChainIndex.Esp.Txt>")));
}

TEST_F(SpanishConversionTest, PairFilesAfterTheAssembly)
{
    TStringList english, translated;
    english.SetLines({"01233 (The Shepherd)", "\\\\01234 (The Vine)\\\\"});
    translated.SetLines({"(el Pastor)", "(la Vid)"});
    EXPECT_TRUE(Spanish::WriteChainIndexPairs(english, translated, QStringLiteral("ThompsonChainIndex")));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("ThompsonChainIndex.Esp.Wrk")),
              QStringList({"01233 (The Shepherd)", "(el Pastor)", "\\\\01234 (The Vine)\\\\", "\\\\(la Vid)\\\\"}));
    translated.SetLines({"el Pastor", "La vid"});
    EXPECT_TRUE(Spanish::WriteChainIndexPairs(english, translated, QStringLiteral("ThompsonChainIndex")));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("ThompsonChainIndex.Esp.Wrk")).value(1), QStringLiteral("El Pastor"));

    english.SetLines({"00000 (The Lord)", "00001 (Mr. Smith)"});
    translated.SetLines({"00.000 (El Se\u00F1or)", "00001 (Sr. Smith)"});
    EXPECT_TRUE(Spanish::WriteThemeTitlePairs(english, translated, QStringLiteral("ThemeIndex")));
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("ThemeIndex.Esp.Wrk")),
              QStringList({"00000 (The Lord)", QStringLiteral("00000 (El Se\u00F1or)"), "00001 (Mr. Smith)",
                           "00001 (Sr. Smith)"}));
    translated.SetLines({"00000 (El Se\u00F1or)"});
    EXPECT_FALSE(Spanish::WriteThemeTitlePairs(english, translated, QStringLiteral("ThemeIndex")));
    EXPECT_TRUE(SpanishLogged(QStringLiteral("AssembleThemeIndexTitlesAfterTranslation: Line difference after translation")));
}

} // namespace
