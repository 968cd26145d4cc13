// The Greek text merge into the analytical New Testament, and the accented
// head words of the Greek lexicon export.
#include "langtools/GreekAccents.h"
#include "langtools/GreekInt.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <functional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Verses are addressed by one running number through the whole Bible, so Mt 1:2 is Mt11 + 1 =
// 23147.
constexpr int Mt11 = 23146;

// Base of the merge tests: it writes and reads notes through DLLNotes, and also looks at the files
// beneath, so that a test can damage a source or compare a module byte for byte.
class GreekMergeTest : public NoteSetCatalogueTest {
protected:
    void Write(TNotePtr set, int verse, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, verse, lines, "2026/12/16 05:00", false, true));
    }
    QStringList Read(TNotePtr set, int verse)
    {
        TStringList lines;
        DLLNotes::NoteRead(NTS, set, verse, lines);
        return lines.ToQStringList();
    }
    // Mt 1:1-3 in the three sources, "old note" in the analytical module;
    // the analytical module's set.
    TNotePtr ThreeVerses()
    {
        const TNotePtr ignt = CreateSet("_IGNT", 4), tr = CreateSet("_TR1995", 4), literal = CreateSet("_LiteralNT", 4);
        const TNotePtr analytical = CreateSet("_Analytical", 4);
        // Each verse has its own number, 3056 to 3058, so a gloss or Greek word merged into the
        // wrong verse would show.
        for (int k = 0; k < 3; ++k) {
            Write(ignt, Mt11 + k, {QString("lo/gos %1 {word}").arg(3056 + k)});
            Write(tr, Mt11 + k, {"Mt", QString("\\~lo/gos\\~ %1").arg(3056 + k)});
            Write(literal, Mt11 + k, {"word"});
            Write(analytical, Mt11 + k, {"old note"});
        }
        return analytical;
    }
    // The files of a module's note set on disk, by path.
    QMap<QString, QByteArray> FilesOf(const QString &module)
    {
        // The map is sorted by path, so comparing two of them compares both the set of files and
        // their bytes.
        QMap<QString, QByteArray> files;
        for (QDirIterator it(data_, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            if (file.contains(module))
                files[file] = KyvTest::ReadAll(file);
        }
        return files;
    }
    // The Greek text's note file that holds the verses ThreeVerses wrote.
    QString GreekTextFile()
    {
        // The module name occurs in the paths of several files, so the one with the notes is found
        // by its content. Callers flush the note buffer first, since a note still in memory would
        // not be found, and check for the empty result.
        const QMap<QString, QByteArray> files = FilesOf("_TR1995");
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.value().contains("lo/gos"))
                return it.key();
        return QString();
    }
    // This one record lasts for the whole test and collects the boxes of all its runs, which is
    // why tests with several runs remember the count before each.
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

TEST(GreekMerge, GlossesGoBeforeTheirNumbers)
{
    // The last line repeats 1078 although the interlinear has one gloss for it, to show that a
    // gloss is used up by its first match. "Ihsou=" also differs in its accent from the
    // interlinear's "Ihsou", and still matches.
    const QStringList greek{"Mt 1:1", "\\~Bi/blos\\~ 976", "\\~gene/sews\\~ 1078", "\\~*)Ihsou=\\~ 2424", "\\~gene/sews\\~ 1078"};
    const QStringList interlinear{"Bi/blos 976 {[the] book} gene/sews 1078 {of generation;}", "*)Ihsou 2424 {of jesus}"};
    QStringList result;
    ASSERT_TRUE(GreekAccents::MergeTexts(interlinear, greek, {"The book of the generation of Jesus"}, result));
    // "{[the] book}" becomes "\\@the\\@ book" before 976: bracketed words are put in "\\@" marks.
    // The closing ";" of "of generation;" is dropped, and "of jesus" comes out as "of Jesus", the
    // spelling of the literal verse. The literal text follows after "\\+".
    EXPECT_EQ(result, (QStringList{"Mt 1:1", "\\~Bi/blos\\~ \\@the\\@ book 976", "\\~gene/sews\\~ of generation 1078",
                                   "\\~*)Ihsou=\\~ of Jesus 2424", "\\~gene/sews\\~ 1078", "\\+",
                                   "The book of the generation of Jesus"}));
}

