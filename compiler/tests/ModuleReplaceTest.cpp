// A compile into the folder of a compiled module replaces it only when the
// new module is finished: a build that fails leaves the old one byte for
// byte, and the engine still reads it.
#include "compiler/BMBldMod.h"
#include "compiler/KjvModule.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/tests/EngineReadBack.h"
#include "compiler/tests/KjvDefTest.h"
#include "compiler/tests/KjvSourceFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Genesis with the King James verse numbers, verse 1 holding Opening and
// the others filler words.
QString genesis(const QString &opening)
{
    QStringList lines, out;
    BuildServices::LoadFromFile(lines, KjvSource::Folder() + "Ge");
    for (const QString &line : lines)
        out << line.section(u' ', 0, 0) + u' ' + (out.isEmpty() ? opening : FillerVerse(out.size()));
    return out.join(u'\n') + u'\n';
}

// Every file under Folder (subfolders too) with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = KyvTest::ReadAll(path);
    }
    return files;
}

class ModuleReplace : public KjvDefTest {
protected:
    ModuleReplace() : KjvDefTest("replace") {}
    void SetUp() override
    {
        KjvDefTest::SetUp();
        if (scratch)
            module = scratch->folder + "/module/";
    }

    KjvModule::TCompileResult compile(const QString &ge, const QString &def)
    {
        const QString source = scratch->folder + "/source" + QString::number(++runs) + "/";
        return KjvModule::CompileSource("KJV", def, {{"Ge", ge}, {"Books.Inp", source + "Ge\n"},
                                                     {"Copyrite.Dat", "The Old Text\n"}},
                                        source, module);
    }

    // The same source with Genesis as Bytes, compiled as "kyvbench compile"
    // compiles a .Def.
    KjvModule::TCompileResult compileBytes(const QByteArray &ge, QString &source)
    {
        source = scratch->folder + "/source" + QString::number(++runs) + "/";
        QDir().mkpath(source);
        EXPECT_TRUE(BuildServices::SaveToFile(defText.split(u'\n'), source + "KJV.Def"));
        EXPECT_TRUE(KyvTest::WriteAll(source + "Ge", ge));
        EXPECT_TRUE(KyvTest::WriteAll(source + "Books.Inp", (source + "Ge\r\n").toUtf8()));
        EXPECT_TRUE(KyvTest::WriteAll(source + "Copyrite.Dat", "The Old Text\r\n"));
        return KjvModule::CompileDef(source + "KJV.Def", module);
    }

    QString module;
    int runs = 0;
};

} // namespace

