/*
 * Builds the reader's main window, starts it in numbered steps, routes input to the painters and
 * takes it down again. The constructor makes the widgets, and FormCreate then runs the steps,
 * among them the hooks through which painters and text boxes call back into the window. A window
 * tab's index is its TWindowId, and a sub-tab carries its painter in Tag, so the current painter
 * is reached from the selected window tab through its selected sub-tab. Painting and rescaling
 * wait for FormOpen, which step 23 sets. Closing saves the user's settings first, then deletes the
 * sub-tabs, closes the databases and frees the shared units.
 */
#include "lite/ui/main/Form_Main.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/StandIns.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/main/Initial.h"
#include "lite/ui/main/KyvLite.h"
#include "lite/ui/main/ProcHyperText.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/text/ScreenSettings.h"
#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <QTransform>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

// The pictures are a resource of this static library: naming its loader here
// links it into every program that uses the window.
static void LoadToolbarPictures() { Q_INIT_RESOURCE(Pictures); }

namespace Form_Main {

// The static's initialiser runs the loader once, on the first call, and later calls find it done.
// The loader itself stands outside the namespace because Q_INIT_RESOURCE cannot be used inside
// one.
void LoadPictures()
{
    static const bool loaded = (LoadToolbarPictures(), true);
    Q_UNUSED(loaded);
}

// Set at the start of FormCreate and cleared by the destructor of the window it points to. Code
// that reaches the window through it has to test for null.
TFormMain *FormMain = nullptr;
// While this is true, FormClose leaves out SaveUserSettings, so the settings in memory are not
// written over what is stored.
bool ResetRequested = false;

namespace {

// A static inside a function is constructed at its first use, so the event can be set or read
// whatever the order in which static objects are initialised. StepHook below works the same way.
TExceptionEvent &Event()
{
    static TExceptionEvent event;
    return event;
}

std::function<void(int)> &StepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void Initialize() { Global::TRoutine trace("Form_Main.Initialize"); }
void Finialize() { Global::TRoutine trace("Form_Main.Finialize"); }

// Passing an empty event detaches the handler; ExceptionHandler and FormDestroy both do so.
void SetExceptionEvent(TExceptionEvent event) { Event() = std::move(event); }
const TExceptionEvent &ExceptionEvent() { return Event(); }

// Step 10 puts this in place of the plain title given by the constructor. KYVLITE_BUILD_TAG has to
// be a string literal, since QStringLiteral does not take a run-time string.
QString Caption()
{
    return QStringLiteral("Valdrune Lite Version 1.01 (") + QStringLiteral(KYVLITE_BUILD_TAG) + QStringLiteral(")");
}

} // namespace Form_Main

// Makes the widgets and nothing more: hooks, settings and the catalogue come with FormCreate, and
// until FormOpen is set the canvas's paint callback returns at once.
TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Valdrune Lite"));
    BuildWindow();
}

// The sub-tabs go first, while their controls still exist. The painters' and FM's hooks are reset
// only if they belong to this window, so that the end of one window does not cut off another. The
// test for the painters' hooks reads FormMain, which is why FormMain is cleared last.
TFormMain::~TFormMain()
{
    DeleteAllTabs();
    if (Paint::Hooks().WindowInfo && Form_Main::FormMain == this)
        Paint::Hooks() = Paint::THooks{};
    if (FM::Hooks().MainWindow && FM::Hooks().MainWindow() == this)
        FM::Hooks() = FM::THooks{};
    if (Form_Main::FormMain == this)
        Form_Main::FormMain = nullptr;
}

// The first start's window: 1024 x 768, or less on a screen whose
// available area (the screen less its panels) cannot hold that with the
// frame the window manager adds, centred in that area so that no edge runs
// off it. The frame is known once the window has been shown; before that a
// title bar and borders of the usual size are allowed for.
void TFormMain::PlaceFirstWindow()
{
    const QScreen *screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty()) {
        resize(1024, 768);
        return;
    }
    const QWindow *window = windowHandle();
    // The margins are left, top, right and bottom: a window not yet shown is taken to have 8
    // pixels at the sides and bottom and a 32 pixel title bar.
    const QMargins frame = window && window->isVisible() ? window->frameMargins() : QMargins(8, 32, 8, 8);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    // The smallest side is applied last, so it wins over a screen with too little room. An
    // available area of 1024 x 740 with the assumed frame leaves room for 1008 x 700, and the
    // window takes just that. An area of 1920 x 1040 leaves 1904 x 1000, so the window gets its
    // full 1024 x 768.
    const QSize size = QSize(1024, 768).boundedTo(room).expandedTo(QSize(User::SmallestWindowSide, User::SmallestWindowSide));
    resize(size);
    // The centring uses the size with the frame: 1024 x 768 becomes 1040 x 808, which in an area
    // of 1920 x 1040 puts the corner 440 right of and 116 below the area's own. If the outer size
    // exceeds the area, the offset is 0 and the title bar stays within reach.
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    // A window's position is that of its frame.
    move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
         area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

void TFormMain::SetStepHook(std::function<void(int step)> hook) { Form_Main::StepHook() = std::move(hook); }

// The hook and the log come before the work, so a step that throws is still the last line of
// creationLog_. Work runs before Step returns. An empty function runs nothing, and the routine's
// name goes to StandIns::Record instead.
void TFormMain::Step(int number, const QString &routine, const std::function<void()> &work)
{
    if (Form_Main::StepHook())
        Form_Main::StepHook()(number);
    creationLog_ << QString::number(number) + QLatin1Char(' ') + routine;
    if (work)
        work();
    else
        StandIns::Record(routine);
}

