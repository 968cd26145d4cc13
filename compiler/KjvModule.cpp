/*
 * Runs the program's own module compiler in-process and keeps a compiled King James module cached
 * under the build tree. CompileDef does the work for every caller: it saves the program-wide
 * state, drives a tool runner as its form would be driven, and reads the outcome from a global
 * flag and the error log. CompileSource writes source files first and then calls it. Folder builds
 * on SourceFolder, which builds on WriteKjvText; each makes its result under a name holding the
 * process id and renames it into place, so parallel processes do not see half-made results.
 */
#include "compiler/KjvModule.h"

#include "compiler/BMBldMod.h"
#include "compiler/BibleTextSource.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#ifndef KYV_BUILD_TREE
#define KYV_BUILD_TREE ""
#endif

namespace KjvModule {

namespace {

// A text must be larger than this many bytes to count as complete, both before the bible program
// is run and after.
constexpr qint64 kKjvTextMinimumSize = 4000000;

// The callers join file names straight onto folders, so each folder must end in a slash.
QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// What a compile changes of the program-wide state, saved and put back.
class TSavedState {
public:
    // Copies the values at construction, so it must exist before the compile changes any of them.
    // Unless the catalogue is kept, its global pointer is null for the lifetime of this object,
    // and the build has no catalogue to enter the module in.
    explicit TSavedState(bool keepCatalogue)
        : m_runner(SystemTools), m_userData(KyvTypes::UDPath), m_developer(KyvTypes::DeveloperMarkerFlg),
          m_bible(KyvTypes::CurrentBibleVersion), m_paths(RememberedToolPaths()), m_catalogue(BibleFil::BibleCtl),
          m_keepCatalogue(keepCatalogue)
    {
        if (!m_keepCatalogue)
            BibleFil::BibleCtl = nullptr;
    }
    ~TSavedState()
    {
        // The temporary lists are closed and the tables set up again while the compile's own user
        // data folder is still current; the saved values return only after that.
        BuildServices::CloseAllTemporaryLists();
        BuildServices::InitialUnicodeTranslationTables();
        SystemTools = m_runner;
        KyvTypes::UDPath = m_userData;
        KyvTypes::DeveloperMarkerFlg = m_developer;
        KyvTypes::CurrentBibleVersion = m_bible;
        RememberedToolPaths() = m_paths;
        // Only the pointer is put back. With registering on it was never cleared, so it is left as
        // the build leaves it.
        if (!m_keepCatalogue)
            BibleFil::BibleCtl = m_catalogue;
    }

private:
    TSystemTools *m_runner;
    QString m_userData;
    bool m_developer;
    TNotePtr m_bible;
    TToolPathMemory m_paths;
    TBibleCtl *m_catalogue;
    bool m_keepCatalogue;
};

// The build's error and warning lines ("Tools.Err"), without their times and
// without the run's header and record counts, which that file also holds.
QStringList errorLines(const QString &workFolder)
{
    // Matched against the start of a line once its time is removed, so a new kind of progress line
    // in the log needs an entry here or it is reported as an error.
    static const char *const notices[] = {"Running Program", "Source Path:", "Destination Path:", "Control Path:",
                                          "Control Parms:", "Word  Record Count", "Token Record", "Process Completed",
                                          SysTool::kModuleNotCompiled, SysTool::kProcessFailed, "Operation Cancelled", "*** Tools", "====="};
    QStringList lines, out;
    BuildServices::LoadOwnFile(lines, workFolder + "Tools.Err");
    for (const QString &line : lines) {
        // Recognizes a leading "hh:mm:ss " by its punctuation: "12:34:56 Bad verse" becomes "Bad
        // verse". The length test comes first because it keeps the three index checks in range.
        const bool timed = line.size() > 9 && line[2] == u':' && line[5] == u':' && line[8] == u' ';
        const QString text = timed ? line.mid(9) : line;
        bool notice = text.trimmed().isEmpty();
        for (const char *start : notices)
            notice = notice || text.startsWith(QLatin1String(start));
        if (!notice)
            out << text;
    }
    return out;
}

// Hashes the name, size and modification time of three libraries, not their contents, so relinking
// one gives a new stamp even when its bytes are the same. A library that does not exist enters
// with size 0 and time 0.
QString libraryStamp()
{
    const QString tree = BuildTree();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char *library : {"compiler/libcompiler.a", "engine/libengine.a", "core/libcore.a"}) {
        const QFileInfo info(tree + "/" + library);
        hash.addData(QByteArray(library) + ':' + QByteArray::number(info.size()) + ':'
                     + QByteArray::number(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0) + ';');
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// Removes the compiled fixtures of earlier stamps; best effort.
void dropOlderBuilds(const QString &fixtures, const QString &current)
{
    const QDir dir(fixtures);
    for (const QString &name : dir.entryList({QStringLiteral("kjv-build-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (name != current && !name.contains(QLatin1String(".part")))
            QDir(dir.filePath(name)).removeRecursively();
}

} // namespace

QString BuildTree()
{
    const QString tree = qEnvironmentVariable("KYV_BINARY_DIR");
    return tree.isEmpty() ? QStringLiteral(KYV_BUILD_TREE) : tree;
}

TCompileResult CompileDef(const QString &defPath, const QString &outFolder, const TCompileOptions &options)
{
    TCompileResult result;
    const QFileInfo def(defPath);
    if (!def.isFile()) {
        result.Error = "No module definition at " + defPath;
        return result;
    }
    // The runner wants the bare module name: "KJV.Def" gives "KJV", whatever the case of the
    // extension.
    QString name = def.fileName();
    if (name.endsWith(QLatin1String(".def"), Qt::CaseInsensitive))
        name.chop(4);
    const QString control = withSlash(def.absolutePath());
    const QString out = withSlash(QFileInfo(outFolder).absoluteFilePath());
    // The output path ends in a slash by now, so "/x/module/" gives "/x/module.work/", beside the
    // output and not inside it.
    const QString work = withSlash(options.WorkFolder.isEmpty() ? out.chopped(1) + ".work" : options.WorkFolder);
    if (!QDir().mkpath(out) || !QDir().mkpath(work)) {
        result.Error = "Unable to create " + out;
        return result;
    }
    // Logs of an earlier build in this folder must go, or errorLines would report their errors as
    // this build's.
    QFile::remove(work + "Tools.Err");
    QFile::remove(work + "Tools.Log");
    {
        // Declared before the runner and so destroyed after it: the runner is gone before the
        // saved SystemTools pointer and the other globals return.
        TSavedState saved(options.Register);
        BuildServices::SetUserDataFolder(work);
        BuildServices::SetDeveloperMode(true);
        BuildServices::InitialUnicodeTranslationTables();
        // Starts with empty path memory, so folders remembered from earlier tool runs play no
        // part; the saved memory returns with the rest of the state.
        RememberedToolPaths() = TToolPathMemory();
        auto runner = std::make_unique<TSystemTools>();
        runner->FormInit(options.CheckOnly ? TProgram::pgCheckModule : TProgram::pgBuildModule, -1, false);
        runner->SourcePathText = control;
        runner->DestinationPathText = out;
        runner->ControlPathText = control;
        runner->ControlParmsText = name;
        if (!options.Working.isEmpty())
            runner->WorkingPathText = options.Working;
        // The flag is program-wide and may still hold an earlier build's success. Clearing it
        // makes a run that ends before setting it count as failed.
        BMBldMod::LastBuildResult() = false;
        runner->CmdOKClick();
        result.Ok = BMBldMod::LastBuildResult();
        runner->CmdExitClick();
    }
    result.ModuleFolder = out;
    result.ErrorLines = errorLines(work);
    result.ErrorLog = work + "Tools.Err";
    if (!result.Ok)
        result.Error = result.ErrorLines.isEmpty() ? QStringLiteral("The build of ") + name + " failed"
                                                   : result.ErrorLines.first();
    return result;
}

TCompileResult CompileSource(const QString &abbreviation, const QString &defText,
                             const QMap<QString, QString> &books, const QString &sourceFolder,
                             const QString &outFolder, const TCompileOptions &options)
{
    const QString source = withSlash(sourceFolder);
    QDir().mkpath(source);
    TCompileResult failed;
    auto write = [&](const QString &fileName, const QString &text) {
        // Accepts both line endings and drops the empty piece after a final newline: "a\r\nb\r\n"
        // gives the two lines "a" and "b".
        QStringList lines = text.split(u'\n');
        for (QString &line : lines)
            if (line.endsWith(u'\r'))
                line.chop(1);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (BuildServices::SaveToFile(lines, source + fileName))
            return true;
        failed.Error = "Unable to write " + source + fileName;
        return false;
    };
    if (!write(abbreviation + ".Def", defText))
        return failed;
    // The first file that cannot be written ends the run before any compile, with its path in the
    // error.
    for (auto it = books.constBegin(); it != books.constEnd(); ++it)
        if (!write(it.key(), it.value()))
            return failed;
    return CompileDef(source + abbreviation + ".Def", outFolder, options);
}

bool WriteKjvText(const QString &path, QString *error)
{
    if (QFileInfo(path).size() > kKjvTextMinimumSize)
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString part = path + ".part" + QString::number(QCoreApplication::applicationPid());
    QProcess bible;
    // The output goes straight to the part file, so the whole text never has to pass through this
    // process.
    bible.setStandardOutputFile(part);
    bible.start(QStringLiteral("bible"), {QStringLiteral("-l0"), QStringLiteral("gen1:1-rev22:21")});
    // Waits up to two minutes. A program that could not be started also fails the wait, so a
    // missing bible program ends here as well.
    if (!bible.waitForFinished(120000) || bible.exitStatus() != QProcess::NormalExit || bible.exitCode() != 0) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("The bible program (Debian's bible-kjv) is not available");
        return false;
    }
    // Another process may have made it meanwhile: keep whichever landed first.
    if (!QFile::rename(part, path))
        QFile::remove(part);
    // The file at the final path decides, not the rename, so a text another process put there
    // counts as success.
    return QFileInfo(path).size() > kKjvTextMinimumSize;
}

QString SourceFolder(QString *error)
{
    const QString fixtures = BuildTree() + "/fixtures/";
    const QString ready = fixtures + "kjv-source/";
    // The folder gets this name only by a rename after all of it is written, so finding these two
    // files is enough to reuse it.
    if (QFileInfo::exists(ready + "KJV.Def") && QFileInfo::exists(ready + "Copyrite.Dat"))
        return ready;
    const QString text = fixtures + "kjv.txt";
    if (!WriteKjvText(text, error))
        return QString();
    const QString part = fixtures + "kjv-source.part" + QString::number(QCoreApplication::applicationPid()) + "/";
    // Process ids are reused, so a folder left by an earlier run may bear the same name.
    QDir(part).removeRecursively();
    const auto written = BibleTextSource::WriteModuleSource(text, "KJV", part, "King James Version");
    if (!written.Ok) {
        if (error)
            *error = written.Error;
        QDir(part).removeRecursively();
        return QString();
    }
    // Fails when another process has already put its folder there; this copy is then dropped and
    // the check below accepts the other one.
    if (!QDir().rename(part, ready))
        QDir(part).removeRecursively();
    return QFileInfo::exists(ready + "KJV.Def") ? ready : QString();
}

QString Folder(QString *error)
{
    // Remembered for the life of the process, which saves later calls the hashing and the source
    // check. The file test sends a call through the full search again if the module was removed
    // meanwhile.
    static QString folder;
    if (!folder.isEmpty() && QFileInfo::exists(folder + "Text.Dat"))
        return folder;
    const QString source = SourceFolder(error);
    if (source.isEmpty())
        return QString();
    const QString fixtures = BuildTree() + "/fixtures/";
    // The stamp is part of the folder name, so a changed library leads to a folder that does not
    // exist yet, and thus to a new compile.
    const QString build = "kjv-build-" + libraryStamp();
    const QString ready = fixtures + build + "/";
    if (QFileInfo::exists(ready + "module/Version.Ext")) {
        folder = ready + "module/";
        return folder;
    }
    const QString part = fixtures + build + ".part" + QString::number(QCoreApplication::applicationPid()) + "/";
    QDir(part).removeRecursively();
    // A private copy of the source: a build may add and remove work files
    // beside its definition, and another process may be compiling too.
    const QString ownSource = part + "source/";
    QDir().mkpath(ownSource);
    for (const QString &name : QDir(source).entryList(QDir::Files))
        QFile::copy(source + name, ownSource + name);
    TCompileOptions options;
    // Lies inside the part folder, so the logs move along with the module when the folder is
    // renamed.
    options.WorkFolder = part + "user/";
    const TCompileResult compiled = CompileDef(ownSource + "KJV.Def", part + "module/", options);
    // The part folder is not removed on this path, so its source and the log in "user/" can still
    // be read.
    if (!compiled.Ok) {
        if (error)
            *error = "The King James module did not compile: " + compiled.Error;
        return QString();
    }
    // Runs only after a successful compile, so a failed one leaves the earlier builds in place.
    dropOlderBuilds(fixtures, build);
    if (!QDir().rename(part, ready))
        QDir(part).removeRecursively();
    if (!QFileInfo::exists(ready + "module/Version.Ext")) {
        if (error)
            *error = "The compiled King James module could not be put in place at " + ready;
        return QString();
    }
    // Built from the final name, because compiled.ModuleFolder still points into the part folder,
    // which has been renamed or removed.
    folder = ready + "module/";
    return folder;
}

} // namespace KjvModule
