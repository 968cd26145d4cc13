// The version record: the King James module of the fixtures, the built-in
// tables, text note sets and their control files, and damaged records.
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DBVersion.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/tests/LiteTestSupport.h"
#include "platform/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <numeric>

namespace {

using DBVersion::TDBVersion;
using LiteTest::ReaderTest;

// The tests that change a record first go through CopyKjvRecord, so the fixture files stay as they
// are for the others.
QString KjvFolder() { return LiteTest::FixturesDir() + "/KJV"; }

class VersionTest : public ReaderTest {
protected:
    // A copy of the King James module's two version files in a scratch folder.
    QString CopyKjvRecord()
    {
        const QString folder = LiteTest::ScratchDir(QStringLiteral("module"));
        // QFile::copy does not overwrite, so the scratch folder must not hold these files yet; the
        // test of the damaged records calls this once for each case and relies on that. The check
        // is an EXPECT because GoogleTest's ASSERT macros need a function that returns void.
        for (const char *name : {"Version.Dat", "Version.Ext"})
            EXPECT_TRUE(QFile::copy(KjvFolder() + "/" + name, folder + "/" + name));
        return folder;
    }
    // A text note set "Notes" with its control folder "Notes00" and control file.
    QString MakeNoteSet(const QByteArray &control)
    {
        const QString root = LiteTest::ScratchDir(QStringLiteral("notes"));
        QDir().mkpath(root + "/Notes00");
        EXPECT_TRUE(LiteTest::WriteAll(root + "/Notes00/n03000", control));
        // No folder has exactly the returned path: the control files lie beside it, under the same
        // path with "00" appended.
        return root + "/Notes";
    }
};

TEST_F(VersionTest, TheKingJamesModuleOfTheFixtures)
{
    TDBVersion version;
    ASSERT_TRUE(version.Open(KjvFolder()));
    EXPECT_EQ(version.ModuleAbr(), QStringLiteral("KJV"));
    EXPECT_EQ(version.ModuleTitle(), QStringLiteral("KJV"));
    EXPECT_EQ(version.TotalBooks(), 66);
    EXPECT_EQ(version.TotalChapters(), 1189);
    EXPECT_EQ(version.TotalVerses(), 31102);
    EXPECT_EQ(version.FirstNTVerseBase(), 23146);
    EXPECT_EQ(DBVersion::ModuleCodeToString(version.ModuleCode()), QStringLiteral("Bible"));
    EXPECT_TRUE(version.IsModuleBinary());
    // Hot tokens are numbered 5 to 127, 123 in all, and the lookup must be the inverse of
    // GetHotTokens for each number.
    for (int n = 5; n <= 127; ++n)
        EXPECT_EQ(version.LookupTokenInHotTokens(version.GetHotTokens(n)), n) << n << " " << version.GetHotTokens(n).toStdString();
    for (int n = 5; n < 127; ++n) {
        // Appending U+0001 gives a string just above token n. When it is also below token n + 1 it
        // lies in the gap between two neighbours, so the lookup must answer -1 and not the nearest
        // token. The loop ends at 126 because it reads the next token.
        const QString between = version.GetHotTokens(n) + QChar(0x1);
        if (between < version.GetHotTokens(n + 1)) {
            EXPECT_EQ(version.LookupTokenInHotTokens(between), -1) << n;
        }
    }
    EXPECT_EQ(version.EndOfRecordMarkIndex, -1); // this text has no end-of-record marks
    // Book numbers are zero-based here: 42 is the forty-third book, John, and 39 is Matthew, whose
    // first verse 23146 equals FirstNTVerseBase.
    EXPECT_EQ(version.GetBookAbr(42), QStringLiteral("Joh"));
    EXPECT_EQ(version.GetBooks(21), QStringLiteral("Song of Solomon"));
    EXPECT_EQ(version.GetBookIndex(39), 23146);
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
    // Its record is the 1424-byte form: the Unicode part reads as zeros.
    EXPECT_EQ(QFileInfo(KjvFolder() + "/Version.Dat").size(), 1424);
    // In memory the record has 3761 bytes even when the file has 1424. The 2337 bytes between are
    // the size of 123 Unicode tokens of 19 bytes, and a short file must leave them zero.
    EXPECT_EQ(version.VersionStd().mid(1424), QByteArray(3761 - 1424, '\0'));
    EXPECT_FALSE(version.IsUnicodeCompiled());
}

TEST_F(VersionTest, TheEndOfRecordMarkIsFound)
{
    // Hot token 9 ("  ?") becomes the mark " +" U+001F; the tokens stay in order.
    const QString folder = CopyKjvRecord();
    QByteArray dat = LiteTest::ReadAll(folder + "/Version.Dat");
    // A short-form entry has ten bytes, a length byte and up to nine characters, and token 5
    // starts at offset 13; token 9 is therefore at 13 + 4 * 10 = 53. Four bytes replace four, so
    // no later field moves.
    dat.replace(13 + (9 - 5) * 10, 4, QByteArray("\x03 +\x1F", 4));
    ASSERT_TRUE(LiteTest::WriteAll(folder + "/Version.Dat", dat));
    TDBVersion version;
    ASSERT_TRUE(version.Open(folder));
    EXPECT_EQ(version.EndOfRecordMarkIndex, 9);
    EXPECT_EQ(version.GetHotTokens(9), QStringLiteral(" +") + QChar(0x1F));
}

// The 3761-byte record: hot tokens from the 19-byte UTF-16 entries.
TEST_F(VersionTest, UnicodeHotTokensComeFromTheLongRecord)
{
    const QString folder = CopyKjvRecord();
    QByteArray dat = LiteTest::ReadAll(folder + "/Version.Dat");
    // Growing the array leaves the new bytes uninitialised. The loop below fills them: 123 entries
    // of 19 bytes are exactly the 2337 bytes added to 1424.
    dat.resize(DBVersion::kVersionStdSize);
    dat[DBVersion::Offset::Attributes] = char(quint8(dat.at(DBVersion::Offset::Attributes)) | 0x04);
    QStringList tokens;
    for (int n = 5; n <= 127; ++n)
        tokens << QStringLiteral("λ%1").arg(n, 3, 10, QLatin1Char('0'));
    tokens[0] = QStringLiteral("ἀρχῇ");
    tokens[1] = QStringLiteral("θεὸς");
    // Number n is expected to be the token's place in QString order, which goes by UTF-16 code
    // unit. θ (U+03B8) comes before λ (U+03BB) and ἀ (U+1F00) after it, so θεὸς becomes token 5,
    // λ007 token 6 and ἀρχῇ token 127.
    tokens.sort();
    for (int n = 5; n <= 127; ++n) {
        QByteArray entry(19, '\0');
        const QString &token = tokens.at(n - 5);
        // The first byte counts bytes, not characters: ἀρχῇ has four UTF-16 units and stores 8.
        // The other 18 bytes hold at most nine units, each with its low byte first, so λ is
        // written BB 03.
        entry[0] = char(token.size() * 2);
        for (int i = 0; i < token.size(); ++i) {
            entry[1 + 2 * i] = char(token.at(i).unicode() & 0xFF);
            entry[2 + 2 * i] = char(token.at(i).unicode() >> 8);
        }
        dat.replace(DBVersion::Offset::HotTokensUnicode + (n - 5) * 19, 19, entry);
    }
    ASSERT_TRUE(LiteTest::WriteAll(folder + "/Version.Dat", dat));
    TDBVersion version;
    ASSERT_TRUE(version.Open(folder));
    EXPECT_TRUE(version.IsUnicodeCompiled());
    for (int n = 5; n <= 127; ++n) {
        EXPECT_EQ(version.GetHotTokens(n), tokens.at(n - 5));
        EXPECT_EQ(version.LookupTokenInHotTokens(tokens.at(n - 5)), n);
    }
    // This word shares its first letter with 121 stored tokens but is none of them, so a match on
    // a prefix alone would show here.
    EXPECT_EQ(version.LookupTokenInHotTokens(QStringLiteral("λόγος")), -1);
}

// A Greek Genesis compiled by kyv (tests/data/GrkHot): its twelve words recur
// in every verse, so they fill the first slots of the hot tokens, stored as
// 19-byte UTF-16 entries of the long record with the capital the compiler
// gives them; the rarer words fill the other slots.
TEST_F(VersionTest, AGreekModuleOfKyvGivesItsUnicodeHotTokens)
{
    const QString folder = LiteTest::FixturesDir() + "/GrkHot";
    const QByteArray dat = LiteTest::ReadAll(folder + "/Version.Dat");
    // The size check is fatal because the entries are later cut from dat by offset, and a short
    // file would give slices without a first byte to read.
    ASSERT_EQ(dat.size(), DBVersion::kVersionStdSize);
    TDBVersion version;
    ASSERT_TRUE(version.Open(folder));
    EXPECT_TRUE(version.IsUnicodeCompiled());
    EXPECT_EQ(version.ModuleAbr(), QStringLiteral("GrkHot"));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());