TEST_F(GreekMergeTest, ThreeVersesMergeAndAVerseNoSourceHoldsKeepsItsNote)
{
    const TNotePtr analytical = ThreeVerses();
    // Verse 31102 has a note in the analytical module alone, so the merge has nothing to put in
    // its place.
    Write(analytical, 31102, {"untouched"});
    ASSERT_TRUE(GreekAccents::MergeTR1995IGNTLiteralNT());
    // The merged note replaces "old note" entirely: the Greek text's lines with the gloss before
    // 3057, then the literal text.
    EXPECT_EQ(Read(analytical, Mt11 + 1), (QStringList{"Mt", "\\~lo/gos\\~ word 3057", "\\+", "word"}));
    EXPECT_EQ(Read(analytical, 31102), QStringList{"untouched"});
    EXPECT_TRUE(dialogs_->Shown().isEmpty());
}

// A source note file that cannot be read: the run stops before its first write,
// naming the module and the verse, and every analytical note stays as it was.
TEST_F(GreekMergeTest, ADamagedSourceNoteStopsTheRunBeforeAnyWrite)
{
    const TNotePtr analytical = ThreeVerses();
    // The Greek text's note file cannot be read: in its place, a link to a
    // file whose every read is an input/output error (this process's memory
    // file, whose first page is never mapped).
    DLLNotes::NoteTextFlushNoteBuffer();
    // After the flush, the reset and the emptied cache make the merge go to the disk; notes still
    // held in memory would hide the damage.
    DLLNotes::NoteTextReset();
    DLLNotes::FreeNoteCache();
    int damaged = 0;
    for (QDirIterator it(data_, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (file.contains("_TR1995") && KyvTest::ReadAll(file).contains("lo/gos")) {
            // The file has to go first, because QFile::link does not replace an existing one.
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::link("/proc/self/mem", file));
            ++damaged;
        }
    }
    // Exactly one file must have been replaced, or the run below would not be testing what it
    // claims to.
    ASSERT_EQ(damaged, 1);
    // The start value of -1 tells a count of 0 set by the merge from a variable it never touched.
    int written = -1;
    EXPECT_FALSE(GreekAccents::MergeTR1995IGNTLiteralNT(&written));
    EXPECT_EQ(written, 0);
    DLLNotes::NoteTextReset();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Read(analytical, Mt11 + k), QStringList{"old note"}) << k;
    QStringList shown;
    // The message is looked for among all the boxes, since this test does not fix how many others
    // the read error brings up.
    for (const Platform::TDialogRequest &request : dialogs_->Shown())
        shown << request.Text;
    EXPECT_TRUE(shown.contains("GreekAccents.MergeTR1995IGNTLiteralNT: Unable to read _TR1995 at Mt 1:1 (verse 23146); "
                               "nothing was written."))
        << shown.join("\n").toStdString();
}

