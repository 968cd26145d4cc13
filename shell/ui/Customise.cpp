/*
 * Runs the options dialog, whose six pages edit the main window's settings, KyvTypes::Opt and the
 * stored user configuration. The constructor builds the pages, fills them from those sources and
 * only then connects the controls to Changed. From then on ChangeFlg says that the page in
 * CustomTabId has unsaved edits, and leaving that page or pressing OK sends it through ApplyPage
 * to its Apply method. Colours are edited in copies held by the dialog until then, while fonts are
 * stored as soon as they are chosen. Exit applies nothing, but does not take back pages already
 * applied.
 */
#include "shell/ui/Customise.h"
#include "core/HookGroup.h"

#include "core/Colours.h"
#include "core/CommonScreen.h"
#include "core/FormScaling.h"
#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/ui/CommonForms.h"
#include "core/ui/FormScalingUi.h"
#include "core/ui/VBUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/DLLVTxt.h"
#include "platform/Dialogs.h"
#include "shell/Configur.h"
#include "shell/SpellServices.h"
#include "shell/Startup.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/ToolBar.h"
#include "textwin/Audio.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/Tiling.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace Customise {

// The two printer hooks get default functions that ask Qt, so that other code can put a fixed
// printer list in their place.
THooks::THooks()
    : Printers("Customise.Printers", [] { return QPrinterInfo::availablePrinterNames(); }),
      DefaultPrinter("Customise.GetDefaultPrinter", [] { return QPrinterInfo::defaultPrinterName(); })
{
}

void THooks::Reset()
{
    // The hooks are reached through their common base. A hook added to THooks has to be added to
    // this list too, or Reset passes over it.
    for (Services::THookBase *hook :
         std::initializer_list<Services::THookBase *>{&Printers, &DefaultPrinter, &OpenRequestServer, &CloseRequestServer,
                                                      &SetEditorFont, &SetEditorColour,
                                                      &DeviceMenuCaption})
        hook->Reset();
}

// The set is made at the first call, so static objects of other files can use it whatever order
// they are constructed in.
THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

// The factor comes from how often the screen holds 1000 x 750, in percent, taking the tighter
// direction. It is nearly doubled and cut down to a multiple of ten. For 1920 x 1080 the ratios
// are 192 and 144, so c is 144, 2 * 144 - 1 is 287 and the result 280. The -1 keeps the result
// below twice c: 1000 x 750 gives 190, not 200. Small screens still get 100.
int MaximumScaleFactor(int Width, int Height)
{
    const int c = std::min(Width * 100 / 1000, Height * 100 / 750);
    return std::max(100, 10 * ((2 * c - 1) / 10));
}

int MaximumScaleFactor() { return MaximumScaleFactor(Common::ScreenWidth(), Common::ScreenHeight()); }

} // namespace Customise

namespace CustomiseUnit {

// Page must already have its layout, since the box is added to it at once. The caption is left to
// the caller, which takes it from the message file.
QCheckBox *Box(QWidget *Page, const char *Name)
{
    auto *box = new QCheckBox(Page);
    box->setObjectName(QLatin1String(Name));
    Page->layout()->addWidget(box);
    return box;
}

// The row is added without a caption. Callers that want to set one later get the label through
// Label; it is the spin box's buddy, so an access key in its text leads to the box.
QSpinBox *Spin(QWidget *Page, QFormLayout *Form, const char *Name, int Low, int High, QLabel **Label = nullptr)
{
    auto *spin = new QSpinBox(Page);
    spin->setObjectName(QLatin1String(Name));
    spin->setRange(Low, High);
    auto *label = new QLabel(Page);
    label->setBuddy(spin);
    Form->addRow(label, spin);
    if (Label)
        *Label = label;
    return spin;
}

QPushButton *NewButton(QWidget *Parent, const char *Name)
{
    auto *button = new QPushButton(Parent);
    button->setObjectName(QLatin1String(Name));
    return button;
}

QString Registry(const char *Key) { return Configur::IniRegistryRead(QString::fromLatin1(Key)); }
bool RegistryFlag(const char *Key) { return Configur::IniRegistryFlag(QString::fromLatin1(Key)); }
// Flags are stored as the texts "1" and "0".
void RegistryWrite(const char *Key, bool Value)
{
    Configur::IniRegistryWrite(QString::fromLatin1(Key), Value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Gives the "#rrggbb" form that DrawSamples puts into its style sheets: 0xFF8000 becomes
// "#0080ff".
QString ColourName(TColor Colour)
{
    // TColor keeps red in its low byte.
    return QColor(int(Colour & 0xFF), int((Colour >> 8) & 0xFF), int((Colour >> 16) & 0xFF)).name();
}

// The ".Dct" files of a folder, sorted as the folder lists them.
QStringList Dictionaries(const QString &Folder)
{
    // The ending is compared without regard to case, so "English.dct" counts too. A folder that
    // does not exist gives an empty list, which FillEditor takes as having no dictionaries.
    QStringList names;
    for (const QString &name : QDir(Folder).entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".Dct"), Qt::CaseInsensitive))
            names << name;
    return names;
}

QString SystemSpellingFolder() { return KyvTypes::SDPath + QStringLiteral("SpellSys"); }
QString UserSpellingFolder() { return KyvTypes::UDPath + QStringLiteral("SpellUsr"); }

// Every open text window.
void ForEachTextWindow(const std::function<void(TMdiChild *)> &Apply)
{
    // GetChild keeps its place in cursor, which has to start at 0. Windows that are no longer live
    // are passed over.
    int cursor = 0;
    TMdiChild *child = nullptr;
    while (MdiCTL::GetChild(cursor, child))
        if (child && child->IsLive())
            Apply(child);
}

// The preferences each text window keeps a copy of: the advanced items of
// its pop-up menu and its word wrap. (A window's tabs stay on one row, so
// the multi-line setting has nothing to change there.)
void ApplyPreferencesToWindows(const TMdiForm &Frame)
{
    ForEachTextWindow([&Frame](TMdiChild *child) {
        MdicformPopup::PopMenuSetPowerUserOptions(child);
        child->WordWrapFlg = Frame.WordWrap;
    });
}

// Tabs, icon size or the window tool bars changed: each window is laid out
// again with its tool bar rebuilt, reloaded where it stands, and its tab row
// shown or hidden.
void RebuildWindowsForToolBar()
{
    ForEachTextWindow([](TMdiChild *child) {
        child->FormForceResize();
        MdicformToolBar::SetupWindowToolbarInit(child);
        MdicformToolBar::SetupWindowToolbarResize(child);
        child->FormRefresh(child->GetNoteNmbr());
        MdicformTabs::ShowTabs(child);
    });
}

// The order has to match the TCustomTabId values: the constructor adds the tabs in this order and
// then fetches each page by its identifier. The names also form the pages' object names, such as
// "TabToolBar", and stand in for missing captions.
const char *const PageNames[] = {"Preferences", "ToolBar", "Printer", "Fonts", "Colours", "Editor"};

// Each page takes its tab caption from the first line of its own message, so
// that a reordered caption list can never put one page's name on another.
const Msgs::TMessageId PageMessages[] = {Msgs::FormCustomUserPreferences, Msgs::FormCustomToolBar,
                                         Msgs::FormCustomPrinterOptions,  Msgs::FormCustomFonts,
                                         Msgs::FormCustomSetColours,      Msgs::FormCustomEditor};
// A page added to one list but not to the other stops the build here.
static_assert(std::size(PageMessages) == std::size(PageNames));

// The form is laid out by its layouts, so its least size grows with the
// fonts that scaling gave its controls: for a large area it may ask for
// more than the screen has, leaving its buttons out of reach. Its fonts
// then shrink step by step until the whole form fits the work area.
void FitToWorkArea(QWidget *Form)
{
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    if (area.W <= 0 || area.H <= 0)
        return;
    // The layout is activated first, since its least size would otherwise still be that of the
    // fonts before the last step.
    const auto fits = [&] {
        if (Form->layout())
            Form->layout()->activate();
        const QSize least = Form->minimumSizeHint();
        return least.width() <= area.W && least.height() <= area.H;
    };
    constexpr int SmallestPointSize = 6;
    // Each round takes a tenth off every font that was set explicitly, rounded down: 12 points go
    // to 10, 9, 8, 7 and 6. The loop ends when the form fits, when nothing could shrink any more,
    // or after 40 rounds at the latest.
    for (int step = 0; step < 40 && !fits(); ++step) {
        bool shrunk = false;
        QList<QWidget *> widgets = Form->findChildren<QWidget *>();
        // The form comes first in the list, so widgets without a font of their own shrink along
        // with it and need no treatment themselves.
        widgets.prepend(Form);
        for (QWidget *widget : widgets) {
            if (widget != Form && !widget->testAttribute(Qt::WA_SetFont))
                continue; // follows its parent's font
            QFont font = widget->font();
            // A font set in pixels reports a point size of -1 and so is left alone too, as are the
            // "Abc" samples of the colours page.
            if (font.pointSize() <= SmallestPointSize)
                continue;
            font.setPointSize(std::max(SmallestPointSize, font.pointSize() * 9 / 10));
            widget->setFont(font);
            shrunk = true;
        }
        if (!shrunk)
            break;
    }
    // The form may still be larger than the work area here. Taking the greater of least size and
    // area as the upper bound keeps the bounds in order, which std::clamp requires; the form then
    // gets its least size.
    const QSize least = Form->minimumSizeHint();
    Form->resize(std::clamp(Form->width(), least.width(), std::max(least.width(), area.W)),
                 std::clamp(Form->height(), least.height(), std::max(least.height(), area.H)));
}

QString NetworkWarning()
{
    return QStringLiteral(
        "Other computers on the network can then reach the request server on port 37000. Whoever has the "
        "secret in the file \"Server.Secret\" of your user data folder can read your notes, change your "
        "options and close Valdrune. Requests and replies travel unencrypted.");
}

// No is the default button, and any answer other than Yes counts as a refusal.
bool UserAllowsNetworkRequests()
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Warning;
    request.Caption = QStringLiteral("Also from other computers");
    request.Text = NetworkWarning() + QStringLiteral("\n\nAllow requests from other computers?");
    request.Buttons = Platform::dbYes | Platform::dbNo;
    request.DefaultButton = Platform::dbNo;
    return Platform::Dialogs().Show(request) == Platform::dbYes;
}

} // namespace CustomiseUnit