// Takes one of three routes, and the numbers in creationLog_ tell which. If the form is already
// open, steps 1 to 5 and 24 run. If the configuration folder is not there, steps 1 to 4, 6, 7 and
// 24 run and the window closes itself. Otherwise steps 1 to 4 and 6 to 24 run. The order matters,
// since later steps use what earlier ones made.
void TFormMain::FormCreate()
{
    Form_Main::FormMain = this;
    Step(1, QStringLiteral("Initial.InitializeUnits"), &Initial::InitializeUnits);
    Global::TRoutine trace("Form_Main.FormCreate");
    Step(2, QStringLiteral("Form_Main.AttachExceptionHandler"), [this] {
        Form_Main::SetExceptionEvent([this](const QString &message) { ExceptionHandler(message); });
    });
    Step(3, QStringLiteral("DbConfiguration.DeployFilesExecute"), [] { DbConfiguration::DeployFilesExecute(); });
    Step(4, QStringLiteral("Form_Main.ShowHourglass"), [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FormShutDown = false;
        FDoRefresh = false;
    });
    if (FormOpen) {
        Step(5, QStringLiteral("SysMessages.ShowMessage"),
             [] { SysMessages::ShowMessage(QStringLiteral("Form Already Open"), QStringLiteral("FormMain")); });
    } else {
        // The empty lambda still counts as work for Step, so this step is logged and passed to the
        // hook, and nothing else happens.
        Step(6, QStringLiteral("Form_Main.InitializeGlobalVariables"), [] {});
        bool valid = true;
        // The result comes back through a reference to the local variable, which works because
        // Step calls the function before it returns.
        Step(7, QStringLiteral("Form_Main.CheckForValidConfiguration"),
             [this, &valid] { valid = CheckForValidConfiguration(); });
        if (!valid) {
            // Takes back the wait cursor of step 4, since this route does not reach step 23, where
            // it is otherwise restored.
            QApplication::restoreOverrideCursor();
            CloseForm();
        } else {
            Step(8, QStringLiteral("Form_Main.SetTabFonts"), [this] {
                for (TSubTab *tab : WindowTabItems) {
                    if (!tab)
                        continue;
                    QFont font = tab->font();
                    font.setPixelSize(12);
                    font.setBold(true);
                    tab->setFont(font);
                }
            });
            Step(9, QStringLiteral("SysMessages.SysMessagesInitialize"),
                 [] { SysMessages::SysMessagesInitialize(); });
            Step(10, QStringLiteral("Form_Main.SetCaption"), [this] { setWindowTitle(Form_Main::Caption()); });
            Step(11, QStringLiteral("Form_Main.SetDesktopSize"), [this] {
                if (IOLib::IsDesktop())
                    PlaceFirstWindow();
            });
            // The window owns the catalogue from here until FormDestroy resets it. It has to exist
            // before the steps that look up modules.
            Step(12, QStringLiteral("DbConfiguration.Create"),
                 [this] { catalogue_ = std::make_unique<DbConfiguration::TDBConfiguration>(); });
            Step(13, QStringLiteral("DbConfiguration.VerifyModulesInConfiguration"), [] {
                DbConfiguration::VerifyModulesInConfiguration(QStringLiteral("FormCreate"),
                                                              DBGlobal::DefaultBaseModules());
            });
            Step(14, QStringLiteral("User.Create"), [] { User::Create(); });
            Step(15, QStringLiteral("Form_Main.FormMainInitialize"), [this] { FormMainInitialize(); });
            // The captions are fitted after step 15 has replaced the single letters with whole
            // words, and after the form's defaults have been applied, so that the common size is
            // the one that stays.
            Step(16, QStringLiteral("FM.SetFormDefaults"), [this] {
                FM::SetFormDefaults(this, ResizeInfo);
                FitWindowTabCaptions();
            });
            // The path stored here is the one step 19 loads the user's settings from, so the two
            // steps cannot change places.
            Step(17, QStringLiteral("Form_BookMark.GetCurrentBookmarkPath"),
                 [] { Form_BookMark::CurrentBookmark = Form_BookMark::GetCurrentBookmarkPath(); });
            Step(18, QStringLiteral("Form_Main.ConfigureContextMenus"), [this] { ConfigureContextMenus(); });
            Step(19, QStringLiteral("Form_BookMark.LoadUserSettings"),
                 [] { Form_BookMark::LoadUserSettings(Form_BookMark::CurrentBookmark); });
            Step(20, QStringLiteral("User.FormMainLoad"), [this] {
                User::Settings().FormMainLoad(MenuViewStrongsNumbers, MenuViewFootNotes, MenuViewAlternateReadings);
            });
            // The first paint reads the module the reader last showed: a damaged
            // file there ends that paint only, as it would once the reader runs,
            // so that the user can still pick another module.
            Step(21, QStringLiteral("Form_Main.SelectWindowsTabForModule"), [this] {
                RunUnderHandler([this] {
                    const TUser &user = User::Settings();
                    // The commentary comes before the Bible because each call moves the selected
                    // window tab, even when the module is not found. The Bible window is therefore
                    // the one left selected.
                    if (!user.FDefaultCommentary.isEmpty())
                        SelectWindowsTabForModule(wiCommentaries, user.FDefaultCommentary, true);
                    // The default Bible left out (its version record
                    // damaged): the first Bible that has a sub-tab is shown.
                    if (!SelectWindowsTabForModule(wiVersions, user.FDefaultVersion, true)) {
                        TTabControl *versions = WindowTabControls[size_t(wiVersions)];
                        if (FM::FMTabControlTabCount(versions) > 0)
                            SelectWindowsTabForModule(wiVersions, versions->Tabs[0]->text(), true);
                    }
                    ShowWindowPage(wiVersions);
                });
            });
            // Run under the handler, so that an error while the history is restored is reported
            // and step 23 still opens the window.
            Step(22, QStringLiteral("History.Pop"), [this] {
                History::HistoryEnabled = true;
                RunUnderHandler([] { History::Pop(7); });
            });
            // From here on, painting, CanvasRefresh and resize events do their work; before this
            // they return early. The remembered size is set to -1 x -1, which no real window has,
            // and the rescale brings the controls from their design geometry to the present size.
            Step(23, QStringLiteral("Form_Main.FormOpened"), [this] {
                QApplication::restoreOverrideCursor();
                ResizeInfo = TResizeInfo{-1.0f, -1.0f};
                FormOpen = true;
                FormRescale();
            });
        }
    }
    // Stands outside the branches, so it also runs after a refused start has closed the window.
    Step(24, QStringLiteral("IOLib.ApplicationCheckForValidWindowsSystem"),
         &IOLib::ApplicationCheckForValidWindowsSystem);
}

// The configuration counts as valid when the KYVDct folder exists below the user's data folder.
// Nothing inside the folder is opened here, so a damaged module shows up only later, when it is
// read.
bool TFormMain::CheckForValidConfiguration()
{
    Global::TRoutine trace("Form_Main.CheckForValidConfiguration");
    const QString folder = DBGlobal::UserDataFolder() + DbConfiguration::AddControlDirectorySuffix(QStringLiteral("KYVDct"));
    if (IOLib::DirectoryExists(folder))
        return true;
    SysMessages::ShowMessage(
        QStringLiteral("KYVLite not properly configured by Valdrune.  In Valdrune \"Tools/Copy to Handheld "
                       "Device\" copy a Bible to KYVLite BEFORE using it. See Valdrune \"Help/What Is New\" for "
                       "more information on using KYVLite."),
        QStringLiteral("*"));
    return false;
}

// Work ends at the point where it throws, the error is reported, and the caller carries on after
// this call. The catch for a damaged module comes first, so that it gets its own handling even if
// its type derives from std::exception.
void TFormMain::RunUnderHandler(const std::function<void()> &work)
{
    try {
        work();
    } catch (const TModuleDamaged &damage) {
        TLiteApplication::HandleModuleDamage(damage);
    } catch (const std::exception &e) {
        TLiteApplication::HandleException(KyvLite::ExceptionMessage(e));
    } catch (...) {
        TLiteApplication::HandleException(QStringLiteral("Unknown exception"));
    }
}

// Tracing is off and the event detached while the report is put together, so that an error raised
// meanwhile does not come back here. The text is gathered before anything is shown, and it goes to
// the log before the message box. Tracing is turned on again at the end, but the event stays
// detached until someone sets it.
void TFormMain::ExceptionHandler(const QString &message)
{
    Global::SetTracing(false);
    Form_Main::SetExceptionEvent({});
    const QString text = message + Global::StackTraceToString() + Global::RoutineHistoryToString() +
                         DbConfiguration::ToStringKyvLiteLog();
    Debug::AppendLogLine(text, true);
    SysMessages::ShowMessage(text, QStringLiteral("*"));
    Global::SetTracing(true);
}

bool TFormMain::FormCloseQuery()
{
    // The window always closes; the flag tells the rest that it is closing.
    FormShutDown = true;
    return true;
}

// Settings are saved only after a start that got as far as FormOpen. A window refused by the
// configuration check has no reading place, and its empty state must not replace the stored one.
// After the save come the painters, then the databases they read, then the shared units in
// FormDestroy.
void TFormMain::FormClose()
{
    Global::TRoutine trace("Form_Main.FormClose");
    FormShutDown = true;
    // The save asks the painters for the reading place and the tab row for the
    // sub-tabs: both must still be there, and so must the databases they read.
    if (FormOpen && !Form_Main::ResetRequested && User::Exists())
        User::Settings().SaveUserSettings();
    DeleteAllTabs();
    DB::DatabaseCloseAll();
    Global::SetTracing(false);
    FormDestroy();
}

// The flag makes a second call do nothing, whichever of CloseForm and closeEvent came first. The
// event for modules left out is detached before the catalogue is freed, so that it cannot ask a
// window in the middle of its teardown to remove sub-tabs.
void TFormMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    User::Free();
    History::HistoryEnabled = false;
    DbConfiguration::SetModuleLeftOutEvent({});
    catalogue_.reset();
    FreeMemory();
    Initial::FinalizeUnits();
    Form_Main::SetExceptionEvent({});
}