// A source note file that reads but is damaged (cut in half, zeroed, filled
// with 0xFF): the run stops before its first write, naming the module and
// the verse, and every analytical note stays as it was.
TEST_F(GreekMergeTest, ASourceNoteFileThatReadsButIsDamagedStopsTheRun)
{
    struct Case {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage;
        const char *firstLost;   // the first verse whose Greek the file no longer gives
    };
    const Case cases[] = {
        {"cut in half", [](const QByteArray &bytes) {
             // The three notes are about equally long, so half the file keeps the first whole and
             // breaks off in the second; that is why the first lost verse is Mt 1:2. Line ends are
             // trimmed so that the cut does not look like a cleanly ended file, which is the
             // subject of the next test.
             QByteArray cut = bytes.left(bytes.size() / 2);
             while (cut.endsWith('\n'))
                 cut.chop(1);
             return cut;
         },
         "Mt 1:2 (verse 23147)"},
        {"zeroed", [](const QByteArray &bytes) { return QByteArray(bytes.size(), '\0'); }, "Mt 1:1 (verse 23146)"},
        {"0xFF", [](const QByteArray &bytes) { return QByteArray(bytes.size(), char(0xFF)); }, "Mt 1:1 (verse 23146)"},
    };
    const TNotePtr analytical = ThreeVerses();
    DLLNotes::NoteTextFlushNoteBuffer();
    const QString greekFile = GreekTextFile();
    ASSERT_FALSE(greekFile.isEmpty());
    // Each kind of damage starts from these bytes, so the cases do not build on one another.
    const QByteArray whole = KyvTest::ReadAll(greekFile);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DLLNotes::NoteTextReset();
        DLLNotes::FreeNoteCache();
        ASSERT_TRUE(KyvTest::WriteAll(greekFile, c.damage(whole)));
        // The record still holds the boxes of the earlier cases, so a new one is recognised only
        // by a higher count.
        const qsizetype shownBefore = dialogs_->Shown().size();
        int written = -1;
        EXPECT_FALSE(GreekAccents::MergeTR1995IGNTLiteralNT(&written));
        EXPECT_EQ(written, 0);
        // The reset comes before reading back, so that the check does not rest on what the failed
        // run left in the reader.
        DLLNotes::NoteTextReset();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Read(analytical, Mt11 + k), QStringList{"old note"}) << k;
        ASSERT_GT(dialogs_->Shown().size(), shownBefore);
        EXPECT_EQ(dialogs_->Shown().back().Text, QString("GreekAccents.MergeTR1995IGNTLiteralNT: Unable to read _TR1995 at ") +
                                                     c.firstLost + "; nothing was written.");
    }
    // Whole again, the merge runs.
    DLLNotes::NoteTextReset();
    DLLNotes::FreeNoteCache();
    ASSERT_TRUE(KyvTest::WriteAll(greekFile, whole));
    // With the bytes put back the same sets merge, so it was the damage that stopped the runs, and
    // a stopped run does not block a later one.
    EXPECT_TRUE(GreekAccents::MergeTR1995IGNTLiteralNT());
}

