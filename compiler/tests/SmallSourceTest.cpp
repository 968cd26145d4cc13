// Whole builds of small hand-written sources: the exact bytes of the index
// header, repeatable output, Strong's numbers, and the failures a build must
// not hide.
#include "compiler/BMBldMod.h"
#include "compiler/BMOptNdx.h"
#include "compiler/BMChkVrs.h"
#include "compiler/BibleTextSource.h"
#include "compiler/KjvModule.h"
#include "compiler/tests/CompiledModuleReader.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/tests/EngineReadBack.h"
#include "compiler/tests/KjvDefTest.h"
#include "compiler/tests/KjvSourceFixture.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "engine/ModuleLayout.h"
#include "engine/VersionStd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ModuleLayout;

namespace {

// "zqaa", "zqab", ...: Count lower-case words of four letters.
QStringList syntheticWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("zq") + QChar(u'a' + i / 26) + QChar(u'a' + i % 26);
    return words;
}

// The verse ids of Genesis ("1:1" ... "50:26"), from the King James source.
QStringList genesisIds()
{
    QStringList lines, ids;
    BuildServices::LoadFromFile(lines, KjvSource::Folder() + "Ge");
    for (const QString &line : lines)
        ids << line.section(u' ', 0, 0);
    return ids;
}

// Genesis whose first Verses verses hold WordsPerVerse words each, taken in
// turn from Words (Extra added to the first); every later verse is the word
// "zqaa" alone, so that the book is complete and adds no other word.
QString genesisText(const QStringList &words, int verses, int wordsPerVerse, const QString &extra = QString())
{
    const QStringList ids = genesisIds();
    QString text;
    int next = 0;
    for (int v = 0; v < ids.size(); ++v) {
        text += ids[v];
        if (v < verses) {
            for (int w = 0; w < wordsPerVerse; ++w)
                text += u' ' + words[next++ % words.size()];
        } else {
            text += QStringLiteral(" zqaa");
        }
        if (v == 0)
            text += extra;
        text += u'\n';
    }
    return text;
}

class SmallSource : public KjvDefTest {
protected:
    SmallSource() : KjvDefTest("small") {}
    void TearDown() override
    {
        BMBldMod::LaterStages() = defaultStages;
        KjvDefTest::TearDown();
    }
    // Compiles Genesis text Ge alone (through Books.Inp) into Name/module/.
    KjvModule::TCompileResult compile(const QString &name, const QString &genesis, const QString &def = QString())
    {
        const QString source = scratch->folder + "/" + name + "/source/";
        QMap<QString, QString> books;
        books["Ge"] = genesis;
        books["Books.Inp"] = source + "Ge\n";
        books["Copyrite.Dat"] = "Test text\n";
        return KjvModule::CompileSource("KJV", def.isEmpty() ? defText : def, books, source,
                                        scratch->folder + "/" + name + "/module/");
    }

    BMBldMod::TLaterStages defaultStages = BMBldMod::LaterStages();
};

} // namespace

TEST_F(SmallSource, XrefNdxHeaderBytes)
{
    // 160 words of four letters, none capitalised, no punctuation: 160 tokens.
    // In a block of 32 sorted words each word shares 3 letters with the one
    // before it, 2 where the third letter changes; the fifth block (words
    // 128..159) changes it twice: 4 + 29 + 2 x 2 = 37 bytes, so the token work
    // area is (37 + 1) div 2 = 19 units. The occurrence lists pack in 12 bits.
    const auto result = compile("header", genesisText(syntheticWords(160), 16, 10));
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QByteArray file = KyvTest::ReadAll(result.ModuleFolder + "XrefNdx.Dat");
    QByteArray golden(Packed08 + Packed12, '\0');
    const char head[] = {2, 35, 51, 0, 0, 19, 0, 0, 0, char(160), 0, 0, 0};
    golden.replace(0, 13, QByteArray(head, 13));
    golden[Packed08] = 1;
    golden[Packed08 + 1] = char(Packed12);
    ASSERT_GE(file.size(), golden.size());
    EXPECT_EQ(file.left(golden.size()).toHex(' '), golden.toHex(' '));
    EXPECT_EQ(file.size(), (160 / 32 + 2) * (Packed08 + Packed12)) << "header, 5 full blocks and the last one";

    // Record 1, part 1: block offset 0, "zqaa" whole, then one new letter after 3 shared.
    const QByteArray record1 = file.mid(Packed08 + Packed12, Packed08);
    EXPECT_EQ(record1.left(5).toHex(' '), QByteArray("00 00 00 04 61"));
    EXPECT_EQ(KyvTest::ReadAll(result.ModuleFolder + "Tokens.Dat").left(8), "zqaabcde");
}

