/*
 * Builds the two start-up help dialogs and decides whether each is due. Both take the state of
 * their check box from the shared Configur::UserConfiguration and save it again through their exit
 * code. In the tutorial, keys, menus and topics all end in OpenContext, which works out the help
 * file and passes it with a context number to the OpenHelp hook. The opening screen instead opens
 * a web address through a shell command or hook and then closes. TKyvTutorial reads the
 * configuration as it stands, so it must be loaded before that form is built, while
 * TOpeningScreenMenu loads it itself.
 */
#include "shell/ui/Tutorial.h"
#include "core/HookGroup.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "platform/Launcher.h"
#include "shell/Configur.h"
#include "shell/MenuCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ui/IconsUi.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/ToolsCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tutorial {

bool ShowTutorialMenu()
{
    // Loading replaces what is in memory, so a caller with unsaved changes must save them before
    // asking.
    Configur::LoadUserConfiguration();
    return !Configur::UserConfiguration.OptDoNotShowTutorialMenu;
}

// Without an address for either of its buttons the form offers nothing at
// all (both disabled, Enter with nothing to press): it is not shown.
bool OpeningScreenDue()
{
    // One address is enough: with only the questions address set, the form is due and its videos
    // button is disabled.
    return KyvTypes::Opt.Language == QLatin1String("Eng") && !Configur::UserConfiguration.OptOpeningScreenOption &&
           (!ToolsCommands::HelpVideosAddress().isEmpty() || !ToolsCommands::QuestionsAddress().isEmpty());
}

void ShowOpeningScreenAtStartUp(TMdiForm &Frame)
{
    if (OpeningScreenDue())
        VB::ShowForm(new TOpeningScreenMenu(&Frame, &Frame));
}

// The configuration was read moments ago: reading it again here would put
// back what start-up has changed and not yet saved.
void ShowTutorialAtStartUp()
{
    // Runs the command's own handler, so start-up and the menu share one route; there is no
    // sending object, hence the null.
    if (!Configur::UserConfiguration.OptDoNotShowTutorialMenu)
        ShellCommands::Handler(miHelpGettingStartedTutorial)(nullptr);
}

// By default help goes to the platform's launcher; code that sets the hook receives the file and
// context instead.
THooks::THooks() : OpenHelp("Tutorial.OpenHelp", [](const QString &file, int context) {
      return Platform::OpenHelpFile(file, context);
  })
{
}

THooks &Hooks()
{
    // Built at the first call, so it does not matter in which order the program's static objects
    // are initialised.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace Tutorial

TKyvTutorial::TKyvTutorial(TMdiForm *Frame, QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("KyvTutorial"));
    // While the main window is still loading it could come up over this dialog, so the dialog is
    // kept on top.
    if (Frame && !Frame->MdiLoaded)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormTutorial);
    setWindowTitle(Msgs::FormMessageLine(lines, 1, "Getting Started"));
    auto *layout = new QVBoxLayout(this);

    Menu = new QMenuBar(this);
    Menu->setObjectName(QStringLiteral("TutorialMenu"));
    const int menus[] = {mimnuFile, mimnuEdit, mimnuView, mimnuLibrary, mimnuAudio, mimnuTools, mimnuWindow};
    for (int i = 0; i < 7; ++i) {
        // An item named "mnuWindow" gives "Window" once its first three characters are gone. That
        // is only the fallback: the main window's own caption replaces it when the item is found.
        QString caption = MenuCommands::ItemName(menus[i]).mid(3);
        if (Frame)
            if (const QAction *item = Frame->findChild<QAction *>(MenuCommands::ItemName(menus[i])))
                caption = item->text();
        QAction *action = Menu->addAction(caption);
        action->setObjectName(QStringLiteral("Tutorial") + MenuCommands::ItemName(menus[i]));
        // The menus follow the twelve function keys, so the order of the array fixes the pages:
        // File is 13 and Window 19. The lambda copies the number because it outlives this loop.
        const int context = 13 + i;
        connect(action, &QAction::triggered, this, [this, context] { OpenContext(context); });
    }
    layout->setMenuBar(Menu);

    HelpLine = new QLabel(Msgs::FormMessageLine(lines, 2, "Choose a topic to learn about."), this);
    layout->addWidget(HelpLine);
    auto *keys = new QHBoxLayout;
    keys->setSpacing(0);
    for (int i = 1; i <= 12; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("F%1").arg(i));
        button->setText(QStringLiteral("F%1").arg(i));
        QPixmap picture;
        // A key whose picture cannot be loaded still shows its text.
        if (IconsUi::LoadGraphicIntoGlyph(picture, QStringLiteral("F%1").arg(i), 32)) {
            button->setIcon(QIcon(picture));
            button->setIconSize(QSize(32, 32));
        }
        connect(button, &QToolButton::clicked, this, [this, i] { OpenContext(i); });
        FunctionKeys << button;
        keys->addWidget(button);
    }
    keys->addStretch();
    layout->addLayout(keys);
    auto *topics = new QHBoxLayout;
    const char *const names[] = {"Setup", "Tutorial", "Questions", "How To", "Tips", "Toolbar"};
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(Msgs::FormMessageLine(lines, i + 3, names[i]), this);
        button->setObjectName(QStringLiteral("Cmd") + QString::fromLatin1(names[i]).remove(QLatin1Char(' ')));
        const int context = 20 + i;
        connect(button, &QPushButton::clicked, this, [this, context] { OpenContext(context); });
        Topics << button;
        topics->addWidget(button);
    }
    layout->addLayout(topics);
    auto *bottom = new QHBoxLayout;
    DoNotShow = new QCheckBox(Msgs::FormMessageLine(lines, 9, "Do not show this menu at start-up"), this);
    DoNotShow->setObjectName(QStringLiteral("DoNotShowTutorialMenu"));
    DoNotShow->setChecked(Configur::UserConfiguration.OptDoNotShowTutorialMenu);
    // Comes from the global main window and not from Frame, so the caption is found even when
    // Frame is null.
    CmdExit = new QPushButton(MdiForm && !MdiForm->CmdExitCaption.isEmpty() ? MdiForm->CmdExitCaption
                                                                             : QStringLiteral("Exit"),
                              this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    bottom->addWidget(DoNotShow);
    bottom->addStretch();
    bottom->addWidget(CmdExit);
    layout->addLayout(bottom);
    // Ticking the box saves and closes at once; unticking it waits for Exit. The clicked signal is
    // used because it comes from the user's click and not from setChecked in code.
    connect(DoNotShow, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CmdExitClick();
    });
    connect(CmdExit, &QPushButton::clicked, this, &TKyvTutorial::CmdExitClick);
    // The controls have their laid-out sizes before the defaults fit each
    // caption's font into its control (else a check box still of Qt's first
    // size gets a font a few pixels high).
    adjustSize();
    Common::SetFormDefaults(this);
}

