// The legacy Greek and Hebrew codes both ways: the tables, the runs and their
// markers, composition, reading order, shin and sin dots, and the table check.
#include "search/GrkHeb.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "search/SearchInstall.h"

#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "core/debug.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace GrkHeb;

namespace {

const QString G = QStringLiteral("\\~"); // Greek marker
const QString H = QStringLiteral("\\^"); // Hebrew marker

QString U(std::initializer_list<char16_t> codes)
{
    QString s;
    for (char16_t c : codes)
        s += QChar(c);
    return s;
}

class GrkHebTest : public ::testing::Test {
protected:
    void SetUp() override { InitialGrkHeb(); }
    Platform::TScopedScriptedDialogs dialogs;
};

QStringList Lines(const TStringList &list) { return list.ToQStringList(); }

} // namespace

TEST_F(GrkHebTest, EdgeCasesOfTheConversions)
{
    bool greekOn = false;
    // Omicron and acute compose; final sigma is "v".
    EXPECT_EQ(ConvertKYVGreekToUnicode(G + "lo/gov" + G, greekOn), G + U({0x03BB, 0x03CC, 0x03B3, 0x03BF, 0x03C2}) + G);
    EXPECT_FALSE(greekOn);
    // Only the rows of the composition table are joined.
    EXPECT_EQ(ConvertKYVGreekToUnicode(G + "a)/" + G, greekOn), G + U({0x03B1, 0x0313, 0x0301}) + G);
    EXPECT_EQ(ConvertKYVGreekToUnicode(G + "a)=" + G, greekOn), G + U({0x1F06}) + G);
    // A grave directly before the closing marker, and two graves in a row.
    EXPECT_EQ(ConvertKYVGreekToUnicode(G + "a\\" + G, greekOn), G + U({0x03B1, 0x0300}) + G);
    EXPECT_EQ(ConvertKYVGreekToUnicode(G + "a\\\\b" + G, greekOn), G + U({0x03B1, 0x0300, 0x0300, 0x03B2}) + G);
    // Outside Greek a backslash pair and the bold-underline code are left.
    EXPECT_EQ(ConvertKYVGreekToUnicode("a\\\\b \\_x", greekOn), "a\\\\b \\_x");
    // An empty Greek pair survives the way back.
    EXPECT_EQ(ConvertUnicodeToKyvGreek("x " + G + G + " y", "t"), "x " + G + G + " y");
    EXPECT_EQ(ConvertUnicodeToKyvGreek(U({0x03BB, 0x03CC, 0x03B3, 0x03BF, 0x03C2}), "t"), G + "lo/gov" + G);
    // Greek that already stands between markers keeps them: a converted
    // text goes back to the legacy code it came from.
    const QString logos = U({0x03BB, 0x03CC, 0x03B3, 0x03BF, 0x03C2});
    EXPECT_EQ(ConvertUnicodeToKyvGreek(G + logos + G + " 3056 " + logos, "t"), G + "lo/gov" + G + " 3056 " + G + "lo/gov" + G);
    EXPECT_EQ(ConvertUnicodeToKyvGreek(G + "ab" + G + logos, "t"), G + "ablo/gov" + G);
}

TEST_F(GrkHebTest, TheGreekStateBelongsToTheCaller)
{
    // The state passed in is the state at the end of the text; the state
    // returned is the one at its start.
    bool greekOn = true;
    EXPECT_EQ(ConvertKYVGreekToUnicode("ab" + G + "cd", greekOn), "ab" + G + U({0x03C7, 0x03B4}));
    EXPECT_FALSE(greekOn);
    greekOn = false;
    EXPECT_EQ(ConvertKYVGreekToUnicode("ab" + G + "cd", greekOn), U({0x03B1, 0x03B2}) + G + "cd");
    EXPECT_TRUE(greekOn);
}