TEST_F(SmallSource, TextReadsBackWordForWord)
{
    const QStringList words = syntheticWords(160);
    const auto result = compile("text", genesisText(words, 16, 10, " Zqaa ZQAB. Zqac"));
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    TCompiledModule module;
    ASSERT_TRUE(module.Load(result.ModuleFolder));
    EXPECT_EQ(module.Verse(1), words.mid(0, 10).join(u' ') + " Zqaa ZQAB . Zqac");
    EXPECT_EQ(module.Verse(16), words.mid(150, 10).join(u' '));
    EXPECT_EQ(module.Verse(17), "zqaa");
    // zqaa is lower case at its other occurrences: "Zqaa" needs case code 1, "ZQAB" code 2.
    const QList<qint32> codes = module.Codes(1);
    ASSERT_GE(codes.size(), 13);
    EXPECT_EQ(codes[10], 1);
    EXPECT_EQ(codes[12], 2);
}

TEST_F(SmallSource, TwoCompilesAreIdenticalButForTheirDates)
{
    const QString genesis = genesisText(syntheticWords(200), 20, 12, " And, behold.");
    const auto first = compile("first", genesis);
    const auto second = compile("second", genesis);
    ASSERT_TRUE(first.Ok && second.Ok) << first.Error.toStdString() << second.Error.toStdString();
    const QStringList files = QDir(first.ModuleFolder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QDir(second.ModuleFolder).entryList(QDir::Files, QDir::Name));
    EXPECT_GE(files.size(), 9);
    for (const QString &name : files) {
        QByteArray a = KyvTest::ReadAll(first.ModuleFolder + name), b = KyvTest::ReadAll(second.ModuleFolder + name);
        if (name == "Version.Dat") {
            // The compile date ("yyyymmdd" after its length byte) is the one field allowed to differ.
            constexpr int kDateOffset = 1380, kDateSize = 9;
            ASSERT_GE(a.size(), kDateOffset + kDateSize);
            a.replace(kDateOffset, kDateSize, QByteArray(kDateSize, '\0'));
            b.replace(kDateOffset, kDateSize, QByteArray(kDateSize, '\0'));
        }
        EXPECT_EQ(a, b) << name.toStdString();
    }
}

TEST_F(SmallSource, TooFewWordsFailAsTooSmall)
{
    const auto result = compile("small", genesisText(syntheticWords(100), 10, 10));
    EXPECT_FALSE(result.Ok);
    // The message names the minimum, so that the author knows how far off the text is.
    EXPECT_EQ(result.ErrorLines.filter("Merge - Module too small to compile correctly: ").size(), 1)
        << result.ErrorLines.join(u'\n').toStdString();
    EXPECT_EQ(result.ErrorLines.filter("at least 139 are needed").size(), 1);
    EXPECT_FALSE(QFile::exists(result.ModuleFolder + "Version.Dat")) << "no version record for a failed build";
}

TEST_F(SmallSource, AWordMissingFromTheWordListFailsTheBuild)
{
    // The last word is taken out of the merge's index before it is packed:
    // the text maker cannot find it, and the build must not call that a success.
    BMBldMod::LaterStages().OptXrefIndex = [] {
        const QString path = SystemTools->Destination + "XrefNdx.Dat";
        QByteArray index = KyvTest::ReadAll(path);
        index.remove(index.size() - 2 * XrefIndexRecordSize, XrefIndexRecordSize);
        KyvTest::WriteAll(path, index);
        return BMOptNdx::OptXrefIndex();
    };
    const auto result = compile("missing", genesisText(syntheticWords(160), 16, 10));
    EXPECT_FALSE(result.Ok);
    bool reported = false;
    for (const QString &line : result.ErrorLines)
        reported = reported || line.startsWith("Token Not Found - \"Zqgd\"");
    EXPECT_TRUE(reported) << result.ErrorLines.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(result.ModuleFolder + "Version.Dat"));
}

