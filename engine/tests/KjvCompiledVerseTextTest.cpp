// Every verse of the King James module compiled by our own compiler, read
// back as text and compared with its source.
#include "VerseTextFixture.h"

#include "compiler/KjvModule.h"
#include "engine/BookTables.h"
#include "engine/MarkupCodes.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Source and compiled text are compared after the conversions the compiled
// text may show against its source:
// - an apostrophe may read as a right quotation mark (the extended-ANSI
//   reading of stored words) and a double hyphen as an em dash;
// - an em dash keeps a blank before the punctuation that follows it, as the
//   compiler stores the piece;
// - words are separated by one blank;
// - a word with both capitals and small letters keeps only its first capital
//   (the compiler's case codes say "capital first" or "all capitals", so
//   LORD's reads Lord's); words the compiler splits at a capital after a
//   small letter (MeribahKadesh) keep their capitals.
QString CaseCoded(const QString &word)
{
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 1; i <= word.size(); ++i) {
        const bool split = i == word.size() || (word[i].isUpper() && (word[i - 1].isLower() || word[i - 1].isDigit()));
        if (!split)
            continue;
        QString part = word.mid(from, i - from);
        bool upper = false, lower = false;
        for (QChar c : part) {
            upper = upper || c.isUpper();
            lower = lower || c.isLower();
        }
        if (upper && lower)
            part = part.left(1).toUpper() + part.mid(1).toLower();
        out += part;
        from = i;
    }
    return out;
}

QString Canonical(const QString &text)
{
    static const QRegularExpression dashBlank(QStringLiteral("-- ([;:,.?!)])"));
    QString canonical = QString(text)
                            .replace(QChar(0x2019), u'\'')
                            .replace(QString(QChar(0x2014)), QStringLiteral("--"))
                            .replace(dashBlank, QStringLiteral("--\\1"))
                            .simplified();
    QStringList words = canonical.split(u' ');
    for (QString &word : words)
        word = CaseCoded(word);
    return words.join(u' ');
}

class KjvCompiledVerseTextTest : public VerseTextTest {
protected:
    void SetUp() override
    {
        VerseTextTest::SetUp();
        QString error;
        folder_ = KjvModule::Folder(&error);
        if (folder_.isEmpty() || KyvTest::KjvVerses().isEmpty())
            GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
        Catalogue(QStringLiteral("KJV"), mcBible, folder_);
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    }
    QString folder_;
};

} // namespace

TEST_F(KjvCompiledVerseTextTest, RawTextOfEveryVerseIsItsSource)
{
    const QStringList &verses = KyvTest::KjvVerses();
    ASSERT_EQ(DLLVrsn::MdsPtr->Version->TotalVerses(), verses.size());
    int differences = 0;
    for (int n = 1; n <= verses.size(); ++n) {
        QString text;
        ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing), DLLVTxt::vtBuilt) << n;
        text = Canonical(text.remove(QStringLiteral("\\&")));
        const QString expected = Canonical(verses[n - 1]);
        if (text != expected && ++differences <= 40)
            ADD_FAILURE() << "verse " << n << "\n got: " << text.toStdString() << "\nwant: " << expected.toStdString();
    }
    EXPECT_EQ(differences, 0);
}


TEST_F(KjvCompiledVerseTextTest, ReferencePrefixes)
{
    struct TCase {
        int verse;
        TFormatType format;
        QString prefix;
    };
    const QList<TCase> cases{
        {1, fmXref, "Ge 1:1"},          {1, fmXrefLong, "Genesis 1:1"}, {1, fmChapterVerse, "1:1"},
        {26137, fmXref, "Joh 3:16"},    {26137, fmXrefLong, "John 3:16"}, {31102, fmChapterVerse, "22:21"},
        {BookTables::BibleSet().BookIndex[61], fmXrefLong, "1 John 1:1"}, {2, fmText, "2"},
    };
    for (const TCase &t : cases) {
        QString text;
        ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, t.verse, {}, text, t.format), DLLVTxt::vtBuilt);
        const QString start = "||\\!" + QString(MarkupCodes::ReferenceMark) + t.prefix + MarkupCodes::ReferenceMark;
        EXPECT_TRUE(text.startsWith(start)) << text.toStdString() << " wanted " << start.toStdString();
    }
}

// The pilcrow marks the paragraphs of the paragraph map; a Bible without one
// shows no paragraph mark before every verse.
TEST_F(KjvCompiledVerseTextTest, PilcrowOnlyWhereTheParagraphMapHasAParagraph)
{
    const auto prefixOf = [](int verse) {
        QString text;
        EXPECT_EQ(DLLVTxt::VerseTxt(VSN, 0, verse, {}, text, fmText), DLLVTxt::vtBuilt);
        return text.left(text.indexOf(QStringLiteral("\\!"), 3) + 2);
    };
    const QString number = QString(MarkupCodes::ReferenceMark) + "16" + MarkupCodes::ReferenceMark;
    EXPECT_EQ(prefixOf(26137), "||\\!" + number + " \\!");
    EXPECT_TRUE(DLLVTxt::IsNewParagraph(VSN, 26137)) << "paragraph mode still sets each verse apart";

    // A map with a paragraph at John 3:16 (note 2992 when the New Testament comes first).
    QDir().mkpath(KyvTypes::HDPath);
    QByteArray map(3888, '\0');
    const int bit = 2992 - 1;
    map[bit / 8] = char(0x80 >> (bit % 8));
    ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::HDPath + "Paragrap.Map", map));
    DLLInit::ParaMInt();
    EXPECT_EQ(prefixOf(26137), "||\\!" + number + " ¶ \\!");
    EXPECT_FALSE(prefixOf(26138).contains(u'¶'));
    DLLInit::ParagraphMap.clear();
}
