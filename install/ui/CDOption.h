#pragma once
// The form TCDOption ("CD Options") of the first start with a program disc:
// which language groups of the disc's Bible versions the module discovery
// scans. The choice is kept in User.Ini, section "CDOption".
#include "install/CDOpt.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

class TCDOption : public QDialog {
    Q_OBJECT
public:
    // IniFile: User.Ini.
    explicit TCDOption(const QString &IniFile, QWidget *parent = nullptr);

    QList<QCheckBox *> Boxes;
    QPushButton *CmdOK = nullptr;
    // The folders chosen by OK (in scan order).
    QStringList Chosen;
    // True when only one group is on the disc: the form closes by itself.
    bool ClosesItself() const { return closesItself_; }

    void CmdOKClick();
    // Shows the form (or takes its one group) and gives the chosen folders.
    static QStringList ShowModal();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString iniFile_;
    QList<CDOpt::TDiscGroup> groups_;
    bool closesItself_ = false;
};