// The Greek text's note file cut cleanly at a line end after a note, or
// removed: it reads like one without the later verses, although the
// interlinear has their Greek. The run stops before its first write, naming
// the file, and the analytical set stays byte for byte.
TEST_F(GreekMergeTest, AGreekTextCutAtALineEndOrRemovedStopsTheRun)
{
    // The whole note file up to (not including) the header of note Keep + 1.
    const auto cutAfterNote = [](int keep) {
        // keep is captured by value because the returned function is called after cutAfterNote has
        // ended.
        return [keep](const QByteArray &bytes) {
            int headers = 0;
            qsizetype at = 0;
            while (at < bytes.size()) {
                const qsizetype end = bytes.indexOf('\n', at);
                const qsizetype next = end < 0 ? bytes.size() : end + 1;
                // Headers are counted only on header lines, as && does not reach the increment
                // otherwise. With keep 1 the second header makes the count 2, and the bytes before
                // that line are returned, so the cut ends with a line end.
                if (DLLNotes::IsHeaderLine(QString::fromUtf8(bytes.mid(at, next - at)).trimmed()) && ++headers > keep)
                    return bytes.left(at);
                at = next;
            }
            // With too few headers the bytes come back whole; the size check in the loop below
            // turns that into a failure.
            return bytes;
        };
    };
    struct Case {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage; // empty: the file is removed
        const char *firstLost;
        const char *why; // before the file's name
    };
    // The two reasons tell how the loss is noticed. After a cut, the interlinear still has Greek
    // for a verse the file no longer gives; for a removed file, the module's own map still
    // promises a note there.
    const Case cases[] = {
        {"cut after the first note", cutAfterNote(1), "Mt 1:2 (verse 23147)", "_IGNT has Greek for it and the note file"},
        {"cut after the second note", cutAfterNote(2), "Mt 1:3 (verse 23148)", "_IGNT has Greek for it and the note file"},
        {"removed", {}, "Mt 1:1 (verse 23146)", "its map holds a note there but its note file"},
    };
    ThreeVerses();
    DLLNotes::NoteTextFlushNoteBuffer();
    const QString greekFile = GreekTextFile();
    ASSERT_FALSE(greekFile.isEmpty());
    const QByteArray whole = KyvTest::ReadAll(greekFile);
    // All three notes must be in this one file, or cutting after the first or second would not
    // lose the verses named in the cases.
    ASSERT_EQ(whole.count("lo/gos"), 3);
    // The picture is taken after the flush, so that a late write of the setup's own notes is not
    // mistaken for a change by the merge.
    const QMap<QString, QByteArray> before = FilesOf("_Analytical");
    ASSERT_FALSE(before.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DLLNotes::NoteTextReset();
        DLLNotes::FreeNoteCache();
        // An empty std::function tests as false, which selects the branch that removes the file.
        if (c.damage) {
            const QByteArray cut = c.damage(whole);
            ASSERT_LT(cut.size(), whole.size());
            ASSERT_TRUE(cut.endsWith('\n'));
            ASSERT_TRUE(KyvTest::WriteAll(greekFile, cut));
        } else {
            ASSERT_TRUE(QFile::remove(greekFile));
        }
        const qsizetype shownBefore = dialogs_->Shown().size();
        int written = -1;
        EXPECT_FALSE(GreekAccents::MergeTR1995IGNTLiteralNT(&written));
        EXPECT_EQ(written, 0);
        DLLNotes::NoteTextReset();
        // Comparing the files themselves is stricter than reading the notes: a rewrite with the
        // same text but another stamp would be noticed too.
        EXPECT_EQ(FilesOf("_Analytical"), before);
        // A stopped run shows one box, not one for each verse that is lost.
        ASSERT_EQ(dialogs_->Shown().size(), shownBefore + 1);
        const QString text = dialogs_->Shown().back().Text;
        EXPECT_TRUE(text.startsWith(QString("GreekAccents.MergeTR1995IGNTLiteralNT: Unable to read _TR1995 at ") +
                                    c.firstLost + ": " + c.why + " <" + QFileInfo(greekFile).absoluteFilePath() + ">"))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith("; nothing was written.")) << text.toStdString();
        // The file is put back at the end of each round, so the next case starts with it present,
        // also after the removal.
        ASSERT_TRUE(KyvTest::WriteAll(greekFile, whole));
    }
    DLLNotes::NoteTextReset();
    DLLNotes::FreeNoteCache();
    int written = 0;
    EXPECT_TRUE(GreekAccents::MergeTR1995IGNTLiteralNT(&written));
    // The count is that of the verses written: Mt 1:1 to 1:3.
    EXPECT_EQ(written, 3);
}

// A save that fails leaves every analytical note as it was.
TEST_F(GreekMergeTest, AFailedSaveWritesNoVerse)
{
    const TNotePtr analytical = ThreeVerses();
    Platform::FileFaults::Scope faults;
    // The fault is limited to writes on the analytical module's paths; a result of 0 lets every
    // other operation go on. So the sources stay readable and the merge gets as far as saving.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Write && path.contains("_Analytical") ? 28 : 0;
    });
    EXPECT_FALSE(GreekAccents::MergeTR1995IGNTLiteralNT());
    // The hook is removed before the notes are read back, so the check sees the disk without
    // planted faults.
    Platform::FileFaults::SetHook({});
    DLLNotes::NoteTextReset();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Read(analytical, Mt11 + k), QStringList{"old note"}) << k;
    ASSERT_FALSE(dialogs_->Shown().isEmpty());
    EXPECT_TRUE(dialogs_->Shown().back().Text.contains("could not be saved")) << dialogs_->Shown().back().Text.toStdString();
}

TEST_F(GreekMergeTest, MissingModuleIsNamedAndNothingIsWritten)
{
    // Three of the four modules exist, so the message has to name the missing one. The lack is
    // found before any verse is touched, as the kept note shows.
    CreateSet("_IGNT", 4);
    CreateSet("_TR1995", 4);
    const TNotePtr analytical = CreateSet("_Analytical", 4);
    Write(analytical, Mt11, {"kept"});
    EXPECT_FALSE(GreekAccents::MergeTR1995IGNTLiteralNT());
    EXPECT_EQ(Read(analytical, Mt11), QStringList{"kept"});
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_TRUE(dialogs_->Shown()[0].Text.contains("Module not found: _LiteralNT")) << dialogs_->Shown()[0].Text.toStdString();
}