    const QStringList words = QStringLiteral("ἐν ἀρχῇ ἐποίησεν ὁ θεὸς τὸν οὐρανὸν καὶ τὴν γῆν λόγος φῶς").split(u' ');
    for (const QString &word : words) {
        // Only the first letter is raised: θεὸς is looked up as Θεὸς. The lookup is
        // case-sensitive, as the lower-case θεὸς at the end of this test shows.
        const QString stored = word.left(1).toUpper() + word.mid(1);
        const int n = version.LookupTokenInHotTokens(stored);
        // A failed lookup gives -1, which must not go on to GetHotTokens as a token number.
        ASSERT_GE(n, DBVersion::kFirstHotToken) << stored.toStdString();
        EXPECT_EQ(version.GetHotTokens(n), stored);
    }
    for (int n = DBVersion::kFirstHotToken; n <= DBVersion::kLastHotToken; ++n) {
        // Each token is its entry as written: a byte count, then UTF-16 little-endian.
        const QByteArray entry = dat.mid(DBVersion::Offset::HotTokensUnicode + (n - DBVersion::kFirstHotToken) * 19, 19);
        const QString token = version.GetHotTokens(n);
        // The count is compared first and fatally, since token.size() then decides how many units
        // are read from the 19-byte entry.
        ASSERT_EQ(quint8(entry.at(0)), token.size() * 2) << n;
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(entry.constData() + 1), token.size()), token)
            << n;
        EXPECT_EQ(version.LookupTokenInHotTokens(token), n) << n;
        // Strictly ascending order also rules out duplicates, for which the lookup could not give
        // both numbers back. Token 5 has no predecessor to compare with.
        if (n > DBVersion::kFirstHotToken)
            EXPECT_LT(version.GetHotTokens(n - 1), token) << n;
    }
    // Among the capitals of the twelve words, Γ (U+0393) has the lowest code. Ὁ (U+1F49) belongs
    // to the Greek Extended block, so it sorts after the plain capitals and also after Ἀ and Ἐ.
    EXPECT_EQ(version.GetHotTokens(5), QStringLiteral("Γῆν"));
    EXPECT_EQ(version.GetHotTokens(127), QStringLiteral("Ὁ"));
    // Lower case, a word of the text that is not hot and one that is not in it are not found.
    for (const char16_t *absent : {u"θεὸς", u"Ψηπ", u"Ἰησοῦς", u""})
        EXPECT_EQ(version.LookupTokenInHotTokens(QString::fromUtf16(absent)), -1);
}

