// Opening compiled module folders and reading their entries and words.
#include "EngineFixture.h"

#include "core/IOLibSignal.h"
#include "core/UniCode.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVrsnCheck.h"
#include "platform/FileApi.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace ModuleLayout;

namespace {

class DLLVrsnTest : public EngineTest {
protected:
    // Selects the module VSN NotePtr, expecting success.
    void Select(TNotePtr notePtr)
    {
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0)) << Reported().join('\n').toStdString();
    }

    // Every verse's codes and every word of the current module against what was written.
    void ExpectModuleReadsBack(const QString &abbr)
    {
        const ModuleFixture::TWritten &written = Written(abbr);
        for (int v = 0; v < written.Codes.size(); ++v)
            ASSERT_EQ(TextCodes(v + 1), CodesAsRead(written.Codes[v])) << "verse " << v + 1;
        // Backwards and jumping about: an index record decoded whole for
        // the verses after it holds for the ones before it too.
        for (int v = int(written.Codes.size()) - 1; v >= 0; v -= 3)
            ASSERT_EQ(TextCodes(v + 1), CodesAsRead(written.Codes[v])) << "verse " << v + 1 << " read backwards";
        const bool unicode = DLLVrsn::MdsPtr->TextNdx->IsUnicode();
        for (int i = 0; i < written.Words.size(); ++i) {
            DLLVrsn::ReadFil(i);
            const QString expected = unicode ? written.Words[i] : UniCode::ExtendedAnsiToUnicode(written.Words[i]);
            ASSERT_EQ(DLLVrsn::MdsPtr->Kyv.TokenString, expected) << "word " << i;
            ASSERT_EQ(DLLVrsn::MdsPtr->Kyv.token_no, 257 + i);
        }
    }
};

} // namespace

TEST_F(DLLVrsnTest, SmallModuleReadsBackInEveryCodeWidth)
{
    struct Case { const char *abbr; TCodeWidth width; };
    const Case cases[] = {{"NRM", TCodeWidth::Normal}, {"MED", TCodeWidth::Medium}, {"LRG", TCodeWidth::Large}};
    for (const Case &c : cases) {
        auto source = Source(c.abbr, SampleVerses());
        source.Width = c.width;
        AddModule(source);
    }
    for (TNotePtr p = 0; p < 3; ++p) {
        Select(p);
        ExpectModuleReadsBack(cases[p].abbr);
        EXPECT_TRUE(DLLVrsn::MdsPtr->Kyv.CompiledModule);
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.version_mark, 3);
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.indexsize, Written(cases[p].abbr).Words.size());
    }
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join('\n').toStdString();
}

TEST_F(DLLVrsnTest, EveryTextIndexFormReadsBack)
{
    struct Case { const char *abbr; int length; bool large; };
    const Case cases[] = {{"P08", 35, false}, {"P12", 51, false}, {"P16", 67, false},
                          {"U03", 3, false},  {"U04", 4, false},  {"LTI", 35, true}};
    // Verses over three index records of 32, each a little different.
    QStringList verses;
    for (int round = 0; verses.size() < 75; ++round)
        for (const QString &verse : SampleVerses())
            verses << verse + QStringLiteral(" Selah") + QString(round % 4, u'!');
    for (const Case &c : cases) {
        auto source = Source(c.abbr, verses);
        source.TextIndexLength = c.length;
        source.LargeTextIndex = c.large;
        if (c.large)
            source.Width = TCodeWidth::Medium;
        AddModule(source);
    }
    for (TNotePtr p = 0; p < TNotePtr(std::size(cases)); ++p) {
        Select(p);
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.lrecl[ftTextNdx], cases[p].length) << cases[p].abbr;
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.LargeTextFileIndex, cases[p].large) << cases[p].abbr;
        ExpectModuleReadsBack(cases[p].abbr);
    }
}