TEST(GreekLexiconAccents, CaseAndDifferences)
{
    // Upper or lower case comes from the first word and the accents from the second. The capital
    // goes to the first letter, past a breathing mark: ")ihsou=s" becomes ")Ihsou=s".
    EXPECT_EQ(GreekInt::FixGreekCase("\\~Logos", "lo/gos"), "Lo/gos");
    EXPECT_EQ(GreekInt::FixGreekCase("\\~logos", "lo/gos"), "lo/gos");
    EXPECT_EQ(GreekInt::FixGreekCase("\\~Ihsous", ")ihsou=s"), ")Ihsou=s");
    // The star goes before the first character that differs. If the second word is merely shorter,
    // as in the next line, it goes to the very end.
    EXPECT_EQ(GreekInt::FlagDifference("\\~logos\\~", "\\~lagos\\~"), "\\~l*ogos\\~");
    EXPECT_EQ(GreekInt::FlagDifference("\\~logos\\~", "\\~logo\\~"), "\\~logos\\~*");
    EXPECT_EQ(GreekInt::FlagDifference("same", "same"), "same");
}

TEST(GreekLexiconAccents, HeadWordsTakeTheirAccents)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString path = work.path() + u'/';
    // The work folder is the only key answered; other keys give an empty string. The function
    // refers to work, so it must not be called once the test has ended, and Reset takes it out
    // after the run.
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    const auto write = [](const QString &name, const QStringList &lines) {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(StrngLst::SaveToFile(list, name, false));
    };
    // The fields are separated by tabs in spite of the file's ending, and the first row is a
    // heading.
    write(path + "Strongs.CSV", {"Number\tTranslit\tGreek", "3056\tlogos\tlo/gos", "2424\tIesous\t)ihsou=s", "25\tagapao\ta)gapa/w"});
    // Two entries are odd on purpose: 3056 has a bold mark and a space around its opening Greek
    // mark, and 25 has two more Greek words in its text.
    write(path + "_Strong_Greek.Exp", {"$$$ 3056", "\\\\\\~ logos\\~ word", "", "$$$ 2424", "\\~Ihsous\\~ Jesus", "", "$$$ 25",
                                       "\\~agapaw\\~ to love \\~a\\~ \\~b\\~"});
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(GreekInt::AddAccentsToGreekLexicon());
    Services::ShellQueries.IniRegistryRead.Reset();
    TStringList words, lexicon, errors;
    ASSERT_TRUE(StrngLst::LoadFromFile(words, path + "Strongs.txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(lexicon, path + "_Strong_Greek.Txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(errors, path + "Errors.txt"));
    // There is one line for each number from 0 to 6000, so the index of a line is its Strong's
    // number.
    EXPECT_EQ(words.Count(), 6001);
    // Each line gives the accented form and then the plain one, which is derived from it by
    // dropping accents and breathings. The capital comes from the export, as the list has
    // ")ihsou=s".
    EXPECT_EQ(words[2424], "2424 \")Ihsou=s\" \"Ihsous\"");
    EXPECT_EQ(words[3056], "3056 \"lo/gos\" \"logos\"");
    EXPECT_EQ(words[25], "25 \"a)gapa/w\" \"agapaw\"");
    // The marks of 3056 are put in order, "\\~" before the bold mark, but its word gets no accents
    // because it was not matched.
    EXPECT_EQ(lexicon.ToQStringList().mid(0, 5),
              (QStringList{"$$$ 3056", "\\~\\\\ logos\\~ word", "", "$$$ 2424", "\\~)Ihsou=s\\~ Jesus"}));
    // The first fault compares "\\~logos\\~" with the nine characters at the same place in the
    // export, and the star shows where they part. The count in the second is that of "\\~" marks:
    // three Greek words have six, where a lone head word has two.
    EXPECT_EQ(errors.ToQStringList(),
              (QStringList{// the export's head word is not where the plain word would be
                           "1-Word: 03056 No Match found for <\\~*logos\\~> KyvGreek Word: \\~*\\\\ logo",
                           "2-Word: 00025 Unmatched Words in <\\~agapaw\\~> KyvGreek Word: \\~agapaw\\~ Count 6"}));
    EXPECT_TRUE(dialogs->Shown().isEmpty());
}