TEST_F(VersionTest, BuiltInTables)
{
    using namespace DBVersionStaticData;
    Initialize();
    struct Sums {
        TFamilyKind kind;
        int books, chapters, verses;
    };
    for (const Sums &s : {Sums{TFamilyKind::Bible, 66, 1189, 31102}, Sums{TFamilyKind::Apocrypha, 17, 210, 6687},
                          Sums{TFamilyKind::Koran, 1, 114, 6239}}) {
        const TFamily &f = Family(s.kind);
        EXPECT_EQ(f.versesPerChapter.size(), s.chapters);
        EXPECT_EQ(std::accumulate(f.versesPerChapter.begin(), f.versesPerChapter.end(), 0), s.verses);
        // The start lists have one entry more than there are books, and it lies one above the
        // total: for the Bible 67 entries ending at 31103. The length of a book is thus the next
        // start minus its own, for the last book too.
        EXPECT_EQ(f.bookIndex.size(), s.books + 1);
        EXPECT_EQ(f.bookIndex.last(), s.verses + 1);
        EXPECT_EQ(f.bookChapterIndex.last(), s.chapters + 1);
    }
    // This list is zero-based, so at(4) is the fifth chapter; GetVersesPerChapter below counts
    // chapters from 1.
    EXPECT_EQ(Family(TFamilyKind::Koran).versesPerChapter.at(4), 123);

    TDBVersion version;
    ASSERT_TRUE(version.Open(CopyKjvRecord()));
    // Index 66 is the end entry after the last book, and 67 lies past it and throws. Genesis has
    // 50 chapters, so book 1, Exodus, starts at chapter 51.
    EXPECT_EQ(version.GetBookIndex(66), 31103);
    EXPECT_EQ(version.GetBookChapterIndex(1), 51);
    EXPECT_THROW(version.GetBookIndex(67), SystemError);

    // The Bible table is the King James text of the fixtures, chapter by chapter.
    QList<int> counts;
    QFile text(LiteTest::FixturesDir() + "/kjv.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // A chapter heading starts in the first column and ends in a space and a number, such as
    // "Genesis 1"; it opens a new count. A line with a leading space adds one to the latest count,
    // and is ignored before the first heading.
    const QRegularExpression heading(R"(^\S.* \d+$)");
    for (const QByteArray &line : text.readAll().split('\n')) {
        if (heading.match(QString::fromLatin1(line)).hasMatch())
            counts << 0;
        else if (line.startsWith(' ') && !counts.isEmpty())
            ++counts.last();
    }
    // Fatal, because the loop reads counts at chapter - 1 and would run past the end of a shorter
    // list.
    ASSERT_EQ(counts.size(), 1189);
    for (int chapter = 1; chapter <= 1189; ++chapter)
        ASSERT_EQ(version.GetVersesPerChapter(chapter), counts.at(chapter - 1)) << chapter;
}

// The cases put the limit at 150: cl is converted, while cli, 151, comes back unchanged. Numerals
// are taken in upper and lower case. Acts and Gen give no number, though Acts returns in lower
// case and Gen as it was.
TEST_F(VersionTest, RomanNumerals)
{
    struct Case {
        const char *text;
        const char *result;
    };
    for (const Case &c : {Case{"IV", "4"}, Case{"xiv", "14"}, Case{"cl", "150"}, Case{"cxix", "119"},
                          Case{"Acts", "acts"}, Case{"Gen", "Gen"}, Case{"", ""}, Case{"cli", "cli"}})
        EXPECT_EQ(DBVersionStaticData::RomanNumeralsToArabic(QLatin1String(c.text)), QLatin1String(c.result)) << c.text;
}

TEST_F(VersionTest, ATextNoteSetWritesItsRecordOnceAndKeepsReadingIt)
{
    const QString module = MakeNoteSet("ModuleAbr=MyN\r\nTitle=Σημειώσεις\r\nNoteType=ntNTS\r\nRadix=50\r\n"
                                       "NoSpacesBetweenWords=T\r\nCategories=3 x 7\r\n");
    TDBVersion first;
    ASSERT_TRUE(first.Open(module));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
    const QString control = module + "00/";
    const QByteArray dat = LiteTest::ReadAll(control + "Version.Dat");
    ASSERT_EQ(dat.size(), 1424);
    EXPECT_EQ(quint8(dat.at(DBVersion::Offset::Attributes)) & 3, 3);
    EXPECT_EQ(first.TotalVerses(), 31102);
    EXPECT_EQ(first.FirstNTVerseBase(), 23146);
    // An entry that is no number is dropped, so "3 x 7" gives 3 and 7, with 7 at the zero-based
    // index 1.
    EXPECT_EQ(first.GetCategories(1), 7);
    // The Greek title survives the write (UTF-8 with its mark, since it does not fit Windows-1252).
    EXPECT_TRUE(LiteTest::ReadAll(control + "Version.Ext").startsWith("\xEF\xBB\xBF" "MyN\r\n\r\n"));

    // With the control file moved away, the values of the second object can only come from the
    // Version files that the first Open wrote.
    ASSERT_TRUE(QFile::rename(control + "n03000", control + "kept.txt"));
    TDBVersion second;
    ASSERT_TRUE(second.Open(module));
    EXPECT_EQ(second.ModuleTitle(), QStringLiteral("Σημειώσεις"));
    EXPECT_EQ(second.ModuleAbr(), QStringLiteral("MyN"));
    EXPECT_EQ(second.TotalVerses(), 31102);
    EXPECT_EQ(second.ModuleNoteRadix(), 50);
}

TEST_F(VersionTest, AFailedWriteIsLoggedAndTheSetOpensFromMemory)
{
    const QString module = MakeNoteSet("ModuleAbr=MyN\r\nTitle=Notes\r\n");
    Platform::FileFaults::Scope faults;
    // A result other than 0 makes the operation fail. Only opening a path with Version.Dat in it
    // is hit, so the control file can still be read and Open has its values in memory.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Open && path.contains(QLatin1String("Version.Dat")) ? 19 : 0;
    });
    TDBVersion version;
    ASSERT_TRUE(version.Open(module));
    EXPECT_EQ(version.ModuleAbr(), QStringLiteral("MyN"));
    EXPECT_FALSE(QFile::exists(module + "00/Version.Dat"));
    EXPECT_TRUE(Log().contains(QStringLiteral("could not be written; it is used from memory"))) << Log().toStdString();
}