void TFormMain::FreeMemory()
{
    PaintDictionary::FreeAndNilAllDictionaries();
    Form_Library::Finalize();
    Fonts::FreeAndNullAllFonts();
    IOLib::CloseAllOpenFiles();
}

// Closing from within the program: the same two calls as in closeEvent, but without a close event,
// so the window has to be hidden here. After it, a real close event finds destroyed_ set and is
// merely accepted.
void TFormMain::CloseForm()
{
    if (destroyed_)
        return;
    FormCloseQuery();
    FormClose();
    hide();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (!destroyed_) {
        FormCloseQuery();
        FormClose();
    }
    event->accept();
}

// ---- The window, its tabs and its canvas ----

namespace {

// In both tables the index is the TWindowId, and the same order is used by the letters in
// BuildWindow and the names in WindowName. A change to the order has to be made in every one of
// them.
const char *const kWindowTabNames[9] = {"WndVersions", "WndCommentaries", "WndXrefs", "WndThemes", "WndSearch",
                                        "WndHypertextXrefs", "WndLexicons", "WndBooks", "WndDictionaries"};
const char *const kSubTabNames[9] = {"TabVersions", "TabCommentaries", "TabXrefs", "TabThemes", "TabSearch",
                                     "TabHypertextXrefs", "TabLexicons", "TabBooks", "TabDictionaries"};
// Each name serves as the button's object name, as its key in the design table and as its
// picture's file name. These are compared exactly, so the small b in ToolbtnCustomize has to be
// the same everywhere. The index also picks the hint, and eventFilter refers to buttons 5, 7 and 9
// by it.
const char *const kToolButtonNames[11] = {"ToolBtnHistory", "ToolBtnViewPassage", "ToolBtnViewCommentary",
                                          "ToolBtnSearch", "ToolBtnViewLibrary", "ToolBtnBookmark", "ToolBtnBack",
                                          "ToolBtnForward", "ToolBtnStrongs", "ToolbtnCustomize", "ToolBtnHelp"};

constexpr int kMcBible = 0, kMcDictionary = 8, kMcThemes = 21;

// The windows that give a module of Code (named Name) a sub-tab. The device
// dictionary and library are the dialogs' own, never a sub-tab.
QList<TWindowId> WindowsOfModule(int code, const QString &name)
{
    // The code's note type picks the kind of window, and the code itself decides where one type
    // serves two. An empty list means the module gets no sub-tab.
    switch (int(DBVersionText::ModuleCodeToNoteType(code))) {
    case DBVersionText::ntGRK:
    case DBVersionText::ntHEB: return {wiLexicons};
    case DBVersionText::ntTPC:
        // CompareModuleAbr gives 0 for equal names, so the dictionary named KYVDct gets an empty
        // list and any other gets the dictionaries window. KYVLib is kept out of the books window
        // below in the same way.
        if (code == kMcDictionary)
            return Common::CompareModuleAbr(name, QStringLiteral("KYVDct")) != 0 ? QList<TWindowId>{wiDictionaries}
                                                                                 : QList<TWindowId>{};
        return Common::CompareModuleAbr(name, QStringLiteral("KYVLib")) != 0 ? QList<TWindowId>{wiBooks}
                                                                             : QList<TWindowId>{};
    case DBVersionText::ntNTS: return {code == kMcThemes ? wiThemes : wiCommentaries};
    case DBVersionText::ntVSN:
        // Module code 0 gets four sub-tabs, the cross references among them; other modules of this
        // note type get three.
        if (code == kMcBible)
            return {wiVersions, wiSearch, wiHypertextXrefs, wiXrefs};
        return {wiVersions, wiSearch, wiHypertextXrefs};
    default: return {};
    }
}

FM::TRescaleTable DesignTable()
{
    // The lines fit together at 450 x 675: the tool bar's 98 is 36 for the buttons and 62 for the
    // tabs, the caption adds 30, and the canvas starts at 128 and ends at 128 + 547 = 675. A
    // height changed in one line has to be made up in the others.
    FM::TRescaleTable table = {{"FormMain", 0, 0, 450, 675},       {"BasePanel", 0, 0, 450, 675},
                               {"PanelCaption", 0, 98, 450, 30},   {"ToolBar", 0, 0, 450, 98},
                               {"ToolBtnHistory", 0, 0, 36, 36},   {"ToolBtnViewPassage", 36, 0, 36, 36},
                               {"ToolBtnViewCommentary", 72, 0, 36, 36}, {"ToolBtnSearch", 108, 0, 36, 36},
                               {"ToolBtnViewLibrary", 144, 0, 36, 36},   {"ToolBtnBookmark", 180, 0, 36, 36},
                               {"ToolBtnBack", 216, 0, 36, 36},    {"ToolBtnForward", 252, 0, 36, 36},
                               {"ToolBtnStrongs", 314, 0, 36, 36}, {"ToolbtnCustomize", 378, 0, 36, 36},
                               {"ToolBtnHelp", 414, 0, 36, 36},    {"WndBaseTabControl", 0, 36, 450, 62}};
    // Nine window tabs of 50 fill the width of 450: tab 3, for instance, starts at 150. The
    // sub-tab rows lie on pages of their own, so they all start at 0.
    for (int i = 0; i < 9; ++i) {
        table.append({QLatin1String(kWindowTabNames[i]), float(50 * i), 0, 50, 30});
        table.append({QLatin1String(kSubTabNames[i]), 0, 0, 450, 32});
    }
    table.append({"Canvas", 0, 128, 450, 547});
    // The bar and the bottom panel are listed where they stand in the form, although both are
    // children of the canvas. FormRescaleOptimize afterwards places them in the canvas's own
    // coordinates.
    table.append({"SmartScrollBar", 420, 128, 30, 547});
    table.append({"SmartFunctions", 0, 525, 450, 150});
    table.append({"SmartFunctionsLab", 10, 5, 430, 20});
    return table;
}

} // namespace

// The pictures have to be registered before the first path is looked up, hence the call at the
// top. A picture that is not found gives an empty icon, turned or not. The button number indexes
// the name table directly and must be 0 to 10.
QIcon TFormMain::ToolButtonPicture(int button, bool turned)
{
    Form_Main::LoadPictures();
    QPixmap picture(QStringLiteral(":/lite/toolbar/") + QLatin1String(kToolButtonNames[button]) +
                    QStringLiteral(".png"));
    if (turned)
        picture = picture.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    return QIcon(picture);
}

// A number outside the list gives "Undefined" as well, so the result can go into an error text
// whatever the id is.
QString TFormMain::WindowName(TWindowId id)
{
    static const QStringList names = {"Versions", "Commentaries", "Xrefs",        "Themes",      "Search",
                                      "HypertextXrefs", "Lexicons", "Books",      "Dictionaries", "Undefined"};
    return names.value(int(id), QStringLiteral("Undefined"));
}