TEST_F(DLLVrsnTest, UnicodeWordsReadAsWellAsAnsiOnes)
{
    auto ansi = Source("ANS", SampleVerses());
    AddModule(ansi);
    auto greek = Source("GRK", {QStringLiteral("\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F66\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2"),
                                QStringLiteral("\u03BA\u03B1\u1F76 \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2 \u1F66\u03BD \u03C0\u03C1\u1F78\u03C2 \u03C4\u1F78\u03BD \u03B8\u03B5\u03CC\u03BD")});
    greek.UnicodeWords = true;
    AddModule(greek);
    Select(0);
    EXPECT_FALSE(DLLVrsn::MdsPtr->TextNdx->IsUnicode());
    ExpectModuleReadsBack("ANS");
    Select(1);
    EXPECT_TRUE(DLLVrsn::MdsPtr->TextNdx->IsUnicode());
    ExpectModuleReadsBack("GRK");
}

TEST_F(DLLVrsnTest, WordsNeedingUnicodeAreReadAsUnicodeEvenWithoutZeroBytes)
{
    // CJK code units have no zero byte, so the file alone would look like ANSI.
    auto source = Source("CJK", {QStringLiteral("\u4E2D\u6587 \u5723\u7ECF"), QStringLiteral("\u5723\u7ECF \u795E")});
    source.UnicodeWords = true;
    source.EndOfRecordMark = false;
    source.HotTokens = 0;
    source.CacheWords = 0;
    AddModule(source);
    ASSERT_FALSE(TokensAreUnicode(KyvTest::ReadAll(Folder("CJK") + "Tokens.Dat")));
    Select(0);
    ExpectModuleReadsBack("CJK");
}

TEST_F(DLLVrsnTest, HeaderValuesAndEndOfRecordMark)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    const ModuleFixture::TWritten &written = Written("KJV");
    EXPECT_EQ(kyv.xrefndxsz[0], 35);
    EXPECT_EQ(kyv.lrecl[ftXrefNdx], 35 + kyv.xrefndxsz[1]);
    EXPECT_GT(kyv.tokenblksize, 0);
    EXPECT_LE(kyv.tokenblksize, 2048);
    // The mark is in every verse, so it is a hot token.
    EXPECT_EQ(kyv.EndOfRecordMark, 5 + written.HotTokens.indexOf(ModuleFixture::EndOfRecordToken()));
    EXPECT_FALSE(kyv.openflg[ftXrefNdxs]);
    EXPECT_FALSE(kyv.openflg[ftVersion]);
    EXPECT_TRUE(kyv.CachePtr[ftText].isNull());
    EXPECT_FALSE(kyv.CachePtr[ftTokens].isNull());
}

TEST_F(DLLVrsnTest, EndOfRecordMarkAsAWord)
{
    auto source = Source("EOR", SampleVerses());
    source.HotTokens = 0;
    source.CacheWords = 0;
    AddModule(source);
    const ModuleFixture::TWritten &written = Written("EOR");
    const qint32 wordCode = 257 + qint32(written.Words.indexOf(ModuleFixture::EndOfRecordToken()));
    Select(0);
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.EndOfRecordMark, wordCode);
}

TEST_F(DLLVrsnTest, FrequentWordCacheIsLoaded)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    const ModuleFixture::TWritten &written = Written("KJV");
    ASSERT_FALSE(written.CacheCodes.isEmpty());
    quint8 caseType = 0;
    QString text;
    ASSERT_TRUE(DLLVrsn::MdsPtr->TextOpt->FindCacheToken(written.CacheCodes[0], caseType, text));
    EXPECT_EQ(text, UniCode::ConvertCompiledTokenToUnicode(written.Words[written.CacheCodes[0] - 257]));
}

// A record made again for the same entry keeps its cache object, emptied and
// given to the new version record: nothing of the module opened before is
// found in it, and opening the module fills it again.
TEST_F(DLLVrsnTest, ARecordMadeAgainStartsWithAnEmptyCache)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    const ModuleFixture::TWritten &written = Written("KJV");
    ASSERT_FALSE(written.CacheCodes.isEmpty());
    const qint32 code = written.CacheCodes[0];
    TTextOpt *cache = DLLVrsn::MdsPtr->TextOpt.get();
    ASSERT_GT(cache->Count, 0);
    ASSERT_FALSE(cache->Word(128).isEmpty());

    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModuleType(VSN, 0));
    const TModuleHandle handle = catalogue.GetModuleHandle();
    catalogue.EndAccess();
    const TMdsPtr record = DLLVrsn::MDSCreate(handle);
    EXPECT_EQ(record->TextOpt.get(), cache);
    EXPECT_EQ(cache->Count, 0);
    EXPECT_TRUE(cache->Word(128).isEmpty());
    EXPECT_EQ(cache->Key[128], 0);
    quint8 caseType = 0;
    QString text;
    EXPECT_FALSE(cache->FindCacheToken(code, caseType, text));

    ASSERT_TRUE(cache->LoadCache(Folder("KJV")));
    ASSERT_TRUE(cache->FindCacheToken(code, caseType, text));
    EXPECT_EQ(text, UniCode::ConvertCompiledTokenToUnicode(written.Words[code - 257]));
    DLLVrsn::MDSDestroy(handle);
}