TCustomise::TCustomise(TMdiForm &Frame, QWidget *parent) : TPageControlForm(parent), frame_(Frame)
{
    using namespace CustomiseUnit;
    setObjectName(QStringLiteral("Customise"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    const QStringList captions = Msgs::FormMessageLines(Msgs::FormCustom);
    setWindowTitle(Msgs::FormMessageLine(captions, 1, "Customise"));
    for (int i = 0; i < 6; ++i) {
        auto *page = new QWidget(PageControl);
        page->setObjectName(QStringLiteral("Tab") + QLatin1String(PageNames[i]));
        PageControl->addTab(page, Msgs::FormMessageLine(Msgs::FormMessageLines(PageMessages[i]), 1, PageNames[i]));
    }
    // The tabs have to exist before this point, because each page is fetched from the tab control
    // by its identifier.
    BuildPreferencesPage(PageControl->widget(ctPreferences));
    BuildToolBarPage(PageControl->widget(ctToolBar));
    BuildPrinterPage(PageControl->widget(ctPrinter));
    BuildFontsPage(PageControl->widget(ctFonts));
    BuildColoursPage(PageControl->widget(ctColours));
    BuildEditorPage(PageControl->widget(ctEditor));

    CmdOK = NewButton(this, "CmdOk");
    CmdExit = NewButton(this, "CmdExit");
    CmdHelp = NewButton(this, "CmdHelp");
    // The main window holds the translated captions of the three common buttons; without a main
    // window, or with an empty caption, the English word is used.
    CmdOK->setText(MdiForm && !MdiForm->CmdOKCaption.isEmpty() ? MdiForm->CmdOKCaption : QStringLiteral("OK"));
    CmdExit->setText(MdiForm && !MdiForm->CmdExitCaption.isEmpty() ? MdiForm->CmdExitCaption : QStringLiteral("Exit"));
    CmdHelp->setText(MdiForm && !MdiForm->CmdHelpCaption.isEmpty() ? MdiForm->CmdHelpCaption : QStringLiteral("Help"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &TCustomise::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TCustomise::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TCustomise::CmdHelpClick);
    BringToFrontTimer = new QTimer(this);
    BringToFrontTimer->setInterval(VB::BringToFrontInterval());
    connect(BringToFrontTimer, &QTimer::timeout, this, [this] { VB::BringToFrontRtn(this, BringToFrontTimer); });

    // FormCreate
    FormInit(ctPreferences);
    // The fills run before WatchChanges is called, so that putting stored values into the controls
    // does not mark a page as changed.
    FillPreferences();
    FillToolBar();
    FillPrinter();
    FillColours();
    FillFonts();
    ProcessTabByUser = {PreferencesLegacyWindowsMdiApplicationModel, PreferencesScaleFactorSpin, CmdPOMetricDefault,
                        CmdDefaultFonts, CmdSetDefaultsForAllWindows, CmdHelp};
    PageControlFormInitial(PageControl);
    ChangeFlg = false;
    // Comes after ChangeFlg is cleared because it may set the flag on purpose: when it has to
    // propose a dictionary, the proposal should be stored even if the user edits nothing.
    FillEditor();
    for (QWidget *page : {PageControl->widget(0), PageControl->widget(1), PageControl->widget(2),
                          PageControl->widget(3), PageControl->widget(4), PageControl->widget(5)})
        WatchChanges(page);
    connect(PageControl, &QTabWidget::currentChanged, this, &TCustomise::PageControlChange);
    // Scaling starts from the size the layouts give the form, not from Qt's
    // first size for a widget.
    adjustSize();
    Common::SetFormDefaults(this);
    // The layouts give every caption its room: the captions keep the
    // form's font rather than one shrunk to a size they had before layout
    // (a page not shown yet has not been laid out, so its push buttons still
    // have Qt's first size, too narrow for "Defaults for all windows").
    for (QAbstractButton *button : PageControl->findChildren<QAbstractButton *>())
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button) ||
            qobject_cast<QPushButton *>(button))
            button->setFont(QFont());
    // Has to follow all the font changes above, since it measures the form with the fonts the
    // controls really have.
    FitToWorkArea(this);
    DrawSamples();
}

TCustomise::~TCustomise() = default;

// Returns a reference to the function that shows the dialog, so a caller can assign another one
// and have the dialog handled without a modal loop.
std::function<void(TCustomise *)> &TCustomise::ShowModal()
{
    static std::function<void(TCustomise *)> show = [](TCustomise *dialog) { VB::ShowForm(dialog); };
    return show;
}

// Every control marks its page changed; the handlers that do more are
// connected where the control is made.
void TCustomise::WatchChanges(QWidget *Page)
{
    using namespace CustomiseUnit;
    // findChildren searches the whole tree below the page, so the radio buttons inside their group
    // widgets are found as well.
    for (QCheckBox *box : Page->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &TCustomise::Changed);
    for (QRadioButton *button : Page->findChildren<QRadioButton *>())
        connect(button, &QRadioButton::toggled, this, &TCustomise::Changed);
    for (QSpinBox *spin : Page->findChildren<QSpinBox *>())
        connect(spin, &QSpinBox::valueChanged, this, &TCustomise::Changed);
    for (QComboBox *combo : Page->findChildren<QComboBox *>()) {
        // Both signals are needed: a name typed into the editable user-dictionary box changes the
        // text but not the index.
        connect(combo, &QComboBox::currentIndexChanged, this, &TCustomise::Changed);
        connect(combo, &QComboBox::editTextChanged, this, &TCustomise::Changed);
    }
    // The other lists, of fonts and of window kinds, just say what is to be edited, so selecting a
    // row there is no change. In this list the row is the setting itself.
    if (Page == PageControl->widget(ctEditor))
        connect(EditorSystemSpellingDictionary, &QListWidget::currentRowChanged, this, &TCustomise::Changed);
}

// Selects a page without applying the one shown before. The signal is blocked so that
// PageControlChange does not run, which is why CustomTabId and shownPage_ are set by hand; they
// must agree with the tab control, because ApplyPage goes by CustomTabId.
void TCustomise::FormInit(TCustomTabId TabId)
{
    using namespace CustomiseUnit;
    if (TabId == ctUndefined)
        TabId = ctPreferences;
    const QSignalBlocker block(PageControl);
    PageControl->setCurrentIndex(TabId);
    shownPage_ = TabId;
    CustomTabId = TabId;
}

// ------------------------------------------------------------------ building

void TCustomise::BuildPreferencesPage(QWidget *Page)
{
    using namespace CustomiseUnit;
    // Box adds to the page's layout, so the layout is set before the first box is made. The boxes
    // appear in the order of these calls.
    Page->setLayout(new QVBoxLayout);
    PreferencesMenuCaptions = Box(Page, "PreferencesMenuCaptions");
    PreferencesMenuBookNames = Box(Page, "PreferencesMenuBookNames");
    PreferencesScreenReader = Box(Page, "PreferencesScreenReader");
    PreferencesMultiLineTabs = Box(Page, "PreferencesMultiLineTabs");
    PreferencesWordWrap = Box(Page, "PreferencesWordWrap");
    PreferencesAutomaticPasteIntoWordProcessor = Box(Page, "PreferencesAutomaticPasteIntoWordProcessor");
    PreferencesSockets = Box(Page, "PreferencesSockets");
    PreferencesSocketsAllowNetwork = Box(Page, "PreferencesSocketsAllowNetwork");
    PreferencesSandBoxSupport = Box(Page, "PreferencesSandBoxSupport");
    PreferencesScanForKyvCD = Box(Page, "PreferencesScanForKyvCD");
    PreferencesScanForAudioCD = Box(Page, "PreferencesScanForAudioCD");
    PreferencesShowHints = Box(Page, "PreferencesShowHints");
    PreferencesReverseHebrewText = Box(Page, "PreferencesReverseHebrewText");
    PreferencesDoubleClick = Box(Page, "PreferencesDoubleClick");
    PreferencesUseUSSpellings = Box(Page, "PreferencesUseUSSpellings");
    PreferencesLegacyWindowsMdiApplicationModel = Box(Page, "PreferencesLegacyWindowsMdiApplicationModel");
    static_cast<QVBoxLayout *>(Page->layout())->addStretch();
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormCustomUserPreferences);
    const std::pair<QCheckBox *, const char *> texts[] = {
        {PreferencesMenuCaptions, "Standard menu captions"},
        {PreferencesMenuBookNames, "Long book names in menus"},
        {PreferencesScreenReader, "Screen reader"},
        {PreferencesMultiLineTabs, "Tabs on several lines"},
        {PreferencesWordWrap, "Wrap words"},
        {PreferencesAutomaticPasteIntoWordProcessor, "Paste into the word processor"},
        {PreferencesSockets, "Answer requests from other programs"},
        {PreferencesSandBoxSupport, "Mobile device support"},
        {PreferencesScanForKyvCD, "Look for the program disc at start-up"},
        {PreferencesScanForAudioCD, "Look for the audio disc at start-up"},
        {PreferencesShowHints, "Show hints"},
        {PreferencesReverseHebrewText, "Reverse Hebrew text"},
        {PreferencesDoubleClick, "Double click opens"},
        {PreferencesUseUSSpellings, "US spellings"},
        {PreferencesLegacyWindowsMdiApplicationModel, "Text windows inside the main window"}};
    int n = 2;
    for (const auto &[box, fallback] : texts)
        box->setText(Msgs::FormMessageLine(lines, n++, fallback));
    // This system's own box: the message file has no line for it.
    PreferencesSocketsAllowNetwork->setText(QStringLiteral("Also from other computers"));
    PreferencesSocketsAllowNetwork->setEnabled(false);
    // What the box opens is said before it is ticked; only the user's click asks.
    connect(PreferencesSocketsAllowNetwork, &QCheckBox::clicked, this, [this](bool on) {
        // setChecked raises toggled but not clicked, so taking the tick back does not ask a second
        // time.
        if (on && !CustomiseUnit::UserAllowsNetworkRequests())
            PreferencesSocketsAllowNetwork->setChecked(false);
    });
    // Without the request server the network setting has no effect, so its box can be used just
    // while the other is ticked. It keeps its tick when disabled; ApplyPreferences looks at both
    // boxes.
    connect(PreferencesSockets, &QCheckBox::toggled, PreferencesSocketsAllowNetwork, &QWidget::setEnabled);
    // The two caption boxes exclude each other, though both may be clear. Ticking one clears the
    // other, whose own toggled signal then arrives while InEvent is set and is ignored.
    connect(PreferencesMenuCaptions, &QCheckBox::toggled, this, [this](bool on) {
        if (InEvent)
            return;
        InEvent = true;
        if (on)
            PreferencesMenuBookNames->setChecked(false);
        InEvent = false;
    });
    connect(PreferencesMenuBookNames, &QCheckBox::toggled, this, [this](bool on) {
        if (InEvent)
            return;
        InEvent = true;
        if (on)
            PreferencesMenuCaptions->setChecked(false);
        InEvent = false;
    });
}