// Object names have to be set before the geometry loop at the end, which finds the widgets by
// name. Children are owned by their Qt parents, so nothing here is deleted by hand. The canvas
// callbacks may be set this early because painting does nothing until FormOpen.
void TFormMain::BuildWindow()
{
    BasePanel = new QWidget(this);
    BasePanel->setObjectName("BasePanel");
    setCentralWidget(BasePanel);
    ToolBar = new QWidget(BasePanel);
    ToolBar->setObjectName("ToolBar");
    for (int i = 0; i < 11; ++i) {
        auto *button = new QToolButton(ToolBar);
        button->setObjectName(QLatin1String(kToolButtonNames[i]));
        button->setIcon(ToolButtonPicture(i, false));
        button->setAutoRaise(true);
        // A click, not the keyboard focus: keys stay with the text (a focused
        // button would take the space bar as a click of its own).
        button->setFocusPolicy(Qt::NoFocus);
        ToolButtons.append(button);
    }
    WndBaseTabControl = new TTabControl(ToolBar);
    WndBaseTabControl->setObjectName("WndBaseTabControl");
    for (int i = 0; i < 9; ++i) {
        TSubTab *tab = FM::FMTabItemCreate(WndBaseTabControl);
        tab->setObjectName(QLatin1String(kWindowTabNames[i]));
        // One letter for each window: i = 6 gives "L". These captions stand only until
        // FormMainInitialize puts in the words.
        tab->setText(QString(QChar(u"VCXTSHLBD"[i])));
        QFont f = tab->font();
        f.setBold(true);
        tab->setFont(f);
        WindowTabItems[size_t(i)] = tab;
        tab->installEventFilter(this);
        auto *page = new QWidget(WndBaseTabControl);
        pages_[size_t(i)] = page;
        auto *control = new TTabControl(page);
        control->setObjectName(QLatin1String(kSubTabNames[i]));
        // The index is captured by value, since the callback runs long after the loop has ended.
        control->OnChange = [this, i] { SubTabChange(TWindowId(i)); };
        WindowTabControls[size_t(i)] = control;
    }
    WndBaseTabControl->OnChange = [this] { WndBaseTabControlChange(); };
    PanelCaption = new QLabel(BasePanel);
    PanelCaption->setObjectName("PanelCaption");
    PanelCaption->setAlignment(Qt::AlignCenter);
    QFont captionFont = PanelCaption->font();
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    PanelCaption->setFont(captionFont);
    Canvas = new TCanvasPanel(BasePanel);
    Canvas->setObjectName("Canvas");
    Canvas->installEventFilter(this);
    // Moves without a button pressed open the scroll bar and the bottom panel.
    Canvas->setMouseTracking(true);
    SmartScrollBar = new QScrollBar(Qt::Vertical, Canvas);
    SmartScrollBar->setObjectName("SmartScrollBar");
    SmartScrollBar->setRange(0, 100);
    SmartScrollBar->hide();
    SmartScrollBar->installEventFilter(this);
    connect(SmartScrollBar, &QScrollBar::valueChanged, this, [this] { SmartScrollBarChange(); });
    SmartFunctions = new QWidget(Canvas);
    SmartFunctions->setObjectName("SmartFunctions");
    SmartFunctions->hide();
    SmartFunctionsLab = new QLabel(QStringLiteral("Extra Functions (To be defined)"), SmartFunctions);
    SmartFunctionsLab->setObjectName("SmartFunctionsLab");
    SmartFunctionsLab->setAlignment(Qt::AlignCenter);

    Canvas->OnPaint = [this] {
        if (!FormOpen)
            return;
        if (TPaint *paint = FindCurrentPaintClass())
            paint->Canvas_Paint();
        else if (IsEmptyWindow(FindCurrentWindow()))
            PaintEmptyWindow();
        // Tells CanvasRefresh that the surface has been painted once, so that from now on it may
        // paint directly.
        FDoRefresh = true;
    };
    Canvas->OnKeyDown = [this](int key, Qt::KeyboardModifiers shift) { return CanvasKeyDown(key, shift); };
    Canvas->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, float x, float y) {
        CanvasMouseDown(b, s, x, y);
    };
    Canvas->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, float x, float y) {
        CanvasMouseUp(b, s, x, y);
    };
    Canvas->OnMouseMove = [this](Qt::KeyboardModifiers s, float x, float y) { CanvasMouseMove(s, x, y); };
    SmartFunctions->installEventFilter(this);
    BuildCommands();
    resize(450, 675);
    for (const FM::TRescaleEntry &e : DesignTable())
        if (QWidget *w = findChild<QWidget *>(e.Name))
            w->setGeometry(qRound(e.X), qRound(e.Y), qRound(e.Width), qRound(e.Height));
    FormRescaleOptimize();
}

void TFormMain::FormMainInitialize()
{
    Global::TRoutine trace("Form_Main.FormMainInitialize");
    // The first eleven lines of this message are the hints of the tool buttons, in the order of
    // the button table.
    const QStringList hints = SysMessages::GetMessage(21);
    ToolHints = hints.mid(0, 11);
    const QStringList windows = SysMessages::GetMessage(17);
    WindowHints.clear();
    for (int i = 0; i < 9; ++i) {
        // The line's first word becomes the tab's caption and the whole line its hint: "Books open
        // a book" would give the caption "Books". Blanks in front are skipped, and a line that is
        // not there leaves both empty.
        const QString line = windows.value(i);
        WindowTabItems[size_t(i)]->setText(line.section(u' ', 0, 0, QString::SectionSkipEmpty));
        WindowHints << line;
    }
    SmartScrollBar->setRange(0, 100);
    // A window tab's hint opens below the row of window tabs.
    FM::Hooks().MainWindow = [this] { return static_cast<QWidget *>(this); };
    // The height and the row's position are measured when asked for, not now, so the hints still
    // open in the right place after a rescale.
    FM::Hooks().WindowTabHeight = [this] { return float(WindowTabItems[0]->height()); };
    FM::Hooks().WindowTabRowY = [this] { return float(WindowTabItems[0]->mapTo(this, QPoint(0, 0)).y()); };
    // The painters and the text boxes ask the window for their areas, captions and repaints.
    Paint::Hooks().WindowInfo = [this](TWindowId id) { return TabControlWindowInfo(id); };
    Paint::Hooks().CanvasRefresh = [this](TPaint &) { CanvasRefresh(); };
    Paint::Hooks().SetCaption = [this](const QString &text) { return SetCaption(text); };
    Paint::Hooks().IsFormOpen = [this] { return FormOpen; };
    TextBox::Hooks().IsControlPageWindow = [this] { return IsControlPageWindow(); };
    TextBox::Hooks().SetCaption = [this](const QString &text) { return SetCaption(text); };
    // A horizontal swipe runs the search button: the painter's word under the release point.
    // They reach the window through FormMain, which outlives no window.
    TextBox::Hooks().SearchButton = [](TTextBox &, const QString &) {
        if (Form_Main::FormMain)
            Form_Main::FormMain->ToolBarButtonSearch();
    };
    TextBox::Hooks().BringScrollBarToFront = [] {
        if (Form_Main::FormMain && Form_Main::FormMain->SmartScrollBar)
            Form_Main::FormMain->SmartScrollBar->raise();
    };
    // The cast gives null when the box has no painter or one of another type, and the null is
    // passed on as it is.
    TextBox::Hooks().ProcessHypertext = [this](TTextBox &box, const QString &link) {
        return ProcHyperText::ProcessHypertext(dynamic_cast<TPaint *>(box.Paint), link, this);
    };
    // A module found damaged while a painter reads it: its sub-tabs go once
    // that painter has returned (it is the one to be deleted).
    DbConfiguration::SetModuleLeftOutEvent([this](const QString &moduleAbr) {
        // The delay of 0 puts the removal off until the event loop is back in control, when the
        // painter that found the damage has returned. The name is copied into the timer's
        // function, and with this window as the context Qt drops the call if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this, moduleAbr] { RemoveModuleSubTabs(moduleAbr); });
    });
    FormMainMenuInitialize();
}

// With no tab selected the index is -1 and the result wiUndefined, for which FindTabItem,
// FindPaintClass and FindModuleAbr give null or an empty string.
TWindowId TFormMain::FindCurrentWindow() const
{
    const int index = WndBaseTabControl->TabIndex();
    return index >= 0 && index < 9 ? TWindowId(index) : wiUndefined;
}

bool TFormMain::IsControlPageWindow() const { return FindCurrentWindow() == wiVersions; }

TSubTab *TFormMain::FindTabItem(TWindowId id) const
{
    return id >= 0 && id < 9 ? WindowTabControls[size_t(id)]->Selected() : nullptr;
}

