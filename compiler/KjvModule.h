#pragma once
// Compiled modules for tests, benchmarks and the default library, made by this
// program's own compiler: the King James Bible (Debian's bible-kjv, as
// "bible -l0" prints it) compiled once per build tree, and any small source
// (a ".Def" text and its book files) compiled into a folder.
//
// The compiles run in-process through the tool runner. They leave the
// program-wide state as they found it: the current runner, the user data
// folder, the user level, the default Bible and (unless asked to register)
// the catalogue are saved and put back.
#include <QMap>
#include <QString>
#include <QStringList>

namespace KjvModule {

struct TCompileResult {
    bool Ok = false;
    QString Error;          // why it failed: the first error line of the log, or the step that failed
    QString ModuleFolder;   // the compiled module (ends in "/")
    QStringList ErrorLines; // every error line the build logged ("Tools.Err")
    QString ErrorLog;       // the path of that log
};

struct TCompileOptions {
    // Where the build's logs and concordance lists go (its user data folder);
    // empty: a folder "<out>.work/" beside the output folder.
    QString WorkFolder;
    // Enter the module in the catalogue, when one exists.
    bool Register = false;
    // The build's Working folder; empty: the runner's own.
    QString Working;
    // Check the source only (verse check and tokenizer), as the runner's
    // check action does: no module is written.
    bool CheckOnly = false;
};

// Compiles DefPath (".../NAME.Def", its book files in the same folder) into
// OutFolder (made when missing).
TCompileResult CompileDef(const QString &defPath, const QString &outFolder, const TCompileOptions &options = {});

// Writes a hand-written source into SourceFolder (ABBREV.Def holding DefText,
// one file per entry of Books: file name -> text, lines joined with CRLF when
// written as given) and compiles it into OutFolder.
TCompileResult CompileSource(const QString &abbreviation, const QString &defText,
                             const QMap<QString, QString> &books, const QString &sourceFolder,
                             const QString &outFolder, const TCompileOptions &options = {});

// Debian's King James text as "bible -l0 gen1:1-rev22:21" prints it, at Path
// (made once; kept when already there). False (with Error) when the bible
// program is missing or fails.
bool WriteKjvText(const QString &path, QString *error = nullptr);

// The build tree: KYV_BINARY_DIR when set, else the tree this library was built in.
QString BuildTree();

// The folder (ends in "/") of the King James module compiled by this build
// tree's compiler, cached under BuildTree()/fixtures/kjv-build-<stamp>/module/
// and compiled again when missing or when the compiler or engine library
// changed since (the stamp). Empty, with Error, when bible-kjv is not
// installed or the compile failed. Safe for test binaries running in parallel:
// each compiles beside the final folder and renames it into place.
QString Folder(QString *error = nullptr);

// The King James source (KJV.Def and the 66 book files) under BuildTree()/fixtures/kjv-source/.
QString SourceFolder(QString *error = nullptr);

} // namespace KjvModule