void TCustomise::BuildToolBarPage(QWidget *Page)
{
    using namespace CustomiseUnit;
    Page->setLayout(new QVBoxLayout);
    PreferencesToolBar = Box(Page, "PreferencesToolBar");
    PreferencesWindowToolBar = Box(Page, "PreferencesWindowToolBar");
    PreferencesIconToolBar = Box(Page, "PreferencesIconToolBar");
    PreferencesDefaultToolBar = Box(Page, "PreferencesDefaultToolBar");
    PreferencesStatusLine = Box(Page, "PreferencesStatusLine");
    PreferencesWindowShowTabs = Box(Page, "PreferencesWindowShowTabs");
    // The three sizes have a parent widget of their own, which makes them one exclusive group and
    // lets FillToolBar hide them together.
    ToolBarIcons = new QWidget(Page);
    ToolBarIcons->setObjectName(QStringLiteral("ToolBarIcons"));
    auto *sizes = new QHBoxLayout(ToolBarIcons);
    PreferencesSmallIcons = new QRadioButton(ToolBarIcons);
    PreferencesMediumIcons = new QRadioButton(ToolBarIcons);
    PreferencesLargeIcons = new QRadioButton(ToolBarIcons);
    PreferencesSmallIcons->setObjectName(QStringLiteral("PreferencesSmallIcons"));
    PreferencesMediumIcons->setObjectName(QStringLiteral("PreferencesMediumIcons"));
    PreferencesLargeIcons->setObjectName(QStringLiteral("PreferencesLargeIcons"));
    for (QRadioButton *button : {PreferencesSmallIcons, PreferencesMediumIcons, PreferencesLargeIcons})
        sizes->addWidget(button);
    Page->layout()->addWidget(ToolBarIcons);
    PreferencesToolBarTouchScreen = Box(Page, "PreferencesToolBarTouchScreen");
    auto *scale = new QHBoxLayout;
    PreferencesScaleFactor = new QLabel(Page);
    PreferencesScaleFactor->setObjectName(QStringLiteral("PreferencesScaleFactor"));
    PreferencesScaleFactorSpin = new QSpinBox(Page);
    PreferencesScaleFactorSpin->setObjectName(QStringLiteral("PreferencesScaleFactorSpin"));
    PreferencesScaleFactorSpin->setSingleStep(25);
    PreferencesScaleFactor->setBuddy(PreferencesScaleFactorSpin);
    scale->addWidget(PreferencesScaleFactor);
    scale->addWidget(PreferencesScaleFactorSpin);
    scale->addStretch();
    static_cast<QVBoxLayout *>(Page->layout())->addLayout(scale);
    static_cast<QVBoxLayout *>(Page->layout())->addStretch();
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormCustomToolBar);
    const std::pair<QAbstractButton *, const char *> texts[] = {
        {PreferencesToolBar, "Show the tool bar"},       {PreferencesWindowToolBar, "Show the window tool bars"},
        {PreferencesIconToolBar, "Tool bar of icons"},   {PreferencesDefaultToolBar, "Default tool bar"},
        {PreferencesStatusLine, "Show the status line"}, {PreferencesWindowShowTabs, "Show window tabs"},
        {nullptr, "Icon size"},                          {PreferencesSmallIcons, "Small"},
        {PreferencesMediumIcons, "Medium"},              {PreferencesLargeIcons, "Large"},
        {PreferencesToolBarTouchScreen, "Touch screen"}};
    int n = 2;
    for (const auto &[control, fallback] : texts) {
        const QString text = Msgs::FormMessageLine(lines, n++, fallback);
        if (control)
            control->setText(text);
    }
    PreferencesScaleFactor->setText(Msgs::FormMessageLine(lines, n, "Scale factor"));
}

void TCustomise::BuildPrinterPage(QWidget *Page)
{
    using namespace CustomiseUnit;
    auto *form = new QFormLayout(Page);
    QLabel *labels[5] = {};
    // The ranges also limit what FillPrinter can show: a stored value outside them appears as the
    // nearest bound, and that bound is stored when the page is applied.
    POLineSizeValue = Spin(Page, form, "POLineSizeValue", 0, 100, &labels[0]);
    POPageSizeValue = Spin(Page, form, "POPageSizeValue", 0, 100, &labels[1]);
    POLeftMarginValue = Spin(Page, form, "POLeftMarginValue", 0, 100, &labels[2]);
    POTopMarginValue = Spin(Page, form, "POTopMarginValue", 0, 500, &labels[3]);
    POLineSpacingValue = Spin(Page, form, "POLineSpacingValue", 50, 200, &labels[4]);
    WindowsPrinterLabel = new QLabel(Page);
    WindowsPrinter = new QComboBox(Page);
    WindowsPrinter->setObjectName(QStringLiteral("WindowsPrinter"));
    WindowsPrinterLabel->setBuddy(WindowsPrinter);
    form->addRow(WindowsPrinterLabel, WindowsPrinter);
    CmdPOEnglishDefault = NewButton(Page, "CmdPOEnglishDefault");
    CmdPOMetricDefault = NewButton(Page, "CmdPOMetricDefault");
    auto *paper = new QHBoxLayout;
    paper->addWidget(CmdPOEnglishDefault);
    paper->addWidget(CmdPOMetricDefault);
    form->addRow(paper);
    PrintInColour = new QCheckBox(Page);
    PrintInColour->setObjectName(QStringLiteral("PrintInColour"));
    form->addRow(PrintInColour);
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormCustomPrinterOptions);
    const char *const fallbacks[] = {"Line size", "Page size", "Left margin", "Top margin", "Line spacing (%)"};
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(Msgs::FormMessageLine(lines, i + 2, fallbacks[i]));
    WindowsPrinterLabel->setText(Msgs::FormMessageLine(lines, 7, "Printer"));
    CmdPOEnglishDefault->setText(Msgs::FormMessageLine(lines, 8, "English"));
    CmdPOMetricDefault->setText(Msgs::FormMessageLine(lines, 9, "Metric"));
    PrintInColour->setText(Msgs::FormMessageLine(lines, 11, "Print in colour"));
    connect(CmdPOEnglishDefault, &QPushButton::clicked, this, &TCustomise::CmdPOEnglishDefaultClick);
    connect(CmdPOMetricDefault, &QPushButton::clicked, this, &TCustomise::CmdPOMetricDefaultClick);
}

void TCustomise::BuildFontsPage(QWidget *Page)
{
    using namespace CustomiseUnit;
    auto *layout = new QVBoxLayout(Page);
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormCustomFonts);
    auto *label = new QLabel(Msgs::FormMessageLine(lines, 2, "Apply to"), Page);
    FontObject = new QListWidget(Page);
    FontObject->setObjectName(QStringLiteral("FontObject"));
    label->setBuddy(FontObject);
    const QStringList kinds = Msgs::FormMessageLines(Msgs::ControlFontObjects);
    // The row number is the font kind in both switches of ApplyFonts, so the order here and the
    // cases there have to change together.
    const char *const fallbacks[] = {"Text",   "Fixed text", "Printer",         "Fixed printer",
                                     "Notes",  "Editor",     "Menus",           "Floating window"};
    for (int i = 0; i < 8; ++i)
        FontObject->addItem(Msgs::FormMessageLine(kinds, i + 2, fallbacks[i]));
    CmdFontsSelect = NewButton(Page, "CmdFontsSelect");
    CmdDefaultFonts = NewButton(Page, "CmdDefaultFonts");
    CmdFontsSelect->setText(Msgs::FormMessageLine(lines, 5, "Select font"));
    CmdDefaultFonts->setText(Msgs::FormMessageLine(lines, 6, "Set defaults"));
    layout->addWidget(label);
    layout->addWidget(FontObject);
    auto *row = new QHBoxLayout;
    row->addWidget(CmdFontsSelect);
    row->addWidget(CmdDefaultFonts);
    layout->addLayout(row);
    // With no row selected there is nothing to choose a font for, so the button is off until a row
    // is picked.
    connect(FontObject, &QListWidget::currentRowChanged, this,
            [this](int row) { CmdFontsSelect->setEnabled(row >= 0); });
    connect(CmdFontsSelect, &QPushButton::clicked, this, &TCustomise::CmdFontsSelectClick);
    connect(CmdDefaultFonts, &QPushButton::clicked, this, &TCustomise::CmdDefaultFontsClick);
}

