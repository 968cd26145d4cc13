// Reading every verse of a compiled module: the King James module of the
// fixtures end to end, and the exact internal text of chosen verses.
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

using LiteTest::ReaderTest;

// The verse dump of Kyv's own reader: absolute verse number, TAB, plain text.
QStringList KyvVerses()
{
    QStringList verses;
    QFile file(LiteTest::FixturesDir() + "/KJV.verses.txt");
    if (!file.open(QIODevice::ReadOnly))
        return verses;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            verses << QString::fromUtf8(line.mid(line.indexOf('\t') + 1));
    return verses;
}

QStringList Words(const QString &text)
{
    static const QRegularExpression word("[\\p{L}\\p{N}]+");
    // The format characters are no letters of the text.
    QString plain = text;
    for (QChar &c : plain)
        if (c.unicode() >= 0xFF40)
            c = QLatin1Char(' ');
    QStringList words;
    for (auto it = word.globalMatch(plain); it.hasNext();)
        words << it.next().captured();
    return words;
}

class DataBaseTest : public ReaderTest {};

TEST_F(DataBaseTest, EveryVerseOfTheKingJamesModuleHasTheWordsOfItsSource)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/KJV"));
    const QStringList source = LiteTest::KingJamesSourceVerses();
    const QStringList kyv = KyvVerses();
    ASSERT_EQ(source.size(), 31102);
    ASSERT_EQ(kyv.size(), 31102);
    int mismatches = 0;
    for (int n = 1; n <= 31102 && mismatches < 5; ++n) {
        const QString text = db.GetVerseText(n);
        ASSERT_TRUE(text.startsWith(QChar(0xFF4E)) && text.endsWith(QChar(0xFF4E))) << n;
        const QStringList words = Words(text);
        if (words != Words(source.at(n - 1)) || words != Words(kyv.at(n - 1))) {
            ++mismatches;
            ADD_FAILURE() << "verse " << n << "\n reader: " << text.toStdString() << "\n source: "
                          << source.at(n - 1).toStdString() << "\n kyv:    " << kyv.at(n - 1).toStdString();
        }
    }
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

// The internal text, framing and blanks included, for every punctuation mark
// the King James text uses.
TEST_F(DataBaseTest, ExactInternalTextOfChosenVerses)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/KJV"));
    const QString v(QChar(0xFF4E));
    struct Case {
        int n;
        QString text;
    };
    const Case cases[] = {
        {76, v + " And Adam called his wife\u2019s name Eve; because she was the mother of all living." + v},
        {249, v + " And Pathrusim, and Casluhim, (out of whom came Philistim,) and Caphtorim." + v},
        {14277, v + " For thy loving-kindness is before mine eyes: and I have walked in thy truth." + v},
        {416, v + " And Abraham said unto God, O that Ishmael might live before thee!" + v},
        {65, v + " And the LORD God called unto Adam, and said unto him, Where art thou?" + v},
        {1534, v + " Now these are the names of the children of Israel, which came into Egypt; every man and his "
                    "household came with Jacob." + v},
        {31102, v + " The grace of our Lord Jesus Christ be with you all. Amen." + v},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db.GetVerseText(c.n), c.text) << c.n;
}

// Each file of each compiled module of the fixtures in turn cut short, then
// filled with random bytes: an error that names the file (or a read), never
// a crash.
class DamageTest : public ReaderTest {
protected:
    void DamageEachFile(const QStringList &modules);
};

TEST_F(DamageTest, TheKingJamesModule) { DamageEachFile({"KJV"}); }
TEST_F(DamageTest, TheSmallModulesOfTheFixtures) { DamageEachFile({"Marks", "GrkHot", "Revers"}); }