// The word list is mapped, not copied. When another program shortens it
// while the module is open, the module's reads report the damage, naming
// the file, instead of the program stopping; once the file is whole again
// the module opens and reads as before.
TEST_F(DLLVrsnTest, AWordFileShortenedWhileOpenIsReportedAsDamage)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    ASSERT_TRUE(DLLVrsn::MdsPtr->Kyv.Mapped[ftTokens].IsMapped());
    EXPECT_EQ(DLLVrsn::FileBytes(ftTokens).toByteArray(), KyvTest::ReadAll(Folder("KJV") + "Tokens.Dat"));
    const QString path = Folder("KJV") + "Tokens.Dat";
    const QByteArray whole = KyvTest::ReadAll(path);
    ASSERT_TRUE(QFile::resize(path, 0));
    QString reported;
    for (int i = 0; i < 3 && !reported.contains("shortened"); ++i) {
        try {
            DLLVrsn::ReadFil(i);
        } catch (const SystemError &error) {
            reported = error.Message();
        }
    }
    EXPECT_TRUE(reported.contains(path)) << reported.toStdString();
    EXPECT_TRUE(reported.contains("the file was shortened while the module was open")) << reported.toStdString();

    DLLCalls::ShutDownAllDatabases();
    ASSERT_TRUE(KyvTest::WriteAll(path, whole));
    Select(0);
    ExpectModuleReadsBack("KJV");
}

TEST_F(DLLVrsnTest, ModuleWithoutCacheOpensFromVersionEight)
{
    auto modern = Source("NEW", SampleVerses());
    modern.CacheWords = 0;
    AddModule(modern);
    auto old = Source("OLD", SampleVerses());
    old.CacheWords = 0;
    old.VersionNumber = 7;
    AddModule(old);
    Select(0);
    EXPECT_EQ(DLLVrsn::MdsPtr->TextOpt->Count, 0);
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 1, {}, 0));
    EXPECT_EQ(DLLVrsn::LastDoInitError(), Folder("OLD") + "TextOpt.Dat: missing or unreadable");
}

TEST_F(DLLVrsnTest, StrongsIndexEntries)
{
    auto source = Source("STR", SampleVerses());
    source.StrongsIndex = true;
    AddModule(source);
    Select(0);
    ASSERT_TRUE(DLLVrsn::MdsPtr->Kyv.openflg[ftXrefNdxs]);
    qint32 offset = 0;
    const qint32 length = DLLVrsn::ReadNdx(3, ftXrefNdxs, offset);
    int error = -1;
    EXPECT_EQ(OccurrenceList(offset, length, error), (QList<qint32>{1, 2}));
    EXPECT_EQ(error, 0);
}

TEST_F(DLLVrsnTest, OccurrenceListsOfWordsReadBack)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    const ModuleFixture::TWritten &written = Written("KJV");
    const int light = int(written.Words.indexOf("light"));
    ASSERT_GE(light, 0);
    DLLVrsn::ReadFil(light);
    EXPECT_EQ(DLLVrsn::CurrentWord.TokenLength, -5);   // stored in lower case
    int error = -1;
    EXPECT_EQ(OccurrenceList(DLLVrsn::CurrentWord.XrefOffset, DLLVrsn::CurrentWord.XrefLength, error),
              (QList<qint32>{5}));   // "light:" and "light." are other words
    EXPECT_EQ(error, 0);
}

TEST_F(DLLVrsnTest, CaseInsensitiveModuleGivesWordsACapital)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    DLLVrsn::MdsPtr->Version->SetCaseSensitiveSearchesFlg(false);
    DLLVrsn::ReadFil(int(Written("KJV").Words.indexOf("light")));
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.TokenString, "Light");
    EXPECT_EQ(DLLVrsn::CurrentWord.TokenLength, -5);
}