namespace {

// A Strong's Greek word list and lexicon export of our own: thirty entries
// with their real numbers and words, in the program's Greek coding, the
// export's head words without accents; the short glosses are written for the
// test. Among them a word list typo (3101), a capital in the export (5547),
// an entry citing another Greek word (26), an export entry the list lacks (1)
// and a list word the export lacks (3588).
struct TLexiconWord {
    // The key that joins the word list and the export; it is also the index into the finished
    // Strongs.txt.
    int Number;
    const char *Translit;
    const char *Accented; // the word list's form
    // It equals Accented with the accents and breathings taken off, except in 3101, where the
    // letters differ, and 5547, where the capital does.
    const char *Head;     // the export's head word
    const char *Gloss;
};
const TLexiconWord kLexicon[] = {
    {25, "agapao", "a)gapa/w", "agapaw", "to love (in a social or moral sense)."},
    {26, "agape", "a)ga/ph", "agaph", "from \\~agapaw\\~ (25); love, affection or benevolence; a love-feast."},
    {40, "hagios", "a(/giov", "agiov", "sacred, pure, blameless; holy."},
    {225, "aletheia", "a)lh/yeia", "alhyeia", "truth."},
    {266, "hamartia", "a(marti/a", "amartia", "a sin, offence."},
    {444, "anthropos", "a)/nyrwpov", "anyrwpov", "man-faced, a human being."},
    {652, "apostolos", "a)po/stolov", "apostolov", "a delegate, messenger, one sent forth."},
    {932, "basileia", "basilei/a", "basileia", "royalty, rule, a realm; kingdom."},
    {1093, "ge", "gh=", "gh", "soil, a region, the whole of the terrene globe; earth, land."},
    {1343, "dikaiosune", "dikaiosu/nh", "dikaiosunh", "equity of character or act; righteousness."},
    {1515, "eirene", "ei)rh/nh", "eirhnh", "peace, prosperity, quietness, rest."},
    {1577, "ekklesia", "e)kklhsi/a", "ekklhsia", "a calling out, a popular meeting; assembly, church."},
    {1680, "elpis", "e)lpi/v", "elpiv", "expectation or confidence; hope."},
    {2098, "euaggelion", "eu)agge/lion", "euaggelion", "a good message; gospel."},
    {2222, "zoe", "zwh/", "zwh", "life."},
    {2316, "theos", "yeo/v", "yeov", "a deity; God, god."},
    {2424, "Iesous", ")Ihsou=v", "Ihsouv", "of Hebrew origin; Jesus."},
    {2889, "kosmos", "ko/smov", "kosmov", "orderly arrangement; the world."},
    {2962, "kurios", "ku/riov", "kuriov", "supreme in authority, controller; Lord, master, Sir."},
    {3056, "logos", "lo/gov", "logov", "something said, including the thought; word, saying, account."},
    {3101, "mathetes", "maqhth/v", "mayhthv", "a learner, pupil; disciple."},
    {3772, "ouranos", "ou)rano/v", "ouranov", "the sky; heaven."},
    {3962, "pater", "path/r", "pathr", "a father."},
    {4102, "pistis", "pi/stiv", "pistiv", "persuasion, credence; faith, belief."},
    {4151, "pneuma", "pneu=ma", "pneuma", "a current of air, breath; spirit."},
    {4991, "soteria", "swthri/a", "swthria", "rescue or safety; salvation, health."},
    {5207, "huios", "ui(o/v", "uiov", "a son."},
    {5457, "phos", "fw=v", "fwv", "luminousness; light."},
    {5485, "charis", "ca/riv", "cariv", "graciousness; grace, favour."},
    {5547, "Christos", "cristo/v", "Cristov", "anointed, the Messiah; Christ."},
};

} // namespace

