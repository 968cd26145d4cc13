/*
 * Builds and runs the preferences dialog, five tabbed pages of which the favourites page has five
 * tabs of its own. The constructor creates the controls, places them, fills them from the message
 * file and the user's settings, and connects them. Until OK, edits live only in the controls and
 * in Background, Highlight and Normal, which the sample panels paint from. CmdOKClick first checks
 * the favourites against their limits, then writes what differs, saves and repaints the main
 * window; Exit drops the edits. Reset instead deletes the bookmarks and closes the main window.
 */
#include "lite/ui/dialogs/Form_Customize.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/user/User.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

namespace {

// Message 13 holds the dialog's texts by line number: FormInitializeText reads the captions and
// CmdResetClick the question it asks.
constexpr int kCustomizeMessage = 13;
constexpr int kTooManyItemsMessage = 10;
// An index into the page arrays below, so it must move with the favourites entry if the pages are
// reordered.
constexpr int kFavouritesPage = 3;
// Entry i here is the header of panel i in kPagePanels, and SetTab takes the same number. The
// constructor and FormInitializeText also address single pages by index.
const char *const kPageTabs[5] = {"TabFonts", "TabColours", "TabOptions", "TabFavourites", "TabAbout"};
const char *const kPagePanels[5] = {"PanelFonts", "PanelColours", "PanelOptions", "FavouritesTabControl", "PanelAbout"};
const char *const kFavouriteTabs[5] = {"FavouriteBibles", "FavouriteCommentaries", "FavouriteBooks", "FavouriteGreek",
                                       "FavouriteHebrew"};
const char *const kFavouriteLists[5] = {"FavouriteBiblesList", "FavouriteCommentariesList", "FavouriteBookList",
                                        "FavouriteGreekList", "FavouriteHebrewList"};
// The tablet rows' window sizes.
const QSize kTabletSizes[3] = {{468, 710}, {1065, 710}, {710, 1065}};

const FM::TRescaleTable &CustomizeTable()
{
    // Built once, at the first call. The heights add up: a 30 high tab header and a 565 high page
    // fill the 595 of TabControl, and the 50 of ActionPanel completes 645. Pages and lists have
    // top 0 here because CustomizeRescale moves them below their headers.
    static const FM::TRescaleTable table = {
        {"FormCustomize", 0, 0, 420, 645},       {"BasePanel", 0, 0, 420, 645},
        {"TabControl", 0, 0, 420, 595},          {"TabFonts", 0, 0, 84, 30},
        {"PanelFonts", 0, 0, 420, 565},          {"FontSize", 10, 50, 400, 30},
        {"FontSizeLab", 10, 10, 400, 30},        {"CanvasPanel", 10, 80, 400, 90},
        {"Fontnames", 10, 180, 400, 300},        {"CmdFontDefaults", 160, 500, 100, 30},
        {"TabColours", 84, 0, 84, 30},           {"PanelColours", 0, 0, 420, 565},
        {"HighlightSample", 215, 10, 195, 40},   {"NormalSample", 10, 10, 195, 40},
        {"CmdColourText", 10, 60, 195, 30},      {"CmdColourHighlight", 215, 60, 195, 30},
        {"CmdColourBackground", 10, 100, 195, 30}, {"CmdColourDefaults", 215, 100, 195, 30},
        {"ColourPanel", 10, 150, 400, 400},      {"TabOptions", 168, 0, 84, 30},
        {"PanelOptions", 0, 0, 420, 565},        {"OptVerseStart", 10, 10, 400, 30},
        {"OptBoldText", 10, 50, 400, 30},        {"CmdReset", 60, 90, 300, 30},
        {"TabletDimensions", 10, 130, 400, 120}, {"TabFavourites", 252, 0, 84, 30},
        {"FavouritesTabControl", 0, 0, 420, 565}, {"FavouriteBibles", 0, 0, 84, 30},
        {"FavouriteBiblesList", 0, 0, 420, 535}, {"FavouriteCommentaries", 84, 0, 84, 30},
        {"FavouriteCommentariesList", 0, 0, 420, 535}, {"FavouriteBooks", 168, 0, 84, 30},
        {"FavouriteBookList", 0, 0, 420, 535},   {"FavouriteGreek", 252, 0, 84, 30},
        {"FavouriteGreekList", 0, 0, 420, 535},  {"FavouriteHebrew", 336, 0, 84, 30},
        {"FavouriteHebrewList", 0, 0, 420, 535}, {"TabAbout", 336, 0, 84, 30},
        {"PanelAbout", 0, 0, 420, 565},          {"ValdruneLite", 10, 10, 400, 40},
        {"Version", 10, 50, 400, 30},            {"Date", 10, 80, 400, 30},
        {"Copyright1", 10, 110, 400, 30},        {"Copyright2", 10, 140, 400, 30},
        {"Copyright3", 10, 170, 400, 30},        {"SystemInformation", 20, 300, 380, 250},
        {"SystemInformationLab", 60, 260, 300, 30}, {"ActionPanel", 0, 595, 420, 50},
        {"CmdOK", 200, 10, 100, 30},             {"CmdExit", 310, 10, 100, 30}};
    return table;
}

QPushButton *MakeTab(QWidget *parent, const char *name)
{
    auto *tab = Forms_Modal::MakeControl<QPushButton>(parent, name);
    // The checked state marks the open page. ShowPages sets it on every header, so a second click
    // on the open tab cannot leave it unchecked.
    tab->setCheckable(true);
    return tab;
}

void PaintSample(QPainter &painter, const QWidget *panel, QRgb background, QRgb text, int pixelSize, bool bold,
                 const QString &family, const QString &sample)
{
    painter.fillRect(panel->rect(), QColor::fromRgba(background));
    QFont font(family);
    // Qt accepts only pixel sizes above 0, so a smaller value is raised to 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(text));
    painter.drawText(panel->rect(), Qt::AlignCenter | Qt::TextWordWrap, sample);
}

} // namespace