// The search finds words by binary search: a word list out of the order of
// the words' search forms would hide words. It is found when the module
// opens and reported once; the module stays usable, its look-ups reading
// every word.
TEST_F(DLLVrsnTest, WordsOutOfOrderAreReportedAndStillFound)
{
    // Stored as written, "and" sorts after "Spirit"; a module searched
    // without case compares it as "And", before it.
    AddModule(Source("ORD", SampleVerses()));
    const QString path = Folder("ORD") + "Version.Dat";
    QByteArray bytes = KyvTest::ReadAll(path);
    bytes[2] = 0;   // CaseSensitiveSearchesFlg
    ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
    const qsizetype before = Reported().size();
    Select(0);
    EXPECT_TRUE(DLLVrsn::MdsPtr->Kyv.WordsUnordered);
    const QString said = Reported().mid(before).join('\n');
    EXPECT_TRUE(said.contains(Folder("ORD") + "Tokens.Dat")) << said.toStdString();
    EXPECT_TRUE(said.contains("\"And\" stands after \"Spirit\"")) << said.toStdString();

    DLLSrch::ClearRange();
    int searched = 0;
    for (const QString &word : Written("ORD").Words) {
        if (!std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        TVerseListArray list;
        EXPECT_EQ(DLLSrch::DoSearch(word, list, false), DLLSrch::srFound) << word.toStdString();
        EXPECT_GT(list.value(0), 0) << word.toStdString();
        ++searched;
    }
    EXPECT_GT(searched, 20);
    TVerseListArray list;
    ASSERT_EQ(DLLSrch::DoSearch("light*", list, false), DLLSrch::srFound);
    EXPECT_EQ(list.mid(1, list.value(0)), (QList<qint32>{4, 5}));

    // Opened again, it is not reported again.
    DLLCalls::ShutDownAllDatabases();
    Select(0);
    EXPECT_EQ(Reported().size(), before + 1);
}

// A module's word order, once found sound, is kept in the order list of the
// user's cache folder: a later run (here: the process forgetting what it
// checked) takes it from there instead of reading every word. Only settled
// files are listed, only sound orders, each module once.
TEST_F(DLLVrsnTest, WordOrderFoundSoundIsListedForLaterRuns)
{
    const QString list = KyvTest::ScratchDir("order-list") + "/Valdrune/WordOrder.Lst";
    struct TListScope {
        ~TListScope() { DLLVrsnCheck::SetOrderListFile(QString()); }
    } listScope;
    const auto lines = [&] { return QString::fromUtf8(KyvTest::ReadAll(list)).split('\n', Qt::SkipEmptyParts); };
    const auto reopen = [&] {
        DLLCalls::ShutDownAllDatabases();
        DLLVrsnCheck::ForgetCheckedModules();
        Select(0);
    };
    AddModule(Source("ORD", SampleVerses()));

    // Files changed moments ago are checked but not listed.
    DLLVrsnCheck::SetOrderListFile(list);
    Select(0);
    EXPECT_FALSE(QFile::exists(list));

    // Settled files: listed once, however often the module opens.
    DLLVrsnCheck::SetOrderListFile(list, 0);
    reopen();
    reopen();
    ASSERT_EQ(lines().size(), 1);
    const QString sound = lines().first();
    EXPECT_TRUE(sound.startsWith("C|")) << sound.toStdString();

    // Searched without case the same words are out of order: checked and
    // reported at every run, never listed.
    const QString version = Folder("ORD") + "Version.Dat";
    QByteArray bytes = KyvTest::ReadAll(version);
    bytes[2] = 0;   // CaseSensitiveSearchesFlg
    ASSERT_TRUE(KyvTest::WriteAll(version, bytes));
    for (int run = 0; run < 2; ++run) {
        const qsizetype before = Reported().size();
        reopen();
        EXPECT_TRUE(DLLVrsn::MdsPtr->Kyv.WordsUnordered);
        EXPECT_EQ(Reported().size(), before + 1);
    }
    EXPECT_EQ(lines(), QStringList{sound});

    // What the list says is taken as it stands: a line for the files in the
    // form without case spares the check, and its report.
    QString trusted = sound;
    trusted[0] = 'c';
    ASSERT_TRUE(KyvTest::WriteAll(list, (sound + '\n' + trusted + '\n').toUtf8()));
    const qsizetype before = Reported().size();
    reopen();
    EXPECT_FALSE(DLLVrsn::MdsPtr->Kyv.WordsUnordered);
    EXPECT_EQ(Reported().size(), before);

    // Word files put in place again are other files: checked and listed anew.
    DLLCalls::ShutDownAllDatabases();
    bytes[2] = 1;
    ASSERT_TRUE(KyvTest::WriteAll(version, bytes));
    const QString tokens = Folder("ORD") + "Tokens.Dat";
    ASSERT_TRUE(KyvTest::WriteAll(tokens + ".new", KyvTest::ReadAll(tokens)));
    ASSERT_TRUE(Platform::MoveFile(tokens + ".new", tokens, true));
    reopen();
    EXPECT_FALSE(DLLVrsn::MdsPtr->Kyv.WordsUnordered);
    ASSERT_EQ(lines().size(), 3);
    EXPECT_NE(lines().last(), sound);
    EXPECT_TRUE(Reported().size() == before) << Reported().join('\n').toStdString();
}

// Reading every word a block at a time gives each word the text ReadFil
// gives it, in every character size and search form, across blocks whose
// words share their first letters, and leaves the current word alone.
TEST_F(DLLVrsnTest, AllWordsReadABlockAtATimeAreTheWordsReadFilGives)
{
    QStringList verses = SampleVerses();
    verses << QStringLiteral("The lights lighted, lighten thou lightly; lightning, lighter lightest.")
           << QStringLiteral("Naomi\u2019s \u201Cdaughter\u201D gleaned; abide, abideth, abiding, abode, abodes.")
           << QStringLiteral("Blessed are the poor in spirit: for theirs is the kingdom of heaven. Blessed are they "
                             "that mourn: for they shall be comforted. Blessed are the meek: for they shall inherit the earth.")
           << QStringLiteral("Ask, and it shall be given you; seek, and ye shall find; knock, and it shall be opened unto you.")
           // Words that share a mixed-case beginning, and words that differ from it only after it.
           << QStringLiteral("MacDonald MacDonalds Macdonald macdonalds McIntyre Mcintyre LORD LORDS Lords lords Élan ÉLAN élans");
    struct Case { const char *abbr; bool unicode; bool caseSensitive; };
    const Case cases[] = {{"ANS", false, true}, {"ANC", false, false}, {"UNI", true, true}, {"UNC", true, false}};
    for (const Case &c : cases) {
        auto source = Source(c.abbr, verses);
        source.UnicodeWords = c.unicode;
        AddModule(source);
        if (!c.caseSensitive) {
            const QString path = Folder(c.abbr) + "Version.Dat";
            QByteArray bytes = KyvTest::ReadAll(path);
            bytes[2] = 0;   // CaseSensitiveSearchesFlg
            ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
        }
    }
    for (const Case &c : cases) {
        Select(TNotePtr(&c - cases));
        TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
        ASSERT_GT(kyv.indexsize, 2 * EntriesPerRecord) << c.abbr;
        ASSERT_EQ(DLLVrsn::MdsPtr->TextNdx->IsUnicode(), c.unicode) << c.abbr;
        DLLVrsn::ReadFil(3);
        const QString current = kyv.TokenString;
        QStringList words;
        const qint32 read = DLLVrsn::ReadWordsInOrder([&](qint32 i, QStringView text) {
            EXPECT_EQ(i, words.size());
            words << text.toString();
            return true;
        });
        EXPECT_EQ(read, kyv.indexsize) << c.abbr;
        EXPECT_EQ(kyv.TokenString, current) << c.abbr;
        EXPECT_EQ(kyv.token_no, 257 + 3) << c.abbr;
        ASSERT_EQ(words.size(), kyv.indexsize) << c.abbr;
        for (qint32 i = 0; i < kyv.indexsize; ++i) {
            DLLVrsn::ReadFil(i);
            ASSERT_EQ(words[i], kyv.TokenString) << c.abbr << " word " << i;
        }
        if (!c.caseSensitive)
            EXPECT_TRUE(words.contains("Lighten")) << c.abbr;
        // The quotation marks are stored as ANSI bytes in an ANSI module and come back as Unicode.
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const QString &w) { return w.contains(QChar(0x2019)); }))
            << c.abbr;

        // The reader stops where it is told to, after the word it was at.
        const qint32 stopped = DLLVrsn::ReadWordsInOrder([](qint32 i, QStringView) { return i < 40; });
        EXPECT_EQ(stopped, 41) << c.abbr;
    }
}