void TCustomise::BuildColoursPage(QWidget *Page)
{
    using namespace CustomiseUnit;
    auto *layout = new QGridLayout(Page);
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormCustomSetColours);
    ColourObject = new QListWidget(Page);
    ColourObject->setObjectName(QStringLiteral("ColourObject"));
    const char *const kinds[] = {"Passage", "Cross-references", "Search", "Verse list", "Notes",
                                 "Dictionary", "Editor", "Floating window", "Tabs"};
    for (int i = 0; i < 9; ++i)
        ColourObject->addItem(Msgs::FormMessageLine(lines, i + 9, kinds[i]));
    SampleNormalText = new QLabel(Page);
    SampleHighLightText = new QLabel(Page);
    SampleNormalText->setObjectName(QStringLiteral("SampleNormalText"));
    SampleHighLightText->setObjectName(QStringLiteral("SampleHighLightText"));
    SampleNormalText->setText(QStringLiteral("Abc"));
    SampleHighLightText->setText(QStringLiteral("Abc"));
    for (QLabel *sample : {SampleNormalText, SampleHighLightText}) {
        sample->setAutoFillBackground(true);
        sample->setAlignment(Qt::AlignCenter);
        QFont font = sample->font();
        // The size is given in pixels and not in points, scaled for the monitor.
        font.setPixelSize(FormScaling::ScaleForMonitor(30));
        sample->setFont(font);
    }
    CmdText = NewButton(Page, "CmdText");
    CmdHighLight = NewButton(Page, "CmdHighLight");
    CmdBackground = NewButton(Page, "CmdBackground");
    CmdDefaults = NewButton(Page, "CmdDefaults");
    CmdApplyToAll = NewButton(Page, "CmdApplyToAll");
    CmdSetDefaultsForAllWindows = NewButton(Page, "CmdSetDefaultsForAllWindows");
    const std::pair<QPushButton *, const char *> texts[] = {
        {CmdText, "Text"},         {CmdHighLight, "Highlight"},       {CmdBackground, "Background"},
        {CmdDefaults, "Defaults"}, {nullptr, "Apply to"},             {CmdApplyToAll, "Apply to all windows"},
        {CmdSetDefaultsForAllWindows, "Defaults for all windows"}};
    int n = 2;
    for (const auto &[button, fallback] : texts) {
        const QString text = Msgs::FormMessageLine(lines, n++, fallback);
        if (button)
            button->setText(text);
    }
    layout->addWidget(ColourObject, 0, 0, 4, 1);
    layout->addWidget(SampleNormalText, 0, 1, 1, 2);
    layout->addWidget(SampleHighLightText, 1, 1, 1, 2);
    layout->addWidget(CmdText, 2, 1);
    layout->addWidget(CmdHighLight, 2, 2);
    layout->addWidget(CmdBackground, 3, 1);
    layout->addWidget(CmdDefaults, 3, 2);
    layout->addWidget(CmdApplyToAll, 4, 1);
    layout->addWidget(CmdSetDefaultsForAllWindows, 4, 2);
    // When the list loses its current row, row is -1; the last window kind is then kept, so
    // WindowType stays a valid index into the colour arrays.
    connect(ColourObject, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            WindowType = TWindowTypes(row);
        DrawSamples();
    });
    // The numbers tell CmdColourClick which of the three colour arrays to edit: 0 text, 1
    // highlight, 2 background.
    connect(CmdText, &QPushButton::clicked, this, [this] { CmdColourClick(0); });
    connect(CmdHighLight, &QPushButton::clicked, this, [this] { CmdColourClick(1); });
    connect(CmdBackground, &QPushButton::clicked, this, [this] { CmdColourClick(2); });
    connect(CmdDefaults, &QPushButton::clicked, this, &TCustomise::CmdColourDefaultsClick);
    connect(CmdApplyToAll, &QPushButton::clicked, this, &TCustomise::CmdApplyToAllClick);
    connect(CmdSetDefaultsForAllWindows, &QPushButton::clicked, this, &TCustomise::CmdSetDefaultsForAllWindowsClick);
}

void TCustomise::BuildEditorPage(QWidget *Page)
{
    using namespace CustomiseUnit;
    auto *layout = new QVBoxLayout(Page);
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormCustomEditor);
    PreferencesSmartMouseMove = Box(Page, "PreferencesSmartMouseMove");
    PreferencesSmartMouseMove->setText(Msgs::FormMessageLine(lines, 2, "Smart mouse move"));
    // The widget makes the three verse styles an exclusive group of their own.
    auto *group = new QWidget(Page);
    group->setObjectName(QStringLiteral("AutoFormatOptions"));
    auto *styles = new QHBoxLayout(group);
    styles->addWidget(new QLabel(Msgs::FormMessageLine(lines, 3, "Verse style"), group));
    PreferencesEnglishVerseStyle = new QRadioButton(Msgs::FormMessageLine(lines, 4, "English"), group);
    PreferencesFrenchVerseStyle = new QRadioButton(Msgs::FormMessageLine(lines, 5, "French"), group);
    PreferencesGermanVerseStyle = new QRadioButton(Msgs::FormMessageLine(lines, 6, "German"), group);
    PreferencesEnglishVerseStyle->setObjectName(QStringLiteral("PreferencesEnglishVerseStyle"));
    PreferencesFrenchVerseStyle->setObjectName(QStringLiteral("PreferencesFrenchVerseStyle"));
    PreferencesGermanVerseStyle->setObjectName(QStringLiteral("PreferencesGermanVerseStyle"));
    for (QRadioButton *style : {PreferencesEnglishVerseStyle, PreferencesFrenchVerseStyle, PreferencesGermanVerseStyle})
        styles->addWidget(style);
    layout->addWidget(group);
    PreferencesWrapEditorText = Box(Page, "PreferencesWrapEditorText");
    PreferencesWrapEditorText->setText(Msgs::FormMessageLine(lines, 7, "Wrap text"));
    PreferencesEnglishGrammarCheck = Box(Page, "PreferencesEnglishGrammarCheck");
    PreferencesEnglishGrammarCheck->setText(Msgs::FormMessageLine(lines, 8, "Check English grammar"));
    auto *form = new QFormLayout;
    QLabel *tabLabel = nullptr;
    // The least tab size is 1, so that a tab has some width.
    EditorTabSizeValue = Spin(Page, form, "EditorTabSizeValue", 1, 100, &tabLabel);
    tabLabel->setText(Msgs::FormMessageLine(lines, 9, "Tab size"));
    EditorSystemSpellingDictionaryLabel = new QLabel(Msgs::FormMessageLine(lines, 11, "System dictionary"), Page);
    EditorSystemSpellingDictionary = new QListWidget(Page);
    EditorSystemSpellingDictionary->setObjectName(QStringLiteral("EditorSystemSpellingDictionary"));
    EditorSystemSpellingDictionaryLabel->setBuddy(EditorSystemSpellingDictionary);
    form->addRow(EditorSystemSpellingDictionaryLabel, EditorSystemSpellingDictionary);
    EditorUserSpellingDictionaryLabel = new QLabel(Msgs::FormMessageLine(lines, 12, "User dictionary"), Page);
    EditorUserSpellingDictionary = new QComboBox(Page);
    EditorUserSpellingDictionary->setObjectName(QStringLiteral("EditorUserSpellingDictionary"));
    // Editable, so that the user can name a dictionary that does not exist yet.
    EditorUserSpellingDictionary->setEditable(true);
    EditorUserSpellingDictionaryLabel->setBuddy(EditorUserSpellingDictionary);
    form->addRow(EditorUserSpellingDictionaryLabel, EditorUserSpellingDictionary);
    layout->addLayout(form);
    PreferencesAutoMemoryStickSave = Box(Page, "PreferencesAutoMemoryStickSave");
    PreferencesAutoMemoryStickSave->setText(Msgs::FormMessageLine(lines, 13, "Save to the memory stick"));
    layout->addStretch();
}

// ------------------------------------------------------------------ filling

