/*
 * Builds one crash case: a source text compiled over a folder that already holds a compiled
 * module. Two whole compiles into that folder give the old and the new state as maps of file name
 * to bytes, and a catalogue naming the module is saved and read back. Each run then starts with
 * Prepare putting the old files and the catalogue back, Run repeating the second compile, and
 * Check comparing the whole folder with both states. The three callbacks share one world object,
 * which also counts the compiles.
 */
#include "testing/tests/CrashPointCompile.h"

#include "compiler/KjvModule.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/tests/EngineReadBack.h"
#include "compiler/tests/KjvSourceFixture.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <memory>

#include <gtest/gtest.h>

namespace {

using TModuleFiles = QMap<QString, QByteArray>;

// Keys are paths relative to the folder, so two snapshots compare equal when names and bytes do.
// Hidden and system files are taken in too, so that a leftover of either kind shows up in the
// comparison.
TModuleFiles ModuleFiles(const QString &folder)
{
    TModuleFiles files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), KyvTest::ReadAll(path));
    }
    return files;
}

// Genesis with the King James verse numbers, verse 1 holding Opening.
QString Genesis(const QString &opening)
{
    QStringList lines, out;
    BuildServices::LoadFromFile(lines, KjvSource::Folder() + "Ge");
    // The size is read before the line is appended: the first line gets the opening, the second
    // FillerVerse(1), the third FillerVerse(2).
    for (const QString &line : lines)
        out << line.section(u' ', 0, 0) + u' ' + (out.isEmpty() ? opening : FillerVerse(out.size()));
    return out.join(u'\n') + u'\n';
}

struct TCompileWorld {
    explicit TCompileWorld() : scratch(QStringLiteral("crash-compile")) {}
    bool Compile(const QString &opening, const QString &copyright)
    {
        // Each compile writes its source to a numbered folder of its own, source1 and source2 for
        // the two states; the counter rises before it is used.
        const QString source = scratch.folder + QStringLiteral("/source") + QString::number(++runs) + u'/';
        const auto result = KjvModule::CompileSource(QStringLiteral("KJV"), def,
                                                     {{"Ge", Genesis(opening)},
                                                      {"Books.Inp", source + "Ge\n"},
                                                      {"Copyrite.Dat", copyright}},
                                                     source, module);
        EXPECT_TRUE(result.Ok) << result.Error.toStdString();
        return result.Ok;
    }
    ScratchRunner scratch;
    QString def, module;
    int runs = 0;
    TModuleFiles before, after;
    // The user data folder's catalogue, which names the module.
    QString userData;
    TModuleFiles catalogue;
};

} // namespace

KyvTest::TCrashCase CompileIntoExistingModuleCase(bool &skip)
{
    KyvTest::TCrashCase crash;
    skip = KjvSource::Folder().isEmpty();
    if (skip)
        return crash;
    // The callbacks copy this pointer, so the world lives on after the function returns, for as
    // long as the case does.
    auto world = std::make_shared<TCompileWorld>();
    QFile def(KjvSource::Folder() + "KJV.Def");
    EXPECT_TRUE(def.open(QIODevice::ReadOnly));
    world->def = QString::fromUtf8(def.readAll());
    world->module = world->scratch.folder + QStringLiteral("/module/");
    const QString oldOpening = QStringLiteral("The old opening verse."), newOpening = QStringLiteral("The new opening verse.");
    if (!world->Compile(oldOpening, QStringLiteral("The Old Text\n")))
        return crash;
    world->before = ModuleFiles(world->module);
    if (!world->Compile(newOpening, QStringLiteral("The New Text\n")))
        return crash;
    world->after = ModuleFiles(world->module);
    // With equal states the check could not tell an old module from a new one.
    EXPECT_NE(world->before, world->after);
    // The module is the user's, in the catalogue of the user data folder the
    // program starts with.
    world->userData = KyvTypes::UDPath;
    {
        TBibleCtl catalogue;
        catalogue.AddModuleWithModuleCode(QStringLiteral("KJV"), mcBible);
        catalogue.SetModuleCode(mcBible);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModulePath(world->module);
        catalogue.SetModuleTitle(QStringLiteral("King James Version"));
        EXPECT_TRUE(catalogue.FileSave(world->userData));
        catalogue.EndAccess();
    }
    for (const QString &name : {QStringLiteral("Bible.Win"), QStringLiteral("Bible.Ctl"), QStringLiteral("Bible.Ext")})
        world->catalogue.insert(name, KyvTest::ReadAll(world->userData + name));

    crash.Name = QStringLiteral("compile into an existing module");
    crash.Prepare = [world] {
        // Writing back replaces only names the old module had, so the folder is emptied first to
        // drop any others.
        QDir(world->module).removeRecursively();
        // The source folder of the run (a kill may leave it half written).
        QDir(world->scratch.folder + QStringLiteral("/source") + QString::number(world->runs + 1)).removeRecursively();
        for (auto it = world->before.cbegin(); it != world->before.cend(); ++it) {
            QDir().mkpath(QFileInfo(world->module + it.key()).absolutePath());
            ASSERT_TRUE(KyvTest::WriteAll(world->module + it.key(), it.value()));
        }
        for (auto it = world->catalogue.cbegin(); it != world->catalogue.cend(); ++it)
            ASSERT_TRUE(KyvTest::WriteAll(world->userData + it.key(), it.value()));
    };
    // Same texts as the second compile, so a whole run must give the same bytes although its
    // source folder has another number.
    crash.Run = [world, newOpening] { world->Compile(newOpening, QStringLiteral("The New Text\n")); };
    // The start reads the journal: the catalogue names the module.
    crash.Check = [world](int, bool killed) {
        const TModuleFiles now = ModuleFiles(world->module);
        for (const QString &name : now.keys())
            EXPECT_FALSE(KyvTest::IsCrashLeftover(name))
                << name.toStdString();
        // The folder is compared as a whole: a mix of old and new files matches neither state.
        EXPECT_TRUE(now == world->before || now == world->after) << "neither the old module nor the new one";
        if (!killed)
            EXPECT_EQ(now, world->after);
    };
    return crash;
}