TEST_F(DLLVrsnTest, TheSearchFormRaisesTheFirstLetterOfAWordWithoutMixedCase)
{
    const struct {
        QString Stored;
        QString Search;
    } cases[] = {
        {"light", "Light"},     {"Light", "Light"},   {"LORD", "LORD"},   {u"me?”He"_qs, u"me?”He"_qs},
        {"mcDonald", "mcDonald"}, {u"λόγος"_qs, u"Λόγος"_qs},
        {" ,", " ,"},           {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DLLVrsn::SearchForm(c.Stored), c.Search) << c.Stored.toStdString();
}

TEST_F(DLLVrsnTest, ReadsOutsideTheModuleRaiseNamingTheFile)
{
    AddModule(Source("KJV", SampleVerses()));
    Select(0);
    try {
        DLLVrsn::ReadFil(DLLVrsn::MdsPtr->Kyv.indexsize);
        FAIL() << "no error";
    } catch (const SystemError &error) {
        EXPECT_TRUE(error.Message().contains("XrefNdx.Dat")) << error.Message().toStdString();
    }
    qint32 offset = 0;
    EXPECT_THROW(DLLVrsn::ReadNdx(0, ftTextNdx, offset), SystemError);
    EXPECT_THROW(DLLVrsn::ReadNdx(100000, ftTextNdx, offset), SystemError);
    EXPECT_THROW(DLLVrsn::ReadFil(-1), SystemError);
}

TEST_F(DLLVrsnTest, MissingFilesAndTheirNumbers)
{
    struct Case { const char *file; int result; };
    const Case cases[] = {{"Text.Dat", diMissing},  {"TextNdx.Dat", diMissing}, {"Tokens.Dat", diMissing},
                          {"Version.Dat", diMissing}, {"Xref.Dat", diMissing}, {"XrefNdx.Dat", diMissing},
                          {"XrefNdxs.Dat", diOpened}, {"Version.Ext", diVersion}};
    for (const Case &c : cases) {
        const QString abbr = QStringLiteral("M%1").arg(&c - cases);
        auto source = Source(abbr, SampleVerses());
        source.StrongsIndex = true;
        AddModule(source);
        ASSERT_TRUE(QFile::remove(Folder(abbr) + c.file)) << c.file;
    }
    for (const Case &c : cases) {
        const TNotePtr p = TNotePtr(&c - cases);
        const bool opened = DLLCalls::SetMdsPtr(VSN, p, {}, 0);
        EXPECT_EQ(opened, c.result == diOpened) << c.file;
        if (!opened) {
            EXPECT_TRUE(DLLVrsn::LastDoInitError().contains(c.file) || c.result == diVersion) << c.file;
        }
    }
    // Nothing was deleted.
    for (const Case &c : cases)
        EXPECT_TRUE(QFile::exists(Folder(QStringLiteral("M%1").arg(&c - cases)) + "Text.Dat") || QString(c.file) == "Text.Dat");
}

TEST_F(DLLVrsnTest, LockedTextFileIsAFileThatCannotBeOpened)
{
    AddModule(Source("KJV", SampleVerses()));
    const Platform::FileHandle lock = Platform::OpenFile(Folder("KJV") + "Text.Dat", Platform::FileAccess::ReadWrite,
                                                         Platform::FileShare::Exclusive, Platform::FileDisposition::OpenExisting);
    ASSERT_NE(lock, Platform::kInvalidHandle);
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 0, {}, -5));
    EXPECT_EQ(DLLVrsn::LastDoInitError(), Folder("KJV") + "Text.Dat: the file cannot be opened");
    ASSERT_FALSE(Reported().isEmpty());
    EXPECT_TRUE(Reported().last().startsWith("DllVrsn:KYVOpen - Out of resources for module: KJV")) << Reported().last().toStdString();
    Platform::CloseFile(lock);
    EXPECT_TRUE(QFile::exists(Folder("KJV") + "Text.Dat"));
    EXPECT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, -5));   // available again once the lock is gone
}

