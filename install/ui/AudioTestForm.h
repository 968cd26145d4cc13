#pragma once
// The audio test form TTstAudio ("Test Audio"): plays the program folder's
// "STD.wav" through the desktop's sound output, offers the old recordings'
// "DSP.wav" only where those need their drivers (never on Linux), and shows
// the audio Bible's status report.
#include "core/ui/VBUi.h"

class QLabel;
class QPushButton;
class QRadioButton;

class TTstAudio : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TTstAudio(QWidget *parent = nullptr);

    QRadioButton *StdAudio = nullptr;
    QRadioButton *DSPAudio = nullptr;
    QLabel *HelpTxt = nullptr;
    QLabel *AudioBibleStatus = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdHelp = nullptr;

    void StdAudioClick();
    void DSPAudioClick();
    void CmdHelpClick();
};