TEST_F(SmallSource, StrongsNumbersIndexEveryNumberUpTo8850)
{
    QString def = defText;
    def += "StrongsBase 0\n";
    const auto result = compile("strongs", genesisText(syntheticWords(160), 16, 10, " 1 zqaa 5"), def);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QByteArray index = KyvTest::ReadAll(result.ModuleFolder + "XrefNdxs.Dat");
    const TIndexHeader header = ReadIndexHeader(index);
    ASSERT_EQ(header.Form, ifPacked);
    const TPackedIndexView view{index, header.Part1Length, 0, header.Part1Length};
    EXPECT_EQ(view.Capacity(), (8850 / 32 + 1) * 32u);
    TIndexEntry one, two, five, last;
    QString why;
    ASSERT_TRUE(view.Entry(1, one, why) && view.Entry(2, two, why) && view.Entry(5, five, why)
                && view.Entry(8849, last, why))
        << why.toStdString();
    EXPECT_GT(one.Length, 0u) << "number 1 has its list";
    EXPECT_EQ(two.Length, 0u) << "2 to 4 have none";
    EXPECT_EQ(two.Offset, five.Offset - 0u);
    EXPECT_GT(five.Length, 0u);
    EXPECT_EQ(last.Length, 0u);
}

namespace {

// The text of verse N (from 1) of a source made by genesisText, without its id.
QString sourceVerse(const QString &genesis, int n)
{
    return genesis.split(u'\n')[n - 1].section(u' ', 1);
}

} // namespace

TEST_F(SmallSource, EveryWordComesBackWithItsOwnCapitals)
{
    // Words whose case the case codes cannot give back from the folded form
    // (LORD's, O'Neil, mcCoy) are kept as written; the others keep working
    // through the codes, and the forms of one word stay apart.
    const QString genesis = genesisText(syntheticWords(160), 16, 10,
                                        " LORD's Lord's lord's LORD'S LORD Lord lord O'Neil mcCoy I A.");
    const auto result = compile("case", genesis);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    for (int n : {1, 2, 17})
        EXPECT_EQ(engine.Verse(n), ExpectedReadBack(sourceVerse(genesis, n))) << n;
}

TEST_F(SmallSource, StrongsBaseInsideTheWordCodesFailsBeforeTheText)
{
    // 160 words take the codes 257 to 416: Strong's numbers from 300 would
    // turn words into numbers.
    const auto result = compile("overlap", genesisText(syntheticWords(160), 16, 10), defText + "StrongsBase 300\n");
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.ErrorLines.contains(
        "*** Error *** StrongsBase 300 lies inside the word codes (257 to 416): the .Def must set StrongsBase above 416"))
        << result.ErrorLines.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(result.ModuleFolder + "Text.Dat"));
    EXPECT_FALSE(QFile::exists(result.ModuleFolder + "Version.Dat"));
}

TEST_F(SmallSource, AFailedVersionSaveFailsTheBuild)
{
    // A folder where Version.Dat belongs: the record cannot be written.
    const QString module = scratch->folder + "/nosave/module/";
    ASSERT_TRUE(QDir().mkpath(module + "Version.Dat"));
    const auto result = compile("nosave", genesisText(syntheticWords(160), 16, 10));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.ErrorLines.contains("Unable to save " + module + "Version.Dat: the module in " + module
                                           + " is left as it was"))
        << result.ErrorLines.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(module + "Version.Dat").isDir());
    EXPECT_FALSE(QFileInfo::exists(module + "Text.Dat")) << "no half module is left";
    EXPECT_FALSE(BMBldMod::LastBuildResult());
}