TEST_F(DLLVrsnTest, TokenWorkAreaLimit)
{
    for (quint32 units : {1024u, 1025u}) {
        const QString abbr = QStringLiteral("W%1").arg(units);
        AddModule(Source(abbr, SampleVerses()));
        QByteArray index = KyvTest::ReadAll(Folder(abbr) + "XrefNdx.Dat");
        SetU32(index, 5, units);
        ASSERT_TRUE(KyvTest::WriteAll(Folder(abbr) + "XrefNdx.Dat", index));
    }
    EXPECT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.tokenblksize, 2048);
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 1, {}, 0));
    EXPECT_TRUE(DLLVrsn::LastDoInitError().contains("token work area of 2050 bytes"));
}

TEST_F(DLLVrsnTest, UnpackedTextIndexWidthFollowsTheCompileToolsVersion)
{
    auto three = Source("U3", SampleVerses());
    three.TextIndexLength = 3;
    AddModule(three);
    auto four = Source("U4", SampleVerses());
    four.TextIndexLength = 4;
    AddModule(four);
    Select(0);
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.lrecl[ftTextNdx], 3);
    Select(1);
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.lrecl[ftTextNdx], 4);
}

TEST_F(DLLVrsnTest, ReplaceListIsLoadedSortedAndIgnoredButKeptInGrkEngFolders)
{
    AddModule(Source("KJV", SampleVerses()));
    ASSERT_TRUE(KyvTest::WriteAll(Folder("KJV") + "Replace.Lst", "thee you\r\n\"Holy Ghost\" \"Holy Spirit\"\r\nart are\r\n"));
    Select(0);
    const TReplaceList &list = DLLVrsn::MdsPtr->Kyv.ReplaceList;
    EXPECT_TRUE(list.Defined);
    EXPECT_EQ(list.Fromword, (QStringList{"Holy Ghost", "art", "thee"}));
    EXPECT_EQ(list.ToWord, (QStringList{"Holy Spirit", "are", "you"}));
    EXPECT_EQ(DLLVrsn::ReplaceWord("thee"), "you");
    EXPECT_EQ(DLLVrsn::ReplaceWord("God"), "God");

    const QString grkEng = root_ + "/GrkEng/";
    QDir().mkpath(grkEng);
    ASSERT_TRUE(KyvTest::WriteAll(grkEng + "Replace.Lst", "a b\r\n"));
    TReplaceList other;
    DLLVrsn::LoadReplaceList(grkEng, other);
    EXPECT_FALSE(other.Defined);
    // A folder's name is no proof of whose file it is: it is ignored, not deleted.
    EXPECT_TRUE(QFile::exists(grkEng + "Replace.Lst"));
}

