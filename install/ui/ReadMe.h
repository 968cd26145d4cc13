#pragma once
// The read-me forms: TSetupReadMe shows the program folder's "WhatsNew." +
// language code (after the first start that follows set-up, and from Help >
// What is New); TVIForm shows the screen-reader documentation "VIReadMe." +
// language code ("VIReadMe.Eng" where the language has none) and switches
// the program's screen-reader support. Both keep the size they were made
// with and stay on top.
#include "core/ui/VBUi.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ReadMe {
// At most this many lines of the what-is-new text are printed.
constexpr int PrintLineLimit = 100;
// The read-me of the interface language in the program folder: "Base." +
// language code, found without regard to case; empty when there is none.
QString LanguageFile(const QString &Base);
// Help > What is New: the form, modally.
void ShowWhatsNew();
// The end of the first start after set-up: the same form beside the main
// window, so that the start-up goes on while it is read.
void ShowWhatsNewAtStartup();
// The first start with screen-reader support on.
void ShowVIReadMe();
} // namespace ReadMe

class TSetupReadMe : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TSetupReadMe(QWidget *parent = nullptr);

    QPlainTextEdit *ReadMe = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdPrint = nullptr;
    QPushButton *CmdCopyToClipboard = nullptr;
    int CreatedHeight = 0;
    int CreatedWidth = 0;
    // The text file could not be loaded: the form closes itself.
    bool Empty = false;

    void CmdOKClick();
    void CmdPrintClick();
    void CmdCopyToClipboardClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class TVIForm : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TVIForm(QWidget *parent = nullptr);

    QLabel *VITextLab = nullptr;
    QPlainTextEdit *VIText = nullptr;
    QCheckBox *VISupport = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdHelp = nullptr;
    int CreatedHeight = 0;
    int CreatedWidth = 0;

    void CmdOKClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