TPaint *TFormMain::FindPaintClass(TWindowId id) const
{
    TSubTab *tab = FindTabItem(id);
    return tab ? tab->Tag : nullptr;
}

// A window without a single sub-tab (no dictionary or book is installed):
// nothing to show, which is no fault.
bool TFormMain::IsEmptyWindow(TWindowId id) const
{
    return id >= 0 && id < 9 && FM::FMTabControlTabCount(WindowTabControls[size_t(id)]) == 0;
}

// An empty window shows, under an empty caption, a page that says what to
// install for it, not what the window shown before it left on the canvas.
void TFormMain::PaintEmptyWindow()
{
    const ScreenSettings::TScreenSettings &settings = ScreenSettings::Get();
    TCanvas &canvas = Canvas->Canvas();
    canvas.BeginScene();
    canvas.Clear(settings.BackgroundColour);
    if (QPainter *painter = canvas.Painter()) {
        const QString text = Paint::WhatToInstall(FindCurrentWindow());
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // Half the font size but at least 4 pixels: a size of 16 gives 8, a size of 6 gives 4.
        const int margin = std::max(4, qRound(settings.NormalFontSize / 2));
        const QRect area = QRect(QPoint(0, 0), canvas.Size()).adjusted(margin, margin, -margin, -margin);
        // The page does not scroll: large text is made smaller until the hint fits.
        QFont font(settings.FontFamily);
        // Goes down in steps of two until the wrapped text is low enough, and takes the first size
        // of 12 or less without asking whether it fits, so the loop ends. Starting from 24 it
        // tries 24, 22 and so on to 12; starting from 31 the last size is 11.
        for (int size = std::max(1, qRound(settings.NormalFontSize));; size -= 2) {
            font.setPixelSize(size);
            painter->setFont(font);
            if (size <= 12 || painter->boundingRect(area, flags, text).height() <= area.height())
                break;
        }
        painter->setPen(QColor::fromRgba(settings.NormalTextColour));
        painter->drawText(area, flags, text);
    }
    canvas.EndScene();
    SetCaption(QString());
}

// Null means that there is nothing to act on, and callers test for it. It is also reported as an
// error, unless the window is one that may stand without a painter, has no sub-tabs, or the form
// is not open yet.
TPaint *TFormMain::FindCurrentPaintClass() const
{
    const TWindowId id = FindCurrentWindow();
    TPaint *paint = FindPaintClass(id);
    if (!paint && id != wiHypertextXrefs && id != wiBooks && !IsEmptyWindow(id) && FormOpen)
        Debug::ShowSystemError(QStringLiteral("Nil Paint Class for Window ") + WindowName(id));
    return paint;
}

// The sub-tab's caption is the module's abbreviation, and it serves as the key for finding
// sub-tabs and catalogue entries. Text added to the caption for show would break those lookups.
QString TFormMain::FindModuleAbr(TWindowId id) const
{
    TSubTab *tab = FindTabItem(id);
    return tab ? tab->text() : QString();
}

QString TFormMain::GetCommentaryModuleAbr() const
{
    return FindCurrentWindow() == wiCommentaries ? FindCurrentModuleAbr() : QString();
}

QString TFormMain::GetVersionModuleAbr() const
{
    const TWindowId id = FindCurrentWindow();
    return id == wiVersions || id == wiXrefs || id == wiSearch || id == wiHypertextXrefs ? FindCurrentModuleAbr()
                                                                                        : QString();
}

// Describes the canvas as it is at the time of the call, so after a resize the area has to be
// asked for again. Every window id gets the same canvas; the number is new with each call. A
// canvas of 450 x 547 gives a writing area from (5, 5) to (445, 542).
TWindow TFormMain::TabControlWindowInfo(TWindowId id)
{
    TWindow window;
    window.WindowId = id;
    window.WindowNo = ++WindowCounter;
    window.Canvas = &Canvas->Canvas();
    window.Panel = Canvas;
    window.RotationAngle = 0;
    const float w = float(Canvas->width()), h = float(Canvas->height());
    window.WritingArea = QRectF(QPointF(5, 5), QPointF(w - 5, h - 5));
    return window;
}

TCanvas *TFormMain::PrimaryCanvas() const { return &Canvas->Canvas(); }

void TFormMain::EnableAllTabs(bool enabled)
{
    WndBaseTabControl->setEnabled(enabled);
    for (TTabControl *control : WindowTabControls)
        control->setEnabled(enabled);
}

// Works from the last sub-tab to the first, so that hiding one does not move those still to come.
// It can be called again, as the destructor does after FormClose: with no sub-tabs left, only the
// index is set to -1.
void TFormMain::DeleteAllTabs()
{
    for (TTabControl *control : WindowTabControls) {
        if (!control)
            continue;
        for (int i = FM::FMTabControlTabCount(control) - 1; i >= 0; --i) {
            TSubTab *tab = control->Tabs[i];
            // Each painter's end hands the sub-tab the painter it had replaced.
            while (tab->Tag)
                delete tab->Tag;
            FM::FMTabItemHide(tab);
        }
        control->SetTabIndex(-1);
    }
}

void TFormMain::CreateSubTab(TTabControl *control, const QString &moduleAbr, TWindowId id, int noteType)
{
    TSubTab *tab = FM::FMTabItemCreate(control);
    tab->setText(moduleAbr);
    tab->TextAlign = noteType == DBVersionText::ntNTS ? Qt::AlignRight : Qt::AlignCenter;
    // The pointer is not kept here because the painter enters itself in the sub-tab's Tag, through
    // which it is found and in the end deleted.
    new TPaint(moduleAbr, DBVersionText::TNoteType(noteType), id, tab);
    // Selects the control's first sub-tab, not the new one. A caller that wants another selection
    // has to set it afterwards, as SelectOrAddWindowsTabForModule does.
    control->SetTabIndex(0);
    FM::FMTabWidths(control);
}

// Builds the sub-tabs anew from a list of modules, with the tab controls disabled so that their
// change events do not run meanwhile. Resetting LastSubTabIndex to -1 makes the next
// SelectWindowsTabForModule select its sub-tab even if the index already matches.
void TFormMain::ConfigureTabs(const QStringList &moduleAbrs)
{
    Global::TRoutine trace("Form_Main.ConfigureTabs");
    EnableAllTabs(false);
    DeleteAllTabs();
    LastSubTabIndex.fill(-1);
    auto *catalogue = DbConfiguration::Current();
    for (const QString &abr : moduleAbrs) {
        // FindModuleAbr also makes the module the catalogue's current one, which the getters below
        // then read, so it has to come right before them. Names that are left out or unknown are
        // passed over without a message.
        if (!catalogue || catalogue->IsModuleLeftOut(abr) || !catalogue->FindModuleAbr(abr))
            continue;
        const QString name = catalogue->GetModuleAbr();
        const int code = catalogue->GetModuleCode();
        const int type = int(DBVersionText::ModuleCodeToNoteType(code));
        for (const TWindowId id : WindowsOfModule(code, name))
            CreateSubTab(WindowTabControls[size_t(id)], name, id, type);
    }
    EnableAllTabs(true);
}

// An id that is not 0 to 8 hides all nine pages.
void TFormMain::ShowWindowPage(TWindowId id)
{
    for (int i = 0; i < 9; ++i)
        pages_[size_t(i)]->setVisible(i == int(id));
}

// Disabled for the change, so that WndBaseTabControlChange does not treat it as the user's and
// push a history entry. The page, CurrentMajorTab and the tool button are therefore brought up to
// date here. The earlier state is restored instead of plain true, so a control that was already
// disabled stays so.
void TFormMain::SelectMajorTab(TWindowId id)
{
    const bool enabled = WndBaseTabControl->isEnabled();
    WndBaseTabControl->setEnabled(false);
    WndBaseTabControl->SetTabIndex(int(id));
    ShowWindowPage(id);
    CurrentMajorTab = id;
    WndBaseTabControl->setEnabled(enabled);
    ToolBarButtonRotate();
}