// A text file that its sound index and record do not fit: cut short, it is
// refused as the module opens, without a box, the damage named (file and how
// far the index reaches); every byte replaced, the module opens and its first
// verse read raises the module's damage (module, file, cause), without a box.
// The small modules' indexes, which cover fewer entries than a Bible has
// verses, open and read.
TEST_F(DamageTest, ADamagedTextFileIsNamedWithoutABox)
{
    {
        TDataBase partial;
        ASSERT_TRUE(partial.Open(LiteTest::FixturesDir() + "/Marks"));
        EXPECT_TRUE(partial.Damage.isEmpty());
        EXPECT_LT(partial.TextNdx.IndexSize, partial.Version.TotalVerses());
        EXPECT_FALSE(partial.GetVerseText(1).isEmpty());
    }
    const QString source = LiteTest::FixturesDir() + "/KJV";
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random" : "cut short");
        const QString folder = LiteTest::ScratchDir(random ? "textr" : "textt");
        ASSERT_TRUE(LiteTest::CopyFolder(source, folder));
        QByteArray bytes = LiteTest::ReadAll(folder + "/Text.Dat");
        if (random) {
            LiteTest::Scramble(bytes, 99);
        } else {
            bytes.truncate(bytes.size() - 1);
        }
        ASSERT_TRUE(LiteTest::WriteAll(folder + "/Text.Dat", bytes));
        TDataBase db;
        db.FDBModuleAbr = "KJV";
        if (!random) {
            EXPECT_FALSE(db.Open(folder));
            EXPECT_TRUE(db.Damage.contains(folder + "/Text.Dat")) << db.Damage.toStdString();
            EXPECT_TRUE(db.Damage.contains("reach byte " + QString::number(bytes.size() + 1) + " of " +
                                           QString::number(bytes.size())))
                << db.Damage.toStdString();
        } else {
            ASSERT_TRUE(db.Open(folder));
            EXPECT_TRUE(db.Damage.isEmpty());
            try {
                db.GetVerseText(1);
                ADD_FAILURE() << "the first verse read";
            } catch (const TModuleDamaged &e) {
                EXPECT_EQ(e.Module, "KJV");
                EXPECT_TRUE(e.Cause().contains(folder + "/Text.Dat")) << e.Cause().toStdString();
                EXPECT_TRUE(e.Cause().contains("words") || e.Cause().contains("cut off")) << e.Cause().toStdString();
            }
        }
        EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    }
    // A file missing: named the same way.
    const QString folder = LiteTest::ScratchDir("tokens");
    ASSERT_TRUE(LiteTest::CopyFolder(source, folder));
    ASSERT_TRUE(QFile::remove(folder + "/Tokens.Dat"));
    TDataBase db;
    EXPECT_FALSE(db.Open(folder));
    EXPECT_EQ(db.Damage, "Missing file " + folder + "/Tokens.Dat");
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

void DamageTest::DamageEachFile(const QStringList &modules)
{
    for (const QString &module : modules) {
        const QString source = LiteTest::FixturesDir() + "/" + module;
        const QStringList files = QDir(source).entryList(QDir::Files);
        ASSERT_GE(files.size(), 6) << module.toStdString();
        for (const QString &name : files) {
            for (const bool random : {false, true}) {
                SCOPED_TRACE((module + "/" + name + (random ? " random" : " truncated")).toStdString());
                const QString folder = LiteTest::ScratchDir(module + name + (random ? "r" : "t"));
                for (const QString &file : files)
                    ASSERT_TRUE(QFile::copy(source + "/" + file, folder + "/" + file));
                QByteArray bytes = LiteTest::ReadAll(folder + "/" + name);
                if (random) {
                    LiteTest::Scramble(bytes, 12345);
                } else {
                    bytes.truncate(bytes.size() / 2);
                }
                ASSERT_TRUE(LiteTest::WriteAll(folder + "/" + name, bytes));
                TDataBase db;
                bool opened = false;
                // What names the damage: a box, or (a damaged text file,
                // which the catalogue reports) the open's or the read's report.
                QString named;
                try {
                    opened = db.Open(folder);
                } catch (const SystemError &) {
                }
                if (!opened)
                    named = db.Damage;
                int errors = 0;
                const int last = opened ? db.Version.TotalVerses() : 0;
                // Every 37th verse; the first error ends the reading (each
                // error writes the log and a box).
                for (int n = 1; n <= last && errors == 0; n += 37) {
                    try {
                        db.GetVerseText(n);
                    } catch (const TModuleDamaged &e) {
                        ++errors;
                        named = e.Cause();
                    } catch (const SystemError &) {
                        ++errors;
                    }
                }
                if (!opened || errors > 0) {
                    if (named.isEmpty()) {
                        const QStringList shown = LiteTest::ShownTexts(**dialogs_);
                        ASSERT_FALSE(shown.isEmpty());
                        named = shown.first();
                    }
                    EXPECT_TRUE(named.contains(folder)) << named.toStdString();
                }
                (**dialogs_) = Platform::TScriptedDialogs();
            }
        }
    }
}

} // namespace

