// Each file of a compiled module damaged in turn: opening and reading the
// module reports an error that names the file, never crashes and never reads
// past the end of a file (the sanitizers of the test build watch the reads).
#include "EngineFixture.h"

#include "compiler/KjvModule.h"
#include "core/IOLibSignal.h"

#include <QDir>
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

    // Opens module NotePtr and reads it: the codes of the first 64 and of
    // every Stride-th verse, the first 64 and every Stride-th word with its
    // occurrence list, and a few Strong's lists.
    TOutcome OpenAndRead(TNotePtr notePtr, int verses, int stride)
    {
        TOutcome outcome;
        const int shownBefore = int(Reported().size());
        try {
            if (!DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0)) {
                outcome.Failed = true;
                outcome.Text = DLLVrsn::LastDoInitError();
            } else {
                // A list the search would refuse counts as found.
                const auto readList = [&outcome](qint32 offset, qint32 length) {
                    int error = 0;
                    if (!DLLVrsn::FileFits(ftXref, quint32(offset), length))
                        error = -1;
                    else
                        OccurrenceList(offset, length, error);
                    if (error != 0) {
                        outcome.Failed = true;
                        outcome.Text += QStringLiteral("\nthe occurrence list at %1 is damaged (%2)").arg(offset).arg(error);
                    }
                };
                for (int v = 1; v <= verses; v += v < 64 ? 1 : stride)
                    TextCodes(v);
                for (qint32 i = 0; i < DLLVrsn::MdsPtr->Kyv.indexsize; i += i < 64 ? 1 : stride) {
                    DLLVrsn::ReadFil(i);
                    readList(DLLVrsn::CurrentWord.XrefOffset, quint16(DLLVrsn::CurrentWord.XrefLength));
                }
                if (DLLVrsn::MdsPtr->Kyv.openflg[ftXrefNdxs])
                    for (quint32 n = 1; n <= 3; ++n) {
                        qint32 offset = 0;
                        const qint32 length = DLLVrsn::ReadNdx(n, ftXrefNdxs, offset);
                        readList(offset, length);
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

    // Makes the module Abbr (its folder is Folder(Abbr)) and catalogues it.
    using TMakeModule = std::function<void(const QString &abbr)>;

    // Damages each file of modules made by Make in turn, every damage on a
    // fresh module, and opens and reads each one.
    void DamageEveryFile(const QString &prefix, const TMakeModule &make, int verses, int stride, unsigned seed)
    {
        const QStringList files{"Text.Dat", "TextNdx.Dat", "Tokens.Dat", "Version.Dat", "Version.Ext",
                                "Xref.Dat", "XrefNdx.Dat", "XrefNdxs.Dat", "TextOpt.Dat"};
        TNotePtr notePtr = 0;
        for (int f = 0; f < files.size(); ++f) {
            for (int d = 0; d < int(std::size(Damages)); ++d) {
                const TDamage &damage = Damages[d];
                const QString abbr = prefix + QStringLiteral("%1%2").arg(f).arg(d);
                make(abbr);
                const QString path = Folder(abbr) + files[f];
                if (!QFile::exists(path)) {
                    ++notePtr;
                    continue;   // a module without Strong's numbers has no XrefNdxs.Dat
                }
                std::mt19937 random(unsigned(100 * f + d) + seed);
                ASSERT_TRUE(KyvTest::WriteAll(path, damage.Apply(KyvTest::ReadAll(path), random)));

                const TOutcome outcome = OpenAndRead(notePtr++, verses, stride);
                const std::string what = (prefix + " " + files[f] + " " + damage.Name).toStdString();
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

    void DamageEveryFileOfAFixture(bool unicodeWords)
    {
        const auto make = [&](const QString &abbr) {
            auto source = Source(abbr, SampleVerses());
            source.StrongsIndex = true;
            source.UnicodeWords = unicodeWords;
            AddModule(source);
        };
        DamageEveryFile(unicodeWords ? "CU" : "CA", make, int(SampleVerses().size()), 1, unicodeWords ? 7 : 0);
    }
};

} // namespace

TEST_F(ModuleCorruptionTest, EveryFileOfAnAnsiModule) { DamageEveryFileOfAFixture(false); }

TEST_F(ModuleCorruptionTest, EveryFileOfAUnicodeModule) { DamageEveryFileOfAFixture(true); }

TEST_F(ModuleCorruptionTest, EveryFileOfTheCompiledKingJames)
{
    QString error;
    const QString compiled = KjvModule::Folder(&error);
    if (compiled.isEmpty())
        GTEST_SKIP() << error.toStdString();
    const auto make = [&](const QString &abbr) {
        const QString folder = Folder(abbr);
        QDir().mkpath(folder);
        for (const QString &name : QDir(compiled).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(compiled + name, folder + name)) << name.toStdString();
        Catalogue(abbr, mcBible, folder);
    };
    // Every 97th verse and word: the checks made when the module opens see all of it.
    DamageEveryFile("K", make, 31102, 97, 13);
}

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