TEST_F(GrkHebTest, HebrewTypedInReadingOrderComesBackInReadingOrder)
{
    const QString shalom = U({0x05E9, 0x05DC, 0x05D5, 0x05DD});
    const QString olam = U({0x05E2, 0x05D5, 0x05DC, 0x05DD});
    const struct {
        QString unicode, legacy;
    } cases[] = {
        {shalom, H + "Mwlc" + H},
        {"in " + shalom + " " + olam + " end", "in " + H + "Mlwe Mwlc" + H + " end"},
        {shalom + QChar(0x05BE) + olam, H + "Mlwe-Mwlc" + H}, // maqaf
    };
    for (const auto &c : cases) {
        const QString legacy = ConvertUnicodeToKyvHebrew(c.unicode, "t");
        EXPECT_EQ(legacy, c.legacy) << qPrintable(c.unicode);
        bool hebrewOn = false;
        QString back = ConvertKYVHebrewToUnicode(legacy, true, hebrewOn);
        EXPECT_FALSE(hebrewOn);
        EXPECT_EQ(back.remove(H), c.unicode);
    }
    // Text that already holds markers only has its codes replaced.
    EXPECT_EQ(ConvertUnicodeToKyvHebrew(H + shalom + H, "t"), H + "clwM" + H);
    // A run opened directly after a word gets a space before its marker.
    EXPECT_EQ(ConvertKYVHebrewToUnicode("x" + H + "b" + H, false), "x " + H + QChar(0x05D1) + H);
}

TEST_F(GrkHebTest, AStrayHebrewMarkerStaysInItsOwnText)
{
    // One text starts inside a run; the next conversion starts afresh.
    bool hebrewOn = false;
    EXPECT_EQ(ConvertKYVHebrewToUnicode("b" + H + "b", false, hebrewOn), QChar(0x05D1) + H + "b");
    EXPECT_TRUE(hebrewOn);
    EXPECT_EQ(ConvertKYVHebrewToUnicode("b", false), "b");
    // The list form carries the state from line to line.
    TStringList lines;
    lines.SetLines({H + "b", "b" + H, "b"});
    ConvertKYVHebrewToUnicode(lines, false);
    EXPECT_EQ(Lines(lines), QStringList({H + QChar(0x05D1), QString(QChar(0x05D1)) + H, "b"}));
}

TEST_F(GrkHebTest, ShinAndSinDotsJoinTheirLetter)
{
    const QChar shin(0x05E9), shinDot(0x05C1), sinDot(0x05C2), qamats(0x05B8);
    const struct {
        QString text, joined;
    } cases[] = {
        {QString(shinDot) + shin, QString(QChar(0xFB2A))},
        {QString(shin) + shinDot, QString(QChar(0xFB2A))},
        {QString(shin) + qamats + shinDot, QString(QChar(0xFB2A)) + qamats},
        {QString(shin) + "abc" + shinDot, QString(shin) + "abc" + shinDot}, // too far away
        {QString(shin) + sinDot + "x", QString(QChar(0xFB2B)) + "x"},
    };
    for (const auto &c : cases) {
        const QString dotted = ConvertLegacyShinSin(c.text, shinDot, QChar(0xFB2A), "t");
        EXPECT_EQ(ConvertLegacyShinSin(dotted, sinDot, QChar(0xFB2B), "t"), c.joined);
    }
    EXPECT_EQ(ConvertUnicodeToKyvHebrew(QString(shinDot) + shin + qamats, "t"), H + "Av" + H);
}

TEST_F(GrkHebTest, AnUnbalancedParagraphGetsTheMarkerLine)
{
    TStringList lines;
    lines.SetLines({G + "a" + G, "", "x " + G + "b", "y"});
    ConvertKYVGreekToUnicode(lines);
    EXPECT_EQ(Lines(lines), QStringList({G + QChar(0x03B1) + G, "*** Unbalanced GreekOn Markers in following paragraph.", "",
                                         QString(QChar(0x03BE)) + " " + G + "b", "y"}));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Unbalanced GreekOn Markers (\\~) after line: 1");
}