namespace {

class VerseArithmeticTest : public LiteTest::ReaderTest {};

TEST_F(VerseArithmeticTest, EdgeCasesAndEveryVerseThereAndBack)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/KJV"));
    struct Case {
        const char *passage;
        int n;
    };
    for (const Case &c : {Case{"Gen 1:1", 1}, Case{"Exod 1:1", 1534}, Case{"Rev 22:21", 31102}, Case{"Jude 5", 30678},
                          Case{"Jude 1:5", 30678}, Case{"Ps 119:176", 16075}, Case{"Ps cxix 176", 16075},
                          Case{"Ps 151", -1}, Case{"jn 3.16", 26137}, Case{"JN 3:16", 26137}, Case{"1jn 1:1", 30542},
                          Case{"G", -1}, Case{"Mal 4:6", 23145}, Case{"Mal 4:7", -1}})
        EXPECT_EQ(db.PassageToVerseNumber(QLatin1String(c.passage)), c.n) << c.passage;
    EXPECT_EQ(db.BookChapterVerseToVerseNumber(64, 2, 1, false), -1);
    EXPECT_EQ(db.LastChapterInBook(0), 50);
    EXPECT_EQ(db.LastChapterInBook(65), 22);
    EXPECT_EQ(db.LastVerseInChapter(38, 4), 6);
    EXPECT_EQ(db.LastVerseInChapter(65, 22), 21);
    for (int book : {30, 56, 62, 63, 64})
        EXPECT_TRUE(db.IsSingleChapterBook(book)) << book;
    EXPECT_FALSE(db.IsSingleChapterBook(0));
    EXPECT_FALSE(db.IsValidVerseNumber(0));
    EXPECT_EQ(db.VerseNumberToPassage(26137, TDataBase::pfVersionAbbreviation, false), QStringLiteral(" Joh 3:16 "));
    EXPECT_EQ(db.VerseNumberToPassage(26137, TDataBase::pfVerse, true), QStringLiteral(" \uFF5716\uFF57"));
    for (int n = 1; n <= 31102; ++n) {
        int book, chapter, verse;
        ASSERT_TRUE(db.VerseNumberToBookChapterVerse(n, book, chapter, verse)) << n;
        ASSERT_EQ(db.BookChapterVerseToVerseNumber(book, chapter, verse, false), n) << n;
    }
    int book, chapter, verse;
    EXPECT_TRUE(db.VerseNumberToBookChapterVerse(31102, book, chapter, verse));
    EXPECT_EQ(book, 65);
    EXPECT_EQ(chapter, 22);
    EXPECT_EQ(verse, 21);
    EXPECT_FALSE(db.VerseNumberToBookChapterVerse(0, book, chapter, verse));
}

} // namespace

// A Genesis compiled by kyv from tests/data/Marks: Strong's numbers (Hebrew
// and, from verse 5 where its New Testament starts, Greek), alternate readings, a footnote, an empty verse and capitals, each in a verse of
// its own, read with Strong's numbers and footnotes shown and hidden.
TEST_F(DataBaseTest, StrongsNumbersFootnotesCapitalsAndAnEmptyVerse)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    // The footnote's braces are hot tokens with a leading blank: opening the
    // module turns them into tokens that carry the footnote indicator.
    const QString v(QChar(0xFF4E)), s(QChar(0xFF58)), f(QChar(0xFF56));
    struct Case {
        bool strongs, footnotes;
        int n;
        QString text;
    };
    const Case cases[] = {
        {true, true, 1, v + " In the beginning God " + s + "<0430>" + s + " created the heaven and the earth." + v},
        {true, false, 2, v + " And the earth " + s + "<0776>" + s + " was without form " + s + "<08414>" + s + " and void." + v},
        {false, true, 1, v + " In the beginning God created the heaven and the earth." + v},
        {true, true, 3, v + " Alpha " + f + "{beta gamma}" + f + " delta." + v},
        {false, true, 3, v + " Alpha " + f + "{beta gamma}" + f + " delta." + v},
        {true, false, 3, v + " Alpha delta." + v},
        {false, false, 3, v + " Alpha delta." + v},
        {true, true, 4, v + QChar(0x00A0) + v},
        {false, false, 4, v + QChar(0x00A0) + v},
        // The module's New Testament starts at verse 5: its numbers are Greek ones, without the leading 0.
        {true, true, 5, v + " The LORD GOD and the Lord God " + s + "<26>" + s + " spake." + v},
        {false, true, 5, v + " The LORD GOD and the Lord God spake." + v},
    };
    for (const Case &c : cases) {
        db.FIncludeStrongsNumbers = c.strongs;
        db.FIncludeFootnotes = c.footnotes;
        EXPECT_EQ(db.GetVerseText(c.n), c.text) << c.n << " strongs " << c.strongs << " footnotes " << c.footnotes;
    }
    // "spake| said| cried| aloud.": the codes 4, said, 4, cried, 4; hidden
    // alternate readings keep the first of the two.
    const QList<qint32> vector = db.GetBinaryTextVectorForVerse(22);
    EXPECT_EQ(std::count(vector.begin() + 1, vector.end(), 4), 3);
    db.FIncludeAlternateReadings = true;
    EXPECT_EQ(db.GetVerseText(22), v + " Then he spake said cried aloud." + v);
    db.FIncludeAlternateReadings = false;
    EXPECT_EQ(db.GetVerseText(22), v + " Then he spake said aloud." + v);
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