// A head word that is a phrase the lexicon heads its entry with takes its
// accents whole and is no fault; only the planted fault is reported.
TEST(GreekLexiconAccents, APhraseEntryIsNoFault)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString path = work.path() + u'/';
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    const auto write = [](const QString &name, const QStringList &lines) {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(StrngLst::SaveToFile(list, name, false));
    };
    // 1490 and 1527 as the public lexicon heads them: an optional part in
    // brackets and an elided word, the word list writing them its own way.
    write(path + "Strongs.CSV", {"Number\tTranslit\tGreek", "3739\thos an\to(/v a)/n", "3101\tmathetes\tmaqhth/v",
                                 "1490\tei de me(ge)\tei) de\\ mh/(ge)", "1527\theis kath heis\tei(=v kay\u2019 ei(=v"});
    write(path + "_Strong_Greek.Exp", {"$$$ 3739", "\\~ov an\\~ hos an; whoever.", "", "$$$ 3101",
                                       "\\~maqhtns\\~ mathetes; a learner.", "", "$$$ 1490",
                                       "\\~ei de mh(ge)\\~ ei de me(ge); but if not.", "", "$$$ 1527",
                                       "\\~eiv kay' eiv\\~ heis kath heis; one by one.", ""});
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(GreekInt::AddAccentsToGreekLexicon());
    Services::ShellQueries.IniRegistryRead.Reset();
    // Three rows have a space in their Greek column, yet no box reports more than one word,
    // because the export heads those entries with the same phrase.
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    TStringList lexicon, errors;
    ASSERT_TRUE(StrngLst::LoadFromFile(lexicon, path + "_Strong_Greek.Txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(errors, path + "Errors.txt"));
    EXPECT_EQ(lexicon[1], "\\~o(/v a)/n\\~ hos an; whoever.");
    EXPECT_EQ(lexicon[7], "\\~ei) de\\ mh/(ge)\\~ ei de me(ge); but if not.");
    EXPECT_EQ(lexicon[10], "\\~ei(=v kay\u2019 ei(=v\\~ heis kath heis; one by one.");
    TStringList words;
    ASSERT_TRUE(StrngLst::LoadFromFile(words, path + "Strongs.txt"));
    // The plain form drops the apostrophe along with the accents, and the phrase is still matched
    // with "eiv kay' eiv" in the export.
    EXPECT_EQ(words[1527], "1527 \"ei(=v kay\u2019 ei(=v\" \"eiv kay eiv\"");
    // The export has "maqhtns" where the list gives "maqhthv", so 3101 is the one entry left
    // without a match.
    ASSERT_EQ(errors.Count(), 1) << errors.ToQStringList().join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].startsWith("1-Word: 03101 No Match found")) << errors[0].toStdString();
}