TEST_F(GrkHebTest, EveryCodeMapsPerTable)
{
    const QString greekCodes = "ABCDEFGHIKLMNOPQRSTUWXYZabcdefghiklmnopqrstuwxyzv'()/<=>\\^_`|";
    const QString greekUnicode = QString::fromUtf8("ΑΒΧΔΕΦΓΗΙΚΛΜΝΟΠΨΡΣΤΥΩΞΘΖαβχδεφγηικλμνοπψρστυωξθζς") +
                                 U({0x1FBF, 0x0314, 0x0313, 0x0301, 0x02BD, 0x0342, 0x02BC, 0x0300, 0x0308, 0x0020, 0x02CB,
                                    0x0345});
    ASSERT_EQ(greekCodes.size(), greekUnicode.size());
    const QString hebrewCodes = "abcdefghjklmnopqrstuvwxyzKMNPUABCDEFGHWXYZ\"+-.;|_[";
    const QString hebrewUnicode =
        U({0x05D0, 0x05D1, 0x05E9, 0x05D3, 0x05E2, 0x05C6, 0x05D2, 0x05D4, 0x05D8, 0x05DB, 0x05DC, 0x05DE, 0x05E0,
           0x05E1, 0x05E4, 0x05E7, 0x05E8, 0xFB2B, 0x05EA, 0x05E6, 0xFB2A, 0x05D5, 0x05D7, 0x05D9, 0x05D6, 0x05DA,
           0x05DD, 0x05DF, 0x05E3, 0x05E5, 0x05B8, 0x05B7, 0x05B4, 0x05B5, 0x05B6, 0x05BC, 0x05BB, 0x05B9, 0x05B0,
           0x05B1, 0x05B2, 0x05B3, 0x05F4, 0x05F3, 0x05BE, 0x05C4, 0x05C3, 0x05C0, 0x0020, 0x005D});
    ASSERT_EQ(hebrewCodes.size(), hebrewUnicode.size());
    for (int c = 0; c < 0x3000; ++c) {
        const QChar ch(c);
        const qsizetype g = greekCodes.indexOf(ch), h = hebrewCodes.indexOf(ch);
        if (c != 0x2018 && c != 0x2019) {
            EXPECT_EQ(FromKyvGreekToUnicode(ch), g >= 0 ? greekUnicode[g] : ch) << c;
        }
        EXPECT_EQ(FromKyvHebrewToUnicode(ch), h >= 0 ? hebrewUnicode[h] : ch) << c;
        if (c > 127 && !hebrewUnicode.contains(ch)) {
            EXPECT_EQ(FromUnicodeToKyVHebrew(ch), ch) << c;
        }
    }
    // The typographic quotes read as the two spacing accents.
    EXPECT_EQ(FromKyvGreekToUnicode(QChar(0x2018)), QChar(0x02CB));
    EXPECT_EQ(FromKyvGreekToUnicode(QChar(0x2019)), QChar(0x1FBF));
    for (qsizetype k = 0; k < hebrewUnicode.size(); ++k)
        if (hebrewUnicode[k].unicode() > 127) {
            EXPECT_EQ(FromUnicodeToKyVHebrew(hebrewUnicode[k]), hebrewCodes[k]);
        }
    for (qsizetype k = greekCodes.indexOf(u'\''); k < greekCodes.size(); ++k)
        if (greekUnicode[k] != u' ') {
            EXPECT_EQ(FromUnicodeGreekAccentsToKYVAccents(greekUnicode[k]), greekCodes[k]);
        }
}

// The legacy form the scheme gives a precomposed letter, from Unicode's own
// decomposition: lower case takes its marks behind it in decomposition order,
// capitals take breathing and acute or grave before them; short and long
// marks are dropped.
QString SchemeForm(char16_t code)
{
    const QString nfd = QString(QChar(code)).normalized(QString::NormalizationForm_D);
    const QString codes = "ABCDEFGHIKLMNOPQRSTUWXYZabcdefghiklmnopqrstuwxyzv";
    const QString letters = QString::fromUtf8("ΑΒΧΔΕΦΓΗΙΚΛΜΝΟΠΨΡΣΤΥΩΞΘΖαβχδεφγηικλμνοπψρστυωξθζς");
    const qsizetype letter = letters.indexOf(nfd[0]);
    if (letter < 0)
        return QString();
    const bool capital = nfd[0].isUpper();
    QString before, after;
    for (QChar mark : nfd.mid(1)) {
        switch (mark.unicode()) {
        case 0x0313: (capital ? before : after) += capital ? u'>' : u')'; break;
        case 0x0314: (capital ? before : after) += capital ? u'<' : u'('; break;
        case 0x0301: (capital ? before : after) += capital ? u'\'' : u'/'; break;
        case 0x0300: (capital ? before : after) += capital ? u'`' : u'\\'; break;
        case 0x0342: after += u'='; break;
        case 0x0308: after += u'^'; break;
        case 0x0345: after += u'|'; break;
        case 0x0304: case 0x0306: break;
        default: return QStringLiteral("unexpected mark");
        }
    }
    return before + codes[letter] + after;
}