TEST_F(SmallSource, ADestinationInsideTheSourceIsRefusedAndTheSourceKept)
{
    const QString source = scratch->folder + "/inside/source/";
    for (const QString &destination : {source, source + "module/"}) {
        QMap<QString, QString> books{{"Ge", genesisText(syntheticWords(160), 16, 10)},
                                     {"Books.Inp", source + "Ge\n"},
                                     {"Copyrite.Dat", "Test text\n"},
                                     {"KJV.Doc", "The module's document\n"},
                                     {"Font.ttf", "a font\n"}};
        const auto result = KjvModule::CompileSource("KJV", defText, books, source, destination);
        EXPECT_FALSE(result.Ok) << destination.toStdString();
        EXPECT_TRUE(result.Error.contains("is the source folder or lies inside it")) << result.Error.toStdString();
        for (const char *name : {"Copyrite.Dat", "KJV.Doc", "Font.ttf", "Ge"})
            EXPECT_GT(QFileInfo(source + name).size(), 0) << name;
    }
}

TEST_F(SmallSource, AWorkingFolderHoldingOtherFilesIsRefusedAndKept)
{
    const QString working = scratch->folder + "/userwork/";
    ASSERT_TRUE(QDir().mkpath(working));
    const QStringList userFiles = {"ixl-invoice.pdf", "Ixion.txt", "KJV", "ixa.DAT"};
    for (const QString &name : userFiles)
        ASSERT_TRUE(KyvTest::WriteAll(working + name, "the user's own\n"));
    KjvModule::TCompileOptions options;
    options.Working = working;
    const QString source = scratch->folder + "/userwork-source/";
    const QMap<QString, QString> books{{"Ge", genesisText(syntheticWords(160), 16, 10)},
                                       {"Books.Inp", source + "Ge\n"},
                                       {"Copyrite.Dat", "Test text\n"}};
    const auto refused = KjvModule::CompileSource("KJV", defText, books, source, scratch->folder + "/userwork-module/",
                                                  options);
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains("which the compiler did not make")) << refused.Error.toStdString();
    for (const QString &name : userFiles)
        EXPECT_EQ(KyvTest::ReadAll(working + name), "the user's own\n") << name.toStdString();

    // An empty folder is taken; afterwards it holds none of the build's index work files.
    const QString empty = scratch->folder + "/emptywork/";
    ASSERT_TRUE(QDir().mkpath(empty));
    options.Working = empty;
    const auto built = KjvModule::CompileSource("KJV", defText, books, source, scratch->folder + "/emptywork-module/",
                                                options);
    ASSERT_TRUE(built.Ok) << built.Error.toStdString();
    for (const QString &name : QDir(empty).entryList(QDir::Files))
        EXPECT_TRUE(BMBldMod::WorkingFileNames().contains(name) && !name.startsWith("ix")) << name.toStdString();
}

TEST_F(SmallSource, TheLastVerseOfABookIsLengthChecked)
{
    // Verse lengths are checked at the next verse and at the end of the file,
    // each under its own reference.
    const QStringList words = syntheticWords(160);
    QString genesis = genesisText(words, 16, 10);
    QStringList lines = genesis.split(u'\n', Qt::SkipEmptyParts);
    lines[1] += QString(" zqab").repeated(1300);
    lines.last() += QString(" zqab").repeated(1300);
    const auto result = compile("long", lines.join(u'\n') + u'\n');
    QStringList reported;
    for (const QString &line : result.ErrorLines)
        if (line.contains("Verse larger than 6144"))
            reported << line.section(u'<', 1).section(u'>', 0, 0).section(u' ', -2);
    EXPECT_EQ(reported, QStringList({"Ge 1:2", "Ge 50:26"})) << result.ErrorLines.join('\n').toStdString();
}