TEST_F(VersionTest, ControlFileValues)
{
    using namespace DBVersionText;
    struct Case {
        const char *name;
        QByteArray file;
        std::function<void(const TNoteControl &)> check;
    };
    const Case cases[] = {
        {"topic book", "NoteType=ntTPC\r\nTopicBookType=F\r\nModuleCode=Notes\r\n",
         [](const TNoteControl &c) { EXPECT_EQ(c.ModuleCode, 5); }},
        {"topic", "NoteType=ntTPC\r\nModuleCode=Dictionary\r\n", [](const TNoteControl &c) { EXPECT_EQ(c.ModuleCode, 8); }},
        {"code page", "CodePage=*\r\n", [](const TNoteControl &c) { EXPECT_EQ(c.CodePage, 2); }},
        {"empty language", "Language=\r\n", [](const TNoteControl &c) { EXPECT_EQ(c.Language, lcEnglish); }},
        {"greek", "Language=grk\r\n", [](const TNoteControl &c) { EXPECT_EQ(c.Language, lcGreek); }},
        {"language name", "Language=hebrew\r\n", [](const TNoteControl &c) { EXPECT_EQ(c.Language, 17); }},
        {"stops", "ModuleAbr=A\r\nbroken line\r\nTitle=never\r\n", [](const TNoteControl &c) {
             // Reading ends at the first line without an equals sign: the key before it is kept,
             // the Title after it is not taken.
             EXPECT_EQ(c.ModuleAbr, QStringLiteral("A"));
             EXPECT_EQ(c.Title, QString());
         }},
        {"unknown key", "ModuleAbr=A\r\nNoSpacesBetweenWords=T\r\nTitle=T1\r\n",
         [](const TNoteControl &c) { EXPECT_EQ(c.Title, QStringLiteral("T1")); }},
        // Kyv itself writes "1" and "0".
        {"flags", "StrongsNumbers=T\r\nFootNotes=t\r\nRadix=x\r\nFontStyle=BIu\r\nSmartScrolling=1\r\nVariants=0\r\n",
         [](const TNoteControl &c) {
             // Capital T and 1 switch a flag on, while a small t and 0 leave it off. FontStyle is
             // just as strict about case, so the u in "BIu" adds nothing. A Radix that is no
             // number gives 50.
             EXPECT_TRUE(c.StrongsNumbers);
             EXPECT_FALSE(c.FootNotes);
             EXPECT_TRUE(c.SmartScrolling);
             EXPECT_FALSE(c.Variants);
             EXPECT_EQ(c.Radix, 50);
             EXPECT_EQ(c.FontStyle, fsBold | fsItalic);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = LiteTest::ScratchDir(QLatin1String(c.name)) + "/n03000";
        ASSERT_TRUE(LiteTest::WriteAll(path, c.file));
        // A new control for each case keeps the values of the previous one from showing through.
        // LoadNotesCt succeeds even for the file with the broken line.
        TNoteControl control;
        ASSERT_TRUE(LoadNotesCt(path, control));
        c.check(control);
    }
    // Only the broken line brings up a message; the bad Radix and the small t pass silently. The
    // number in the text is zero-based, so 1 means the second line of the file.
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).first().startsWith(QStringLiteral("Damaged Notes Control File: 1 Line: broken line")));
    EXPECT_EQ(StrToNoteType(QStringLiteral("ntVSN")), ntVSN);
    EXPECT_EQ(StrToNoteType(QStringLiteral("nt???")), ntUndefined);
    // Note types need their exact case, unlike the module name two checks below, where "bible" is
    // accepted.
    EXPECT_EQ(StrToNoteType(QStringLiteral("NTVSN")), ntUndefined);
    EXPECT_EQ(DBVersion::ConvertTextModuleCodeToModuleCode(24), 14);
    EXPECT_EQ(DBVersion::StringToModuleCode(QStringLiteral("bible")), 9);
}

