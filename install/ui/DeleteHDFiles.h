#pragma once
// The form TDeleteHDFiles of Tools > Delete Files from Disk: the modules the
// user may remove from disk. A deleted module's folders go to the trash and
// its catalogue entry is marked inactive; leaving the form after a deletion
// rebuilds the catalogue and ends the program, since open windows and the
// system library may still refer to the module.
#include "core/KyvTypes.h"

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

class TDeleteHDFiles : public QDialog {
    Q_OBJECT
public:
    explicit TDeleteHDFiles(QWidget *parent = nullptr);

    QListWidget *DeleteItems = nullptr;
    QLabel *DeleteItemsLab = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    int PreviousItemIndex = -1;
    bool ItemsDeleted = false;
    QString AudioFiles;
    QString BibleStories;

    // Adds the modules of one kind the user may delete.
    void AddItems(TNoteType NoteType);
    void DeleteItemsClick(int Index);
    void CmdDeleteClick();
    void CmdExitClick();

    // Opens the form modally (the Tools command).
    static void ToolsDeleteFilesFromDisk();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