TEST_F(SmallSource, BooksInpLinesAreTheBooksInOrder)
{
    // Line n of the list holds book n: Exodus read as Genesis would put its
    // verses on Genesis's numbers.
    const QString source = scratch->folder + "/twobooks/source/";
    QStringList exodusLines;
    ASSERT_TRUE(BuildServices::LoadFromFile(exodusLines, KjvSource::Folder() + "Ex"));
    const QString genesis = genesisText(syntheticWords(160), 16, 10);
    const QMap<QString, QString> books{{"Ge", genesis},
                                       {"Ex", exodusLines.join(u'\n') + u'\n'},
                                       {"Books.Inp", source + "Ge\n" + source + "Ex\n"},
                                       {"Copyrite.Dat", "Test text\n"}};
    const auto result = KjvModule::CompileSource("KJV", defText, books, source, scratch->folder + "/twobooks/module/");
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    constexpr int kExodusFirstVerse = 1534;
    EXPECT_EQ(engine.Verse(kExodusFirstVerse),
              ExpectedReadBack(exodusLines.first().section(u' ', 1)));
    EXPECT_EQ(engine.Verse(1), ExpectedReadBack(sourceVerse(genesis, 1)));

    // More files than the module has books: said at once, naming the list.
    QMap<QString, QString> tooMany = books;
    tooMany["Books.Inp"] = QString(source + "Ge\n").repeated(67);
    const auto refused = KjvModule::CompileSource("KJV", defText, tooMany, source, scratch->folder + "/twobooks/more/");
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains("Books.Inp lists 67 source files, but the module has 66 books"))
        << refused.Error.toStdString();
}

TEST(BibleTextSourceTest, AnAbbreviationThatIsNotOneWordIsRefusedWithTheRule)
{
    const QString out = KyvTest::ScratchDir("abbreviation");
    for (const QString &abbreviation : {QStringLiteral("K V"), QStringLiteral("KJV*"), QStringLiteral("\"KJV\""),
                                        QStringLiteral("a/b"), QString()}) {
        const auto result = BibleTextSource::WriteModuleSource(out + "/none.txt", abbreviation, out);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error, "Invalid module abbreviation \"" + abbreviation + "\": "
                                    + QString::fromLatin1(BibleTextSource::kAbbreviationRule));
    }
    EXPECT_TRUE(BibleTextSource::IsValidModuleAbbreviation("KJV-1611_b"));
}

TEST_F(SmallSource, TheModuleFolderIsDatedTheDayItWasMade)
{
    const auto result = compile("dated", genesisText(syntheticWords(160), 16, 10));
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QDateTime dated = QFileInfo(result.ModuleFolder).lastModified();
    EXPECT_EQ(dated.date(), QDate::currentDate());
    EXPECT_EQ(dated.time(), QTime(0, 0));
}

TEST_F(SmallSource, AGreekTextWithoutPunctuationReadsBack)
{
    // No word holds a character below U+0100, so the word list has no zero
    // byte to tell its character size by: the version record's flag says it.
    QList<QChar> letters;
    for (char16_t c = 0x3B1; c <= 0x3C9; ++c)
        if (c != 0x3C2)
            letters << QChar(c);
    QStringList words;
    for (int i = 0; i < 160; ++i)
        words << QString(QChar(0x3B6)) + letters[i / letters.size()] + letters[i % letters.size()] + QChar(0x3B7);
    const QStringList ids = genesisIds();
    QString genesis;
    for (int v = 0; v < ids.size(); ++v)
        genesis += ids[v] + u' ' + (v < 16 ? words.mid(v * 10, 10).join(u' ') : words[0]) + u'\n';
    const auto result = compile("greek", genesis);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    for (int n : {1, 16, 17, 1533})
        EXPECT_EQ(engine.Verse(n), sourceVerse(genesis, n)) << n;
}

