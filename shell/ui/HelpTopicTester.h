#pragma once
// The developer's help-topic tester TTestOnlineHelps (unit HelpTopicTester):
// steps through every help topic so that each can be opened and judged,
// collects the defective ones in "Help.Err" in the user data folder, writes
// the topic header file, and, with a checkout of this program's sources as
// the work folder ([Registry] "DeveloperSourceFolder"), lists the help
// topics and messages no source file names any more.
#include "core/ui/VBUi.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace HelpTopicTester {

// The work folder with a trailing "/" (empty when none is configured).
QString WorkFolder();
// The build's project file in the work folder.
QString ProjectFile(const QString &Folder);
// The ".cpp" and ".h" files below Folder, relative and sorted, without the
// build folders and without the message and help-topic name tables (which
// name every topic and message).
QStringList SourceFiles(const QString &Folder);
// The findings of the unused-name check on lower-cased source text: help
// topics 1..154 whose name occurs nowhere, then messages (but for the
// tool-bar buttons' message) whose name never occurs as a whole word.
QStringList UnusedNames(const QString &LowerText);
// True when Name occurs in Text with no letter or digit just before or after.
bool ContainsWord(const QString &Text, const QString &Name);

} // namespace HelpTopicTester

class TTestOnlineHelps : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TTestOnlineHelps(QWidget *parent = nullptr);

    void HelpListClick();
    void CmdTestClick();
    void CmdPassClick();
    void CmdFailClick();
    void CmdObsoleteClick();
    void CmdHeaderFileClick();
    void CmdExitClick();
    void CmdHelpClick();

    QStringList Defective() const;

    QString FilePath;
    QLabel *HelpListLabel = nullptr, *DefectiveLabel = nullptr, *Indicator = nullptr;
    QListWidget *HelpList = nullptr, *DefectiveList = nullptr;
    QPushButton *CmdTest = nullptr, *CmdPass = nullptr, *CmdFail = nullptr, *CmdObsolete = nullptr,
                *CmdHeaderFile = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

private:
    void ShowRow(int Row);
};
