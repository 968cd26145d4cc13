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
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GreekMergeTest : public NoteSetCatalogueTest {
protected:
    void Write(TNotePtr set, int verse, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, verse, lines, "2026/12/16 05:00", false, true));
    }
    QStringList Read(TNotePtr set, int verse)
    {
        TStringList lines;
        DLLNotes::NoteRead(NTS, set, verse, lines);
        return lines.ToQStringList();
    }
    Platform::TScopedScriptedDialogs dialogs_;
};

constexpr int Mt11 = 23146;

} // namespace

TEST(GreekMerge, GlossesGoBeforeTheirNumbers)
{
    const QStringList greek{"Mt 1:1", "\\~Bi/blos\\~ 976", "\\~gene/sews\\~ 1078", "\\~*)Ihsou=\\~ 2424", "\\~gene/sews\\~ 1078"};
    const QStringList interlinear{"Bi/blos 976 {[the] book} gene/sews 1078 {of generation;}", "*)Ihsou 2424 {of jesus}"};
    QStringList result;
    ASSERT_TRUE(GreekAccents::MergeTexts(interlinear, greek, {"The book of the generation of Jesus"}, result));
    EXPECT_EQ(result, (QStringList{"Mt 1:1", "\\~Bi/blos\\~ \\@the\\@ book 976", "\\~gene/sews\\~ of generation 1078",
                                   "\\~*)Ihsou=\\~ of Jesus 2424", "\\~gene/sews\\~ 1078", "\\+",
                                   "The book of the generation of Jesus"}));
}

TEST_F(GreekMergeTest, ThreeVersesAndAMissingModuleWritesNothing)
{
    const TNotePtr ignt = CreateSet("_IGNT", 4), tr = CreateSet("_TR1995", 4), literal = CreateSet("_LiteralNT", 4);
    const TNotePtr analytical = CreateSet("_Analytical", 4);
    for (int k = 0; k < 3; ++k) {
        Write(ignt, Mt11 + k, {QString("lo/gos %1 {word}").arg(3056 + k)});
        Write(tr, Mt11 + k, {"Mt", QString("\\~lo/gos\\~ %1").arg(3056 + k)});
        Write(literal, Mt11 + k, {"word"});
        Write(analytical, Mt11 + k, {"old note"});
    }
    Write(analytical, 31102, {"untouched"});
    ASSERT_TRUE(GreekAccents::MergeTR1995IGNTLiteralNT());
    EXPECT_EQ(Read(analytical, Mt11 + 1), (QStringList{"Mt", "\\~lo/gos\\~ word 3057", "\\+", "word"}));
    EXPECT_EQ(Read(analytical, 31102), QStringList{"untouched"});
    EXPECT_TRUE(dialogs_->Shown().isEmpty());
}

TEST_F(GreekMergeTest, MissingModuleIsNamedAndNothingIsWritten)
{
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
    EXPECT_EQ(GreekInt::FixGreekCase("\\~Logos", "lo/gos"), "Lo/gos");
    EXPECT_EQ(GreekInt::FixGreekCase("\\~logos", "lo/gos"), "lo/gos");
    EXPECT_EQ(GreekInt::FixGreekCase("\\~Ihsous", ")ihsou=s"), ")Ihsou=s");
    EXPECT_EQ(GreekInt::FlagDifference("\\~logos\\~", "\\~lagos\\~"), "\\~l*ogos\\~");
    EXPECT_EQ(GreekInt::FlagDifference("\\~logos\\~", "\\~logo\\~"), "\\~logos\\~*");
    EXPECT_EQ(GreekInt::FlagDifference("same", "same"), "same");
}

TEST(GreekLexiconAccents, HeadWordsTakeTheirAccents)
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
    write(path + "Strongs.CSV", {"Number\tTranslit\tGreek", "3056\tlogos\tlo/gos", "2424\tIesous\t)ihsou=s", "25\tagapao\ta)gapa/w"});
    write(path + "_Strong_Greek.Exp", {"$$$ 3056", "\\\\\\~ logos\\~ word", "", "$$$ 2424", "\\~Ihsous\\~ Jesus", "", "$$$ 25",
                                       "\\~agapaw\\~ to love \\~a\\~ \\~b\\~"});
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(GreekInt::AddAccentsToGreekLexicon());
    Services::ShellQueries.IniRegistryRead.Reset();
    TStringList words, lexicon, errors;
    ASSERT_TRUE(StrngLst::LoadFromFile(words, path + "Strongs.txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(lexicon, path + "_Strong_Greek.Txt"));
    ASSERT_TRUE(StrngLst::LoadFromFile(errors, path + "Errors.txt"));
    EXPECT_EQ(words.Count(), 6001);
    EXPECT_EQ(words[2424], "2424 \")Ihsou=s\" \"Ihsous\"");
    EXPECT_EQ(words[3056], "3056 \"lo/gos\" \"logos\"");
    EXPECT_EQ(words[25], "25 \"a)gapa/w\" \"agapaw\"");
    EXPECT_EQ(lexicon.ToQStringList().mid(0, 5),
              (QStringList{"$$$ 3056", "\\~\\\\ logos\\~ word", "", "$$$ 2424", "\\~)Ihsou=s\\~ Jesus"}));
    EXPECT_EQ(errors.ToQStringList(),
              (QStringList{// the export's head word is not where the plain word would be
                           "1-Word: 03056 No Match found for <\\~*logos\\~> KyvGreek Word: \\~*\\\\ logo",
                           "2-Word: 00025 Unmatched Words in <\\~agapaw\\~> KyvGreek Word: \\~agapaw\\~ Count 6"}));
    EXPECT_TRUE(dialogs->Shown().isEmpty());
}