// Lists a window's modules for the error text: two sub-tabs ABC and DEF give " [ABC DEF]", none
// gives " []".
QString TFormMain::TabModules(TWindowId id) const
{
    QStringList texts;
    TTabControl *control = WindowTabControls[size_t(id)];
    for (int i = 0; i < FM::FMTabControlTabCount(control); ++i)
        texts << control->Tabs[i]->text();
    return QStringLiteral(" [") + texts.join(u' ').trimmed() + u']';
}

// The window tab is changed before the module is looked for, so a call that returns null has still
// switched windows. The first sub-tab whose name matches wins. With quiet set, a module that is
// not found is left to the caller; otherwise it is reported along with the names that are there.
TPaint *TFormMain::SelectWindowsTabForModule(TWindowId id, const QString &moduleAbr, bool quiet)
{
    Global::TRoutine trace(quiet ? "Form_Main.SelectWindowsTabForModule-B" : "Form_Main.SelectWindowsTabForModule-A");
    if (id < 0 || id >= 9)
        return nullptr;
    SelectMajorTab(id);
    TTabControl *control = WindowTabControls[size_t(id)];
    for (int k = 0; k < FM::FMTabControlTabCount(control); ++k) {
        if (Common::CompareModuleAbr(control->Tabs[k]->text(), moduleAbr) != 0)
            continue;
        // The control is disabled during the change, so SubTabChange does not run and
        // LastSubTabIndex has to be set here. The test for -1 covers a sub-tab that CreateSubTab
        // selected but nobody recorded yet.
        if (control->TabIndex() != k || LastSubTabIndex[size_t(id)] == -1) {
            const bool enabled = control->isEnabled();
            control->setEnabled(false);
            control->SetTabIndex(k);
            control->setEnabled(enabled);
            LastSubTabIndex[size_t(id)] = k;
        }
        if (FormOpen)
            FM::FMDoEvents();
        return control->Tabs[k]->Tag;
    }
    if (!quiet)
        Debug::ShowSystemError(QStringLiteral("FormMain.SelectTabForModule: Module not found: <") + moduleAbr + "> (" +
                               WindowName(id) + ")" + TabModules(id));
    return nullptr;
}

TPaint *TFormMain::SelectOrAddWindowsTabForModule(TWindowId id, const QString &moduleAbr)
{
    if (TPaint *paint = SelectWindowsTabForModule(id, moduleAbr, true))
        return paint;
    auto *catalogue = DbConfiguration::Current();
    // A module left out (found damaged) gets no sub-tab again.
    if (catalogue && catalogue->IsModuleLeftOut(moduleAbr))
        return nullptr;
    if (id >= 0 && id < 9 && catalogue && catalogue->FindModuleAbr(moduleAbr)) {
        TTabControl *control = WindowTabControls[size_t(id)];
        const bool enabled = control->isEnabled();
        const int selected = control->TabIndex();
        // Made with the control disabled: its change event is the user's, not this.
        control->setEnabled(false);
        CreateSubTab(control, catalogue->GetModuleAbr(), id,
                     int(DBVersionText::ModuleCodeToNoteType(catalogue->GetModuleCode())));
        // CreateSubTab has moved the selection to the first sub-tab; this puts the earlier one
        // back before the last call selects the new module and records its index.
        if (selected >= 0)
            control->SetTabIndex(selected);
        control->setEnabled(enabled);
    }
    // Not quiet this time: a module that the catalogue does not know got no sub-tab above, and is
    // reported here.
    return SelectWindowsTabForModule(id, moduleAbr);
}

// Works in three passes: delete the module's sub-tabs in every window, give a window left empty
// another module, then repaint if the window on show was touched. It deletes painters, so it must
// not be called from inside one; FormMainInitialize has a timer call it.
void TFormMain::RemoveModuleSubTabs(const QString &moduleAbr)
{
    Global::TRoutine trace("Form_Main.RemoveModuleSubTabs");
    if (FormShutDown || destroyed_)
        return;
    bool shown = false;
    QList<TWindowId> emptied;
    for (int id = 0; id < 9; ++id) {
        TTabControl *control = WindowTabControls[size_t(id)];
        const bool enabled = control->isEnabled();
        control->setEnabled(false);
        // The text is remembered, not the index, because removals shift the indexes. With A, B and
        // C, C selected and B removed, C is found again at 1 instead of 2.
        const QString selected = control->Selected() ? control->Selected()->text() : QString();
        bool removed = false;
        for (int i = FM::FMTabControlTabCount(control) - 1; i >= 0; --i) {
            TSubTab *tab = control->Tabs[i];
            if (Common::CompareModuleAbr(tab->text(), moduleAbr) != 0)
                continue;
            while (tab->Tag)
                delete tab->Tag;
            FM::FMTabItemHide(tab);
            removed = true;
        }
        if (removed) {
            // The sub-tab selected before stays selected; in place of the
            // module's own, the first.
            int index = FM::FMTabControlTabCount(control) > 0 ? 0 : -1;
            for (int i = 0; i < FM::FMTabControlTabCount(control); ++i)
                if (control->Tabs[i]->text() == selected)
                    index = i;
            control->SetTabIndex(index);
            // SubTabChange does not run while the control is disabled, so the new index is
            // recorded here. Left as it was, it could point at another module or past the end.
            LastSubTabIndex[size_t(id)] = index;
            FM::FMTabWidths(control);
            shown = shown || id == int(FindCurrentWindow());
            if (index < 0)
                emptied << TWindowId(id);
        }
        control->setEnabled(enabled);
    }
    // A window left without a sub-tab opens the first other module of its
    // kind that reads (in catalogue order), as if it were a favourite.
    auto *catalogue = DbConfiguration::Current();
    for (const TWindowId id : std::as_const(emptied)) {
        for (int n = 0; catalogue && n < catalogue->GetModuleCount(); ++n) {
            // Makes entry n the catalogue's current module, which the getters below read.
            if (!catalogue->SetBibleIniIndex(n))
                continue;
            const QString name = catalogue->GetModuleAbr();
            const int code = catalogue->GetModuleCode();
            // The database is tried last, so it is opened only for a module that has passed the
            // other tests. If no module passes, the window stays empty and PaintEmptyWindow fills
            // it when it is shown.
            if (Common::CompareModuleAbr(name, moduleAbr) == 0 || catalogue->IsModuleLeftOut(name) ||
                !WindowsOfModule(code, name).contains(id) || !catalogue->GetDatabaseForModule(name, false))
                continue;
            TTabControl *control = WindowTabControls[size_t(id)];
            const bool enabled = control->isEnabled();
            control->setEnabled(false);
            CreateSubTab(control, name, id, int(DBVersionText::ModuleCodeToNoteType(code)));
            LastSubTabIndex[size_t(id)] = 0;
            control->setEnabled(enabled);
            break;
        }
    }
    if (shown && FormOpen) {
        // The painter that met the damage is gone: the window shows what now stands there.
        SetCanvasDoRefresh(true);
        CanvasRefresh();
        Canvas->update();
    }
}

void TFormMain::SelectWindowsTab(int windowIndex)
{
    if (windowIndex < 0 || windowIndex >= 9)
        return;
    // A window without a selected sub-tab has no module to select: nothing happens.
    TSubTab *tab = FindTabItem(TWindowId(windowIndex));
    if (!tab)
        return;
    if (TPaint *paint = SelectWindowsTabForModule(TWindowId(windowIndex), tab->text()))
        paint->Refresh();
}

// The result is true only if the caption really changed.
bool TFormMain::SetCaption(const QString &text)
{
    if (PanelCaption->text() == text)
        return false;
    PanelCaption->setText(text);
    return true;
}