// The rows the scheme does not give (stigma, two diaeresis rows written
// circumflex first, and the spacing marks), with their forms.
const QMap<char16_t, QString> &RowsOutsideTheScheme()
{
    static const QMap<char16_t, QString> rows = {
        {0x03DB, "v"},   {0x1FD7, "i=^"}, {0x1FE7, "u=^"}, {0x1FBD, ">"},  {0x1FBE, ""},  {0x1FBF, ">"},   {0x1FC0, "="},
        {0x1FC1, "=^"},  {0x1FCD, ">`"},  {0x1FCE, ">'"},  {0x1FCF, ">="}, {0x1FDD, "<`"}, {0x1FDE, "<'"}, {0x1FDF, "<="},
        {0x1FED, "^\\"}, {0x1FEE, "^/"},  {0x1FEF, ""},    {0x1FFD, ""},   {0x1FFE, "("}, {0x1FFF, ">"},
    };
    return rows;
}

TEST_F(GrkHebTest, ThePrecomposedRowsFollowTheirScheme)
{
    int count = 0;
    const TGreekRow *rows = PrecomposedRows(count);
    ASSERT_EQ(count, 316);
    QList<char16_t> unassigned;
    for (int k = 0; k < count; ++k) {
        const TGreekRow &row = rows[k];
        if (QChar(row.Unicode).category() == QChar::Other_NotAssigned && row.Unicode != 0x1FFF) {
            unassigned.append(row.Unicode);
            EXPECT_EQ(row.Legacy(), nullptr);
            EXPECT_EQ(MapUnicodeGreekToKyvGreek(QChar(row.Unicode)), "?#$" + QString::number(row.Unicode, 16).toUpper());
            continue;
        }
        ASSERT_NE(row.Legacy(), nullptr) << int(row.Unicode);
        const QString expected = RowsOutsideTheScheme().value(row.Unicode, SchemeForm(row.Unicode));
        EXPECT_EQ(QString::fromLatin1(row.Legacy()), expected) << std::hex << int(row.Unicode);
        EXPECT_EQ(MapUnicodeGreekToKyvGreek(QChar(row.Unicode)), expected);
    }
    EXPECT_EQ(unassigned.size(), 22);
    EXPECT_EQ(MapUnicodeGreekToKyvGreek(QChar(u'x')), "x");

    const TGreekRow *composition = CompositionRows(count);
    ASSERT_EQ(count, 60);
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(QString::fromLatin1(composition[k].Legacy()), SchemeForm(composition[k].Unicode));
}

TEST_F(GrkHebTest, EveryAssignedRowComesBackFromTheLegacyCode)
{
    // Unicode to legacy to Unicode. A lower-case letter comes back as the same
    // letter (composed where the composition table has a row, else as letter
    // and combining marks); a capital outside the composition table comes
    // back spelled with its spacing prefix marks. Either way the legacy form
    // is stable: converting the result again gives the same code.
    int count = 0;
    const TGreekRow *rows = PrecomposedRows(count);
    int composedBack = 0;
    for (int k = 0; k < count; ++k) {
        const TGreekRow &row = rows[k];
        if (!row.Legacy() || RowsOutsideTheScheme().contains(row.Unicode))
            continue;
        const QString original(QChar(row.Unicode));
        const QString legacy = ConvertUnicodeToKyvGreek(original, "t");
        EXPECT_EQ(legacy, G + QString::fromLatin1(row.Legacy()) + G) << std::hex << int(row.Unicode);
        bool greekOn = false;
        QString back = ConvertKYVGreekToUnicode(legacy, greekOn);
        EXPECT_EQ(ConvertUnicodeToKyvGreek(back, "t"), legacy) << std::hex << int(row.Unicode);
        back.remove(G);
        QString plain = original.normalized(QString::NormalizationForm_D);
        plain.remove(QChar(0x0304)).remove(QChar(0x0306));
        if (!plain[0].isUpper() || back.size() == 1) {
            EXPECT_EQ(back.normalized(QString::NormalizationForm_D), plain) << std::hex << int(row.Unicode);
        }
        composedBack += back.size() == 1;
    }
    EXPECT_GT(composedBack, 100);
    // The composition rows themselves come back composed; rows are joined in
    // table order, so ">A=" meets the row of ">A" first and comes back as
    // U+1F08 with a combining circumflex, the same letter.
    const TGreekRow *composition = CompositionRows(count);
    for (int k = 0; k < count; ++k) {
        bool greekOn = false;
        const QString original(QChar(composition[k].Unicode));
        const QString legacy = ConvertUnicodeToKyvGreek(original, "t");
        const QString back = ConvertKYVGreekToUnicode(legacy, greekOn).remove(G);
        EXPECT_EQ(back.normalized(QString::NormalizationForm_C), original.normalized(QString::NormalizationForm_C))
            << std::hex << int(composition[k].Unicode);
    }
}

