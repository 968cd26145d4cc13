// The exact text the reader shows, from modules Kyv's compiler made: chosen
// verses of the King James module and of a small modern translation kept in
// Unicode (typographic quotes, punctuation outside its closing quotes), and
// every King James verse against its source text, which differs from what the
// reader shows only by the typographic conversions listed in one place below.
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The conversions from the King James source text (as "bible -l0" prints it)
// to the text the reader shows: the only differences the two may have.
QString AsTheReaderShowsIt(QString source)
{
    // A straight apostrophe is shown as the typographic one (U+2019), also at
    // the end of a word ("sons' wives", "his sons'.").
    source.replace(QLatin1Char('\''), QChar(0x2019));
    // Two hyphens are the em dash ("sin--;" is "sin—;").
    source.replace(QStringLiteral("--"), QStringLiteral("\u2014"));
    // Blanks between words are one blank; none stands at the end of a verse.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    source.replace(blanks, QStringLiteral(" "));
    while (source.endsWith(QLatin1Char(' ')))
        source.chop(1);
    return source;
}

// The verse's text without its frame: the verse marks and the blank after the first.
QString VerseUnframed(const QString &text)
{
    QString out = text;
    const QChar mark(Global::FC::Version);
    if (out.startsWith(mark))
        out.remove(0, 1);
    if (out.endsWith(mark))
        out.chop(1);
    if (out.startsWith(QLatin1Char(' ')))
        out.remove(0, 1);
    return out;
}

class ExactTextTest : public LiteTest::ReaderTest {
protected:
    QString Verse(TDataBase &db, const char *passage)
    {
        const int n = db.PassageToVerseNumber(QLatin1String(passage));
        return n > 0 ? VerseUnframed(db.GetVerseText(n)) : QStringLiteral("(no verse %1)").arg(QLatin1String(passage));
    }
};

TEST_F(ExactTextTest, ChosenVersesOfBothModules)
{
    TDataBase kjv, mev;
    ASSERT_TRUE(kjv.Open(LiteTest::FixturesDir() + "/KJV"));
    ASSERT_TRUE(mev.Open(LiteTest::FixturesDir() + "/Mev"));
    struct Case {
        TDataBase *db;
        const char *passage;
        QString text;
    };
    const Case cases[] = {
        // A possessive apostrophe inside a sentence and before a full stop.
        {&kjv, "Ge 7:7",
         QStringLiteral("And Noah went in, and his sons, and his wife, and his sons\u2019 wives with him, into the ark, "
                        "because of the waters of the flood.")},
        {&kjv, "Le 7:31",
         QStringLiteral("And the priest shall burn the fat upon the altar: but the breast shall be Aaron\u2019s and his "
                        "sons\u2019.")},
        {&kjv, "Ge 3:20", QStringLiteral("And Adam called his wife\u2019s name Eve; because she was the mother of all living.")},
        // The modern translation: its quotes and its punctuation stay where its text has them.
        {&mev, "Ge 1:3", QStringLiteral("And God said, \u201CLet there be light\u201D, and there was light.")},
        {&mev, "Ge 1:5",
         QStringLiteral("God called the light \u201Cday\u201D, and the darkness he called \u201Cnight\u201D. And there "
                        "was evening, and there was morning\u00A0\u2014\u00A0the first day.")},
        {&mev, "Ge 4:9",
         QStringLiteral("Then the LORD said to Cain, \u201CWhere is your brother Abel?\u201D \u201CI don\u2019t "
                        "know\u201D, he replied. \u201CAm I my brother\u2019s keeper?\u201D")},
        {&mev, "Ge 7:7",
         QStringLiteral("And Noah and his sons and his wife and his sons\u2019 wives entered the ark to escape the "
                        "waters of the flood.")},
        {&mev, "Ge 31:35",
         QStringLiteral("Rachel said to her father, \u201CDon\u2019t be angry, my lord, that I cannot stand up in your "
                        "presence; I\u2019m having my period\u201D. So he searched but could not find the household "
                        "gods.")},
        {&mev, "Ge 37:22",
         QStringLiteral("\u201CDon\u2019t shed any blood\u201D; throw him into this cistern here in the wilderness, "
                        "but don\u2019t lay a hand on him.")},
        // A closing quote glued to the next word stays glued, as the source
        // has it; an opening quote after a dash stays with its word.
        {&mev, "Ge 2:23",
         QStringLiteral("The man said, \u201CThis is now bone of my bones.\u201DThen he called her woman.")},
        {&mev, "Ge 2:24",
         QStringLiteral("\u201CWhy do you ask me?\u201DHe went on, \u201CI am the Alpha and the Omega,\u201Dsays the "
                        "LORD.")},
        {&mev, "Ge 3:6",
         QStringLiteral("He cried out to the man\u00A0\u2014\u00A0\u201CScoffer\u201D, and the man answered nothing.")},
        // A single closing quote before a double one gets a no-break space between them.
        {&mev, "Ge 43:3",
         QStringLiteral("But Judah said to him, \u201CThe man warned us solemnly, \u2018You will not see my face "
                        "again unless your brother is with you.\u2019\u00A0\u201D")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Verse(*c.db, c.passage), c.text) << c.passage;
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST_F(ExactTextTest, EveryKingJamesVerseIsItsSourceButForTheListedConversions)
{
    TDataBase db;
    ASSERT_TRUE(db.Open(LiteTest::FixturesDir() + "/KJV"));
    const QStringList source = LiteTest::KingJamesSourceVerses();
    ASSERT_EQ(source.size(), 31102);
    int mismatches = 0;
    for (int n = 1; n <= 31102 && mismatches < 5; ++n) {
        const QString shown = VerseUnframed(db.GetVerseText(n));
        const QString expected = AsTheReaderShowsIt(source.at(n - 1));
        if (shown != expected) {
            ++mismatches;
            ADD_FAILURE() << "verse " << n << "\n reader: " << shown.toStdString() << "\n source: "
                          << expected.toStdString();
        }
    }
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

} // namespace
