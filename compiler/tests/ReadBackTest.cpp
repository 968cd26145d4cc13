// Small texts compiled and read back through the engine exactly as written:
// every character and every blank of the source comes back, but for the
// typographic forms listed in ExpectedReadBack (compiler/tests/EngineReadBack.h).
#include "compiler/KjvModule.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/tests/EngineReadBack.h"
#include "compiler/tests/KjvDefTest.h"
#include "compiler/tests/KjvSourceFixture.h"
#include "textwin/tests/TopicBookSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ReadBack : public KjvDefTest {
protected:
    ReadBack() : KjvDefTest("readback") {}

    // Genesis whose first verses are Verses, compiled into a folder of its own.
    KjvModule::TCompileResult compileGenesis(const QString &name, const QStringList &verses)
    {
        QStringList lines, out;
        BuildServices::LoadFromFile(lines, KjvSource::Folder() + "Ge");
        for (const QString &line : lines) {
            const qsizetype n = out.size();
            out << line.section(u' ', 0, 0) + u' ' + (n < verses.size() ? verses[n] : FillerVerse(n));
        }
        const QString source = scratch->folder + "/" + name + "/source/";
        return KjvModule::CompileSource("KJV", defText,
                                        {{"Ge", out.join(u'\n') + u'\n'}, {"Books.Inp", source + "Ge\n"},
                                         {"Copyrite.Dat", "Test text\n"}},
                                        source, scratch->folder + "/" + name + "/module/");
    }
};

// Typographic quotes, dashes, words glued by a closing quote, a straight
// quote after a question mark, the possessive of a rare and of a common word.
const QStringList kFiveVerses = {
    QStringLiteral("And he said, “Who told thee that thou wast naked?”—and he hid himself."),
    QStringLiteral("Unto him that washed us from our sins,”he said, “be glory—for ever.”"),
    QStringLiteral("I am Alpha and Omega,”says the Lord, “the first and the last.”"),
    QStringLiteral("\"Why hast thou forsaken me?\"He cried -- and none answered. “Let us’—"),
    QStringLiteral("And the king's servants came to David's house.”Then they went on."),
};

// Brackets, braces and quotes after punctuation standing alone, leading
// hyphens, a blank dash, a double hyphen after a colon.
const QString kMarksLine =
    QStringLiteral("word → (A city) + {brace} → \"Quoted\" x -lead (-er, -ken) stone: - father :--Aaron.");

// The words of a text as a reader searches them: runs of letters, an
// apostrophe between letters belonging to the word ("king's").
QStringList SearchWords(const QString &text)
{
    QStringList words;
    QString word;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        const bool inner = (c == u'\'' || c == QChar(0x2019)) && !word.isEmpty() && i + 1 < text.size()
                           && text[i + 1].isLetter();
        if (c.isLetter() || inner) {
            word += inner ? QChar(u'\'') : c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

} // namespace

TEST_F(ReadBack, VersesComeBackAsWrittenAndEachWordIsFound)
{
    const auto result = compileGenesis("verses", kFiveVerses);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_TRUE(result.ErrorLines.isEmpty()) << result.ErrorLines.join(u'\n').toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    for (int n = 1; n <= kFiveVerses.size(); ++n)
        EXPECT_EQ(engine.Verse(n), ExpectedReadBack(kFiveVerses[n - 1])) << "verse " << n;
    EXPECT_EQ(engine.Verse(kFiveVerses.size() + 1), FillerVerse(kFiveVerses.size()));

    // Each word is a word of its own, glued punctuation or not.
    for (int n = 1; n <= kFiveVerses.size(); ++n) {
        for (const QString &word : SearchWords(kFiveVerses[n - 1])) {
            QString why;
            EXPECT_TRUE(engine.Found(word, why).contains(n)) << word.toStdString() << " in verse " << n << ": "
                                                             << why.toStdString();
        }
    }
}

TEST_F(ReadBack, StandingMarksAndLeadingHyphensKeepTheirPlaces)
{
    const auto result = compileGenesis("marks", {kMarksLine});
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    // The marks standing alone are reported, as the source may have lost a
    // word there, and still come back where they stood.
    for (const QString &line : result.ErrorLines)
        EXPECT_TRUE(line.contains("Orphan Token Characters") || line.startsWith("<<")) << line.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    // The braces of a Bible text mark a footnote, shown with the footnotes.
    EXPECT_EQ(engine.Verse(1, {dbFootNotes}), ExpectedReadBack(kMarksLine));
    for (const QString &word : SearchWords(kMarksLine)) {
        QString why;
        EXPECT_TRUE(engine.Found(word, why).contains(1)) << word.toStdString() << ": " << why.toStdString();
    }
}

TEST_F(ReadBack, ANoteComesBackAsWritten)
{
    // The same line as the one topic of a topical book: a note set has no
    // footnote braces, and its text goes through the note-set builder.
    QList<QStringList> topics = {{"The title page."}, {kMarksLine}};
    for (int n = 0; n < 48; ++n)
        topics.append({FillerVerse(n % 16)});   // a book of less than 2 KB is not compiled
    const auto book = TopicBookSupport::CompileTopicBook("MRK", topics, scratch->folder + "/topics");
    ASSERT_TRUE(book.Ok) << book.Error.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(book.Folder, why, mcBook)) << why.toStdString();
    EXPECT_EQ(engine.Verse(2), ExpectedReadBack(kMarksLine));
    for (const QString &word : SearchWords(kMarksLine)) {
        QString why;
        EXPECT_TRUE(engine.Found(word, why).contains(2)) << word.toStdString() << ": " << why.toStdString();
    }
}