void TCustomise::FillPreferences()
{
    using namespace CustomiseUnit;
    const TUserConfiguration &config = Configur::UserConfiguration;
    PreferencesMenuCaptions->setChecked(frame_.MenuCaptions == fmXrefStandard);
    PreferencesMenuBookNames->setChecked(frame_.MenuBookNames == fmXrefLong);
    PreferencesScreenReader->setChecked(config.OptScreenReaderMode);
    // Remembers the mode the dialog started with. ApplyPreferences needs it because it changes the
    // configuration's own flag before it decides whether the windows have to be refreshed.
    ScreenReaderMode = config.OptScreenReaderMode;
    PreferencesMultiLineTabs->setChecked(frame_.MultiLineTabs);
    PreferencesWordWrap->setChecked(frame_.WordWrap);
    PreferencesAutomaticPasteIntoWordProcessor->setChecked(frame_.AutomaticPasteIntoWordProcessor);
    PreferencesSockets->setChecked(frame_.InterMachineCommunicationSupport);
    PreferencesSocketsAllowNetwork->setChecked(Configur::IniRegistryFlag(Customise::SocketsAllowNetworkKey));
    // Set directly as well, because the toggled connection does not run when the request box
    // already had the stored state.
    PreferencesSocketsAllowNetwork->setEnabled(PreferencesSockets->isChecked());
    // There is no mobile-device copy on this system: the box stays checked
    // and hidden, so applying the page keeps the stored support on.
    PreferencesSandBoxSupport->setChecked(true);
    PreferencesSandBoxSupport->setVisible(false);
    PreferencesScanForKyvCD->setChecked(RegistryFlag("ScanForKyvCD"));
    const bool audio = Audio::IsAudioBiblePresent();
    // Without an audio Bible the box is disabled and clear. ApplyPreferences skips a disabled box,
    // so the stored choice survives until there is an audio Bible again.
    PreferencesScanForAudioCD->setEnabled(audio);
    PreferencesScanForAudioCD->setChecked(audio && RegistryFlag("ScanForAudioCD"));
    PreferencesShowHints->setChecked(frame_.ShowHintsFlg);
    PreferencesReverseHebrewText->setChecked(frame_.ReverseHebrewTextFlg);
    // Where the box is hidden it still carries the current setting, so applying the page finds no
    // difference and leaves the setting as it is.
    PreferencesReverseHebrewText->setVisible(WinSys::IsWinXP());
    PreferencesReverseHebrewText->setEnabled(WinSys::IsWinXP());
    PreferencesDoubleClick->setChecked(frame_.DoubleClickFlg);
    PreferencesUseUSSpellings->setChecked(KyvTypes::Opt.UseUSSpellingsFlg);
    // US spellings can be chosen while the engine has the American list to put in.
    PreferencesUseUSSpellings->setEnabled(DLLVTxt::Hooks().ReplaceListUS() != nullptr);
    // The window mode is the windowing system's choice (text windows inside
    // the main window only where top-level windows cannot be placed), and the
    // stored value is replaced by it at every start: the box shows the mode
    // and cannot change it.
    PreferencesLegacyWindowsMdiApplicationModel->setChecked(MdiCTL::IsMdiApplication());
    PreferencesLegacyWindowsMdiApplicationModel->setEnabled(false);
    PreferencesAutoMemoryStickSave->setChecked(KyvTypes::Opt.EditorAutoMemoryStickSave);
    frame_.PowerUser = true;
}

void TCustomise::FillToolBar()
{
    using namespace CustomiseUnit;
    // These controls are hidden but still used: the fills below set the icon bar and the sizes
    // from the main window, and ApplyToolBar reads them all. The default tool-bar box is never
    // ticked by this fill.
    for (QWidget *hidden : {static_cast<QWidget *>(ToolBarIcons), static_cast<QWidget *>(PreferencesDefaultToolBar),
                            static_cast<QWidget *>(PreferencesIconToolBar)})
        hidden->setVisible(false);
    PreferencesToolBar->setChecked(frame_.ShowToolBarFlg);
    PreferencesWindowToolBar->setChecked(frame_.ShowWindowToolBarFlg);
    PreferencesStatusLine->setChecked(frame_.ShowStatusLine);
    PreferencesWindowShowTabs->setChecked(frame_.ShowWindowTabs);
    PreferencesIconToolBar->setChecked(frame_.MaxButtonsRows == 1);
    // The system's scaling is added to the label's present text, so this method may run just once
    // for each dialog.
    PreferencesScaleFactor->setText(PreferencesScaleFactor->text() + QStringLiteral(" (System: ") +
                                    QString::number(WinSys::SysGetScaleFactorForMonitor()) + QStringLiteral("%)"));
    const int maximum = Customise::MaximumScaleFactor();
    // The range has to be set before the value. A new spin box ends at 99, and a factor of 125
    // would be cut to that.
    PreferencesScaleFactorSpin->setRange(50, maximum);
    PreferencesScaleFactorSpin->setValue(std::min(KyvTypes::Opt.FScalingFactor, maximum));
    PreferencesSmallIcons->setChecked(frame_.IconSize == 16);
    PreferencesMediumIcons->setChecked(frame_.IconSize == 24);
    // Any stored size other than 16 and 24 counts as large. Large icons in turn stand for a touch
    // screen, the relation that ApplyToolBar uses the other way round.
    const bool large = frame_.IconSize != 16 && frame_.IconSize != 24;
    PreferencesLargeIcons->setChecked(large);
    PreferencesToolBarTouchScreen->setChecked(large);
}

void TCustomise::FillPrinter()
{
    using namespace CustomiseUnit;
    TOpt &opt = KyvTypes::Opt;
    POLineSizeValue->setValue(opt.LineSize);
    POPageSizeValue->setValue(opt.PageSize);
    POLeftMarginValue->setValue(opt.LeftMargin);
    POTopMarginValue->setValue(opt.TopMargin);
    POLineSpacingValue->setValue(opt.LineSpacing);
    const QStringList printers = Customise::Hooks().Printers();
    WindowsPrinter->clear();
    WindowsPrinter->addItems(printers);
    PrintInColour->setChecked(opt.PrintInColour);
    // -1 means that no printer has been chosen yet. The system's default printer is then looked up
    // by name, ignoring case; if it is not in the list the index stays -1.
    int index = opt.PrinterIndex;
    if (index == -1) {
        const QString current = GetDefaultPrinter();
        for (int i = 0; i < printers.size(); ++i)
            if (printers[i].compare(current, Qt::CaseInsensitive) == 0)
                index = i;
    }
    // With a single printer there is nothing to choose: it is selected whatever was stored, and
    // the box is locked.
    if (printers.size() == 1) {
        index = 0;
        WindowsPrinter->setEnabled(false);
        WindowsPrinterLabel->setEnabled(false);
    }
    // The stored number is a place in the list, which may have become shorter since. Such a number
    // is treated as no choice, so an empty list ends here too.
    if (index >= printers.size())
        index = -1;
    WindowsPrinter->setCurrentIndex(index);
}

void TCustomise::FillFonts()
{
    using namespace CustomiseUnit;
    FontObject->setCurrentRow(-1);
    FontObject->clearSelection();
    CmdFontsSelect->setEnabled(false);
}

// Copies the stored colours into the dialog's own arrays, which the page edits until ApplyColours
// writes them back. The copies have to be there before row 0 is selected, since the selection
// draws the samples from them.
void TCustomise::FillColours()
{
    using namespace CustomiseUnit;
    SetupFlg = true;
    const TOpt &opt = KyvTypes::Opt;
    for (int kind = wcPassageWindow; kind <= wcTab; ++kind) {
        BackgroundColour[kind] = opt.BackColor[kind];
        TextColour[kind] = opt.TextColor[kind];
        HighLightColour[kind] = opt.HighlightColor[kind];
    }
    WindowType = wcPassageWindow;
    ColourObject->setCurrentRow(0);
    SetupFlg = false;
    ChangeFlg = false;
}

void TCustomise::FillEditor()
{
    using namespace CustomiseUnit;
    PreferencesSmartMouseMove->setChecked(frame_.SmartMouseMoveFlg);
    // 1 is French and 2 German; any other stored number shows as English, which ApplyEditor writes
    // back as 0.
    switch (frame_.AutoFormatVerseStyleToEnglish) {
    case 1: PreferencesFrenchVerseStyle->setChecked(true); break;
    case 2: PreferencesGermanVerseStyle->setChecked(true); break;
    default: PreferencesEnglishVerseStyle->setChecked(true); break;
    }
    PreferencesWrapEditorText->setChecked(KyvTypes::Opt.PreferencesWrapEditorText);
    PreferencesEnglishGrammarCheck->setChecked(frame_.PreferencesEnglishGrammarCheck);
    EditorTabSizeValue->setValue(KyvTypes::Opt.EditorTabSize);

    // The user's folder stands in when there is no system folder.
    const QString folder = QFileInfo(SystemSpellingFolder()).isDir() ? SystemSpellingFolder() : UserSpellingFolder();
    QStringList system = Dictionaries(folder);
    // The Greek, Hebrew and Latin lists are not offered as the system dictionary. A folder that
    // holds nothing else counts as empty below.
    system.removeIf([](const QString &name) {
        return name.compare(QLatin1String("Greek.Dct"), Qt::CaseInsensitive) == 0 ||
               name.compare(QLatin1String("Hebrew.Dct"), Qt::CaseInsensitive) == 0 ||
               name.compare(QLatin1String("Latin.Dct"), Qt::CaseInsensitive) == 0;
    });
    EditorSystemSpellingDictionary->clear();
    EditorUserSpellingDictionary->clear();
    // With no dictionary to offer, the lists and their labels are switched off and the stored
    // names are not looked at.
    if (system.isEmpty()) {
        for (QWidget *control : {static_cast<QWidget *>(EditorSystemSpellingDictionary),
                                 static_cast<QWidget *>(EditorUserSpellingDictionary),
                                 static_cast<QWidget *>(EditorSystemSpellingDictionaryLabel),
                                 static_cast<QWidget *>(EditorUserSpellingDictionaryLabel)})
            control->setEnabled(false);
        return;
    }
    EditorSystemSpellingDictionary->addItems(system);
    const QString chosen = Registry("SystemSpellingDictionaryFileName");
    // The stored name has to match exactly, upper and lower case included.
    const int row = system.indexOf(chosen);
    if (row >= 0) {
        EditorSystemSpellingDictionary->setCurrentRow(row);
    } else {
        // The stored dictionary is gone or none was ever chosen: the first one is proposed.
        // EditorChoicePending makes OK store it even if the Editor page is never opened, since
        // ChangeFlg alone is cleared at each change of page.
        EditorSystemSpellingDictionary->setCurrentRow(0);
        ChangeFlg = true;
        EditorChoicePending = true;
    }
    const QStringList user = Dictionaries(UserSpellingFolder());
    EditorUserSpellingDictionary->addItems(user);
    const QString userChosen = Registry("UserSpellingDictionaryFileName");
    // A stored name is shown even when its file is missing from the folder. With none stored, the
    // first file is proposed, or "User.Dct" if there are no files.
    if (!userChosen.isEmpty()) {
        EditorUserSpellingDictionary->setEditText(userChosen);
    } else {
        EditorUserSpellingDictionary->setEditText(user.isEmpty() ? QStringLiteral("User.Dct") : user.first());
        ChangeFlg = true;
    }
}

// ------------------------------------------------------------------ applying