TEST_F(SmallSource, TheOpenModulesReplacementListRewritesTheWords)
{
    // The engine's current module's Replace.Lst applies to the words of a
    // build, a capital kept where the word had one.
    const QString genesis = genesisText(syntheticWords(160), 16, 10, " Zqab");
    // The open module has another abbreviation than the one being built.
    QString def = defText;
    def.replace("ModuleShortTitle \"KJV\"", "ModuleShortTitle \"RPL\"");
    const QString source = scratch->folder + "/replacer/source/";
    const auto first = KjvModule::CompileSource("RPL", def, {{"Ge", genesis}, {"Books.Inp", source + "Ge\n"},
                                                             {"Copyrite.Dat", "Test text\n"}},
                                                source, scratch->folder + "/replacer/module/");
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    ASSERT_TRUE(KyvTest::WriteAll(first.ModuleFolder + "Replace.Lst", "zqab zqzz\r\n"));
    QString built;
    {
        TEngineReadBack open;
        QString why;
        ASSERT_TRUE(open.Open(first.ModuleFolder, why)) << why.toStdString();
        const auto second = compile("replaced", genesis);
        ASSERT_TRUE(second.Ok) << second.Error.toStdString();
        built = second.ModuleFolder;
    }
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(built, why)) << why.toStdString();
    QString expected = sourceVerse(genesis, 1);
    expected.replace("zqab", "zqzz").replace("Zqab", "Zqzz");
    EXPECT_EQ(engine.Verse(1), ExpectedReadBack(expected));
}

TEST_F(SmallSource, ABuildIntoTheCatalogueClosesItsModulesAndTheDefaultBibleReopens)
{
    // The program's own compile (its default library) runs with the catalogue
    // and an open Bible: the build closes every module, since it may replace
    // their files, and the caller makes the Bible current again.
    const QString genesis = genesisText(syntheticWords(160), 16, 10);
    const auto first = compile("open", genesis);
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(first.ModuleFolder, why)) << why.toStdString();
    ASSERT_EQ(DLLVrsn::OpenModuleCount(), 1);
    const QString verse = engine.Verse(1);
    ASSERT_FALSE(verse.isEmpty());

    const QString source = scratch->folder + "/registered/source/";
    KjvModule::TCompileOptions options;
    options.Register = true;
    QString def = defText;
    def.replace("ModuleShortTitle \"KJV\"", "ModuleShortTitle \"REG\"");
    const auto registered = KjvModule::CompileSource(
        "REG", def, {{"Ge", genesis}, {"Books.Inp", source + "Ge\n"}, {"Copyrite.Dat", "Test text\n"}}, source,
        scratch->folder + "/registered/module/", options);
    ASSERT_TRUE(registered.Ok) << registered.Error.toStdString();
    EXPECT_EQ(DLLVrsn::OpenModuleCount(), 0);
    EXPECT_EQ(DLLVrsn::MdsPtr, nullptr);

    ASSERT_TRUE(BuildServices::ReopenDefaultBible());
    ASSERT_NE(DLLVrsn::MdsPtr, nullptr);
    EXPECT_EQ(DLLVrsn::MdsPtr->Version->ModuleAbr(), "KJV");
    EXPECT_EQ(engine.Verse(1), verse);
}

TEST(ReopenDefaultBibleTest, WithoutABibleTheStartUpRecordComesBack)
{
    TBibleCtl *saved = BibleFil::BibleCtl;
    BibleFil::BibleCtl = new TBibleCtl;
    DLLInit::Initial();
    BuildServices::ShutDownAllDatabases();
    EXPECT_EQ(DLLVrsn::MdsPtr, nullptr);
    EXPECT_FALSE(BuildServices::ReopenDefaultBible());
    ASSERT_NE(DLLVrsn::MdsPtr, nullptr);
    EXPECT_FALSE(DLLVrsn::MdsPtr->Kyv.CompiledModule);
    DLLCalls::ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = saved;
}

TEST(GetFileNameForListTest, TheModulesLanguageAndFolderComeFirst)
{
    ScratchRunner scratch("listfile");
    ScratchCatalogue catalogue;
    const QString notes = scratch.folder + "/GER";
    const TNotePtr pointer = catalogue.AddTextSet("GER", mcNotes, notes, lcGerman);
    const QString control = notes + "00/", user = BuildServices::UserDataFolder();
    const QString language = BibleFil::LanguageAbr(lcGerman);
    // Each file in turn is removed: the next in the order is found.
    const QStringList order = {control + "Replace." + language, user + "Replace." + language, control + "Replace.Lst"};
    ASSERT_TRUE(QDir().mkpath(control));
    for (const QString &path : order)
        ASSERT_TRUE(KyvTest::WriteAll(path, "a b\r\n"));
    for (const QString &path : order) {
        EXPECT_EQ(BMChkVrs::GetFileNameForList(NTS, pointer, "Replace.Lst"), path);
        QFile::remove(path);
    }
    EXPECT_EQ(BMChkVrs::GetFileNameForList(NTS, pointer, "Replace.Lst"), user + "Replace.Lst");
}

