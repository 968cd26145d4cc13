#pragma once
// The device copy form TPDAHotsync (unit PDASync): the user ticks the modules
// the companion reader gets; Install fills the reader's staging folder with
// them (and the device dictionary and library), takes away modules no longer
// chosen, and, when a phone's storage is chosen in the destination box,
// mirrors the staging folder onto it. The form always works on the local
// folder: the remote handheld's buttons stay hidden.
#include "core/ui/VBUi.h"
#include "platform/PortableDevices.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace PDAHotsync {
// The device layer the form lists and copies to; the program's unless a test
// sets another (null restores it).
void SetDevices(std::shared_ptr<Platform::TPortableDevices> Devices);
Platform::TPortableDevices &Devices();
// The resource line of the device library (the form's message).
QString LibraryResourceLine();
// The modules the open form is set to copy (its configuration list), from
// which the transfer takes the topic modules of the device dictionary and
// library; none while no form is open.
QStringList ConfiguredTopicModules();
} // namespace PDAHotsync

class TPDAHotsync : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TPDAHotsync(QWidget *parent = nullptr);
    ~TPDAHotsync() override;

    enum TPage { pgConfiguration, pgBibles, pgCommentaries, pgBooks, pgLexicons, pgDictionaries, pgDevotionals,
                 pgCrossReferences, PageCount };

    QPushButton *CmdUninstall = nullptr, *CmdGetLogs = nullptr, *CmdCleanup = nullptr, *CmdUpdatePgm = nullptr;
    QLabel *SandboxDestinationLab = nullptr;
    QComboBox *SandboxDestination = nullptr;
    QPushButton *CmdInstall = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;
    QTabWidget *PageControl = nullptr;
    QListWidget *Configuration = nullptr;
    QLabel *ConfigurationLab = nullptr, *CommandStatus = nullptr;
    QProgressBar *ProgressBar = nullptr;
    // The check lists of the pages after the first, by TPage.
    QListWidget *Sel[PageCount] = {};

    QString ConnectAction, CopyStatus = QStringLiteral("Copying"), DeleteStatus = QStringLiteral("Deleting");
    // The modules on the target, the excluded ones and the base modules.
    QStringList Installed, Exclude, Base;
    // The destination box's device entries (item 1 on).
    QList<Platform::TDeviceInfo> DeviceEntries;

    // Rebuilds the configuration list from the ticked titles.
    void PageControlChange();
    void CmdInstallEnabled();
    void SandboxDestinationClick();
    void CmdInstallClick();
    void CmdHelpClick();
    void UpdateStatus(const QString &Text);
    // The abbreviations of the configuration list.
    QStringList ConfiguredModules() const;

private:
    void LoadSelectedModules(int NoteType, int ModuleCode, TPage Page);
};
