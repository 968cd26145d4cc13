/*
 * Checks the coding of a file as letters from a to p under a scrambled name ending in ".vrs", and
 * the way back. The first two tests call the byte and name functions directly. The next three go
 * through runOn, which hands a path to the current runner and calls the tool, then judge the
 * result by the files left in a scratch folder and by the runner's log. The last test starts the
 * tool as a runner action, with the builders installed. A runner serves several runs within a
 * test, so the log is cleared before a run whose lines are checked.
 */
#include "compiler/CompilerTools.h"
#include "compiler/InternetTransfer.h"
#include "compiler/SysToolActions.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/NeighbourServices.h"
#include "core/WinSysFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace InternetTransfer;

namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // The bytes may start uninitialized because the loop below sets every one of them.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Runs the tool on Path as the runner's Source.
bool runOn(ScratchRunner &scratch, const QString &path)
{
    // The tool takes no argument: it finds its input through the current runner, so the
    // ScratchRunner must still be alive here.
    scratch.runner->Source = path;
    return InternetTransferRtn();
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so that a leftover cannot escape the checks on the folder's
    // contents.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Puts the settings lookup back even when an ASSERT leaves the test early; the replacement refers
// to the test's local variables and must not outlive them.
struct ReferenceReset {
    ~ReferenceReset() { Services::ShellQueries.IniRegistryRead.Reset(); }
};

} // namespace

TEST(InternetTransfer, BytesBecomeLetterPairsAndBack)
{
    // The length is given because the first byte is zero and would end a plain C string. Each byte
    // gives its high half first, counted from "a": 0x4A is 4 and 10, hence "ek".
    EXPECT_EQ(EncriptFile(QByteArray("\x00\xFF\x4A", 3)), "aappek");
    QByteArray back;
    ASSERT_TRUE(DecriptFile("aappek", back));
    EXPECT_EQ(back, QByteArray("\x00\xFF\x4A", 3));
    ASSERT_TRUE(DecriptFile("", back));
    EXPECT_TRUE(back.isEmpty());

    // A lone letter or anything outside "a".."p" is damage, not data.
    for (const char *damaged : {"a", "aap", "aq", "qa", "Aa", "a`", "a\n"})
        EXPECT_FALSE(DecriptFile(damaged, back)) << damaged;
}

TEST(InternetTransfer, NamesKeepTheirExtensionAndFillersStayLetters)
{
    // The name is written backwards with its extension in lower case, and a filler letter goes
    // before each character. "Go.EXE" becomes "exe.oG", and the fillers a, c, e, g, i, k give
    // "aecxeeg.iokG". Decoding cannot bring back the capitals of the extension.
    const QString go = EncriptFileName("Go.EXE", 0);
    EXPECT_EQ(go, "aecxeeg.iokG");
    EXPECT_EQ(DecriptFileName(go), "Go.exe");
    EXPECT_EQ(DecriptFileName(EncriptFileName("Log.txt", 5)), "Log.txt");
    EXPECT_EQ(DecriptFileName(EncriptFileName("README", 7)), "README");
    EXPECT_EQ(DecriptFileName(EncriptFileName("Psalm\u00E9 \u05D0.Dat", 3)), "Psalm\u00E9 \u05D0.dat");

    // Every run number gives letters only between the name's characters,
    // however long the name.
    const QString longName = QString(120, u'x') + ".bin";
    // The 124 characters need 124 fillers, far more than the alphabet has, so the fillers must
    // wrap round; -1 and 1000 try the same with the run number.
    for (int run : {-1, 0, 1, 12, 13, 25, 1000}) {
        const QString encoded = EncriptFileName(longName, run);
        for (qsizetype i = 0; i < encoded.size(); i += 2)
            ASSERT_TRUE(encoded[i] >= u'a' && encoded[i] <= u'z') << run << " at " << i;
        EXPECT_EQ(DecriptFileName(encoded), longName);
    }
    // The filler moves on with both the run number and its position: run 12 starts at "m", and
    // position 6 is six letters later, "s".
    EXPECT_EQ(EncriptFileName("ab", 12)[0], u'm');
    EXPECT_EQ(EncriptFileName("abcdefgh", 12)[6], u's');

    EXPECT_TRUE(IsFileEncripted("x/Go.vrs"));
    EXPECT_FALSE(IsFileEncripted("x/Go.VRS"));
    EXPECT_FALSE(IsFileEncripted("x/Go.vrs.txt"));
}