void TCustomise::ApplyPreferences()
{
    using namespace CustomiseUnit;
    TUserConfiguration &config = Configur::UserConfiguration;
    // Each bit stands for one kind of text window, here the notes. The set is used just when
    // refresh is true; the steps below widen it as far as their change reaches.
    uint8_t refreshSet = uint8_t(1u << ctNTS);
    bool refresh = false;
    const auto all = [] { return uint8_t((1u << ctXRF) | (1u << ctSCH) | (1u << ctVSN) | (1u << ctNTS)); };

    // 1. The request server follows the box both ways: unticked closes it.
    const bool allowNetwork = PreferencesSockets->isChecked() && PreferencesSocketsAllowNetwork->isChecked();
    // Written only when it differs. allowNetwork is false whenever the request box is clear, so
    // switching the server off also withdraws the stored permission.
    if (Configur::IniRegistryFlag(Customise::SocketsAllowNetworkKey) != allowNetwork)
        Configur::IniRegistryWrite(Customise::SocketsAllowNetworkKey,
                                   allowNetwork ? QStringLiteral("1") : QStringLiteral("0"));
    frame_.InterMachineCommunicationSupport = PreferencesSockets->isChecked();
    // The permission is handed to the server at each apply, even if the server was open already.
    if (frame_.InterMachineCommunicationSupport)
        Customise::Hooks().OpenRequestServer(allowNetwork);
    else
        Customise::Hooks().CloseRequestServer();
    frame_.ShowHintsFlg = PreferencesShowHints->isChecked();

    // 2.
    if (PreferencesReverseHebrewText->isChecked() != frame_.ReverseHebrewTextFlg) {
        frame_.ReverseHebrewTextFlg = PreferencesReverseHebrewText->isChecked();
        refresh = true;
    }
    if (PreferencesUseUSSpellings->isChecked() != KyvTypes::Opt.UseUSSpellingsFlg) {
        KyvTypes::Opt.UseUSSpellingsFlg = PreferencesUseUSSpellings->isChecked();
        refresh = true;
        refreshSet = all();
    }
    frame_.AutomaticPasteIntoWordProcessor = PreferencesAutomaticPasteIntoWordProcessor->isChecked();

    // 3.
    const bool reader = PreferencesScreenReader->isChecked();
    // Compared with the stored configuration, so this part runs when the box really changes the
    // mode.
    if (reader != config.OptScreenReaderMode) {
        config.OptScreenReaderMode = reader;
        SetDefaultsForScreenReader(reader);
        // The boxes are brought into line along with the main window's flags, because later steps
        // read the boxes: step 6 would otherwise work out the menu captions from the old ticks.
        PreferencesIconToolBar->setChecked(!reader);
        PreferencesToolBar->setChecked(!reader);
        frame_.ShowWindowToolBarFlg = !reader;
        frame_.ShowToolBarFlg = !reader;
        frame_.ToolBarArea->setVisible(!reader);
        PreferencesMenuBookNames->setChecked(reader);
        PreferencesMenuCaptions->setChecked(!reader);
        Tiling::MainFrame().SetNewWindowFlg(!reader);
        frame_.AutomaticPasteIntoWordProcessor = true;
        if (reader) {
            if (Tiling::IsResourceFormVisible())
                ResourceUi::ResourcesHide();
        } else {
            // Ticked first, to match the flag set above. A clear box would make ApplyToolBar
            // switch the window tool bars off again.
            PreferencesWindowToolBar->setChecked(true);
            ApplyToolBar();
            frame_.MdiWinState = wsDefault;
            Tiling::TileWindow();
        }
        Configur::SaveUserConfiguration();
        refresh = true;
        refreshSet |= uint8_t((1u << ctXRF) | (1u << ctSCH) | (1u << ctVSN));
    }

    // 4.
    if (PreferencesMultiLineTabs->isChecked() != frame_.MultiLineTabs) {
        frame_.MultiLineTabs = PreferencesMultiLineTabs->isChecked();
        refresh = true;
        refreshSet = all();
    }

    // 5.
    if (reader != ScreenReaderMode) {
        // The comparison uses the mode remembered by the dialog, because the configuration already
        // holds the new one after step 3.
        Startup::OptSave();
        frame_.SetButtons();
        MdiCTL::MdiRefresh(0);
    }
    config.OptScreenReaderMode = reader;
    if (reader) {
        // The screen reader mode shows one text window at a time, and this is set again at each
        // apply while the mode is on.
        Tiling::SetWindowMode(wsSingleWindow);
        Tiling::TileWindow();
    }
    // From now on this is the mode to compare with, so applying the page again does not repeat the
    // refresh of step 5.
    ScreenReaderMode = reader;

    // 6.
    const TFormatType bookNames = PreferencesMenuBookNames->isChecked() ? fmXrefLong : fmXref;
    // Standard captions win; otherwise the captions follow the book names. With both boxes clear
    // both values are fmXref, with the long names ticked both are fmXrefLong. The old values are
    // compared before they are replaced below, as that decides on the refresh.
    const TFormatType captions = PreferencesMenuCaptions->isChecked() ? fmXrefStandard : bookNames;
    if (bookNames != frame_.MenuBookNames || captions != frame_.MenuCaptions)
        refresh = true;
    frame_.MenuBookNames = bookNames;
    frame_.MenuCaptions = captions;

    // 7.
    frame_.WordWrap = PreferencesWordWrap->isChecked();

    // 8.
    if (PreferencesScanForAudioCD->isEnabled()) {
        // The flag is written first, so that the audio start-up that follows can already find the
        // new choice.
        RegistryWrite("ScanForAudioCD", PreferencesScanForAudioCD->isChecked());
        Services::TextWindows.InitialAudio(false, QStringLiteral("Custom.ApplyPreferenc"));
    }
    // A disabled Audio menu, as AudioMenu leaves it under Wine, also ends the use of the audio
    // Bible.
    if (const QAction *audio = frame_.MenuItem(mimnuAudio); audio && !audio->isEnabled())
        Audio::AudioBibleDisable();
    if (PreferencesScanForKyvCD->isEnabled())
        RegistryWrite("ScanForKyvCD", PreferencesScanForKyvCD->isChecked());

    // 9.
    config.OptSandboxSupport = PreferencesSandBoxSupport->isChecked();
    // The caption is put together from the saved base text and not from the item's present text,
    // so repeated applies do not make it longer.
    if (QAction *device = frame_.MenuItem(miToolsPDASync)) {
        device->setText(frame_.ToolsPDASyncCaption + Customise::Hooks().DeviceMenuCaption());
        device->setEnabled(true);
    }
    Configur::SaveUserConfiguration();

    // 10.
    frame_.DoubleClickFlg = PreferencesDoubleClick->isChecked();
    MdiCTL::SetShowHints(frame_.ShowHintsFlg);
    // Runs after step 7, because it copies the main window's word wrap into each text window.
    ApplyPreferencesToWindows(frame_);

    // 11.
    if (refresh)
        MdiCTL::MdiRefresh(refreshSet);
    // Reads the configuration back from where step 9 saved it. A value put into config between
    // that save and this line would be lost.
    Configur::LoadUserConfiguration();
}

// Sets what the screen reader mode implies, in either direction. ApplyPreferences goes on to set
// some of these again, among them the book names and menu captions, which step 6 derives from the
// boxes.
void TCustomise::SetDefaultsForScreenReader(bool On)
{
    using namespace CustomiseUnit;
    frame_.AutomaticPasteIntoWordProcessor = !On;
    for (int id : {int(miOptionsFloatingWindowLookup), int(miOptionsFloatingWindowWordLookup)})
        if (QAction *item = frame_.MenuItem(id)) {
            // Comes before the check itself, since an action shows a check only if it is
            // checkable.
            item->setCheckable(true);
            item->setChecked(!On);
        }
    frame_.MenuBookNames = fmXrefLong;
    frame_.MenuCaptions = On ? fmXrefLong : fmXref;
    Tiling::MainFrame().SetNewWindowFlg(!On);
}

