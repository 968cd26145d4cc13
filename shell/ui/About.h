#pragma once
// The about box TAboutBox (unit About): the program's title, version line,
// help date and system, the start-up log's place, the web address of the
// message file and the credits with the build year. Also the version line
// and the screen description other parts write to their reports.
#include "core/ui/VBUi.h"

#include <QString>

class QLabel;
class QPushButton;

namespace About {

// "Version: " + version + " (" + CompilerVersion() + "), " + build date.
QString GetProgramVersion();
// The tool that built the program; "Unknown" when it names none.
QString CompilerVersion();
// The work area as WindowToStr writes it, the display scaling, and the main
// window's place when there is one.
void GetScreenCharacteristicsValues(int Width, QString &Text);
// The year of a build-date text: its third word without its comma.
QString BuildYear(const QString &BuildDate);
// The text from the first web scheme in Text on (case ignored); the whole
// text when it holds none.
QString WebAddressIn(const QString &Text);

} // namespace About

class TAboutBox : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void WebAddressClick();

    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *HelpVersion = nullptr;
    QLabel *StartupLog = nullptr;
    QLabel *WebAddress = nullptr;
    QList<QLabel *> Credits;
    QPushButton *CmdOk = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
