/*
 * Connects the two reading commands to the active text window, adds a sound-test item to the Audio
 * menu and decides which items can be used. Install has to run before FormShowSteps, which finds
 * the added item by its object name and gives it the caption and state of its counterpart under
 * Tools.
 */
#include "shell/ui/AudioMenu.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "shell/MenuCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Customise.h"
#include "shell/ui/Quorvel.h"
#include "textwin/Audio.h"
#include "textwin/ui/AudioReading.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

#include <QAction>
#include <QMenu>

namespace AudioMenu {

namespace {

// This object name is the sole link between Install and TestAudioItem, which also uses it to keep
// a second Install from adding a second item.
const QString kTestAudioItem = QStringLiteral("AudioDiagnosticsTestAudio");

QAction *AudioTopMenu(TMdiForm &Form)
{
    return Form.findChild<QAction *>(MenuCommands::ItemName(mimnuAudio));
}

// Reading needs a registered audio Bible; without one the user is told so
// and no window is asked.
void ReadAloud(QObject *Sender, bool Continuous)
{
    if (!Audio::IsAudioBibleEnabled()) {
        Msgs::ErrMsgRtn(Msgs::WarningNoAudioFilesFound, QString());
        return;
    }
    TMdiChild *child = MdiCTL::GetActiveChild();
    if (!child)
        return;
    if (Continuous)
        // From the main window reading runs on past the end of a list.
        AudioReading::PopMenuStartReadingFromCurrentVerseClick(child, nullptr);
    else
        AudioReading::PopMenuReadCurrentVerseClick(child, Sender);
}

} // namespace

QAction *TestAudioItem(TMdiForm &Form) { return Form.findChild<QAction *>(kTestAudioItem); }

void Install(TMdiForm &Form)
{
    using ShellCommands::Handler;
    Handler(miAudioReadCurrentVerse).Set([](QObject *sender) { ReadAloud(sender, false); });
    Handler(miAudioStartReadingFromCurrentVerse).Set([](QObject *sender) { ReadAloud(sender, true); });
    QAction *top = AudioTopMenu(Form);
    if (!top || !top->menu() || TestAudioItem(Form))
        return;
    QAction *test = top->menu()->addAction(QStringLiteral("DiagnosticsTestAudio"));
    test->setObjectName(kTestAudioItem);
    // The handler is looked up at the click, not here, so it need not be set yet. The item is the
    // connection's context: when it is destroyed the connection goes too.
    QObject::connect(test, &QAction::triggered, test,
                     [test] { ShellCommands::Handler(miToolsDiagnosticsTestAudio)(test); });
}

void AudioEnableMenu(TMdiForm &Form)
{
    const bool enabled = Audio::IsAudioBibleEnabled();
    for (const TMenuItems id : {miAudioReadCurrentVerse, miAudioStartReadingFromCurrentVerse})
        if (QAction *item = Form.MenuItem(id))
            item->setEnabled(enabled);
    if (Services::Install.IsWine()) {
        if (QAction *top = AudioTopMenu(Form)) {
            top->setEnabled(false);
            top->setVisible(false);
        }
    }
}

// The order matters: AudioEnableMenu sets both reading items from the audio Bible alone, and the
// driver check afterwards can just switch them off. Run the other way round, a registered Bible
// would enable them without drivers.
void FormShowSteps(TMdiForm &Form)
{
    AudioEnableMenu(Form);
    if (!Audio::IsAudioDriversInstalled())
        for (const TMenuItems id : {miAudioReadCurrentVerse, miAudioStartReadingFromCurrentVerse})
            if (QAction *item = Form.MenuItem(id))
                item->setEnabled(false);
    QAction *test = TestAudioItem(Form);
    const QAction *tools = Form.MenuItem(miToolsDiagnosticsTestAudio);
    if (test && tools) {
        test->setText(tools->text());
        test->setEnabled(tools->isEnabled());
    }
}

} // namespace AudioMenu