namespace {

// A message box that lets other windows paint: one of them leaves no module
// current, as a window does that reads its own module and puts none back.
class TPaintingDialogs : public Platform::TDialogService {
public:
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override
    {
        Shown << request.Text;
        DLLVrsn::MdsPtr = nullptr;
        return Platform::dbOK;
    }
    QStringList Shown;
};

} // namespace

// A module that the desktop names but whose folder is gone: the open fails
// with one message, while the message lets other windows paint, and the
// program goes on to the next module.
TEST_F(DLLVrsnTest, AModuleWhoseFolderIsGoneFailsWithOneMessageWhileWindowsPaint)
{
    AddModule(Source("KJV", SampleVerses()));
    AddModule(Source("ASV", SampleVerses()));
    ASSERT_TRUE(QDir(Folder("KJV")).removeRecursively());
    TPaintingDialogs painting;
    Platform::TDialogService *previous = Platform::InstalledDialogService();
    Platform::SetDialogService(&painting);
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    Platform::SetDialogService(previous);
    ASSERT_EQ(painting.Shown.size(), 1) << painting.Shown.join("\n").toStdString();
    EXPECT_TRUE(painting.Shown[0].contains("the file is missing")) << painting.Shown[0].toStdString();
    EXPECT_TRUE(painting.Shown[0].contains("unavailable"));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 0));
    EXPECT_EQ(DLLVrsn::MdsPtr->Version->ModuleAbr(), "ASV");
}
