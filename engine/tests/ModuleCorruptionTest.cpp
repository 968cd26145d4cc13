// Each file of a compiled module damaged in turn: opening and reading the
// module reports an error that names the file, never crashes and never reads
// past the end of a file (the sanitizers of the test build watch the reads).
#include "EngineFixture.h"

#include "core/IOLibSignal.h"

#include <QFile>

#include <functional>
#include <random>

using namespace ModuleLayout;

namespace {

struct TDamage {
    const char *Name;
    std::function<QByteArray(const QByteArray &, std::mt19937 &)> Apply;
    bool Structural;   // changes sizes or headers, so it must always be found
};

QByteArray RandomBytes(qsizetype count, std::mt19937 &random)
{
    QByteArray bytes(count, '\0');
    for (char &b : bytes)
        b = char(random() & 0xFF);
    return bytes;
}

const TDamage Damages[] = {
    {"cut to half", [](const QByteArray &b, std::mt19937 &) { return b.left(b.size() / 2); }, true},
    {"cut to 7 bytes", [](const QByteArray &b, std::mt19937 &) { return b.left(7); }, true},
    {"emptied", [](const QByteArray &, std::mt19937 &) { return QByteArray(); }, true},
    {"random bytes", [](const QByteArray &b, std::mt19937 &r) { return RandomBytes(b.size(), r); }, false},
    {"random first 40 bytes",
     [](const QByteArray &b, std::mt19937 &r) { return RandomBytes(qMin<qsizetype>(40, b.size()), r) + b.mid(40); }, false},
};

// Random bytes are found in every file but two: random letters in Tokens.Dat
// read as other words, and a cache whose slot count is out of range is
// quietly left unused (its module opens without it).
bool RandomDamageFound(const QString &file)
{
    return file != "Tokens.Dat" && file != "TextOpt.Dat";
}

class ModuleCorruptionTest : public EngineTest {
protected:
    struct TOutcome {
        bool Failed = false;
        QString Text;   // everything the engine said
    };

    // Opens module NotePtr and reads all of it: every verse's codes, every
    // word, every word's occurrence list and every Strong's list.
    TOutcome OpenAndReadAll(TNotePtr notePtr, const ModuleFixture::TWritten &written)
    {
        TOutcome outcome;
        const int shownBefore = int(Reported().size());
        try {
            if (!DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0)) {
                outcome.Failed = true;
                outcome.Text = DLLVrsn::LastDoInitError();
            } else {
                for (int v = 1; v <= written.Codes.size(); ++v)
                    DLLVrsn::ReadTextCodes(quint32(v));
                for (qint32 i = 0; i < DLLVrsn::MdsPtr->Kyv.indexsize; ++i) {
                    DLLVrsn::ReadFil(i);
                    DLLVrsn::ReadOccurrenceList(DLLVrsn::CurrentWord.XrefOffset, quint16(DLLVrsn::CurrentWord.XrefLength));
                }
                if (DLLVrsn::MdsPtr->Kyv.openflg[ftXrefNdxs])
                    for (quint32 n = 1; n <= 3; ++n) {
                        qint32 offset = 0;
                        const qint32 length = DLLVrsn::ReadNdx(n, ftXrefNdxs, offset);
                        DLLVrsn::ReadOccurrenceList(offset, length);
                    }
            }
        } catch (const SystemError &error) {
            outcome.Failed = true;
            outcome.Text = error.Message();
        }
        const QStringList shown = Reported().mid(shownBefore);
        if (!shown.isEmpty()) {
            outcome.Failed = true;
            outcome.Text += QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
        }
        return outcome;
    }