// The codes around the words, as kyv's compiler writes them in Marks: case
// codes 1 (capital) and 2 (capitals) before lower-case hot tokens, "+" tokens
// that glue punctuation inside a word ("one,two", "three-four", "six:seven"), "-" tokens
// that open the next word ("(nine)"); read as kyv's own verse dump reads them.
TEST_F(DataBaseTest, CaseCodesAndGluedPunctuationOfACompiledModule)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    const QString v(QChar(0xFF4E));
    const DBVersion::TDBVersion &version = db.Version;
    // The hot tokens of verse N whose text begins with Prefix.
    auto tokens = [&db](int n, const QString &prefix) {
        QStringList found;
        const QList<qint32> vector = db.GetBinaryTextVectorForVerse(n);
        for (qsizetype i = 1; i < vector.size(); ++i)
            if (vector[i] <= DBVersion::kLastHotToken && db.Version.GetHotTokens(vector[i]).startsWith(prefix))
                found << db.Version.GetHotTokens(vector[i]).mid(2);
        return found;
    };

    const QList<qint32> verse5 = db.GetBinaryTextVectorForVerse(5);
    ASSERT_GE(verse5.size(), 6);
    EXPECT_EQ(verse5[1], 1) << "The";
    EXPECT_EQ(verse5[3], 2) << "LORD";
    EXPECT_EQ(verse5[5], 2) << "GOD";
    EXPECT_TRUE(db.GetVerseText(5).startsWith(v + " The LORD GOD and the Lord God "));

    // Each glued mark stands between two record separators.
    const QStringList glued = tokens(32, QStringLiteral(" +"));
    ASSERT_EQ(glued.size(), 9) << "one,two three-four and six:seven";
    EXPECT_EQ(glued.count(QStringLiteral("\u001E")), 6);
    EXPECT_EQ(glued[1], QStringLiteral(","));
    EXPECT_EQ(glued[7], QStringLiteral(":"));
    EXPECT_EQ(tokens(33, QStringLiteral(" -")).size(), 2) << "(nine) and --twelve";
    EXPECT_EQ(tokens(33, QStringLiteral(" -")).first(), QStringLiteral("("));
    EXPECT_EQ(db.GetVerseText(32), v + " one,two three-four five\u2019s six:seven eight." + v);
    // "--" is the em dash, and the word after it follows it without a blank,
    // as the source has it.
    EXPECT_EQ(db.GetVerseText(33), v + " (nine) ten, eleven\u2014twelve; thirteen?" + v);

    // Hot tokens are stored capitalised: case byte 0 reads lower-cased.
    const int the = version.LookupTokenInHotTokens(QStringLiteral("The"));
    const int lord = version.LookupTokenInHotTokens(QStringLiteral("Lord"));
    ASSERT_GT(the, 0);
    ASSERT_GT(lord, 0);
    EXPECT_FALSE(version.GetHotTokensCase(the));
    EXPECT_EQ(db.ReadToken(the, 1), QStringLiteral("the"));
    EXPECT_TRUE(version.GetHotTokensCase(lord));
    EXPECT_EQ(db.ReadToken(lord, 1), QStringLiteral("Lord"));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