TEST(GreekLexiconAccents, ALexiconOfThirtyEntries)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString path = work.path() + u'/';
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    QStringList csv{"Number\tTranslit\tGreek"};
    QStringList exported{"$$$ 1", "\\~A\\~ A; the first letter of the alphabet; Alpha.", ""};
    // The expected lexicon grows beside the export in the loop. Entry 1 is not in the word list
    // and must come through unchanged, without a report.
    QStringList expected = exported;
    for (const TLexiconWord &w : kLexicon) {
        csv << QString("%1\t%2\t%3").arg(w.Number).arg(w.Translit, w.Accented);
        // A second, identical row for 2316 brings up the duplicate box even though nothing in it
        // differs.
        if (w.Number == 2316)
            csv << "2316\ttheos\tyeo/v";
        const QString rest = QString(" %1; %2").arg(w.Translit, w.Gloss);
        exported << QString("$$$ %1").arg(w.Number) << "\\~" + QString(w.Head) + "\\~" + rest << "";
        // Three outcomes: 3101 keeps its plain head word because the letters do not match, 5547
        // takes the list's accents but keeps the export's capital, and the others take the list's
        // form as it stands.
        const QString accented = w.Number == 3101 ? QString(w.Head) : w.Number == 5547 ? QString("Cristo/v") : QString(w.Accented);
        expected << QString("$$$ %1").arg(w.Number) << "\\~" + accented + "\\~" + rest << "";
    }
    // A search with a regular expression has to match the whole string, hence the ".*" at the end;
    // the tab keeps the number from matching a longer one. The added word repeats the first, and
    // the row is still reported.
    csv[csv.indexOf(QRegularExpression("^4151\\t.*"))] += " pneu=ma";
    csv[csv.indexOf(QRegularExpression("^5457\\t.*"))] += " fwto/v";
    // A number the export lacks fills its line in Strongs.txt, but adds nothing to the lexicon and
    // is no fault.
    csv << "3588\tho\to(";
    const auto write = [](const QString &name, const QStringList &lines) {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(StrngLst::SaveToFile(list, name, false));
    };
    write(path + "Strongs.CSV", csv);
    write(path + "_Strong_Greek.Exp", exported);

    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(GreekInt::AddAccentsToGreekLexicon());
    Services::ShellQueries.IniRegistryRead.Reset();
    // The two-word head words go to the report, with one box for them all.
    ASSERT_EQ(dialogs->Shown().size(), 2);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Duplicate Index for <2316\ttheos\tyeo/v>");
    EXPECT_EQ(dialogs->Shown()[1].Text, "GreekInt.AddAccentsToGreekLexicon: 2 lines of Strongs.CSV hold more than one "
                                        "word; the first was taken. They are listed in <" + path + "Errors.txt>");

    TStringList words, lexicon, errors;
    ASSERT_TRUE(StrngLst::LoadFromFile(words, path + "Strongs.txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(lexicon, path + "_Strong_Greek.Txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(errors, path + "Errors.txt"));
    EXPECT_EQ(lexicon.ToQStringList(), expected);
    EXPECT_EQ(lexicon[4], "\\~a)gapa/w\\~ agapao; to love (in a social or moral sense).");
    // Accents go to the head word alone. The cited "\\~agapaw\\~" stays plain, and its extra pair
    // of marks is why 26 appears in the report with a count of 4.
    EXPECT_EQ(lexicon[7], "\\~a)ga/ph\\~ agape; from \\~agapaw\\~ (25); love, affection or benevolence; a love-feast.");
    // The numbered faults come first, the unmatched word before the count, although 26 precedes
    // 3101 in the export. The rows with two words follow without a number.
    EXPECT_EQ(errors.ToQStringList(),
              (QStringList{"1-Word: 03101 No Match found for <\\~ma*qhthv\\~> KyvGreek Word: \\~ma*yhthv\\~",
                           "2-Word: 00026 Unmatched Words in <\\~agaph\\~> KyvGreek Word: \\~agaph\\~ Count 4",
                           "Duplicate Entries on a line <4151\tpneuma\tpneu=ma pneu=ma>",
                           "Duplicate Entries on a line <5457\tphos\tfw=v fwto/v>"}));
    // This stops the test if the list is short, since the lines below index up to 6000.
    ASSERT_EQ(words.Count(), 6001);
    EXPECT_EQ(words[0], "0 \"\" \"\"");
    // Numbers without a row in the word list still get their line, with both forms empty; entry 1
    // is one of them although the export has it.
    EXPECT_EQ(words[1], "1 \"\" \"\"");
    EXPECT_EQ(words[26], "26 \"a)ga/ph\" \"agaph\"");
    EXPECT_EQ(words[2316], "2316 \"yeo/v\" \"yeov\"");
    EXPECT_EQ(words[2424], "2424 \")Ihsou=v\" \"Ihsouv\"");
    // The word list's spelling is kept here even though it did not match the export's "mayhthv".
    EXPECT_EQ(words[3101], "3101 \"maqhth/v\" \"maqhthv\"");
    EXPECT_EQ(words[3588], "3588 \"o(\" \"o\"");
    EXPECT_EQ(words[4151], "4151 \"pneu=ma\" \"pneuma\"");
    // The capital taken from the export reaches both forms here, not just the lexicon's head word.
    EXPECT_EQ(words[5547], "5547 \"Cristo/v\" \"Cristov\"");
    EXPECT_EQ(words[6000], "6000 \"\" \"\"");
}