// Compares each control with the main window's value and collects the work in two flags:
// windowChange rebuilds the text windows, frameChange lays out the main window. Each costly step
// so runs at most once, at the end, however many settings changed.
void TCustomise::ApplyToolBar()
{
    using namespace CustomiseUnit;
    frame_.DesktopBeginUpdate();
    bool windowChange = false;
    bool frameChange = false;
    if (PreferencesWindowShowTabs->isChecked() != frame_.ShowWindowTabs) {
        frame_.ShowWindowTabs = PreferencesWindowShowTabs->isChecked();
        windowChange = true;
    }
    // A touch screen takes the large icons; without one the medium icons are
    // taken whatever was stored, so the small icons are left behind.
    QRadioButton *size = PreferencesToolBarTouchScreen->isChecked() ? PreferencesLargeIcons : PreferencesMediumIcons;
    // With a stored size of 16 and no touch screen the medium button is checked here, and the size
    // below becomes 24.
    if (!size->isChecked()) {
        size->setChecked(true);
        windowChange = true;
    }
    const int iconSize = PreferencesSmallIcons->isChecked() ? 16 : PreferencesMediumIcons->isChecked() ? 24 : 32;
    if (iconSize != frame_.IconSize) {
        frame_.IconSize = iconSize;
        windowChange = true;
    }
    if (PreferencesIconToolBar->isChecked()) {
        // One row of twelve replaces two rows of six, so the number of places is the same in both
        // forms.
        if (frame_.MaxButtonsRows != 1) {
            frame_.MaxButtonsRows = 1;
            frame_.MaxButtonsPerRow = 12;
            frameChange = true;
        }
        if (windowChange || frameChange)
            frame_.ButtonsFromDesktop();
    } else if (frame_.MaxButtonsRows == 1) {
        frame_.MaxButtonsRows = 2;
        frame_.MaxButtonsPerRow = 6;
        // The icon paths of the one-row bar are cleared before the buttons are read from the
        // desktop again.
        for (TButtons &button : frame_.Buttons)
            button.ButtonIconPath.clear();
        frame_.ButtonsFromDesktop();
        frameChange = true;
    }
    if (PreferencesToolBar->isChecked() != frame_.ShowToolBarFlg) {
        frame_.ShowToolBarFlg = PreferencesToolBar->isChecked();
        frameChange = true;
    }
    if (PreferencesWindowToolBar->isChecked() != frame_.ShowWindowToolBarFlg) {
        frame_.ShowWindowToolBarFlg = PreferencesWindowToolBar->isChecked();
        // The window tool bars concern both sides: the text windows are rebuilt and the main
        // window is laid out anew.
        windowChange = frameChange = true;
    }
    if (PreferencesStatusLine->isChecked() != frame_.ShowStatusLine) {
        frame_.ShowStatusLine = PreferencesStatusLine->isChecked();
        frame_.StatusArea->setVisible(frame_.ShowStatusLine);
        frameChange = true;
    }
    // Stands after the choices of size and rows because its own values, 32 and one row, are meant
    // to replace them.
    if (PreferencesDefaultToolBar->isChecked()) {
        frame_.IconSize = 32;
        frame_.MaxButtonsRows = 1;
        TToolBar::SetButtonDefaults(frame_);
        frameChange = true;
    }
    if (PreferencesScaleFactorSpin->value() != KyvTypes::Opt.FScalingFactor) {
        KyvTypes::Opt.SetScalingFactor(PreferencesScaleFactorSpin->value());
        frameChange = true;
    }
    if (windowChange)
        RebuildWindowsForToolBar();
    if (frameChange) {
        Configur::SaveUserConfiguration();
        // The text windows are tiled last, once the tool bar has been laid out and the main window
        // resized.
        Tiling::TileToolBar();
        frame_.SetButtons();
        frame_.FormResize();
        Tiling::TileWindow();
    }
    // Closes the update begun at the top. There is no return in between; one added there would
    // have to end the update as well.
    frame_.DesktopEndUpdate();
}

// The two paper defaults differ just in the page size, 59 here and 66 for metric. Line spacing and
// printer are left as they are.
void TCustomise::CmdPOEnglishDefaultClick()
{
    using namespace CustomiseUnit;
    POLineSizeValue->setValue(65);
    POPageSizeValue->setValue(59);
    POTopMarginValue->setValue(6);
    POLeftMarginValue->setValue(6);
    // Set by hand, because a spin box that already has the value raises no signal.
    ChangeFlg = true;
}

void TCustomise::CmdPOMetricDefaultClick()
{
    using namespace CustomiseUnit;
    POLineSizeValue->setValue(65);
    POPageSizeValue->setValue(66);
    POTopMarginValue->setValue(6);
    POLeftMarginValue->setValue(6);
    // As for the English default: the page counts as changed even if no number moved.
    ChangeFlg = true;
}

void TCustomise::ApplyPrinter()
{
    using namespace CustomiseUnit;
    TOpt &opt = KyvTypes::Opt;
    opt.LineSize = POLineSizeValue->value();
    opt.PageSize = POPageSizeValue->value();
    opt.LeftMargin = POLeftMarginValue->value();
    opt.TopMargin = POTopMarginValue->value();
    opt.LineSpacing = POLineSpacingValue->value();
    // Stores the place in the list, or -1 with nothing selected. It holds as long as the system
    // lists its printers in the same order.
    opt.PrinterIndex = WindowsPrinter->currentIndex();
    opt.PrintInColour = PrintInColour->isChecked();
    Startup::OptSave();
}

// Goes through the hook, so a replaced printer list can come with a matching default.
QString TCustomise::GetDefaultPrinter() { return Customise::Hooks().DefaultPrinter(); }

// Runs in two halves with the same case numbers: the first switch loads the font of the selected
// kind, the font dialog edits it, and the second switch stores it. Returns true only when a font
// was stored; with no row selected, no printer for a printer font, or the dialog cancelled, it
// returns false and the options are untouched.
bool TCustomise::ApplyFonts()
{
    using namespace CustomiseUnit;
    const int kind = FontObject->currentRow();
    if (kind < 0)
        return false;
    TOpt &opt = KyvTypes::Opt;
    const int screen = 0, printer = 1;
    // Taken from the Printer page, whose selection may not have been applied yet.
    const bool printerChosen = WindowsPrinter->currentIndex() >= 0;
    QString name;
    int size = 0;
    TFontStyles style;
    unsigned options = 0;
    int device = screen;
    switch (kind) {
    case 0: name = opt.FontName; size = opt.GetFontSize(); style = opt.FontStyle; break;
    // The fixed text has a name and size of its own but shares its style with the normal text, so
    // making one bold makes the other bold too. The two printer fonts share a style in the same
    // way.
    case 1: name = opt.FixedFontName; size = opt.GetFixedFontSize(); style = opt.FontStyle; options = VCL_FM::fdFixedPitchOnly; break;
    case 2: name = opt.PrinterFontName; size = opt.GetPrinterFontSize(); style = opt.PrinterFontStyle; device = printer; break;
    case 3: name = opt.PrinterFixedFontName; size = opt.PrinterFixedFontSize; style = opt.PrinterFontStyle; options = VCL_FM::fdFixedPitchOnly; device = printer; break;
    case 4: name = opt.PersonalNotesFontName; size = opt.GetEditorFontSize(); style = opt.EditorFontStyle; break;
    case 5: name = opt.EditorFontName; size = opt.GetEditorFontSize(); style = opt.EditorFontStyle; options = VCL_FM::fdFixedPitchOnly; break;
    case 6: name = opt.StandardMenuFontName; size = opt.GetStandardMenuFontSize(); style = opt.StandardMenuFontStyle; break;
    default: name = opt.StandardMenuFontName; size = opt.GetFloatingWindowFontSize(); style = opt.StandardMenuFontStyle; break;
    }
    if (device == printer && !printerChosen)
        return false;
    if (!VCL_FM::DialogueFont(this, options, device, name, size, style))
        return false;
    switch (kind) {
    case 0:
        opt.FontName = name;
        opt.SetFontSize(size);
        opt.FontStyle = style;
        Startup::OptSave();
        // Set before the form defaults are applied below, so that they can already use the new
        // font.
        KyvTypes::VariableSystemFont = name;
        Common::SetFormDefaults(&frame_);
        MdiCTL::MdiRefresh(0);
        break;
    case 1:
        opt.FixedFontName = name;
        opt.SetFixedFontSize(size);
        opt.FontStyle = style;
        Startup::OptSave();
        MdiCTL::MdiRefresh(0);
        break;
    case 2:
        opt.PrinterFontName = name;
        opt.SetPrinterFontSize(size);
        opt.PrinterFontStyle = style;
        Startup::OptSave();
        break;
    case 3:
        opt.PrinterFixedFontName = name;
        opt.PrinterFixedFontSize = size;
        opt.PrinterFontStyle = style;
        Startup::OptSave();
        break;
    // Notes and editor have separate font names but one size and style, so a choice for either
    // changes both. The note windows are reloaded just for the notes.
    case 4:
    case 5:
        (kind == 4 ? opt.PersonalNotesFontName : opt.EditorFontName) = name;
        opt.SetEditorFontSize(size);
        opt.EditorFontStyle = style;
        Startup::OptSave();
        Customise::Hooks().SetEditorFont();
        if (kind == 4)
            MdiCTL::MdiRefresh(uint8_t(1u << ctNTS));
        break;
    case 6:
        opt.StandardMenuFontName = name;
        opt.SetStandardMenuFontSize(size);
        opt.StandardMenuFontStyle = style;
        Startup::OptSave();
        opt.LanguageSelected = true;
        // The menu font also shows in this dialog and in the hints, so all three are given it
        // anew.
        Common::SetFormDefaults(&frame_);
        Common::SetFormDefaults(this);
        Common::SetHintFontSize(&frame_);
        break;
    // Just the size is kept. The name and style shown in the font dialog are those of the menu
    // font, and they are not changed from here.
    default:
        // The floating window is never smaller than the menus.
        opt.SetFloatingWindowFontSize(std::max(size, FormScaling::UnscaleForMonitor(opt.GetStandardMenuFontSize())));
        Startup::OptSave();
        opt.LanguageSelected = true;
        break;
    }
    // Clears the selection, so that a later ApplyFonts returns at once and does not open the
    // dialog again.
    FontObject->setCurrentRow(-1);
    frame_.CmdFontUpdate();
    return true;
}

void TCustomise::CmdFontsSelectClick()
{
    using namespace CustomiseUnit;
    if (ApplyFonts()) {
        // A new font shows in every form: the dialog closes on it.
        ChangeFlg = false;
        // With the flag cleared, OK does not apply the Fonts page again; a pending dictionary
        // choice is still stored.
        CmdOKClick();
    }
}

// Takes effect and is saved at once, so nothing is left for OK to apply and Exit does not undo it.
void TCustomise::CmdDefaultFontsClick()
{
    using namespace CustomiseUnit;
    KyvTypes::SetDefaultFonts(0);
    Startup::OptSave();
    Common::SetFormDefaults(&frame_);
    update();
    MdiCTL::MdiRefresh(0);
    ChangeFlg = false;
}

// Shows the dialog's own copies, so a colour can be seen before it is stored.
void TCustomise::DrawSamples()
{
    using namespace CustomiseUnit;
    const int kind = WindowType;
    const auto paint = [](QLabel *sample, TColor background, TColor text) {
        sample->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                  .arg(ColourName(background), ColourName(text)));
    };
    paint(SampleNormalText, BackgroundColour[kind], TextColour[kind]);
    // For tabs the highlight is a background with the normal text on it; for the other kinds it is
    // the colour of the text on the usual background. Tabs have no text colour to choose here, so
    // that button is switched off for them below.
    if (kind == wcTab)
        paint(SampleHighLightText, HighLightColour[kind], TextColour[kind]);
    else
        paint(SampleHighLightText, BackgroundColour[kind], HighLightColour[kind]);
    CmdText->setEnabled(kind != wcTab);
}

