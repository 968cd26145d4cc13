/*
 * Asks which of a disc's module groups to use and returns the folders of those chosen. The
 * constructor joins the ticks stored in the user's ini file with what the disc path offers, and
 * CmdOKClick turns the boxes into the folder list and stores them again. ShowModal ties the two
 * together, skipping the window when a single group is available.
 */
#include "install/ui/CDOption.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "shell/Configur.h"
#include "shell/MemIniFile.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("CDOption");
}

TCDOption::TCDOption(const QString &IniFile, QWidget *parent) : QDialog(parent), iniFile_(IniFile)
{
    setObjectName(Section);
    const QStringList texts = Msgs::FormMessageLines(Msgs::FormVersionLanguageSelection);
    setWindowTitle(Msgs::FormMessageLine(texts, 1, QStringLiteral("CD Options")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Msgs::FormMessageLine(texts, 2, QString()), this));

    // A key not yet in the file reads as false, so a first start has no stored ticks.
    const TMemIniFile ini(iniFile_);
    QList<bool> stored;
    for (const QString &key : CDOpt::GroupKeys())
        stored << ini.ReadBool(Section, key, false);
    groups_ = CDOpt::LoadDiscGroups(stored, KyvTypes::CDPath);
    const int single = CDOpt::SingleAvailableGroup(groups_);
    // Boxes[n] must stay the box of groups_[n], as CmdOKClick pairs them by index.
    for (int n = 0; n < groups_.size(); ++n) {
        auto *box = new QCheckBox(groups_[n].Caption, this);
        box->setObjectName(groups_[n].Key);
        box->setEnabled(groups_[n].Available);
        box->setChecked(groups_[n].Ticked || n == single);
        layout->addWidget(box);
        Boxes << box;
    }
    CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    layout->addWidget(CmdOK);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    // The first start shows other windows meanwhile: the choice stays in front.
    auto *stayOnTop = new QTimer(this);
    connect(stayOnTop, &QTimer::timeout, this, [this] { raise(); });
    stayOnTop->start(2000);
    // Nothing to choose: the form answers for the user.
    closesItself_ = single >= 0;
}

void TCDOption::CmdOKClick()
{
    CDOpt::DeletePublicModules();
    // A disabled box can still show a stored tick, so availability is checked again here, before
    // ChosenFolders reads Ticked.
    for (int n = 0; n < groups_.size(); ++n)
        groups_[n].Ticked = Boxes[n]->isChecked() && groups_[n].Available;
    Chosen = CDOpt::ChosenFolders(groups_, KyvTypes::Opt.Language);
    TMemIniFile ini(iniFile_);
    // A group this disc lacks keeps its stored tick for a later disc.
    for (const CDOpt::TDiscGroup &group : groups_)
        if (group.Available)
            ini.WriteBool(Section, group.Key, group.Ticked);
    ini.UpdateFile();
    accept();
}

void TCDOption::keyPressEvent(QKeyEvent *event)
{
    // Returning here keeps QDialog from also clicking its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CmdOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only CmdOKClick fills Chosen; leaving with Escape skips it and stores nothing.
QStringList TCDOption::ShowModal()
{
    TCDOption form(Configur::UserConfigurationFileName());
    if (form.ClosesItself())
        form.CmdOKClick();
    else
        form.exec();
    return form.Chosen;
}