// A capitalised word glued to the next ("ENTONCESdijo", as a source may
// have it) is kept as written, in capitals of its own: it reads back so, and
// a search finds it by any spelling, together with the verse of the word in
// ordinary case.
TEST_F(ReadBack, AWordInCapitalsOfItsOwnIsFoundByAnySpelling)
{
    const QStringList verses = {QStringLiteral("ENTONCESdijo the king to them."),
                                QStringLiteral("And entoncesdijo the servant."), QStringLiteral("And he went... and came.")};
    const auto result = compileGenesis("mixed", verses);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_TRUE(result.ErrorLines.join(u'\n').contains("Mixed Case in Token <ENTONCESdijo>"))
        << result.ErrorLines.join(u'\n').toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    for (int n = 1; n <= verses.size(); ++n)
        EXPECT_EQ(engine.Verse(n), ExpectedReadBack(verses[n - 1])) << "verse " << n;
    const QList<int> both = {1, 2};
    for (const char *typed : {"entoncesdijo", "Entoncesdijo", "ENTONCESDIJO", "ENTONCESdijo", "eNTONCESDIJO",
                              "entonces*", "ENTONCESd*", "entoncesd?jo"}) {
        EXPECT_EQ(engine.Found(QString::fromLatin1(typed), why), both) << typed << ": " << why.toStdString();
    }
    EXPECT_EQ(engine.Found(QStringLiteral("went"), why), QList<int>{3}) << why.toStdString();
}

// Punctuation inside a closing quotation mark stays inside it: a colon, a
// semicolon or a comma before the closing mark, alone or after a word, with
// single and double typographic quotes ("light:” and" is Genesis 1:3 as a
// typographic source writes it).
TEST_F(ReadBack, PunctuationBeforeAClosingQuoteStaysInside)
{
    const QStringList verses = {
        QStringLiteral("And God said, “Let there be light:” and there was light."),
        QStringLiteral("He said, “Go thy way;” and he went, “saying,” and came."),
        QStringLiteral("They cried, ‘Hosanna:’ and ‘Blessed;’ then “Amen.” and “Why?” and “Lo!” so."),
        QStringLiteral("And he said, “Here am I.”: then “It is finished”; and “so”, they said."),
    };
    const auto result = compileGenesis("quotes", verses);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(result.ModuleFolder, why)) << why.toStdString();
    for (int n = 1; n <= verses.size(); ++n)
        EXPECT_EQ(engine.Verse(n), ExpectedReadBack(verses[n - 1])) << "verse " << n;
    for (int n = 1; n <= verses.size(); ++n) {
        for (const QString &word : SearchWords(verses[n - 1])) {
            QString why;
            EXPECT_TRUE(engine.Found(word, why).contains(n)) << word.toStdString() << " in verse " << n << ": "
                                                             << why.toStdString();
        }
    }
}