TEST(InternetTransfer, FilesComeBackByteForByte)
{
    ScratchRunner scratch("transfer");
    // The sizes sit on both sides of a block's end, where a loop over blocks may lose or repeat
    // bytes; "back" is the name expected after decoding, with its extension in lower case.
    struct Case {
        QString name;
        qsizetype size;
        QString back;
    };
    // These 105 characters become 210 when coded, 214 with ".vrs", still within the usual limit of
    // 255 for a file name.
    const QString longName = QString(100, u'L') + ".Data";
    const Case cases[] = {
        {"Empty.bin", 0, "Empty.bin"},
        {"One.bin", 1, "One.bin"},
        {"Go.EXE", kBlockSize - 1, "Go.exe"},
        {"Log.txt", kBlockSize, "Log.txt"},
        {"Block.plus", kBlockSize + 1, "Block.plus"},
        {longName, 3 * 1024 * 1024 + 17, QString(100, u'L') + ".data"},
        {"Gen\u00E8se \u03A8.Dat", 4096, "Gen\u00E8se \u03A8.dat"},
    };
    quint32 seed = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString sent = scratch.folder + "/sent/";
        const QString received = scratch.folder + "/received/";
        // Both folders start empty for each case, since the encoded file is found below as the
        // only other name beside the source.
        QDir(sent).removeRecursively();
        QDir(received).removeRecursively();
        QDir().mkpath(sent);
        QDir().mkpath(received);
        const QByteArray bytes = randomBytes(c.size, seed++);
        ASSERT_TRUE(KyvTest::WriteAll(sent + c.name, bytes));
        // A fixed past date cannot be mistaken for the time at which the test writes the encoded
        // file.
        const QDateTime stamp(QDate(2019, 5, 4), QTime(10, 20, 30));
        {
            QFile file(sent + c.name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }

        scratch.runner->SystemLog.clear();
        ASSERT_TRUE(runOn(scratch, sent + c.name));
        QStringList made = filesIn(sent);
        made.removeOne(c.name);
        ASSERT_EQ(made.size(), 1) << made.join(",").toStdString();
        const QString encoded = made.first();
        // The run ends with the file it wrote and its size.
        EXPECT_TRUE(scratch.runner->SystemLog.join('\n').contains(
            "Encripted file written <" + sent + encoded + ">: " + QString::number(2 * c.size) + " bytes"))
            << scratch.runner->SystemLog.join('\n').toStdString();
        EXPECT_TRUE(encoded.endsWith(".vrs"));
        const QByteArray letters = KyvTest::ReadAll(sent + encoded);
        EXPECT_EQ(letters.size(), 2 * c.size);
        EXPECT_EQ(QFileInfo(sent + encoded).lastModified(), stamp) << "the file's date travels with it";

        // The receiver has only the encoded file.
        ASSERT_TRUE(QFile::copy(sent + encoded, received + encoded));
        // The same call now decodes, because this time it is given the encoded name.
        ASSERT_TRUE(runOn(scratch, received + encoded));
        QStringList expected{c.back, encoded};
        // The listing comes sorted by name, and which of the two names is first differs from case
        // to case.
        expected.sort();
        ASSERT_EQ(filesIn(received), expected) << "the name comes back, and no temporary file is left";
        EXPECT_EQ(KyvTest::ReadAll(received + c.back), bytes);
    }
}