void TFormMain::CanvasRefresh()
{
    if (!FormOpen)
        return;
    if (!FDoRefresh) {
        // The surface has not been painted yet: its first paint event paints.
        FDoRefresh = true;
        return;
    }
    if (TPaint *paint = FindCurrentPaintClass())
        paint->Canvas_Paint();
    else if (IsEmptyWindow(FindCurrentWindow()))
        PaintEmptyWindow();
}

// After false, the next CanvasRefresh paints nothing and sets the flag again, so one refresh is
// skipped. Before the form is open the call has no effect.
void TFormMain::SetCanvasDoRefresh(bool value)
{
    if (FormOpen)
        FDoRefresh = value;
}

void TFormMain::WndBaseTabControlChange()
{
    // This is the painter of CurrentMajorTab, not of the tab just clicked: its place goes into the
    // history and its passage becomes the current one before the canvas is painted again.
    TPaint *paint = FindPaintClass(CurrentMajorTab);
    const TWindowId now = FindCurrentWindow();
    ShowWindowPage(now);
    ToolBarButtonRotate();
    if (!paint)
        return;
    History::PushState(CurrentMajorTab, paint, 1);
    // Covers the first six windows, from versions to hypertext references. Lexicons, books and
    // dictionaries do not change the current passage, nor does a painter whose note number is 0 or
    // less.
    if (CurrentMajorTab >= wiVersions && CurrentMajorTab <= wiHypertextXrefs && paint->CurrentNoteNmbr > 0)
        User::Settings().SetCurrentPassage(paint->CurrentNoteNmbr);
    // With no book sub-tab to show, choosing the books tab opens the library instead.
    if (now == wiBooks && !FindTabItem(wiBooks))
        ToolBtnViewLibraryClick();
    CanvasRefresh();
}

void TFormMain::SubTabChange(TWindowId id)
{
    TTabControl *control = WindowTabControls[size_t(id)];
    FM::FMTabWidths(control);
    const int now = control->TabIndex();
    if (id == wiVersions || id == wiSearch || id == wiHypertextXrefs || id == wiLexicons) {
        auto *catalogue = DbConfiguration::Current();
        const int last = LastSubTabIndex[size_t(id)];
        int a = -1, b = -1;
        // Each lookup changes the catalogue's current module, so the new pick's code is read
        // before the former one is looked up. The second code starts as a copy of the first, so a
        // first pick, with no earlier index, is not turned back. If the former sub-tab had code 0
        // and the new one has code 1, the two differ and the former is selected again.
        if (catalogue && now >= 0 && catalogue->FindModuleAbr(control->Tabs[now]->text()))
            a = catalogue->GetModuleCode();
        b = a;
        if (catalogue && last >= 0 && last < control->Tabs.size() && catalogue->FindModuleAbr(control->Tabs[last]->text()))
            b = catalogue->GetModuleCode();
        if (a != b) {
            // Within these windows only modules of one kind take turns: the pick snaps back.
            control->setEnabled(false);
            control->SetTabIndex(last);
            control->setEnabled(true);
            return;
        }
    }
    // Reached only by an accepted pick; one that snapped back leaves the recorded index alone and
    // causes no repaint.
    LastSubTabIndex[size_t(id)] = now;
    CanvasRefresh();
}

// Scaling from the design table comes first, because FormRescaleOptimize works from the scaled tab
// heights and the canvas's position and then corrects what plain scaling leaves unfinished.
bool TFormMain::FormRescale()
{
    const bool changed = FM::FMFormRescale(this, DesignTable(), 1.0f);
    FormRescaleOptimize();
    return changed;
}

void TFormMain::FormRescaleOptimize()
{
    // The usable height is the client area's: Qt's height already leaves the
    // window's caption and frame out, so nothing more is taken off for them.
    const int h = height();
    // The base panel is the whole client area, whatever the vertical scale limit left it.
    BasePanel->setGeometry(0, 0, width(), h);
    // The canvas takes the height left below its top edge: with a top of 128 in a client height of
    // 900 it gets 772. It is set before the bar and the panel because both are placed by its size.
    Canvas->setGeometry(Canvas->x(), Canvas->y(), Canvas->width(), std::max(0, h - Canvas->y()));
    // The bar keeps its width of 30 at any scale and ends 20 pixels above the canvas's lower edge.
    // On a canvas of 450 x 547 it stands at x = 420 with a height of 527, and a panel 150 high
    // starts at y = 397.
    SmartScrollBar->setGeometry(Canvas->width() - 30, 0, 30, std::max(0, Canvas->height() - 20));
    SmartFunctions->setGeometry(0, Canvas->height() - SmartFunctions->height(), Canvas->width(),
                                SmartFunctions->height());
    for (QToolButton *button : ToolButtons) {
        // Leaves two pixels around the picture: a button of 36 x 36 gets an icon of 32, and the
        // icon does not go below 8 however small the button is.
        const int side = std::max(8, std::min(button->width(), button->height()) - 4);
        button->setIconSize(QSize(side, side));
    }
    const int tabHeight = WindowTabItems[0] ? WindowTabItems[0]->height() : 30;
    for (int i = 0; i < 9; ++i) {
        // A page starts under the window tabs and takes the rest of the control: 62 less 30 leaves
        // 32, the design height of a sub-tab row.
        pages_[size_t(i)]->setGeometry(0, tabHeight, WndBaseTabControl->width(),
                                       std::max(0, WndBaseTabControl->height() - tabHeight));
        FM::OnTabResize(WindowTabControls[size_t(i)], float(tabHeight));
        FM::FMTabWidths(WindowTabControls[size_t(i)]);
    }
    FitWindowTabCaptions();
}

// The window tabs are one width: their captions get one size, the largest at
// which the longest of them fits its tab (not each its own, which left
// "Commentaries" a few pixels high beside a large "Xrefs").
void TFormMain::FitWindowTabCaptions()
{
    if (!WindowTabItems[0])
        return;
    QFont font = WindowTabItems[0]->font();
    // Tab 0 stands for all nine, and 8 pixels of its width are kept free of text. For a tab of 50
    // x 30 the search starts at 15 and goes down by one until the widest caption measures 42 or
    // less. Size 6 is taken without measuring, so the loop ends.
    const int width = WindowTabItems[0]->width() - 8;
    const int height = WindowTabItems[0]->height();
    int size = std::max(6, height / 2);
    for (; size > 6; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(WindowTabItems.begin(), WindowTabItems.end(), [&](const TSubTab *tab) {
            return metrics.horizontalAdvance(tab->text()) <= width;
        });
        if (fits)
            break;
    }
    font.setPixelSize(size);
    for (TSubTab *tab : WindowTabItems)
        tab->setFont(font);
}

// Resizes before the form is open are passed over; the rescale in step 23 makes up for them.
void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (FormOpen && FM::FMFormResize(this, ResizeInfo))
        FormRescale();
}

