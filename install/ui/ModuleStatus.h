#pragma once
// The form TModuleStatus of Tools > Module Status: the installed modules
// against the distributor's module list, on five tabs; Update opens a chosen
// module's archive in the browser, Print prints the lists.
#include "install/ModStat.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QTabWidget;

class TModuleStatus : public QDialog {
    Q_OBJECT
public:
    explicit TModuleStatus(QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;
    QListWidget *ModulesInstalled = nullptr;
    QListWidget *ModulesToUpdate = nullptr;
    QListWidget *NewModules = nullptr;
    QListWidget *InternetModulesToUpdate = nullptr;
    QListWidget *UnusedBibleCtlModules = nullptr;
    QPushButton *CmdUpdate = nullptr;
    QPushButton *CmdPrint = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    const ModStat::TLists &Lists() const { return lists_; }

    void LoadForm();
    void PageControlChange();
    // True when the browser was asked for the selected module's archive.
    bool CmdUpdateClick();
    QStringList PrintList() const;
    void CmdPrintClick();

    static void ToolsModuleStatus();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ModStat::TLists lists_;
    QWidget *internetTab_ = nullptr;
    QWidget *unusedTab_ = nullptr;
};
