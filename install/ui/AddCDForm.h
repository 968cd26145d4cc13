#pragma once
// The form TAddCD ("Add Supplementary CD Material"): the supplementary
// disc's description and archives; Copy installs the chosen ones into the
// shared data folder.
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TAddCD : public QDialog {
    Q_OBJECT
public:
    explicit TAddCD(QWidget *parent = nullptr);

    QListWidget *Selection = nullptr;
    QLabel *Status = nullptr;
    QPlainTextEdit *Description = nullptr;
    QCheckBox *CmdCopyAll = nullptr;
    QPushButton *CmdCopy = nullptr;
    QPushButton *CmdBrowse = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    bool CopyFlg = false;

    void PopulateControls();
    bool CmdCopyItem(const QString &Item);
    void CmdCopyClick();
    void CmdBrowseClick();
    void CmdExitClick();

    // Tools > Add Supplementary Material, and the first start.
    static void AddSupplementaryMaterial();

private:
    QString freeSpace_;
    QStringList added_;
    bool exited_ = false;
};
