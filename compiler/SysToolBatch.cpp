// Batch runs: a list of runner actions over many modules, read from a file.
#include "compiler/SysTool.h"

#include "compiler/BuildServices.h"
#include "compiler/SysToolActions.h"

#include <QDir>
#include <QFileInfo>

using namespace BuildServices;

namespace {

// Definition files matching a pattern in Folder, sorted by name.
QStringList matchingDefinitions(const QString &pattern, const QString &folder)
{
    // A pattern with a folder in it matches nothing, and ProcessBatch then drops its line, since a
    // line is replaced by its matches.
    if (pattern.contains(u'/') || pattern.contains(u'\\'))
        return {};
    QDir dir(folder);
    const QStringList names = dir.entryList({pattern + ".Def"}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    QStringList prefixes;
    for (const QString &name : names)
        prefixes << ExtractFilePrefix(name);
    return prefixes;
}

// A path of a batch line: a relative one is taken from the batch file's
// folder (the run never changes the process's current folder).
QString batchPath(const QString &path, const QString &batchFolder)
{
    // An empty path stays empty, so ProcessBatch can still tell a missing token from a given one.
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QDir(batchFolder).filePath(path);
}

QString replaceDollar(const QString &text, int dollarIndex, const QString &module)
{
    // Works on a copy, so the template with its "$" serves again for the next line: "Out/$" with
    // KJV gives "Out/KJV".
    QString out = text;
    out.replace(dollarIndex, 1, module);
    return out;
}

} // namespace

void TSystemTools::RunBatchBranch()
{
    LoadStacks = false;
    m_inBatch = true;
    // ProcessBatch overwrites these fields line by line. The copies taken here are what is
    // remembered afterwards, not the values of the last batch line.
    const QString source = SourcePathText, destination = DestinationPathText, working = WorkingPathText,
                  parms = ControlParmsText, control = ControlPathText;
    // A batch file named without its folder is looked for in the control folder.
    const QString name = Token(Parms, 2).isEmpty() ? QStringLiteral("Batch.Run") : Token(Parms, 2);
    ProcessBatch(QFileInfo(ControlPathText).isDir() ? batchPath(name, ControlPathText) : name);
    TToolPathMemory &memory = RememberedToolPaths();
    memory.SourcePath = source;
    memory.DestinationPath = destination;
    memory.WorkingPath = working;
    memory.ControlParm = parms;
    memory.ControlPath = control;
    m_inBatch = false;
}

void TSystemTools::ProcessBatch(const QString &fileName)
{
    BatchMode = true;
    FirstBatch = false;
    const QString name = fileName.isEmpty() ? QStringLiteral("Batch.Run") : fileName;
    QStringList batch;
    if (!LoadFromFile(batch, name)) {
        SysLog("Batch Load Path not found: " + name, miError);
        return;
    }
    const QString folder = QFileInfo(name).absolutePath();
    // The "$" templates are taken before the loop, because FormInit and the lines change the
    // fields. The "$" is searched after the folder has been joined on, so the index fits the full
    // path.
    const QString d = batchPath(DestinationPathText, folder), s = batchPath(SourcePathText, folder);
    const int dpos = d.indexOf(u'$');
    const int spos = s.indexOf(u'$');

    for (int i = batch.size() - 1; i >= 0; --i)
        if (batch[i].startsWith(u'*'))
            batch.removeAt(i);

    // Running backwards keeps the expansion from meeting its own output: copies go in above i,
    // where the loop has already been. With KJV.Def and KJVB.Def in the folder, a line with
    // pattern K* becomes two lines in that order. A line without a second token, or whose pattern
    // matches nothing, just disappears.
    for (int i = batch.size() - 1; i >= 0; --i) {
        const QString line = batch[i];
        const QString pattern = Token(line, 2);
        if (!pattern.isEmpty()) {
            const int p = line.indexOf(pattern, 0, Qt::CaseInsensitive);
            int insertAt = i + 1;
            for (const QString &module : matchingDefinitions(pattern, folder)) {
                QString copy = line;
                copy.replace(p, pattern.size(), module);
                batch.insert(insertAt++, copy);
            }
        }
        batch.removeAt(i);
    }

    for (int j = 0; j < batch.size(); ++j) {
        const QString line = batch[j];
        const QString command = Token(line, 1);
        TProgram action;
        // An unknown command is marked on its own line and the run goes on with the next.
        if (!SysTool::FindBatchCommand(command, action)) {
            batch[j] += " ***Batch Command Invalid: " + command;
            continue;
        }
        FormInit(action, AssociatedBibleVersion, false);
        ControlParmsText = Token(line, 2);
        const QString module = Token(ControlParmsText, 1);
        if (dpos >= 0)
            DestinationPathText = replaceDollar(d, dpos, module);
        if (spos >= 0)
            SourcePathText = replaceDollar(s, spos, module);
        // Tokens 3 to 6 are source, destination, working and control path. They are applied after
        // the "$" replacement, so a path on the line wins over the template, and a missing one
        // leaves the field as it is.
        const QString source = batchPath(Token(line, 3), folder), destination = batchPath(Token(line, 4), folder),
                      working = batchPath(Token(line, 5), folder), control = batchPath(Token(line, 6), folder);
        if (!source.isEmpty())
            SourcePathText = source;
        if (!destination.isEmpty())
            DestinationPathText = destination;
        if (!working.isEmpty())
            WorkingPathText = working;
        if (!control.isEmpty())
            ControlPathText = control;
        Notify(&TSystemToolsView::BoxesChanged);
        Doevents();
        // The destination is checked before the module's need to be compiled, so a line gets at
        // most one of these two marks.
        if (!CheckDestinationDirectory(DestinationPathText))
            batch[j] += " ***Destination Directory Invalid " + DestinationPathText;
        else if (IsModuleToBeCompiled(module))
            CmdOKClick();
        else
            batch[j] += " ***Not Compiled, UpToDate already";
    }

    // The view now shows the batch lines with their marks, replacing what SysLog put there during
    // the run.
    SystemLog = batch;
    Notify(&TSystemToolsView::LogViewChanged);
}
