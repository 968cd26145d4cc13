// What printing adds to a sermon of the collection: the cited hymns from the
// hymnal with the copyright block, and the other sermons on its text, read
// from note sets written with the engine's own writer.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/NeighbourServices.h"
#include "engine/DLLNotes.h"
#include "notes/SermonFormat.h"
#include "platform/StringList.h"

#include <QDate>

namespace {

// Each case puts a sermon's lines through one of the two SermonFormat steps and compares the
// outcome with the expected lines, both joined to one string. A case creates just the companion
// sets it needs.
class SermonPrintTest : public KjvNoteSetFixture {
protected:
    // The lines after the step, joined by "|" (readable when they differ).
    static std::string Run(void (*step)(TStringList &), const QStringList &lines)
    {
        // The step edits this list in place, so the caller's lines stay as they were and can serve
        // again in the expected value.
        TStringList list;
        list.SetLines(lines);
        step(list);
        return Joined(list.ToQStringList());
    }
    static std::string Joined(const QStringList &lines) { return lines.join(u'|').toStdString(); }
};

TEST_P(SermonPrintTest, NothingIsAddedWithoutTheCompanionSets)
{
    // One citation of each kind, so both steps meet something to look up and must still leave
    // every line alone, the heading included.
    const QStringList sermon{"\\$The Sower\\$", "We sing {\\\\See Spurgeon_Hymnal 12\\\\}",
                             "\\!For other sermons on this text:\\!", "{\\\\See _Spurgeon_SermonTexts Ge1:1\\\\}"};
    EXPECT_EQ(Run(&SermonFormat::AppendHymnsToSermon, sermon), Joined(sermon));
    EXPECT_EQ(Run(&SermonFormat::InsertOtherSermonInformationIntoSermon, sermon), Joined(sermon));
}

TEST_P(SermonPrintTest, CitedHymnsAreAppendedWithTheCopyrightBlock)
{
    const TNotePtr hymnal = CreateSet(QStringLiteral("Spurgeon_Hymnal"), mcTopics);
    // Topics 12 and 40 are the numbers cited below. The leading "#" is part of the stored line and
    // is gone in the expected print.
    Write(TPC, hymnal, 12, {"#Come, ye sinners, poor and needy,", "#Weak and wounded, sick and sore;"});
    Write(TPC, hymnal, 40, {"#Jesus, lover of my soul,"});
    Services::ShellQueries.IniRegistryRead.Set([](const QString &key) {
        return key == QLatin1String(SermonFormat::SermonCopyrightKey) ? QStringLiteral("Sermon edition $$$, for study")
                                                                      : QString();
    });
    // The first and last lines cite a hymn; the lower-case citation has no number and must add
    // nothing, without stopping the search for hymn 40 after it.
    const QStringList sermon{"\\$The Sower\\$", "We sing {\\\\See Spurgeon_Hymnal 12\\\\} @@ before the sermon",
                             "A line that names no hymn.", "{\\\\See spurgeon_hymnal no number\\\\}",
                             "And after it {\\\\See Spurgeon_Hymnal 40\\\\}"};
    const QString year = QString::number(QDate::currentDate().year());
    const QStringList expected = sermon + QStringList{"Come, ye sinners, poor and needy,",
                                                      "Weak and wounded, sick and sore;", "Jesus, lover of my soul,",
                                                      "\\+", "\\!Sermon edition " + year + ", for study\\!"};
    EXPECT_EQ(Run(&SermonFormat::AppendHymnsToSermon, sermon), Joined(expected));
    // The hook is shared by the whole program. The checks above are EXPECTs, so a mismatch still
    // reaches this line.
    Services::ShellQueries.IniRegistryRead.Reset();
}

TEST_P(SermonPrintTest, OtherSermonsOnTheTextReplaceTheLineThatNamesIt)
{
    const TNotePtr texts = CreateSet(QStringLiteral("_Spurgeon_SermonTexts"), mcNotes);
    // The note's first line is its title and is not printed. The others come out with three blanks
    // in front, whether stored with none or with four.
    Write(NTS, texts, 1, {"Sermons on Genesis 1:1", "No. 1234 The First Day", "    No. 2001 Light Out of Darkness"});
    Write(NTS, texts, 3, {"Sermons on Genesis 1:3", "No. 77 Let There Be Light"});
    // The last reference names no verse, so its line must stay as written while the other two are
    // replaced.
    const QStringList sermon{"\\$The Creator\\$",
                             "\\!For other sermons on this text:\\!",
                             "{\\\\See _Spurgeon_SermonTexts Ge1:1\\\\}",
                             "The sermon's text.",
                             "\\!For other sermons on this text:\\!",
                             "{\\\\See _Spurgeon_SermonTexts Ge1:3\\\\}",
                             "\\!For other sermons on this text:\\!",
                             "{\\\\See _Spurgeon_SermonTexts nowhere\\\\}"};
    EXPECT_EQ(Run(&SermonFormat::InsertOtherSermonInformationIntoSermon, sermon),
              Joined({"\\$The Creator\\$", "\\!For other sermons on this text:\\!", "   No. 1234 The First Day",
                           "   No. 2001 Light Out of Darkness", "The sermon's text.",
                           "\\!For other sermons on this text:\\!", "   No. 77 Let There Be Light",
                           "\\!For other sermons on this text:\\!", "{\\\\See _Spurgeon_SermonTexts nowhere\\\\}"}));
}

// Without a value here the TEST_P cases would not run. A second value would need a name of its
// own, since the lambda answers "Plain" for both.
INSTANTIATE_TEST_SUITE_P(Modes, SermonPrintTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace
