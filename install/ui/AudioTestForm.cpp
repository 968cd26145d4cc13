/*
 * Shows a small sound test whose two radio buttons work as play buttons, with the audio status
 * report below them. OK starts disabled and is unlocked by a sound that the player accepted or by
 * opening the help; it is not locked again while the form is open.
 */
#include "install/ui/AudioTestForm.h"

#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/ui/CommonForms.h"
#include "textwin/Audio.h"
#include "textwin/TstSound.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TTstAudio::TTstAudio(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("TstAudio"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormTestSound);
    setWindowTitle(Msgs::FormMessageLine(lines, 1, QStringLiteral("Test Audio")));
    auto *layout = new QVBoxLayout(this);
    StdAudio = new QRadioButton(Msgs::FormMessageLine(lines, 2, QStringLiteral("&Standard Audio")), this);
    StdAudio->setObjectName(QStringLiteral("StdAudio"));
    DSPAudio = new QRadioButton(Msgs::FormMessageLine(lines, 3, QStringLiteral("&Digital Signal Audio")), this);
    DSPAudio->setObjectName(QStringLiteral("DSPAudio"));
    // Needs both: recordings that call for the drivers, and the drivers in place.
    DSPAudio->setEnabled(Audio::IsAudioDSPDriversRequired() && Audio::IsAudioDriversInstalled());
    // The buttons only start a sound: neither stays chosen.
    StdAudio->setAutoExclusive(false);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so without this the
    // setChecked(false) in the click handlers would have no effect.
    DSPAudio->setAutoExclusive(false);
    HelpTxt = new QLabel(this);
    HelpTxt->setObjectName(QStringLiteral("HelpTxt"));
    HelpTxt->setWordWrap(true);
    // GetMessage loads the text that GetMessageText then returns, so the two calls must stay in
    // this order.
    Msgs::GetMessage(Msgs::StatusSoundDiagnostic);
    HelpTxt->setText(Msgs::GetMessageText());
    AudioBibleStatus = new QLabel(TstSound::AudioStatus(), this);
    AudioBibleStatus->setObjectName(QStringLiteral("AudioBibleStatus"));
    // Keeps any angle brackets in the report from being read as markup.
    AudioBibleStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(HelpTxt);
    layout->addWidget(StdAudio);
    layout->addWidget(DSPAudio);
    layout->addWidget(AudioBibleStatus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOk"));
    CmdOK->setEnabled(false);
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdHelp);
    layout->addLayout(buttons);
    connect(StdAudio, &QRadioButton::clicked, this, &TTstAudio::StdAudioClick);
    connect(DSPAudio, &QRadioButton::clicked, this, &TTstAudio::DSPAudioClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TTstAudio::CmdHelpClick);
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    Common::SetFormDefaults(this);
}

void TTstAudio::StdAudioClick()
{
    // The player stands first in the || so that it runs on every click; the other way round, an
    // enabled OK would cut the expression short and no sound would play. The second half keeps OK
    // enabled when a later try fails.
    CmdOK->setEnabled(
        Services::TextWindowQueries.AsyncSoundPlayer(KyvTypes::HDPath + QStringLiteral("STD.wav")) || CmdOK->isEnabled());
    StdAudio->setChecked(false);
}

void TTstAudio::DSPAudioClick()
{
    // Same order of operands and for the same reason, but through the synchronous player.
    CmdOK->setEnabled(Audio::SyncSoundPlayer(KyvTypes::HDPath + QStringLiteral("DSP.wav")) || CmdOK->isEnabled());
    DSPAudio->setChecked(false);
}

void TTstAudio::CmdHelpClick()
{
    Msgs::TB_Help(Msgs::HelpTestAudio);
    // Someone who hears nothing can still get to OK by way of the help.
    CmdOK->setEnabled(true);
}
