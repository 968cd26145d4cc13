#pragma once
// The host form of the installation (TInstall): a plain window whose panel
// colour shows how far set-up got (blue at the start, yellow while files are
// copied, lime when set-up succeeded, red when it did not). Its first
// activation runs the set-up dialogs (SetUp::SetUpRtn) and closes it.
#include "install/SetUp.h"

#include <QWidget>
#include <functional>

class QFrame;
class QTimer;
class TLanguage;

class TInstall : public QWidget {
    Q_OBJECT
public:
    explicit TInstall(QWidget *parent = nullptr);
    ~TInstall() override;

    // The panel's colour for a step.
    static QColor PanelColour(SetUp::TProgressColour Colour);
    void ShowState();

    QFrame *Panel = nullptr;
    QTimer *BringToFrontTimer = nullptr;
    bool ActivatedFlg = false;
    int CreatedHeight = 0;
    int CreatedWidth = 0;

signals:
    void Closed();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
};

namespace InstallUi {

// Shows the host form and returns once it closed (SetUp's RunHostForm).
void RunHostForm();
// The language chooser: shown modally through ShowModal only when it offers
// more than one language; otherwise its choice applies unseen.
void ChooseLanguage();
// Shows the chooser modally (tests record it instead); empty restores exec().
void SetLanguageChooserShow(std::function<void(TLanguage &Form)> Show);

// Every set-up form keeps the size it was created with.
void SaveFormSize(const QWidget *Form, int &Height, int &Width);
void RestoreFormSize(QWidget *Form, int Height, int Width);

} // namespace InstallUi