TEST(GetFileNameForListTest, AnUnreachableSetGivesTheUserFileAndTheCatalogueBack)
{
    // The set's disc is not inserted: its folder is not asked, and the
    // shared catalogue is left with no entry selected.
    ScratchRunner scratch("listunreachable");
    ScratchCatalogue catalogue;
    const QString notes = scratch.folder + "/GER";
    const TNotePtr pointer = catalogue.AddTextSet("GER", mcNotes, notes, lcGerman);
    ASSERT_TRUE(QDir().mkpath(notes + "00/"));
    ASSERT_TRUE(KyvTest::WriteAll(notes + "00/Replace.Lst", "a b\r\n"));
    TBibleCtl &shared = *BibleFil::BibleCtl;
    ASSERT_TRUE(shared.FindModule("GER"));
    shared.SetModuleHeader(mhInactiveHeader);
    shared.EndAccess();
    EXPECT_EQ(BMChkVrs::GetFileNameForList(NTS, pointer, "Replace.Lst"),
              BuildServices::UserDataFolder() + "Replace.Lst");
    EXPECT_EQ(shared.GetModuleHandle(), -1);
}

TEST(CheckForMissingVersesTest, EachRunOfMissingVersesIsOneLineNamedByItsOwnReference)
{
    ScratchRunner scratch("missingverses");
    ScratchCatalogue catalogue;
    catalogue.AddTextSet("BTX", mcBibleText, scratch.folder + "/BTX");
    catalogue.AddTextSet("CMT", mcNotes, scratch.folder + "/CMT");
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("BTX"));
    const QString mapPath = BibleFil::BibleCtl->GetModuleIndexPath();
    BibleFil::BibleCtl->EndAccess();
    const TDBControl &bible = BuildServices::AssociatedBibleRecord();
    // The missing verses of an Old and a New Testament book, single and in
    // runs, a book's last verses and the Bible's last.
    const QStringList missingRefs = {"Ge 1:2", "Ge 1:3", "Ge 1:4", "Le 7:20", "Lu 17:36", "Ro 16:25",
                                     "Ro 16:26", "Ro 16:27", "Re 22:21"};
    // The set's map as the note buffer keeps it: by note number, the New
    // Testament first (Matthew 1:1 is note 1, Genesis 1:1 note 7958).
    QByteArray map(31102 / 8 + 1, char(0xFF));
    for (const QString &ref : missingRefs) {
        const int verse = BuildServices::ReferencePassageToVerseNumber(bible, ref);
        ASSERT_GT(verse, 0) << ref.toStdString();
        const int note = verse >= 23146 ? verse - 23145 : verse + 7957;
        map[(note - 1) / 8] = char(quint8(map[(note - 1) / 8]) & ~(0x80 >> ((note - 1) % 8)));
    }
    ASSERT_TRUE(KyvTest::WriteAll(mapPath, map));
    QStringList list;
    const int missing = BMChkVrs::CheckForMissingVerses("BTX", list);
    QStringList other;
    const int otherMissing = BMChkVrs::CheckForMissingVerses("CMT", other);
    DLLNotes::FreeNoteMaps();
    EXPECT_EQ(missing, missingRefs.size());
    EXPECT_EQ(list, QStringList({"Ge 1:2 to Ge 1:4", "Le 7:20", "Lu 17:36", "Ro 16:25 to Ro 16:27", "Re 22:21",
                                 "Total Missing Verses: 9"}));
    EXPECT_EQ(otherMissing, 0) << "only a Bible text has verses to miss";
    EXPECT_TRUE(other.isEmpty());
}