TEST(InternetTransfer, DamagedEncodedFileIsRefusedAndSpoilsNothing)
{
    ScratchRunner scratch("damaged");
    const QString encodedName = EncriptFileName("Notes.txt", 0) + ".vrs";
    const QString target = scratch.folder + "/Notes.txt";
    struct Case {
        const char *what;
        QByteArray content;
        const char *message;
    };
    const QByteArray good = EncriptFile(randomBytes(kBlockSize + 10, 7));
    QByteArray lateDamage = good;
    // Two letters stand for one byte, so this index is the first letter of byte kBlockSize + 4,
    // among the ten bytes after the first full block.
    lateDamage[kBlockSize * 2 + 4] = 'q';   // in the second block: the first one was already written
    const Case cases[] = {
        {"odd length", good + "a", "its length is odd"},
        {"a letter past p", "aaqa", "other than the letters a to p"},
        {"damage in a later block", lateDamage, "other than the letters a to p"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A file of the decoded name is already there, so a decoder that wrote straight into it
        // would destroy it before meeting the late damage.
        ASSERT_TRUE(KyvTest::WriteAll(target, "the user's own notes"));
        ASSERT_TRUE(KyvTest::WriteAll(scratch.folder + "/" + encodedName, c.content));
        scratch.runner->SystemLog.clear();
        EXPECT_FALSE(runOn(scratch, scratch.folder + "/" + encodedName));
        EXPECT_EQ(KyvTest::ReadAll(target), "the user's own notes");
        EXPECT_EQ(filesIn(scratch.folder).filter(".$$$"), QStringList());
        ASSERT_FALSE(scratch.logLines().isEmpty());
        EXPECT_TRUE(scratch.logLines().last().contains(QLatin1String(c.message))) << scratch.logLines().last().toStdString();
        EXPECT_TRUE(scratch.logLines().last().contains(encodedName));
    }

    // The encoded file still holds the last case's late damage; now there is no earlier output to
    // keep.
    QFile::remove(target);
    EXPECT_FALSE(runOn(scratch, scratch.folder + "/" + encodedName));
    EXPECT_FALSE(QFileInfo::exists(target)) << "a failed decode leaves no output";

    scratch.runner->SystemLog.clear();
    EXPECT_FALSE(runOn(scratch, scratch.folder + "/Missing.bin"));
    EXPECT_TRUE(scratch.logLines().last().endsWith("InternetTransfer.InternetTransferRtn Input Open Failed <"
                                                   + scratch.folder + "/Missing.bin>"));
}

TEST(InternetTransfer, DecodedFileIsComparedOnlyWithANamedReference)
{
    ScratchRunner scratch("reference");
    ReferenceReset reset;
    const QByteArray bytes = randomBytes(1000, 3);
    const QString reference = scratch.folder + "/reference.bin";
    KyvTest::WriteAll(reference, bytes);
    const QString encoded = scratch.folder + "/" + EncriptFileName("Tool.bin", 0) + ".vrs";
    KyvTest::WriteAll(encoded, EncriptFile(bytes));

    // No reference is named yet, so the decode must succeed without logging a comparison.
    ASSERT_TRUE(runOn(scratch, encoded));
    EXPECT_TRUE(scratch.logLines().filter("Compare Files").isEmpty());

    struct Case {
        QByteArray referenceBytes;
        QString outcome;
    };
    QByteArray changed = bytes;
    // Flipping one bit keeps the length the same, so only the comparison of contents can find it;
    // the position logged counts from zero.
    changed[700] = char(changed[700] ^ 1);
    const Case cases[] = {
        {bytes, "Files are equal"},
        {bytes.left(999), "Files are of unequal length"},
        {changed, "Files not are equal at 700"},
    };
    Services::ShellQueries.IniRegistryRead.Set([&](const QString &key) {
        return key == "MessageReferenceFile" ? reference : QString();
    });
    for (const Case &c : cases) {
        KyvTest::WriteAll(reference, c.referenceBytes);
        scratch.runner->SystemLog.clear();
        // The run succeeds whatever the comparison finds: its outcome is only logged, as the last
        // line. Each run also replaces the Tool.bin of the run before.
        ASSERT_TRUE(runOn(scratch, encoded));
        const QStringList log = scratch.logLines();
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[log.size() - 2], "Compare Files <" + scratch.folder + "/Tool.bin> and <" + reference + ">");
        EXPECT_EQ(log.last(), c.outcome);
    }
    // The setting still names the reference, but the file is gone.
    QFile::remove(reference);
    scratch.runner->SystemLog.clear();
    EXPECT_TRUE(runOn(scratch, encoded)) << "a missing reference does not fail the decode";
    EXPECT_TRUE(scratch.logLines().last().endsWith("InternetTransfer.CompareFiles Input Open Failed <" + reference + ">"));
}

TEST(InternetTransfer, RunnerActionIsADeveloperTool)
{
    ScratchRunner scratch("transferaction");
    CompilerTools::InstallBuilders();
    const QString file = scratch.folder + "/Go.EXE";
    KyvTest::WriteAll(file, "MZ program");
    TSystemTools &t = *scratch.runner;
    // Goes through the form's own steps, so that the check of the user's level is part of what is
    // tested.
    auto run = [&] {
        t.FormInit(TProgram::pgVirusProofFile, -1, false);
        t.SourcePathText = file;
        t.DestinationPathText = scratch.folder;
        t.CmdOKClick();
    };
    run();
    EXPECT_EQ(filesIn(scratch.folder).filter(".vrs"), QStringList()) << "other users cannot run it";

    // The same steps are repeated with only the level changed; ScratchRunner's destructor switches
    // developer mode off again.
    BuildServices::SetDeveloperMode(true);
    run();
    const QStringList encoded = filesIn(scratch.folder).filter(".vrs");
    ASSERT_EQ(encoded.size(), 1);
    EXPECT_EQ(KyvTest::ReadAll(scratch.folder + "/" + encoded.first()), EncriptFile("MZ program"));
    EXPECT_FALSE(encoded.first().contains(".txt")) << "a program is not disguised as text";
    SysTool::ResetBuilders();
}