// What the compiler does not write, on the compiled module with its record
// changed in memory: "GOD" and "LORD" as hot tokens of case byte 0 keep their
// capitals in a module without the LORD/GOD flag; a "+" comma closes its word;
// end-of-record marks are dropped from a verse, but kept in a notes module.
TEST_F(DataBaseTest, CodesTheCompilerDoesNotWrite)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    const QString v(QChar(0xFF4E));
    const int the = db.Version.LookupTokenInHotTokens(QStringLiteral("The"));
    const int god = db.Version.LookupTokenInHotTokens(QStringLiteral("God"));
    const int lord = db.Version.LookupTokenInHotTokens(QStringLiteral("Lord"));
    const int he = db.Version.LookupTokenInHotTokens(QStringLiteral("He"));
    ASSERT_TRUE(the > 0 && god > 0 && lord > 0 && he > 0);
    db.Version.SetByte(DBVersion::Offset::LordGodFlg, 0);
    db.Version.SetHotTokens(god, QStringLiteral("GOD"));
    db.Version.SetHotTokens(lord, QStringLiteral("LORD"));
    db.Version.SetByte(DBVersion::Offset::HotTokensCase + god, 0);
    db.Version.SetByte(DBVersion::Offset::HotTokensCase + lord, 0);
    EXPECT_EQ(db.ReadToken(god, 1), QStringLiteral("GOD"));
    EXPECT_EQ(db.ReadToken(lord, 1), QStringLiteral("LORD"));
    EXPECT_EQ(db.ReadToken(the, 1), QStringLiteral("the"));

    // A "+" comma glued to a word: the comma stays with it, the next word is a word of its own.
    db.Version.SetHotTokens(he, QStringLiteral(" +,"));
    EXPECT_EQ(db.GetTextForVerseFromBinaryVector({3, the, he, lord}, 1), v + " the, LORD" + v);

    // End-of-record marks.
    const int glue = db.Version.LookupTokenInHotTokens(QStringLiteral(" +\u001E"));
    ASSERT_GT(glue, 0);
    const QList<qint32> withMarks = db.GetBinaryTextVectorForVerse(32);
    db.Version.EndOfRecordMarkIndex = glue;
    const QList<qint32> without = db.GetBinaryTextVectorForVerse(32);
    EXPECT_EQ(std::count(without.begin() + 1, without.end(), glue), 0);
    EXPECT_EQ(without[0], withMarks[0] - std::count(withMarks.begin() + 1, withMarks.end(), glue));
    db.Version.SetByte(DBVersion::Offset::NotesDataBaseFlg, 1);
    EXPECT_EQ(db.GetBinaryTextVectorForVerse(32), withMarks);
}

// How a Strong's code reads: Hebrew numbers (before the module's New
// Testament, verse 5 in Marks) with a leading 0, Greek ones without, and a
// number beyond either list in parentheses. The compiler refuses such numbers,
// so the codes are given to ReadToken directly.
TEST_F(DataBaseTest, StrongsCodesReadAsTheirNumbers)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    const QString s(QChar(0xFF58));
    struct Case {
        int number, n;
        const char *text;
    };
    for (const Case &c : {Case{430, 1, "<0430>"}, Case{8674, 4, "<08674>"}, Case{8675, 4, "(8675)"},
                          Case{9000, 1, "(9000)"}, Case{26, 5, "<26>"}, Case{5624, 22, "<5624>"},
                          Case{5625, 22, "(5625)"}, Case{9000, 22, "(9000)"}})
        EXPECT_EQ(db.ReadToken(db.Version.StrongsBase() + c.number, c.n), s + QLatin1String(c.text) + s)
            << c.number << " in verse " << c.n;
}

TEST_F(DataBaseTest, OpeningSetsTheLimitsOfTheWordCodes)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Marks"));
    // The leading slots hold punctuation (a leading blank) up to the first word;
    // the footnote's braces among them now carry the footnote indicator.
    ASSERT_GT(db.FirstNormalHotToken, DBVersion::kFirstHotToken);
    QString punctuation;
    for (int slot = DBVersion::kFirstHotToken; slot < db.FirstNormalHotToken; ++slot) {
        EXPECT_TRUE(db.Version.GetHotTokens(slot).startsWith(u' ')) << slot;
        punctuation += db.Version.GetHotTokens(slot);
    }
    EXPECT_FALSE(db.Version.GetHotTokens(db.FirstNormalHotToken).startsWith(u' '));
    EXPECT_TRUE(punctuation.contains(QStringLiteral("}\uFF56"))) << punctuation.toStdString();
    EXPECT_TRUE(punctuation.contains(QStringLiteral("\uFF56{"))) << punctuation.toStdString();
    // Words of Tokens.Dat: punctuation first, then the normal words up to the last.
    EXPECT_GT(db.FirstNormalToken, 256);
    EXPECT_LE(db.FirstNormalToken, db.LastNormalToken);
    EXPECT_EQ(db.LastNormalToken, db.XrefNdx.IndexSize + 256);
}