namespace Form_Customize {

QStringList FontFamilies()
{
    // The families shipped with the reader's platform; the first is the system's proportional one.
    QStringList families = {IOLib::SystemFontFamily(), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif")};
    // The system family may be one of the two named ones and would then be listed twice. After the
    // sort it can stand at any row, which is why CmdFontDefaultsClick looks it up by name.
    families.removeDuplicates();
    std::sort(families.begin(), families.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return families;
}

bool IsHiddenFavourite(const QString &moduleAbr)
{
    // The first two names must match as a whole; the third is compared on its 11 characters only,
    // so longer names that begin with it are hidden as well.
    return Common::CompareModuleAbr(moduleAbr, QStringLiteral("KYVLib")) == 0 ||
           Common::CompareModuleAbr(moduleAbr, QStringLiteral("KYVDct")) == 0 ||
           moduleAbr.left(11).compare(QLatin1String("KyvLiteHelp"), Qt::CaseInsensitive) == 0;
}

bool ShowCustomize(int page)
{
    auto *form = static_cast<TFormCustomize *>(Forms_Modal::CreateModalForm(mfFormCustomize));
    if (!Forms_Modal::IsFormInUse(form))
        return false;
    // A negative page leaves the form on the page it has, which in a newly built form is the
    // favourites page.
    if (page >= 0)
        form->SetTab(page);
    Forms_Modal::ShowModalForm(mfFormCustomize, form);
    return true;
}

} // namespace Form_Customize

TFormCustomize::TFormCustomize(QWidget *owner) : TModalDialog(owner)
{
    Global::TRoutine trace("Form_Customize.FormCreate");
    hide();
    setObjectName(QStringLiteral("FormCustomize"));
    setAutoFillBackground(true);
    using Forms_Modal::MakeControl;
    BasePanel = MakeControl<QWidget>(this, "BasePanel");
    TabControl = MakeControl<QWidget>(BasePanel, "TabControl");
    for (int i = 0; i < 5; ++i)
        Tabs[size_t(i)] = MakeTab(TabControl, kPageTabs[i]);
    for (int i = 0; i < 5; ++i) {
        Panels[size_t(i)] = MakeControl<QWidget>(TabControl, kPagePanels[i]);
        Panels[size_t(i)]->setAutoFillBackground(true);
        // The selector names the panel itself, so the controls inside it do not take over the
        // orange background.
        if (i != kFavouritesPage) // the page panels' background is the named colour "Orange"
            Panels[size_t(i)]->setStyleSheet(QStringLiteral("#%1 { background: orange; }").arg(kPagePanels[i]));
    }
    QWidget *fonts = Panels[0], *colours = Panels[1], *options = Panels[2], *about = Panels[4];
    FavouritesTabControl = Panels[3];
    FontSizeLab = MakeControl<QLabel>(fonts, "FontSizeLab");
    FontSize = MakeControl<QSlider>(fonts, "FontSize");
    FontSize->setOrientation(Qt::Horizontal);
    // The range has to be set before the user's size, because a slider forces its value into the
    // range it has at that moment.
    FontSize->setRange(User::SmallestFontSize, User::LargestFontSize);
    auto *canvas = MakeControl<TGridCanvas>(fonts, "CanvasPanel");
    CanvasPanel = canvas;
    Fontnames = MakeControl<QListWidget>(fonts, "Fontnames");
    CmdFontDefaults = MakeControl<QPushButton>(fonts, "CmdFontDefaults");
    auto *normal = MakeControl<TGridCanvas>(colours, "NormalSample");
    auto *highlight = MakeControl<TGridCanvas>(colours, "HighlightSample");
    NormalSample = normal;
    HighlightSample = highlight;
    CmdColourText = MakeControl<QPushButton>(colours, "CmdColourText");
    CmdColourHighlight = MakeControl<QPushButton>(colours, "CmdColourHighlight");
    CmdColourBackground = MakeControl<QPushButton>(colours, "CmdColourBackground");
    CmdColourDefaults = MakeControl<QPushButton>(colours, "CmdColourDefaults");
    ColourPanel = MakeControl<QListWidget>(colours, "ColourPanel");
    for (const QString &name : QColor::colorNames()) {
        QPixmap swatch(24, 16);
        swatch.fill(QColor(name));
        auto *item = new QListWidgetItem(QIcon(swatch), name, ColourPanel);
        // The colour travels with the row as a number, and ColourPanelChange reads it from there
        // instead of parsing the name again.
        item->setData(Qt::UserRole, QColor(name).rgba());
    }
    OptVerseStart = MakeControl<QCheckBox>(options, "OptVerseStart");
    OptBoldText = MakeControl<QCheckBox>(options, "OptBoldText");
    // The option is hidden but still takes part: FormInitializeText loads its state and CmdOKClick
    // compares it with the setting.
    OptBoldText->setVisible(false);
    CmdReset = MakeControl<QPushButton>(options, "CmdReset");
    TabletDimensions = MakeControl<QListWidget>(options, "TabletDimensions");
    for (int i = 0; i < 5; ++i) {
        FavouriteTabs[size_t(i)] = MakeTab(FavouritesTabControl, kFavouriteTabs[i]);
        Favourites[size_t(i)].Modules = MakeControl<QListWidget>(FavouritesTabControl, kFavouriteLists[i]);
    }
    ValdruneLite = MakeControl<QLabel>(about, "ValdruneLite");
    Version = MakeControl<QLabel>(about, "Version");
    Date = MakeControl<QLabel>(about, "Date");
    Copyright1 = MakeControl<QLabel>(about, "Copyright1");
    Copyright2 = MakeControl<QLabel>(about, "Copyright2");
    Copyright3 = MakeControl<QLabel>(about, "Copyright3");
    SystemInformationLab = MakeControl<QLabel>(about, "SystemInformationLab");
    SystemInformation = MakeControl<QListWidget>(about, "SystemInformation");
    ActionPanel = Forms_Modal::MakeActionPanel(BasePanel, &CmdOK, CmdExit);

    // The three painters read the controls and colour members at the time of painting, so a change
    // needs only RefreshSample to become visible. This one follows the chosen family and size; the
    // two colour samples stay at 24 pixels, bold, in the system family.
    canvas->OnPaint = [this](QPainter &p) {
        const QListWidgetItem *family = Fontnames->currentItem();
        PaintSample(p, CanvasPanel, Background, Normal, FontSize->value(), false,
                    family ? family->text() : IOLib::SystemFontFamily(), SampleText);
    };
    normal->OnPaint = [this](QPainter &p) {
        PaintSample(p, NormalSample, Background, Normal, 24, true, IOLib::SystemFontFamily(), NormalSampleText);
    };
    highlight->OnPaint = [this](QPainter &p) {
        PaintSample(p, HighlightSample, Background, Highlight, 24, true, IOLib::SystemFontFamily(), HighlightSampleText);
    };
    // One index serves both levels: i is a page for the upper row of tabs and a kind of module for
    // the lower row.
    for (int i = 0; i < 5; ++i) {
        connect(Tabs[size_t(i)], &QPushButton::clicked, this, [this, i] { SetTab(i); });
        connect(FavouriteTabs[size_t(i)], &QPushButton::clicked, this, [this, i] { SetFavouritesTab(i); });
    }
    // A click on a row of these lists chooses it; only its box unchooses it.
    for (int i : {0, 1, 3, 4})
        connect(Favourites[size_t(i)].Modules, &QListWidget::itemClicked, this,
                [](QListWidgetItem *item) { item->setCheckState(Qt::Checked); });
    connect(Fontnames, &QListWidget::currentRowChanged, this, [this] { RefreshSample(); });
    connect(FontSize, &QSlider::valueChanged, this, [this] { RefreshSample(); });
    connect(CmdFontDefaults, &QPushButton::clicked, this, [this] { CmdFontDefaultsClick(); });
    // The three colour buttons change no colour. They only set which one the next choice in
    // ColourPanel will replace.
    connect(CmdColourText, &QPushButton::clicked, this, [this] { ColourState = csNormal; });
    connect(CmdColourHighlight, &QPushButton::clicked, this, [this] { ColourState = csHighlight; });
    connect(CmdColourBackground, &QPushButton::clicked, this, [this] { ColourState = csBackground; });
    connect(CmdColourDefaults, &QPushButton::clicked, this, [this] { CmdColourDefaultsClick(); });
    connect(ColourPanel, &QListWidget::currentRowChanged, this, [this] { ColourPanelChange(); });
    connect(CmdReset, &QPushButton::clicked, this, [this] { CmdResetClick(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });

    // The order matters: the form takes the main window's area, the controls are placed in it, and
    // only then is the layout recorded in ResizeInfo, which FormResize hands to FMFormResize
    // later.
    Forms_Modal::FormCoverMainWindow(this);
    CustomizeRescale();
    FormInitializeText();
    FM::SetFormDefaults(this, ResizeInfo);
    const TUser &user = User::Settings();
    // These are working copies. The samples and the palette use them, and the settings change only
    // when CmdOKClick writes them back.
    Background = user.FBackgroundColour;
    Highlight = user.FHighlightTextColour;
    Normal = user.FNormalTextColour;
    // The slider holds whole numbers, so a size of 17.6 shows as 18. CmdOKClick rounds in the same
    // way when it compares.
    FontSize->setValue(qRound(user.FNormalFontSize));
    RefreshSample();
    // This must follow FormInitializeText, which opens page 0; a new dialog thus starts on the
    // favourites page with the first list.
    SetTab(kFavouritesPage);
    SetFavouritesTab(0);
    // With no row chosen, OK leaves the main window's size alone.
    TabletDimensions->setCurrentRow(-1);
    TabletDimensions->clearSelection();
}

bool TFormCustomize::CustomizeRescale()
{
    // Puts each control back at its table position first, so that the moves below start afresh at
    // every resize and do not add up. At design size a page goes from top 0 to 30.
    Forms_Modal::RescaleDialog(this, BasePanel, CustomizeTable(), ScaleWidth, ScaleHeight);
    // The pages lie under their tab headers.
    for (QWidget *panel : Panels)
        panel->move(panel->x(), panel->y() + Tabs[0]->height());
    // The lists inside the favourites page shift in the same way below the second row of headers;
    // their 535 and the header's 30 fill the page's 565.
    for (const TFavouritesControl &f : Favourites)
        f.Modules->move(f.Modules->x(), f.Modules->y() + FavouriteTabs[0]->height());
    // The hidden bold option leaves no gap.
    TabletDimensions->move(TabletDimensions->x(), OptVerseStart->y() + OptVerseStart->height() * 3 / 2);
    // Both tops from the table are replaced. At design size TabletDimensions lands at 10 + 45 = 55
    // and CmdReset at 55 + 180 = 235, half a list height below the list.
    CmdReset->move(CmdReset->x(), TabletDimensions->y() + TabletDimensions->height() * 3 / 2);
    return true;
}

void TFormCustomize::FormResize()
{
    Forms_Modal::FormCoverMainWindow(this);
    // Controls are placed again only when FMFormResize asks for it, and the new layout is then
    // recorded as the base for the next resize.
    if (FM::FMFormResize(this, ResizeInfo) && CustomizeRescale())
        FM::SetFormDefaults(this, ResizeInfo);
}

void TFormCustomize::FormInitializeText()
{
    const QStringList lines = SysMessages::GetMessage(kCustomizeMessage);
    // A message file with a short preferences message is damaged: its missing lines read as empty texts.
    if (lines.size() < 30)
        Debug::ShowSystemError(QStringLiteral("Form_Customize.FormInitializeText: the message _FormCustomize has ") +
                               QString::number(lines.size()) + QStringLiteral(" lines, 30 expected"));
    setWindowTitle(lines.value(0));
    Tabs[0]->setText(lines.value(1));
    FontSizeLab->setText(lines.value(2));
    CmdFontDefaults->setText(lines.value(3));
    SampleText = lines.value(4);
    Tabs[1]->setText(lines.value(5));
    CmdColourBackground->setText(lines.value(6));
    CmdColourDefaults->setText(lines.value(7));
    CmdColourHighlight->setText(lines.value(8));
    CmdColourText->setText(lines.value(9));
    HighlightSampleText = lines.value(10);
    NormalSampleText = lines.value(11);
    Tabs[4]->setText(lines.value(14));
    Tabs[2]->setText(lines.value(17));
    OptVerseStart->setText(lines.value(18));
    OptBoldText->setText(lines.value(19));
    CmdReset->setText(lines.value(20));
    Tabs[3]->setText(lines.value(21));
    for (int i = 0; i < 5; ++i)
        FavouriteTabs[size_t(i)]->setText(lines.value(22 + i));
    TabletDimensions->clear();
    // Row order must match kTabletSizes, since CmdOKClick uses the row number as the index of the
    // size.
    TabletDimensions->addItems({lines.value(27), lines.value(28), lines.value(29)});
    const TUser &user = User::Settings();
    OptVerseStart->setChecked(user.FStartVersesOnNewLine);
    OptBoldText->setChecked(user.FBoldScreenText);
    ValdruneLite->setText(QStringLiteral("Valdrune Lite"));
    Version->setText(QStringLiteral("Version 1.01"));
    Date->setText(QStringLiteral("Program Date: ") + IOLib::ApplicationFormattedDate());
    Copyright1->setText(QStringLiteral("A companion reader of the Valdrune library."));
    Copyright2->setText(QStringLiteral("Scripture texts belong to their publishers."));
    Copyright3->setText(QStringLiteral("All rights reserved."));
    LoadFonts();
    SetTab(0);
    QStringList information;
    Debug::WriteSystemInformation(information);
    SystemInformation->clear();
    SystemInformation->addItems(information);
    SystemInformation->setCurrentRow(-1);
    FavouritesModulesLoad();
}

void TFormCustomize::LoadFonts()
{
    Fontnames->clear();
    const QStringList families = Form_Customize::FontFamilies();
    Fontnames->addItems(families);
    // The stored family is looked up by its exact spelling. If it is not listed the first row
    // becomes current, and OK then stores that family.
    const qsizetype row = families.indexOf(User::Settings().FFontFamily);
    Fontnames->setCurrentRow(row < 0 ? 0 : int(row));
}

void TFormCustomize::FavouritesModulesLoad()
{
    const TUser &user = User::Settings();
    const int noteTypes[5] = {DBVersionText::ntVSN, DBVersionText::ntNTS, DBVersionText::ntTPC, DBVersionText::ntGRK,
                              DBVersionText::ntHEB};
    // Books have no default module, so their entry stays empty, and FavouritesModulesSave writes
    // no default for them.
    const QString defaults[5] = {user.FDefaultVersion, user.FDefaultCommentary, QString(), user.FDefaultGreekLexicon,
                                 user.FDefaultHebrewLexicon};
    // The highest number of ticked modules in each list, dictionaries not counted;
    // FavouritesModulesCheck enforces it.
    const int limits[5] = {8, 5, 5, 4, 4};
    for (int i = 0; i < 5; ++i) {
        TFavouritesControl &f = Favourites[size_t(i)];
        f.Modules->clearSelection();
        f.NoteType = noteTypes[i];
        f.DefaultModuleAbr = defaults[i];
        f.Limit = limits[i];
        FavouriteModulesLoad(f);
    }
}

void TFormCustomize::FavouriteModulesLoad(TFavouritesControl &control)
{
    control.Modules->setEnabled(false);
    control.Modules->clear();
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    const TUser &user = User::Settings();
    // Configuration and ModulesExternal are read with the same index, so entry i of both must
    // describe the same module.
    for (int i = 0; catalogue && i < catalogue->Configuration.size(); ++i) {
        const QString abr = catalogue->ModulesExternal.value(i);
        const DbConfiguration::TConfiguration &entry = catalogue->Configuration.at(i);
        if (Form_Customize::IsHiddenFavourite(abr) || entry.ModuleNoteType != control.NoteType)
            continue;
        auto *row = new QListWidgetItem(entry.ModuleTitle, control.Modules);
        // Filtered lists have fewer rows than the catalogue: the second row may be entry 7. The
        // catalogue index is kept in the row so that check and save find the right module. It
        // holds only while the catalogue keeps its order.
        row->setData(Qt::UserRole, i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // A row carries two separate marks: the tick means the module is among the favourites, the
        // selection means it is the default of its kind.
        row->setCheckState(user.IsModuleSelected(abr) ? Qt::Checked : Qt::Unchecked);
        if (Common::CompareModuleAbr(abr, control.DefaultModuleAbr) == 0)
            row->setSelected(true);
    }
    control.Modules->setEnabled(true);
}

// Goes through the lists in tab order and stops at the first with too many ticks, naming its limit
// and tab. It also ticks the dictionary rows, so it has to run before FavouritesModulesSave
// collects the ticks.
bool TFormCustomize::FavouritesModulesCheck()
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!catalogue)
        return true;
    for (int i = 0; i < 5; ++i) {
        const TFavouritesControl &f = Favourites[size_t(i)];
        int count = 0;
        for (int r = 0; r < f.Modules->count(); ++r) {
            QListWidgetItem *row = f.Modules->item(r);
            const QString abr = catalogue->ModulesExternal.value(row->data(Qt::UserRole).toInt());
            if (catalogue->IsDictionary(abr))
                row->setCheckState(Qt::Checked); // a dictionary is always there, and never counted
            else if (row->checkState() == Qt::Checked)
                ++count;
        }
        // The limit itself is allowed: with a limit of 8, eight ticks pass and a ninth makes
        // CmdOKClick return with the dialog still open.
        if (count > f.Limit) {
            SysMessages::ShowErrorMessage(kTooManyItemsMessage, QString::number(f.Limit),
                                          FavouriteTabs[size_t(i)]->text());
            return false;
        }
    }
    return true;
}

bool TFormCustomize::FavouritesModulesSave()
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TUser &user = User::Settings();
    QStringList selected;
    for (TFavouritesControl &f : Favourites) {
        for (int r = 0; catalogue && r < f.Modules->count(); ++r) {
            QListWidgetItem *row = f.Modules->item(r);
            // The selected row counts as chosen even without a tick, so the default module of a
            // list is also one of the favourites.
            const bool current = row->isSelected();
            if (row->checkState() != Qt::Checked && !current)
                continue;
            row->setCheckState(Qt::Checked);
            const QString abr = catalogue->ModulesExternal.value(row->data(Qt::UserRole).toInt());
            selected << abr;
            if (current)
                f.DefaultModuleAbr = abr;
        }
    }
    const QString version = Favourites[0].DefaultModuleAbr;
    // GetModuleCode takes no argument and is asked only after FindModuleAbr has succeeded; keep
    // the two in this order.
    if (catalogue && catalogue->FindModuleAbr(version) && catalogue->GetModuleCode() == 0)
        user.SetDefaultVersion(version);
    user.SetDefaultCommentary(Favourites[1].DefaultModuleAbr);
    user.SetDefaultGreekLexicon(Favourites[3].DefaultModuleAbr);
    user.SetDefaultHebrewLexicon(Favourites[4].DefaultModuleAbr);
    // Comparing lists depends on order. The names were gathered list by list, so B, A is sorted to
    // A, B before it is compared with the stored selection.
    std::sort(selected.begin(), selected.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The result speaks of the selection alone. New default modules have been written above by
    // then, even when false is returned.
    if (selected == user.FSelectedModules)
        return false;
    user.SetSelectedModules(selected);
    return true;
}

void TFormCustomize::SetTab(int page)
{
    // Numbers outside the pages go to the nearest end: -1 opens page 0 and 9 opens page 4.
    page_ = std::clamp(page, 0, 4);
    ShowPages();
}

void TFormCustomize::SetFavouritesTab(int page)
{
    favouritesPage_ = std::clamp(page, 0, 4);
    ShowPages();
}

void TFormCustomize::ShowPages()
{
    // Sets both levels in one pass. A list marked visible still stays unseen while its page is
    // hidden, so the favourites tab is remembered when the user visits another page.
    for (int i = 0; i < 5; ++i) {
        Tabs[size_t(i)]->setChecked(i == page_);
        Panels[size_t(i)]->setVisible(i == page_);
        FavouriteTabs[size_t(i)]->setChecked(i == favouritesPage_);
        Favourites[size_t(i)].Modules->setVisible(i == favouritesPage_);
    }
}

void TFormCustomize::RefreshSample()
{
    // update() only queues a repaint, so several changes in a row cost one painting.
    for (QWidget *sample : {CanvasPanel, HighlightSample, NormalSample})
        sample->update();
}

void TFormCustomize::CmdFontDefaultsClick()
{
    // Moving the slider and the row fires their signals, which refresh the sample; the settings
    // stay as they are until OK. If the system family is not listed, the chosen row is kept.
    FontSize->setValue(24);
    const QList<QListWidgetItem *> rows = Fontnames->findItems(IOLib::SystemFontFamily(), Qt::MatchExactly);
    if (!rows.isEmpty())
        Fontnames->setCurrentItem(rows.first());
}

void TFormCustomize::CmdColourDefaultsClick()
{
    // No control changes here, so no signal fires and the samples have to be refreshed by hand.
    Background = User::DefaultBackgroundColour;
    Highlight = User::DefaultHighlightTextColour;
    Normal = User::DefaultNormalTextColour;
    RefreshSample();
}

void TFormCustomize::ColourPanelChange()
{
    // There is no current row when the list has lost its selection, and the colours then stay as
    // they are.
    const QListWidgetItem *item = ColourPanel->currentItem();
    if (!item)
        return;
    const QRgb colour = QRgb(item->data(Qt::UserRole).toUInt());
    (ColourState == csBackground ? Background : ColourState == csHighlight ? Highlight : Normal) = colour;
    RefreshSample();
}

void TFormCustomize::CmdOKClick()
{
    Global::TRoutine trace("Form_Customize.CmdOKClick");
    // This comes before the first setter, so a refused selection leaves the user's settings
    // untouched and the dialog open for correction.
    if (!FavouritesModulesCheck())
        return;
    TUser &user = User::Settings();
    bool changed = false;
    // Runs the setter only when the value differs and remembers that something did; changed later
    // decides about the repaint.
    auto apply = [&changed](bool differs, const std::function<void()> &set) {
        if (differs) {
            set();
            changed = true;
        }
    };
    const QString family = Fontnames->currentItem() ? Fontnames->currentItem()->text() : user.FFontFamily;
    // Both sides are whole numbers. A stored 17.6 with an untouched slider at 18 is no difference,
    // so the fraction is not lost by pressing OK.
    apply(FontSize->value() != qRound(user.FNormalFontSize), [&] { user.SetNormalFontSize(float(FontSize->value())); });
    apply(family != user.FFontFamily, [&] { user.SetFontFamily(family); });
    apply(Background != user.FBackgroundColour, [&] { user.SetBackgroundColour(Background); });
    apply(Normal != user.FNormalTextColour, [&] { user.SetNormalTextColour(Normal); });
    apply(Highlight != user.FHighlightTextColour, [&] { user.SetHighlightTextColour(Highlight); });
    apply(OptVerseStart->isChecked() != user.FStartVersesOnNewLine,
          [&] { user.SetStartVersesOnNewLine(OptVerseStart->isChecked()); });
    apply(OptBoldText->isChecked() != user.FBoldScreenText, [&] { user.SetBoldScreenText(OptBoldText->isChecked()); });
    TFormMain *main = Form_Main::FormMain;
    // The new selection is already stored when true comes back, so ConfigureTabs gets the updated
    // list.
    if (FavouritesModulesSave()) {
        // The window's sub-tabs follow the new selection.
        if (main)
            main->ConfigureTabs(user.FSelectedModules);
        changed = true;
    }
    // A chosen tablet size stays chosen and is applied by every OK.
    if (const int row = TabletDimensions->currentRow(); row >= 0 && row < 3 && main)
        main->resize(kTabletSizes[row]);
    // Saved even when changed is false, because new default modules do not set that flag.
    user.SaveUserSettings();
    if (changed && main) {
        if (TPaint *paint = main->FindCurrentPaintClass())
            paint->Canvas_Paint();
        // Counts each OK that changed something while a main window exists, even if it had no
        // paint to redraw.
        ++RepaintCount;
    }
    Forms_Modal::DestroyModalForm(mfFormCustomize, 1);
}

// Nothing has to be undone: the edits are only in this form, and closing with 2 sets it apart from
// the 1 of OK.
void TFormCustomize::CmdExitClick() { Forms_Modal::DestroyModalForm(mfFormCustomize, 2); }

void TFormCustomize::CmdResetClick()
{
    Global::TRoutine trace("Form_Customize.CmdResetClick");
    // Every bookmark goes and the settings are not saved: the user says so first.
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = windowTitle();
    request.Text = SysMessages::GetMessageLine(kCustomizeMessage, 30);
    request.Buttons = Platform::dbYes | Platform::dbNo;
    request.DefaultButton = Platform::dbNo;
    // Any answer other than Yes, including a closed question, leaves everything as it was.
    if (Platform::Dialogs().Show(request) != Platform::dbYes)
        return;
    // The flag is raised before close(), so code that runs while the main window closes can
    // already see it. The dialog is ended before the window beneath it.
    Form_Main::ResetRequested = true;
    User::Settings().DeleteAllBookmarks();
    Forms_Modal::DestroyModalForm(mfFormCustomize, 2);
    if (Form_Main::FormMain)
        Form_Main::FormMain->close();
}

void TFormCustomize::keyPressEvent(QKeyEvent *event)
{
    // Keys that DialogKeyPress does not take for OK or Exit go on to the base class.
    if (!Forms_Modal::DialogKeyPress(event, CmdOK, CmdExit))
        TModalDialog::keyPressEvent(event);
}