void TKyvTutorial::OpenContext(int Context)
{
    // Worked out at each click, so a changed language or folder counts without rebuilding the
    // form. Context is passed on unchecked.
    const QString file = ToolsCommands::TutorialFile(KyvTypes::HDPath + Msgs::HelpFolderName + QLatin1Char('/'),
                                                     KyvTypes::Opt.Language);
    Tutorial::Hooks().OpenHelp(file, Context);
}

void TKyvTutorial::CmdExitClick()
{
    // A ticked box means the menu stays away. The choice is saved before done() ends the dialog
    // and lets the caller go on.
    Configur::UserConfiguration.OptDoNotShowTutorialMenu = DoNotShow->isChecked();
    Configur::SaveUserConfiguration();
    done(QDialog::Accepted);
}

// The opening-screen form's texts are fixed: it is shown before the user
// has had a chance to choose a language.
TOpeningScreenMenu::TOpeningScreenMenu(TMdiForm *Frame, QWidget *parent) : VB::TVBDialog(parent)
{
    Q_UNUSED(Frame);
    setObjectName(QStringLiteral("OpeningScreenMenu"));
    setWindowTitle(QStringLiteral("View Helps"));
    // Brings in the stored choice for the check box below, and so discards configuration changes
    // not yet saved.
    Configur::LoadUserConfiguration();
    auto *layout = new QVBoxLayout(this);
    CmdVideos = new QPushButton(QStringLiteral("View Help Videos"), this);
    CmdVideos->setObjectName(QStringLiteral("CmdVideos"));
    CmdQuestions = new QPushButton(QStringLiteral("See Frequently Asked Questions"), this);
    CmdQuestions->setObjectName(QStringLiteral("CmdQuestions"));
    DoNotShowAgain = new QCheckBox(QStringLiteral("Do not show this form again"), this);
    DoNotShowAgain->setObjectName(QStringLiteral("DoNotShowAgain"));
    DoNotShowAgain->setChecked(Configur::UserConfiguration.OptOpeningScreenOption);
    Note = new QLabel(QStringLiteral("For more helps look under Help on main menu"), this);
    CmdExit = new QPushButton(QStringLiteral("Exit"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    for (QWidget *control : {static_cast<QWidget *>(CmdVideos), static_cast<QWidget *>(CmdQuestions),
                             static_cast<QWidget *>(DoNotShowAgain), static_cast<QWidget *>(Note),
                             static_cast<QWidget *>(CmdExit)})
        layout->addWidget(control);
    // Without a configured address a button has nothing to open.
    CmdVideos->setEnabled(!ToolsCommands::HelpVideosAddress().isEmpty());
    CmdQuestions->setEnabled(!ToolsCommands::QuestionsAddress().isEmpty());
    connect(CmdVideos, &QPushButton::clicked, this, &TOpeningScreenMenu::CmdVideosClick);
    connect(CmdQuestions, &QPushButton::clicked, this, &TOpeningScreenMenu::CmdQuestionsClick);
    connect(CmdExit, &QPushButton::clicked, this, &TOpeningScreenMenu::CmdExitClick);
    adjustSize();
    Common::SetFormDefaults(this);
}

void TOpeningScreenMenu::CmdVideosClick()
{
    // Leaving through CmdExitClick also stores the check box, so viewing the videos does not lose
    // a tick.
    ShellCommands::Handler(miHelpVideos)(nullptr);
    CmdExitClick();
}

void TOpeningScreenMenu::CmdQuestionsClick()
{
    // Asked for again at the click; if it is empty nothing opens, but the form still closes.
    const QString address = ToolsCommands::QuestionsAddress();
    if (!address.isEmpty())
        ToolsCommands::Hooks().OpenAddress(address);
    CmdExitClick();
}

void TOpeningScreenMenu::Store()
{
    // Leaving by a button and the close event can both reach this for one closing. The first call
    // writes and later ones do nothing.
    if (stored_)
        return;
    stored_ = true;
    Configur::UserConfiguration.OptOpeningScreenOption = DoNotShowAgain->isChecked();
    Configur::SaveUserConfiguration();
}

void TOpeningScreenMenu::CmdExitClick()
{
    Store();
    done(QDialog::Accepted);
}

void TOpeningScreenMenu::closeEvent(QCloseEvent *event)
{
    // Closing by the window frame bypasses CmdExitClick, so the check box is stored here too.
    Store();
    VB::TVBDialog::closeEvent(event);
}