TEST_F(GrkHebTest, TheShippedTablesPassTheirCheckAndABrokenRowIsNamed)
{
    KyvTypes::UDPath = KyvTest::ScratchDir("grkheb-debug") + "/";
    debug::InitializationDebug();
    const QString errors = debug::DebugPathAndFileName("Errors.Txt");
    KyvTest::WriteAll(errors, "old");
    InitialGrkHeb();
    EXPECT_FALSE(QFile::exists(errors));
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    KyvTypes::UDPath.clear();
    debug::FinalizationDebug();

    TStringList list;
    const struct {
        QString legacy;
        bool hasLetter;
        QString message;
    } cases[] = {
        {"a'", true, "GrkHeb.ValidateGreekLetterWithAccents: Accent \u1F04(1F04) Written after not before Greek Letter *a'*"},
        {"/a", true, "GrkHeb.ValidateGreekLetterWithAccents: Accent \u1F04(1F04) Written before not after Greek Letter */a*"},
        {"a1", true, "GrkHeb.ValidateGreekLetterWithAccents: Invalid Greek letter *1(0031)*"},
        {"[a])/", true, ""},
        {"=^", false, ""},
    };
    for (const auto &c : cases) {
        list.Clear();
        EXPECT_EQ(ValidateGreekLetterWithAccents(QChar(0x1F04), c.legacy, list), c.hasLetter) << qPrintable(c.legacy);
        EXPECT_EQ(list.Count() ? list[0] : QString(), c.message.isEmpty() ? QString() : c.message) << qPrintable(c.legacy);
    }
}

TEST_F(GrkHebTest, TheHebrewReplacementRowsTakePresentationFormsApart)
{
    int count = 0;
    const THebrewRow *rows = HebrewReplacementRows(count);
    ASSERT_EQ(count, 43);
    for (int k = 0; k < count; ++k) {
        const QString replaced = ConvertUnicodeHebrewToHebrewLetterWithVowels(QString(QChar(rows[k].Unicode)));
        const QString expected = rows[k].Unicode <= 0x05AF ? QString() : QString::fromUtf16(rows[k].Replacement);
        EXPECT_EQ(replaced, expected) << std::hex << int(rows[k].Unicode);
        // A presentation form with dagesh decomposes like Unicode's own rows.
        if (rows[k].Unicode >= 0xFB2E && rows[k].Unicode != 0xFB2C && rows[k].Unicode != 0xFB2D) {
            EXPECT_EQ(replaced, QString(QChar(rows[k].Unicode)).normalized(QString::NormalizationForm_D));
        }
        EXPECT_EQ(IsMappedUnicodeHebrew(QChar(rows[k].Unicode)), !expected.contains(u'?'));
    }
    // Cantillation goes, so does the breve.
    EXPECT_EQ(ConvertUnicodeHebrewToHebrewLetterWithVowels(U({0x05D1, 0x0591, 0x05AF, 0x05B8})), U({0x05D1, 0x05B8}));
    EXPECT_EQ(DeleteCharactersFromText(U({0x03B1, 0x0306})), U({0x03B1}));
}