    void DamageEveryFile(bool unicodeWords)
    {
        const QStringList files{"Text.Dat", "TextNdx.Dat", "Tokens.Dat", "Version.Dat", "Version.Ext",
                                "Xref.Dat", "XrefNdx.Dat", "XrefNdxs.Dat", "TextOpt.Dat"};
        TNotePtr notePtr = 0;
        for (int f = 0; f < files.size(); ++f) {
            for (int d = 0; d < int(std::size(Damages)); ++d) {
                const TDamage &damage = Damages[d];
                const QString abbr = QStringLiteral("C%1%2%3").arg(unicodeWords ? "U" : "A").arg(f).arg(d);
                auto source = Source(abbr, SampleVerses());
                source.StrongsIndex = true;
                source.UnicodeWords = unicodeWords;
                AddModule(source);
                const QString path = Folder(abbr) + files[f];
                std::mt19937 random(unsigned(100 * f + d + (unicodeWords ? 7 : 0)));
                ASSERT_TRUE(KyvTest::WriteAll(path, damage.Apply(KyvTest::ReadAll(path), random)));

                const TOutcome outcome = OpenAndReadAll(notePtr++, Written(abbr));
                const std::string what = (files[f] + " " + damage.Name).toStdString();
                if (damage.Structural) {
                    EXPECT_TRUE(outcome.Failed) << what;
                    EXPECT_TRUE(outcome.Text.contains(files[f]) ||
                                (files[f] == "Version.Dat" && outcome.Text.contains("Version.Ext")))
                        << what << ": " << outcome.Text.toStdString();
                } else if (RandomDamageFound(files[f])) {
                    EXPECT_TRUE(outcome.Failed) << what;
                }
                // Whatever was found, the folder is left as it was.
                EXPECT_TRUE(QFile::exists(path)) << what;
                EXPECT_TRUE(QFile::exists(Folder(abbr) + "Version.Dat")) << what;
            }
        }
    }
};

} // namespace

TEST_F(ModuleCorruptionTest, EveryFileOfAnAnsiModule) { DamageEveryFile(false); }

TEST_F(ModuleCorruptionTest, EveryFileOfAUnicodeModule) { DamageEveryFile(true); }

TEST_F(ModuleCorruptionTest, IndexEntriesPointingPastTheirFiles)
{
    // Well-formed index files whose values lie: a verse run past Text.Dat,
    // a word block past Tokens.Dat and a word count beyond the records.
    AddModule(Source("AAA", SampleVerses()));
    AddModule(Source("BBB", SampleVerses()));
    AddModule(Source("CCC", SampleVerses()));
    QByteArray textIndex = KyvTest::ReadAll(Folder("AAA") + "TextNdx.Dat");
    textIndex[textIndex.size() - 1] = char(0xFF);   // the last delta of the last record
    ASSERT_TRUE(KyvTest::WriteAll(Folder("AAA") + "TextNdx.Dat", textIndex));
    QByteArray wordIndex = KyvTest::ReadAll(Folder("BBB") + "XrefNdx.Dat");
    const int recordLength = int(GetU8(wordIndex, 1) + GetU8(wordIndex, 2));
    SetU24(wordIndex, recordLength, 0x10000);   // block 1 far past Tokens.Dat
    ASSERT_TRUE(KyvTest::WriteAll(Folder("BBB") + "XrefNdx.Dat", wordIndex));
    wordIndex = KyvTest::ReadAll(Folder("CCC") + "XrefNdx.Dat");
    SetU32(wordIndex, 9, 100000);
    ASSERT_TRUE(KyvTest::WriteAll(Folder("CCC") + "XrefNdx.Dat", wordIndex));

    const char *expected[] = {"past the end of Text.Dat", "past the end of Tokens.Dat", "counts 100000 words"};
    for (TNotePtr p = 0; p < 3; ++p) {
        EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, p, {}, 0));
        EXPECT_TRUE(DLLVrsn::LastDoInitError().contains(expected[p])) << DLLVrsn::LastDoInitError().toStdString();
    }
}

TEST_F(ModuleCorruptionTest, ImpossibleFrontCodingIsFoundWhenOpening)
{
    AddModule(Source("AAA", SampleVerses()));
    QByteArray wordIndex = KyvTest::ReadAll(Folder("AAA") + "XrefNdx.Dat");
    const int recordLength = int(GetU8(wordIndex, 1) + GetU8(wordIndex, 2));
    wordIndex[recordLength + 3 + 1] = char(FrontCodeByte(7, 25));   // 32 characters
    ASSERT_TRUE(KyvTest::WriteAll(Folder("AAA") + "XrefNdx.Dat", wordIndex));
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    EXPECT_TRUE(DLLVrsn::LastDoInitError().contains("impossible code")) << DLLVrsn::LastDoInitError().toStdString();
}