TEST_F(DataBaseTest, StrongsNumberValidation)
{
    struct Case {
        const char *text;
        int number;
        bool greek, hebrew;
    };
    for (const Case &c : {Case{"26", 26, true, false}, Case{"0430", 430, false, true}, Case{"5999", 5999, true, false},
                          Case{"6000", 6000, false, true}, Case{"8853", 8853, false, true},
                          Case{"8854", 8854, false, false}, Case{"2717", 2717, false, false},
                          Case{"3203", 3203, false, false}, Case{"3302", 3302, false, false},
                          Case{"3303", 3303, true, false}, Case{"0", 0, false, true}, Case{"", -1, false, false},
                          Case{"12a", -1, false, false}, Case{"-5", -1, false, false}, Case{" 26", -1, false, false}}) {
        const QString text = QLatin1String(c.text);
        EXPECT_EQ(DBSearch::ToStrongsNumber(text), c.number) << c.text;
        EXPECT_EQ(DBSearch::IsValidStrongsGreekNumber(text), c.greek) << c.text;
        EXPECT_EQ(DBSearch::IsValidStrongsHebrewNumber(text), c.hebrew) << c.text;
        EXPECT_EQ(DBSearch::ValidateStrongsNumber(text), c.greek || c.hebrew) << c.text;
    }
    // In a module: Hebrew before its New Testament (verse 5 of Marks), Greek from there; none without numbers.
    TDataBase marks, greek;
    ASSERT_TRUE(marks.Open(LiteTest::FixturesDir() + "/Marks"));
    ASSERT_TRUE(greek.Open(LiteTest::FixturesDir() + "/GrkHot"));
    EXPECT_TRUE(DBSearch::ValidateStrongsNumber(marks, 8000, 4));
    EXPECT_FALSE(DBSearch::ValidateStrongsNumber(marks, 8000, 5));
    EXPECT_TRUE(DBSearch::ValidateStrongsNumber(marks, 26, 5));
    EXPECT_FALSE(DBSearch::ValidateStrongsNumber(marks, -1, 1));
    EXPECT_FALSE(DBSearch::ValidateStrongsNumber(greek, 26, 1));
}

TEST_F(DataBaseTest, CloseAllAndTheLeakReport)
{
    ASSERT_EQ(DB::DatabaseCount(), 0);
    TDataBase *first = DB::DatabaseCreate();
    TDataBase *second = DB::DatabaseCreate();
    ASSERT_TRUE(second->Open(LiteTest::FixturesDir() + "/Marks"));
    const QString secondPath = second->Path;
    EXPECT_EQ(DB::DatabaseCount(), 2);
    DB::DatabaseClose(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(DB::DatabaseCount(), 1);
    // The one left open is reported with its folder, then closed.
    EXPECT_TRUE(DB::DBMemoryLeakCheck());
    EXPECT_EQ(DB::DatabaseCount(), 0);
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("DB object not freed: " + secondPath)) << shown.first().toStdString();
    EXPECT_FALSE(DB::DBMemoryLeakCheck()) << "nothing is left";

    for (int i = 0; i < 3; ++i)
        DB::DatabaseCreate();
    DB::DatabaseCloseAll();
    EXPECT_EQ(DB::DatabaseCount(), 0);
    EXPECT_FALSE(DB::DBMemoryLeakCheck());
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1);
}

// A module compiled with ReverseDisplay (tests/data/Revers): its words come
// in reverse order, and the two frame codes still stand first and last.
TEST_F(DataBaseTest, AReverseTextModuleKeepsItsFraming)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/Revers"));
    ASSERT_TRUE(db.Version.Flag(DBVersion::Offset::ReverseTextFlg));
    const QString v(QChar(0xFF4E));
    for (int n : {1, 2, 17}) {
        const QString text = db.GetVerseText(n);
        EXPECT_TRUE(text.startsWith(v)) << n << " " << text.toStdString();
        EXPECT_TRUE(text.endsWith(v)) << n << " " << text.toStdString();
        EXPECT_EQ(text.count(v), 2) << n;
    }
    // The source's "In the beginning God created." and "zqaa zqab ... zqaj", as they are stored for display.
    EXPECT_EQ(db.GetVerseText(1), v + ".detaerc doG gninnigeb eht nI " + v);
    EXPECT_EQ(db.GetVerseText(2), v + "jaqz iaqz haqz gaqz faqz eaqz daqz caqz baqz aaqz " + v);
}
