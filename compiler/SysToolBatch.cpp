// Batch runs: a list of runner actions over many modules, read from a file.
#include "compiler/SysTool.h"

#include "compiler/BuildServices.h"
#include "compiler/SysToolActions.h"

#include <QDir>
#include <QFileInfo>

using namespace BuildServices;

namespace {

// Definition files matching a pattern in a folder, sorted by name.
QStringList matchingDefinitions(const QString &pattern)
{
    if (pattern.contains(u'/') || pattern.contains(u'\\'))
        return {};
    QDir dir(QDir::currentPath());
    const QStringList names = dir.entryList({pattern + ".Def"}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    QStringList prefixes;
    for (const QString &name : names)
        prefixes << ExtractFilePrefix(name);
    return prefixes;
}

QString replaceDollar(const QString &text, int dollarIndex, const QString &module)
{
    QString out = text;
    out.replace(dollarIndex, 1, module);
    return out;
}

} // namespace

void TSystemTools::RunBatchBranch()
{
    LoadStacks = false;
    m_inBatch = true;
    const QString savedFolder = QDir::currentPath();
    const QString source = SourcePathText, destination = DestinationPathText, working = WorkingPathText,
                  parms = ControlParmsText, control = ControlPathText;
    if (QFileInfo(ControlPathText).isDir())
        QDir::setCurrent(ControlPathText);
    ProcessBatch(Token(Parms, 2));
    TToolPathMemory &memory = RememberedToolPaths();
    memory.SourcePath = source;
    memory.DestinationPath = destination;
    memory.WorkingPath = working;
    memory.ControlParm = parms;
    memory.ControlPath = control;
    QDir::setCurrent(savedFolder);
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
    const QString d = DestinationPathText, s = SourcePathText;
    const int dpos = d.indexOf(u'$');
    const int spos = s.indexOf(u'$');

    for (int i = batch.size() - 1; i >= 0; --i)
        if (batch[i].startsWith(u'*'))
            batch.removeAt(i);

    for (int i = batch.size() - 1; i >= 0; --i) {
        const QString line = batch[i];
        const QString pattern = Token(line, 2);
        if (!pattern.isEmpty()) {
            const int p = line.indexOf(pattern, 0, Qt::CaseInsensitive);
            int insertAt = i + 1;
            for (const QString &module : matchingDefinitions(pattern)) {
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
        const QString source = Token(line, 3), destination = Token(line, 4), working = Token(line, 5),
                      control = Token(line, 6);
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
        if (!CheckDestinationDirectory(DestinationPathText))
            batch[j] += " ***Destination Directory Invalid " + DestinationPathText;
        else if (IsModuleToBeCompiled(module))
            CmdOKClick();
        else
            batch[j] += " ***Not Compiled, UpToDate already";
    }

    SystemLog = batch;
    Notify(&TSystemToolsView::LogViewChanged);
}
