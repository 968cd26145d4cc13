#pragma once
// The folder form of the installation (TSetupDirectory): the user confirms
// or changes the program, user data and shared data folders; continuing
// checks and prepares them (Setup2::ContinueInstall) and closes the form.
#include "install/Setup2.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSetupDirectory : public QDialog {
    Q_OBJECT
public:
    explicit TSetupDirectory(QWidget *parent = nullptr);

    void CmdOKClick();
    void CmdExitClick();
    void CmdDefaultClick();
    void MemoryStickInstallClick();
    void SetEnableDisable();

    QLabel *InstallMessage = nullptr;
    QLabel *ProgramDirectoryNameLab = nullptr;
    QLineEdit *ProgramDirectoryName = nullptr;
    QPushButton *CmdBrowseHDPath = nullptr;
    QLabel *DataDirectoryNameLab = nullptr;
    QLineEdit *DataDirectoryName = nullptr;
    QPushButton *CmdBrowseUDPath = nullptr;
    QLabel *SharedDirectoryNameLab = nullptr;
    QLineEdit *SharedDirectoryName = nullptr;
    QPushButton *CmdBrowseSDPath = nullptr;
    QLabel *ExitMessage = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdDefault = nullptr;
    QCheckBox *MemoryStickInstall = nullptr;
    int CreatedHeight = 0;
    int CreatedWidth = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void Browse(QLineEdit *edit);
};

namespace InstallUi {

// SetUp's ShowSetupDirectory.
void ShowSetupDirectory();
// Shows the form modally (tests drive it instead); empty restores exec().
void SetSetupDirectoryShow(std::function<void(TSetupDirectory &Form)> Show);

} // namespace InstallUi