TEST_F(GrkHebTest, PrefixAccentsOfALowerCaseWordMoveBehindItsFirstLetter)
{
    const struct {
        QString text, expected;
    } cases[] = {
        {">a", "a)"},
        {"<\u2019e>n", "e(/)n"},
        {">A>b", ">A)b"},
        {"123", "123"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertKYVGreekPrefixAccentsForNonCaptialLetter(c.text), c.expected) << qPrintable(c.text);
}

TEST_F(GrkHebTest, WithoutTheTablesNothingIsComposed)
{
    ResetGrkHeb();
    EXPECT_FALSE(GrkHebReady());
    EXPECT_EQ(FromKYVUnicodeToEnhancedUnicodeGreek(U({0x03B1, 0x0313, 0x0342})), U({0x03B1, 0x0313, 0x0342}));
    EXPECT_FALSE(IsUnicodeGreek(QChar(0x03B1)));
    InitialGrkHeb();
    EXPECT_EQ(FromKYVUnicodeToEnhancedUnicodeGreek(U({0x03B1, 0x0313, 0x0342})), U({0x1F06}));
    EXPECT_EQ(FromEnhancedUnicodeGreekToKYVUnicode(U({0x1F06, 0x03AC})), U({0x03B1, 0x0313, 0x0342, 0x03B1, 0x0301}));
    EXPECT_EQ(FromKyvGreekToUnicode("a)="), U({0x1F06}));
}

TEST_F(GrkHebTest, DisplayOrderReversesEachHebrewRun)
{
    const QString a(QChar(0x05D0)), b(QChar(0x05D1)), c(QChar(0x05D2));
    EXPECT_EQ(FormatUnicodeHebrewForDisplayAndPrinting("x " + a + b + " " + c + " y"), "x " + c + " " + b + a + " y");
    EXPECT_EQ(FormatUnicodeHebrewForDisplayAndPrinting(a + ":" + b), b + ":" + a);
    QString text = "abcdef";
    ReverseHebrewText(text, 2, 4);
    EXPECT_EQ(text, "adcbef");
    ReverseHebrewText(text, 5, 99);
    EXPECT_EQ(text, "adcbfe");
}

TEST_F(GrkHebTest, RandomTextsNeverCrashOrHang)
{
    // Markers and backslashes at either end are where the scans step past
    // the text; every conversion must stay inside it.
    const QString alphabet = QStringLiteral("\\~^_ab/)=|v-:[\"") + U({0x03B1, 0x1F06, 0x0313, 0x05E9, 0x05C1, 0x05C2, 0x05D0,
                                                                     0xFB2C, 0x0591, 0x0306, 0x0001});
    QRandomGenerator random(46);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(random.bounded(12));
        for (int k = 0; k < length; ++k)
            text += alphabet[random.bounded(int(alphabet.size()))];
        bool on = random.bounded(2) == 1;
        ConvertKYVGreekToUnicode(text, on);
        ConvertKYVHebrewToUnicode(text, true, on);
        ConvertUnicodeToKyvGreekHebrew(text, "t", true);
        ConvertKYVGreekPrefixAccentsForNonCaptialLetter(text);
        FormatUnicodeHebrewForDisplayAndPrinting(text);
        TStringList lines;
        lines.SetLines({text, "", text});
        ConvertKYVGreekHebrewToUnicode(lines, true);
    }
}

TEST_F(GrkHebTest, TheServiceHooksReachTheConversions)
{
    Search::InstallServices();
    bool greekOn = false;
    EXPECT_EQ(Services::SearchQueries.ConvertKYVGreekToUnicode(G + "lo/gov" + G, greekOn),
              G + U({0x03BB, 0x03CC, 0x03B3, 0x03BF, 0x03C2}) + G);
    EXPECT_EQ(Services::SearchQueries.ConvertUnicodeToKyvGreek(U({0x03BB, 0x03CC}), "t"), G + "lo/" + G);
    ResetGrkHeb();
    Services::SearchWindows.InitialGrkHeb();
    EXPECT_TRUE(GrkHebReady());
    Services::SearchQueries.ConvertKYVGreekToUnicode.Reset();
    Services::SearchQueries.ConvertUnicodeToKyvGreek.Reset();
    Services::SearchWindows.InitialGrkHeb.Reset();
}

TEST_F(GrkHebTest, TheTonosFormsOfIotaAndUpsilonWithDiaeresisAreTheirTwins)
{
    // U+0390 and U+03B0 are what a keyboard with the tonos gives; they are
    // canonically the same letters as U+1FD3 and U+1FE3.
    const struct {
        char16_t Tonos;
        char16_t Oxia;
        const char *Legacy;
    } pairs[] = {{0x0390, 0x1FD3, "i^/"}, {0x03B0, 0x1FE3, "u^/"}};
    for (const auto &p : pairs) {
        EXPECT_EQ(QString(QChar(p.Tonos)).normalized(QString::NormalizationForm_D),
                  QString(QChar(p.Oxia)).normalized(QString::NormalizationForm_D));
        EXPECT_EQ(MapUnicodeGreekToKyvGreek(QChar(p.Tonos)), QString::fromLatin1(p.Legacy)) << std::hex << int(p.Tonos);
        EXPECT_EQ(MapUnicodeGreekToKyvGreek(QChar(p.Tonos)), MapUnicodeGreekToKyvGreek(QChar(p.Oxia)));
        const auto word = [](char16_t middle) { return QString(QChar(0x03B4)) + QChar(middle) + QChar(0x03B1); };
        EXPECT_EQ(ConvertUnicodeToKyvGreek(word(p.Tonos), "t"), ConvertUnicodeToKyvGreek(word(p.Oxia), "t"));
    }
}