// Watches the pointer over buttons, tabs, scroll bar and bottom panel, and returns false for these
// so that the widget still gets the event. The one event used up here is a wheel turn on the
// canvas that reached a painter.
bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    const auto isButton = [watched](QToolButton *button) { return button == watched; };
    // When the watched object is not a tool button, find_if stops at the end, the index equals the
    // list's size and the block is skipped.
    if (const int i = int(std::find_if(ToolButtons.begin(), ToolButtons.end(), isButton) - ToolButtons.begin());
        i < ToolButtons.size()) {
        if (event->type() == QEvent::Enter)
            FM::FMImageControlMouseEnter(ToolButtons[i], ToolHints.value(i), 0);
        // The bookmark and forward buttons keep their hints until the timer; customise has no leave.
        else if (event->type() == QEvent::Leave && i != 5 && i != 7 && i != 9)
            FM::FMImageControlMouseLeave(ToolButtons[i]);
        return false;
    }
    const auto isWindowTab = [watched](TSubTab *tab) { return tab == watched; };
    if (const auto tab = std::find_if(WindowTabItems.begin(), WindowTabItems.end(), isWindowTab);
        tab != WindowTabItems.end()) {
        if (event->type() == QEvent::Enter)
            FM::FMTabItemMouseEnter(*tab, WindowHints.value(int(tab - WindowTabItems.begin())));
        else if (event->type() == QEvent::Leave)
            FM::FMTabItemMouseLeave(*tab);
        return false;
    }
    if (watched == SmartFunctions && event->type() == QEvent::Leave) {
        SmartFunctionsMouseLeave();
        return false;
    }
    if (watched == SmartScrollBar && event->type() == QEvent::Leave) {
        SmartScrollBarMouseLeave();
        return false;
    }
    if (watched == Canvas && event->type() == QEvent::Wheel) {
        TPaint *paint = FormOpen ? FindCurrentPaintClass() : nullptr;
        if (!paint)
            return false;
        const int step = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // One wheel event is passed on as one press of the page key, however large its turn, so
        // the painter needs no wheel code of its own.
        paint->Canvas_KeyDown(step > 0 ? Canvas::VK::Prior : Canvas::VK::Next, Qt::NoModifier);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TFormMain::CanvasKeyDown(int key, Qt::KeyboardModifiers shift)
{
    Debug::LogKeyDown(QStringLiteral("CanvasKeyDown"), key, int(shift));
    // Letters and digits come as their upper-case character.
    const bool character = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    return FormKeyDown(key, character ? QChar(key) : QChar(), shift);
}

bool TFormMain::IsCanvasPointForPainter(float x, float y) const
{
    // The scroll bar's strip belongs to the bar, shown or not; a bar in use takes every press.
    if (SmartScrollBar->geometry().contains(QPoint(int(x), int(y))))
        return false;
    return !SmartScrollBar->isVisible() || !SmartScrollBar->isEnabled();
}

void TFormMain::CanvasMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    // Logged before the test, so that presses which do not reach the painter are in the log too.
    Debug::LogMouseDown(QStringLiteral("CanvasMouseDown"), int(button), int(shift), x, y);
    if (!IsCanvasPointForPainter(x, y))
        return;
    if (TPaint *paint = FindCurrentPaintClass())
        paint->Canvas_MouseDown(button, shift, x, y);
}

void TFormMain::CanvasMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    Debug::LogMouseUp(QStringLiteral("CanvasMouseUp"), int(button), int(shift), x, y);
    // The release that ends the context menu's click is the menu's, not a tap on the text.
    if (ContextMenuFlg) {
        ContextMenuFlg = false;
        return;
    }
    if (!IsCanvasPointForPainter(x, y))
        return;
    if (TPaint *paint = FindCurrentPaintClass())
        paint->Canvas_MouseUp(button, shift, x, y);
}

void TFormMain::CanvasMouseMove(Qt::KeyboardModifiers shift, float x, float y)
{
    Debug::LogMouseMove(QStringLiteral("CanvasMouseMove"), int(shift), x, y);
    TPaint *paint = FindCurrentPaintClass();
    if (!paint)
        return;
    const QPoint at{int(x), int(y)};
    // A hidden widget keeps its geometry, and both are children of the canvas, so the pointer's
    // canvas coordinates can be compared with them directly and moving there opens them. The
    // bottom panel is tested first: in the lower right corner, where the two overlap, the panel
    // opens and the bar is closed.
    if (SmartFunctions->geometry().contains(at)) {
        SmartScrollBarMouseLeave();
        SmartFunctionsMouseEnter();
    } else if (SmartScrollBar->geometry().contains(at)) {
        SmartFunctions->hide();
        SmartScrollBarMouseEnter();
    } else {
        SmartScrollBarMouseLeave();
        SmartFunctionsMouseLeave();
        paint->Canvas_MouseMove(shift, x, y);
    }
}

void TFormMain::SmartFunctionsMouseEnter()
{
    SmartFunctions->show();
    SmartFunctions->raise();
    QFont font = SmartFunctionsLab->font();
    font.setPixelSize(14);
    SmartFunctionsLab->setFont(font);
    SmartFunctions->setFocus();
}

void TFormMain::SmartFunctionsMouseLeave() { SmartFunctions->hide(); }

void TFormMain::mousePressEvent(QMouseEvent *event)
{
    Debug::LogMouseDown(QStringLiteral("MouseDown"), int(event->button()), int(event->modifiers()),
                        event->position().x(), event->position().y());
    QMainWindow::mousePressEvent(event);
}

void TFormMain::mouseMoveEvent(QMouseEvent *event)
{
    Debug::LogMouseMove(QStringLiteral("MouseMove"), int(event->modifiers()), event->position().x(),
                        event->position().y());
    QMainWindow::mouseMoveEvent(event);
}

void TFormMain::mouseReleaseEvent(QMouseEvent *event)
{
    Debug::LogMouseUp(QStringLiteral("MouseUp"), int(event->button()), int(event->modifiers()),
                      event->position().x(), event->position().y());
    QMainWindow::mouseReleaseEvent(event);
}

void TFormMain::SmartScrollBarMouseEnter()
{
    TPaint *paint = FindCurrentPaintClass();
    if (!paint)
        return;
    FitSmartScrollBar();
    // A bar already on show is left alone, so that further moves do not set it back to its initial
    // value. Nor does it open when the painter has nothing for it to scroll.
    if (SmartScrollBar->isVisible() || !paint->IsScrollBar())
        return;
    SmartScrollBar->setPageStep(qRound(paint->ScrollBarSliderSize(float(SmartScrollBar->maximum()))));
    SmartScrollBar->show();
    SmartScrollBar->raise();
    // Set after show, but through SetScrollBarValue, which disables the bar for the moment, so
    // opening it does not scroll the text.
    SetScrollBarValue(paint->ScrollBarInitialValue());
}

// The bar is 30 wide at the canvas's right edge, whatever a rescale made of it.
void TFormMain::FitSmartScrollBar()
{
    if (SmartScrollBar->width() != 30)
        SmartScrollBar->setGeometry(Canvas->width() - 30, 0, 30, SmartScrollBar->height());
}

void TFormMain::SmartScrollBarMouseLeave()
{
    TPaint *paint = FindCurrentPaintClass();
    if (!paint)
        return;
    FitSmartScrollBar();
    // CanvasMouseMove calls this for nearly every move, so the painter is told a final position
    // only if the bar was really open. The bar is hidden first and keeps its value for the line
    // that follows.
    if (!SmartScrollBar->isVisible())
        return;
    SmartScrollBar->hide();
    paint->ScrollBarFinalPosition(float(SmartScrollBar->value()));
}

void TFormMain::SmartScrollBarChange()
{
    // A hidden or disabled bar was changed by the program, not the user. This test is what
    // SetScrollBarValue relies on to set a value without scrolling the text.
    if (!SmartScrollBar->isVisible() || !SmartScrollBar->isEnabled())
        return;
    if (TPaint *paint = FindCurrentPaintClass())
        paint->ScrollBarPosition(float(SmartScrollBar->value()));
}

// Returns the state before the call, so that the caller can put it back instead of assuming it was
// enabled.
bool TFormMain::SetScrollBarEnable(bool enabled)
{
    const bool previous = SmartScrollBar->isEnabled();
    SmartScrollBar->setEnabled(enabled);
    return previous;
}

void TFormMain::SetScrollBarValue(float value)
{
    // Compared after rounding, as the bar holds whole numbers: 41.6 on a bar standing at 42
    // changes nothing.
    if (SmartScrollBar->value() == qRound(value))
        return;
    // Disabled during the change, so that the change event does not act on it.
    const bool enabled = SetScrollBarEnable(false);
    SmartScrollBar->setValue(qRound(value));
    SetScrollBarEnable(enabled);
}