TEST_F(VersionTest, DamagedRecordsAreRefusedWithAMessage)
{
    struct Case {
        const char *name;
        std::function<void(QByteArray &dat, QStringList &ext)> damage;
        const char *message;
    };
    const Case cases[] = {
        {"truncated list", [](QByteArray &, QStringList &ext) { ext = ext.mid(0, 9); }, "ends early"},
        {"count beyond the file", [](QByteArray &, QStringList &ext) { ext[8] = QStringLiteral("400"); }, "counts 400 lines"},
        {"letters for a number", [](QByteArray &, QStringList &ext) { ext[9] = QStringLiteral("many"); }, "holds no number: <many>"},
        {"short Version.Dat", [](QByteArray &dat, QStringList &) { dat = dat.left(10); }, "10 bytes, at least 1424 expected"},
        {"totals beyond the tables", [](QByteArray &dat, QStringList &) { dat[1418 + 2] = 0x10; }, "totals beyond the tables"},
        {"negative totals", [](QByteArray &dat, QStringList &) { dat[1409] = char(0x80); }, "negative totals"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps the damage of one from adding to that of the next.
        const QString folder = CopyKjvRecord();
        QByteArray dat = LiteTest::ReadAll(folder + "/Version.Dat");
        QStringList ext;
        ASSERT_TRUE(IOLib::LoadFromFile(ext, folder + "/Version.Ext"));
        c.damage(dat, ext);
        ASSERT_TRUE(LiteTest::WriteAll(folder + "/Version.Dat", dat));
        ASSERT_TRUE(IOLib::SaveToFile(ext, folder + "/Version.Ext"));
        (**dialogs_) = Platform::TScriptedDialogs();
        TDBVersion version;
        EXPECT_FALSE(version.Open(folder));
        const QStringList shown = LiteTest::ShownTexts(**dialogs_);
        // One fault must give one message, not a series. The check is fatal because shown[0] is
        // read next.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.message))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(folder + "/Version.")) << shown[0].toStdString();
        // A refused Open leaves the totals at zero, even in the cases where the bad totals
        // themselves were the reason.
        EXPECT_EQ(version.TotalVerses(), 0);
    }
}

} // namespace
