#pragma once
// TDeskTops, the desktop manager (unit DeskTops): the dialog in which the
// user loads, creates, marks as daily, locks and unlocks, deletes, renames,
// saves over and merges desktops, one page per action (page index = mode).
// The list, the name label and the name box move onto the active page.
// Every question and message goes through the dialog service.
#include "core/KyvTypes.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

class TDeskTops : public QDialog {
    Q_OBJECT

public:
    explicit TDeskTops(QWidget *parent = nullptr);

    void FormInit(TDeskTopAction mode);

    TDeskTopAction DeskTopType = dtLoad;
    int ItemIndex = -1;
    QString LockedIndicator;
    QString DailyDesktopFileName, DailyDeskTopDate;

    QTabWidget *PageControl = nullptr;
    QListWidget *DeskTopList = nullptr;
    QLabel *NewDesktopNameLab = nullptr;
    QLineEdit *NewDeskTopName = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    QPushButton *CmdDefault = nullptr;

    // The titles listed, without marks or indicators, in list order.
    QStringList Titles() const;
    // Selects the entry of Title (false when it is not listed).
    bool Select(const QString &title);

    void PageControlChange(int index);
    void DeskTopListClick(QListWidgetItem *item);
    void CmdOKClick();
    void CmdDefaultClick();
    void CmdHelpClick();

private:
    void FormInitial();
    QString SelectedTitle() const;
    QString TitleOfEntry(const QString &text) const;
    void CmdLock(QListWidgetItem *item);
    bool CmdCreate(const QString &name);
    void CmdDelete(const QString &title);
    void CmdRename(const QString &oldTitle, const QString &newTitle);
    void Finish();
    void LoadAfterClosing(std::function<void()> load);
};

namespace DesktopManager {

// Shows the manager modally in Mode.
void ShowDeskTops(TDeskTopAction mode);
// After module updates and customisation: only on the default desktop and
// when the user agrees (QueryCreateNewDesktop), the manager opens on its
// Create page. True when it was opened.
bool CreateNewDesktop();

} // namespace DesktopManager