TEST_F(ModuleReplace, AFailedCompileLeavesTheOldModuleByteForByte)
{
    const QString opening = QStringLiteral("In the beginning God created the heaven and the earth.");
    const auto first = compile(genesis(opening), defText);
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    // Files of the user's beside the module stay through every build.
    ASSERT_TRUE(KyvTest::WriteAll(module + "map.png", "a picture"));
    const QMap<QString, QByteArray> before = snapshot(module);
    ASSERT_TRUE(before.contains("Text.Dat"));

    QString missingVerse = genesis("Another opening verse.");
    missingVerse.remove(QRegularExpression("\\n1:3 [^\\n]*"));
    struct TFailure {
        const char *What;
        QString Genesis, Def;
    };
    const QList<TFailure> failures = {
        {"a typo in the .Def", genesis("Another opening verse."), defText + "StrongsBase x\n"},
        {"an absurd count", genesis("Another opening verse."), defText + "NumberOfBooks 99999\n"},
        {"a missing verse", missingVerse, defText},
        // A verse with a mark left open would be cut short or run into the
        // next: a module with such a verse is no module, whatever the
        // tolerance of errors.
        {"an unclosed footnote", genesis("And the earth {was without form."), defText},
        {"an unclosed bracket", genesis("And the earth [was without form."), defText},
        {"a lone variant bar", genesis("And the earth | was without form."), defText},
    };
    for (const TFailure &failure : failures) {
        const auto failed = compile(failure.Genesis, failure.Def);
        EXPECT_FALSE(failed.Ok) << failure.What;
        EXPECT_EQ(snapshot(module), before) << failure.What;
        const QStringList beside = QDir(scratch->folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : beside)
            EXPECT_FALSE(name.startsWith(u'.')) << failure.What << ": the build left " << name.toStdString();
    }
    // A book whose text the decoder could read only in part: a stray Latin-1
    // byte beside UTF-8 quotes, a bad byte in a file with the byte-order
    // mark. Each damaged line is named with its file, and the build fails.
    const QByteArray quoted = genesis(QStringLiteral("\u201CLet there be light,\u201D CAFE")).toUtf8();
    const struct {
        const char *What;
        QByteArray Genesis;
        QString Damage;
    } damaged[] = {
        {"a stray Latin-1 byte beside UTF-8 quotes", QByteArray(quoted).replace("CAFE", "caf\xE9"),
         "a byte that is not UTF-8 beside UTF-8 text"},
        {"a bad byte in a file with the byte-order mark",
         "\xEF\xBB\xBF" + genesis(QStringLiteral("Let there be light, CAFE")).toUtf8().replace("CAFE", "caf\xE9"),
         "a byte that is not UTF-8 in a file marked UTF-8"},
    };
    for (const auto &row : damaged) {
        QString source;
        const auto failed = compileBytes(row.Genesis, source);
        EXPECT_FALSE(failed.Ok) << row.What;
        const QStringList named = failed.ErrorLines.filter("Damaged text in " + source + "Ge line ");
        ASSERT_EQ(named.size(), 1) << row.What << "\n" << failed.ErrorLines.join(u'\n').toStdString();
        EXPECT_TRUE(named[0].contains(": " + row.Damage + ". Mend the line and save the file as UTF-8.")) << named[0].toStdString();
        EXPECT_EQ(snapshot(module), before) << row.What;
    }
    // The same text whole compiles.
    QString source;
    EXPECT_TRUE(compileBytes(QByteArray(quoted).replace("CAFE", "caf\xC3\xA9"), source).Ok);
    compile(genesis(opening), defText);

    // A developer's tolerance of formatting errors asks nothing and lets no
    // lost text through either.
    BuildServices::SetDeveloperMode(true);
    for (const QString &open : {QStringLiteral("{"), QStringLiteral("[")}) {
        const auto tolerated = compile(genesis("And the earth " + open + "was without form."), defText);
        EXPECT_FALSE(tolerated.Ok) << open.toStdString();
        const QString errors = tolerated.ErrorLines.join(u'\n');
        EXPECT_EQ(errors.count("Unmatched Punctuation/Brackets " + open + "(Count=1)"), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains("Before Chapter: Ge 1:1 At - File: Ge-1")) << errors.toStdString();
        EXPECT_EQ(snapshot(module), before) << open.toStdString();
    }
    BuildServices::SetDeveloperMode(false);

    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(module, why)) << why.toStdString();
    EXPECT_EQ(engine.Verse(1), opening);
    EXPECT_EQ(engine.Verse(2), FillerVerse(1));
}

TEST_F(ModuleReplace, AFinishedCompileReplacesTheModuleAndKeepsTheUsersFiles)
{
    ASSERT_TRUE(compile(genesis("The first text of the verse."), defText).Ok);
    ASSERT_TRUE(KyvTest::WriteAll(module + "map.png", "a picture"));
    ASSERT_TRUE(KyvTest::WriteAll(module + "KJV.Doc", "a document no longer in the source"));
    const auto second = compile(genesis("The second text of the verse."), defText);
    ASSERT_TRUE(second.Ok) << second.Error.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(module + "map.png"), "a picture");
    EXPECT_FALSE(QFile::exists(module + "KJV.Doc")) << "the module's own files are the new build's";
    TEngineReadBack engine;
    QString why;
    ASSERT_TRUE(engine.Open(module, why)) << why.toStdString();
    EXPECT_EQ(engine.Verse(1), "The second text of the verse.");
}