void TCustomise::CmdColourClick(int Which)
{
    using namespace CustomiseUnit;
    // A reference, so that the chosen colour goes straight into the right array. Cancelling the
    // colour dialog leaves the array and ChangeFlg alone.
    TColourTypes &colours = Which == 0 ? TextColour : Which == 1 ? HighLightColour : BackgroundColour;
    TColor colour = colours[WindowType];
    if (!VCL_FM::DialogueColour(this, colour))
        return;
    colours[WindowType] = colour;
    ChangeFlg = true;
    DrawSamples();
}

void TCustomise::CmdColourDefaultsClick()
{
    using namespace CustomiseUnit;
    // Resets the selected window kind alone, and just in the copies; ApplyColours does the
    // storing.
    Colours::GetDefaultColours(TextColour[WindowType], HighLightColour[WindowType], BackgroundColour[WindowType],
                               WindowType);
    ChangeFlg = true;
    DrawSamples();
}

void TCustomise::CmdApplyToAllClick()
{
    using namespace CustomiseUnit;
    // The loop also passes over the selected kind itself, which copies its colours onto themselves
    // and changes nothing.
    for (int kind = wcPassageWindow; kind <= wcTab; ++kind) {
        TextColour[kind] = TextColour[WindowType];
        HighLightColour[kind] = HighLightColour[WindowType];
        BackgroundColour[kind] = BackgroundColour[WindowType];
    }
    // The markup colours have no row in the list, so they are made to follow the passage window
    // here.
    TextColour[wcMarkup] = TextColour[wcPassageWindow];
    HighLightColour[wcMarkup] = HighLightColour[wcPassageWindow];
    BackgroundColour[wcMarkup] = BackgroundColour[wcPassageWindow];
    ChangeFlg = true;
    DrawSamples();
}

void TCustomise::CmdSetDefaultsForAllWindowsClick()
{
    using namespace CustomiseUnit;
    for (int kind = 0; kind < TWindowTypesCount; ++kind)
        Colours::GetDefaultColours(TextColour[kind], HighLightColour[kind], BackgroundColour[kind], TWindowTypes(kind));
    // Stands after the loop, so that the passage colours replace the defaults the loop may have
    // fetched for the markup.
    TextColour[wcMarkup] = TextColour[wcPassageWindow];
    HighLightColour[wcMarkup] = HighLightColour[wcPassageWindow];
    BackgroundColour[wcMarkup] = BackgroundColour[wcPassageWindow];
    ChangeFlg = true;
    DrawSamples();
}

void TCustomise::ApplyColours()
{
    using namespace CustomiseUnit;
    // Tests the flag itself as well, so a call without edits saves and redraws nothing.
    if (!ChangeFlg)
        return;
    TOpt &opt = KyvTypes::Opt;
    for (int kind = wcPassageWindow; kind <= wcTab; ++kind) {
        opt.BackColor[kind] = BackgroundColour[kind];
        opt.TextColor[kind] = TextColour[kind];
        opt.HighlightColor[kind] = HighLightColour[kind];
    }
    // The options are filled and saved first; the windows, the editor and the main window are then
    // redrawn from them.
    Startup::OptSave();
    MdiCTL::MdiRefresh(0);
    Customise::Hooks().SetEditorColour();
    Common::SetFormDefaults(&frame_);
}

void TCustomise::ApplyEditor()
{
    using namespace CustomiseUnit;
    frame_.SmartMouseMoveFlg = PreferencesSmartMouseMove->isChecked();
    frame_.AutoFormatVerseStyleToEnglish =
        PreferencesFrenchVerseStyle->isChecked() ? 1 : PreferencesGermanVerseStyle->isChecked() ? 2 : 0;
    KyvTypes::Opt.PreferencesWrapEditorText = PreferencesWrapEditorText->isChecked();
    frame_.PreferencesEnglishGrammarCheck = PreferencesEnglishGrammarCheck->isChecked();
    KyvTypes::Opt.EditorTabSize = EditorTabSizeValue->value();
    KyvTypes::Opt.EditorAutoMemoryStickSave = PreferencesAutoMemoryStickSave->isChecked();

    QString system;
    // Falls back from the selected row to the first one. With an empty list the name stays empty,
    // and a developer gets a message.
    if (QListWidgetItem *item = EditorSystemSpellingDictionary->currentItem())
        system = item->text();
    else if (EditorSystemSpellingDictionary->count() > 0)
        system = EditorSystemSpellingDictionary->item(0)->text();
    else if (KyvTypes::Userlevel(ulDeveloper))
        Msgs::MessageBox(QStringLiteral("Custom.ApplyEditor System Dictionary not specified."));
    // The spelling service is told to drop its dictionary only when the name has changed, so other
    // edits on the page do not cost a reload.
    if (system != Registry("SystemSpellingDictionaryFileName")) {
        Configur::IniRegistryWrite(QStringLiteral("SystemSpellingDictionaryFileName"), system);
        SpellServices::Hooks().ClearSystemDictionary();
    }
    // Blanks around a typed name are cut off. An emptied box is stored as an empty name, and
    // FillEditor then proposes one the next time.
    const QString user = EditorUserSpellingDictionary->currentText().trimmed();
    if (user != Registry("UserSpellingDictionaryFileName")) {
        Configur::IniRegistryWrite(QStringLiteral("UserSpellingDictionaryFileName"), user);
        SpellServices::Hooks().ClearUserDictionary();
    }
    Common::SetMainFormCaption();
    Startup::OptSave();
}

// ------------------------------------------------------------------ events

void TCustomise::ApplyPage(TCustomTabId Page)
{
    using namespace CustomiseUnit;
    switch (Page) {
    case ctPreferences: ApplyPreferences(); break;
    case ctToolBar: ApplyToolBar(); break;
    case ctPrinter: ApplyPrinter(); break;
    case ctFonts:
        // Leaving the page must not open a font dialog.
        FontObject->setCurrentRow(-1);
        ApplyFonts();
        break;
    case ctColours: ApplyColours(); break;
    case ctEditor: ApplyEditor(); break;
    case ctUndefined: break;
    }
}

// A stored scale factor above what this screen offers is shown at the
// maximum; leaving the page stores what is shown.
void TCustomise::NoteShownValues()
{
    using namespace CustomiseUnit;
    // Example: with 300 stored and a maximum of 280 the box shows 280. The user has edited
    // nothing, but the difference sets the flag and ApplyToolBar stores 280. The other pages are
    // not concerned.
    if (CustomTabId == ctToolBar && PreferencesScaleFactorSpin->value() != KyvTypes::Opt.FScalingFactor)
        ChangeFlg = true;
}

// Runs when the tab has already changed: Index is the new page, while CustomTabId still names the
// one being left. The old page therefore has to be applied before CustomTabId is replaced.
void TCustomise::PageControlChange(int Index)
{
    using namespace CustomiseUnit;
    NoteShownValues();
    if (ChangeFlg)
        ApplyPage(CustomTabId);
    ChangeFlg = false;
    CustomTabId = TCustomTabId(Index);
    shownPage_ = Index;
    if (CustomTabId == ctFonts) {
        // Each visit starts without a selected font kind, so the Select button is off as well.
        FontObject->setCurrentRow(-1);
        CmdFontsSelect->setEnabled(false);
    } else if (CustomTabId == ctColours) {
        // The signal is blocked, so the list's own handler does not run; WindowType and the
        // samples are set by hand instead.
        const QSignalBlocker block(ColourObject);
        ColourObject->setCurrentRow(wcPassageWindow);
        WindowType = wcPassageWindow;
        DrawSamples();
    }
    ChangeFlg = false;
}

// Pages left earlier have been applied already, so just the one in view can still have edits.
void TCustomise::CmdOKClick()
{
    using namespace CustomiseUnit;
    NoteShownValues();
    if (ChangeFlg)
        ApplyPage(CustomTabId);
    // Stores the dictionary proposed by FillEditor. It is skipped when the Editor page has just
    // been applied above, which stored the same choice.
    if (EditorChoicePending && !(ChangeFlg && CustomTabId == ctEditor))
        ApplyEditor();
    EditorChoicePending = false;
    ChangeFlg = false;
    // The dialog is out of sight before the new desktop is made and the main window restyled.
    hide();
    DesktopManager::CreateNewDesktop();
    Common::SetFormDefaults(&frame_);
    Configur::DumpUserIniToStartupLog(QStringLiteral("Custom.CmdOk"));
    CmdExitClick();
}

// Also the last step of OK. Edits on the page in view are dropped when Exit is pressed directly.
// Both ways close with Accepted, so the caller cannot tell them apart by the result.
void TCustomise::CmdExitClick()
{
    using namespace CustomiseUnit;
    // When a restart-like end of the program has been asked for through this flag, the user sees
    // the warning first and the program is then shut down.
    if (ShutDownProgramFlg) {
        Msgs::ErrMsgRtn(Msgs::WarningDeleteItemsFromHardDrive, QString());
        Common::ShutDownProgram();
    }
    done(QDialog::Accepted);
}

void TCustomise::CmdHelpClick()
{
    using namespace CustomiseUnit;
    // One help topic for each page in the order of the tabs. An undefined page, below 0, gets the
    // topic of the preferences.
    static const Msgs::THelpIds topics[] = {Msgs::HelpSetPreferences, Msgs::HelpSetupToolBar, Msgs::HelpSetupPrinter,
                                            Msgs::HelpSelectFont,     Msgs::HelpSelectColours, Msgs::HelpSetupEditor};
    Msgs::TB_Help(topics[CustomTabId < 0 ? 0 : CustomTabId]);
}
