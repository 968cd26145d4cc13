/*
 * Gives forms and controls their common look: fonts fitted to control sizes, scaled layouts, named
 * colours, tab widths and mouse hints. SetFormDefaults records a form's size and walks its named
 * children, sizing each text control through FMAutoFontSize; FMFormRescale later places the
 * children from a table of design coordinates. Measuring goes through MetricsAt, so that a size
 * means pixels there. One TState holds what calls share: the form being rescaled, the measuring
 * font and the hint's label and timer. The main window and tab row are reached through Hooks, with
 * fallbacks where a hook is not set.
 */
#include "lite/ui/main/FM.h"

#include "lite/ui/user/User.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/ScreenSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace FM {

namespace {

constexpr float kLineFactor = 1.33f; // item height per pixel of font size

// State kept between calls. The hint label and timer belong to the main window, so they are held
// by QPointer and turn null when Qt deletes them; rescaleBusyForm is only compared, never
// dereferenced.
struct TState {
    QWidget *rescaleBusyForm = nullptr;
    QPointer<QWidget> hoverTabItem;
    QPointer<QLabel> hintPanel;
    QPointer<QTimer> hintTimer;
    QString hintText;
    QFont canvasFont{IOLib::SystemFontFamily()};
    QString savedFamily;
    float savedSize = 0;
};

// Built on the first call rather than at program start, because it holds a QFont whose family is
// asked for at run time.
TState &State()
{
    static TState state;
    return state;
}

// The hook's window comes first, then FormMain, then the window that holds the given form. The
// result can be null when form is null, so callers test it.
QWidget *MainWindow(QWidget *form)
{
    if (Hooks().MainWindow)
        if (QWidget *main = Hooks().MainWindow())
            return main;
    if (Form_Main::FormMain)
        return Form_Main::FormMain;
    return form ? form->window() : nullptr;
}

// Measuring on the reader's 72-dpi device: a size counts pixels.
QFontMetricsF MetricsAt(QFont font, float size)
{
    font.setPointSizeF(std::max(1.0f, size));
    return QFontMetricsF(font, &TCanvas::MeasuringDevice());
}

// Qt refuses a pixel size of zero or less, hence the floor of 1. The other font attributes of the
// control are kept.
void SetPixelSize(QWidget *control, float size)
{
    QFont font = control->font();
    font.setFamily(IOLib::SystemFontFamily());
    font.setPixelSize(std::max(1, qRound(size)));
    control->setFont(font);
}

float LargeFontSize() { return ScreenSettings::Get().LargeFontSize; }

// The size is fitted to the widest item, not the current one, so the font need not change when
// another item is selected.
void ComboBoxDefaults(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    const float size = FMAutoFontSize(box->font(), FMGetLongestString(items), true, LargeFontSize(),
                                      float(box->width()), float(box->height()));
    SetPixelSize(box, size);
}

// A list item in the system family at Size, 1.33 times as high.
void ListBoxItemDefaults(QListWidgetItem *item, float size, int width)
{
    QFont font = item->font();
    font.setFamily(IOLib::SystemFontFamily());
    font.setPixelSize(std::max(1, qRound(size)));
    item->setFont(font);
    item->setSizeHint(QSize(width, qRound(kLineFactor * size)));
}

// The width a list's items have: its viewport's, or, while the list has not
// been laid out yet (on a page of a tab row not shown yet, its viewport still
// at Qt's first size), the width inside its frame.
int ListItemWidth(QListWidget *list)
{
    const QScrollBar *bar = list->verticalScrollBar();
    const int inside = list->contentsRect().width() - (bar && bar->isVisible() ? bar->width() : 0);
    return std::max(list->viewport()->width(), inside);
}

// The widest text decides one size for the whole list. The items get their own font and height as
// well, since an item's font overrides that of the list; items added later need another call.
void ListBoxDefaults(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    const int width = ListItemWidth(list);
    const float size = FMAutoFontSize(list->font(), FMGetLongestString(items), true, LargeFontSize(), float(width),
                                      float(list->height()));
    SetPixelSize(list, size);
    for (int i = 0; i < list->count(); ++i)
        ListBoxItemDefaults(list->item(i), size, width);
    list->update();
}

// The caption is replaced before measuring, because the size must fit the text that will be shown.
void ButtonDefaults(QAbstractButton *button)
{
    button->setText(SysMessages::AssignDefaultCaptions(button->text()));
    SetPixelSize(button, FMAutoFontSize(button->font(), button->text(), true, LargeFontSize(),
                                        float(button->width()), float(button->height())));
}

// The components of a form: its named objects, in creation order, without
// the parts Qt makes inside its own controls.
QList<QObject *> Components(QWidget *form)
{
    QList<QObject *> components;
    for (QObject *object : form->findChildren<QObject *>()) {
        const QString name = object->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            components << object;
    }
    return components;
}

} // namespace

// Returned by reference so that the application can fill in the hooks. Each one may stay empty,
// and the code here tests it before the call.
THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

// The order matters for GetColourName, which takes the first match: 0x00FFFF gives Aqua and not
// Cyan, and Darkgray comes before Darkgrey.
const QList<QPair<QRgb, QString>> &NamedColours()
{
    static const QList<QPair<QRgb, QString>> colours = [] {
        static const struct {
            QRgb rgb;
            const char *name;
        } table[] = {
            {0xF0F8FF, "Aliceblue"}, {0xFAEBD7, "Antiquewhite"}, {0x00FFFF, "Aqua"}, {0x7FFFD4, "Aquamarine"},
            {0xF0FFFF, "Azure"}, {0xF5F5DC, "Beige"}, {0xFFE4C4, "Bisque"}, {0x000000, "Black"},
            {0xFFEBCD, "Blanchedalmond"}, {0x0000FF, "Blue"}, {0x8A2BE2, "Blueviolet"}, {0xA52A2A, "Brown"},
            {0xDEB887, "Burlywood"}, {0x5F9EA0, "Cadetblue"}, {0x7FFF00, "Chartreuse"}, {0xD2691E, "Chocolate"},
            {0xFF7F50, "Coral"}, {0x6495ED, "Cornflowerblue"}, {0xFFF8DC, "Cornsilk"}, {0xDC143C, "Crimson"},
            {0x00FFFF, "Cyan"}, {0x00008B, "Darkblue"}, {0x008B8B, "Darkcyan"}, {0xB8860B, "Darkgoldenrod"},
            {0xA9A9A9, "Darkgray"}, {0x006400, "Darkgreen"}, {0xA9A9A9, "Darkgrey"}, {0xBDB76B, "Darkkhaki"},
            {0x8B008B, "Darkmagenta"}, {0x556B2F, "Darkolivegreen"}, {0xFF8C00, "Darkorange"},
            {0x9932CC, "Darkorchid"}, {0x8B0000, "Darkred"}, {0xE9967A, "Darksalmon"}, {0x8FBC8F, "Darkseagreen"},
            {0x483D8B, "Darkslateblue"}, {0x2F4F4F, "Darkslategray"}, {0x2F4F4F, "Darkslategrey"},
            {0x00CED1, "Darkturquoise"}, {0x9400D3, "Darkviolet"}, {0xFF1493, "Deeppink"}, {0x00BFFF, "Deepskyblue"},
            {0x696969, "Dimgray"}, {0x696969, "Dimgrey"}, {0x1E90FF, "Dodgerblue"}, {0xB22222, "Firebrick"},
            {0xFFFAF0, "Floralwhite"}, {0x228B22, "Forestgreen"}, {0xFF00FF, "Fuchsia"}, {0xDCDCDC, "Gainsboro"},
            {0xF8F8FF, "Ghostwhite"}, {0xFFD700, "Gold"}, {0xDAA520, "Goldenrod"}, {0x808080, "Gray"},
            {0x008000, "Green"}, {0xADFF2F, "Greenyellow"}, {0x808080, "Grey"}, {0xF0FFF0, "Honeydew"},
            {0xFF69B4, "Hotpink"}, {0xCD5C5C, "Indianred"}, {0x4B0082, "Indigo"}, {0xFFFFF0, "Ivory"},
            {0xF0E68C, "Khaki"}, {0xE6E6FA, "Lavender"}, {0xFFF0F5, "Lavenderblush"}, {0x7CFC00, "Lawngreen"},
            {0xFFFACD, "Lemonchiffon"}, {0xADD8E6, "Lightblue"}, {0xF08080, "Lightcoral"}, {0xE0FFFF, "Lightcyan"},
            {0xFAFAD2, "Lightgoldenrodyellow"}, {0xD3D3D3, "Lightgray"}, {0x90EE90, "Lightgreen"},
            {0xD3D3D3, "Lightgrey"}, {0xFFB6C1, "Lightpink"}, {0xFFA07A, "Lightsalmon"}, {0x20B2AA, "Lightseagreen"},
            {0x87CEFA, "Lightskyblue"}, {0x778899, "Lightslategray"}, {0x778899, "Lightslategrey"},
            {0xB0C4DE, "Lightsteelblue"}, {0xFFFFE0, "Lightyellow"}, {0x00FF00, "Lime"}, {0x32CD32, "Limegreen"},
            {0xFAF0E6, "Linen"}, {0xFF00FF, "Magenta"}, {0x800000, "Maroon"}, {0x66CDAA, "Mediumaquamarine"},
            {0x0000CD, "Mediumblue"}, {0xBA55D3, "Mediumorchid"}, {0x9370DB, "Mediumpurple"},
            {0x3CB371, "Mediumseagreen"}, {0x7B68EE, "Mediumslateblue"}, {0x00FA9A, "Mediumspringgreen"},
            {0x48D1CC, "Mediumturquoise"}, {0xC71585, "Mediumvioletred"}, {0x191970, "Midnightblue"},
            {0xF5FFFA, "Mintcream"}, {0xFFE4E1, "Mistyrose"}, {0xFFE4B5, "Moccasin"}, {0xFFDEAD, "Navajowhite"},
            {0x000080, "Navy"}, {0xFDF5E6, "Oldlace"}, {0x808000, "Olive"}, {0x6B8E23, "Olivedrab"},
            {0xFFA500, "Orange"}, {0xFF4500, "Orangered"}, {0xDA70D6, "Orchid"}, {0xEEE8AA, "Palegoldenrod"},
            {0x98FB98, "Palegreen"}, {0xAFEEEE, "Paleturquoise"}, {0xDB7093, "Palevioletred"},
            {0xFFEFD5, "Papayawhip"}, {0xFFDAB9, "Peachpuff"}, {0xCD853F, "Peru"}, {0xFFC0CB, "Pink"},
            {0xDDA0DD, "Plum"}, {0xB0E0E6, "Powderblue"}, {0x800080, "Purple"}, {0xFF0000, "Red"},
            {0xBC8F8F, "Rosybrown"}, {0x4169E1, "Royalblue"}, {0x8B4513, "Saddlebrown"}, {0xFA8072, "Salmon"},
            {0xF4A460, "Sandybrown"}, {0x2E8B57, "Seagreen"}, {0xFFF5EE, "Seashell"}, {0xA0522D, "Sienna"},
            {0xC0C0C0, "Silver"}, {0x87CEEB, "Skyblue"}, {0x6A5ACD, "Slateblue"}, {0x708090, "Slategray"},
            {0x708090, "Slategrey"}, {0xFFFAFA, "Snow"}, {0x00FF7F, "Springgreen"}, {0x4682B4, "Steelblue"},
            {0xD2B48C, "Tan"}, {0x008080, "Teal"}, {0xD8BFD8, "Thistle"}, {0xFF6347, "Tomato"},
            {0x40E0D0, "Turquoise"}, {0xEE82EE, "Violet"}, {0xF5DEB3, "Wheat"}, {0xFFFFFF, "White"},
            {0xF5F5F5, "Whitesmoke"}, {0xFFFF00, "Yellow"}, {0x9ACD32, "Yellowgreen"},
        };
        // The table holds plain RGB, so full opacity is added here. Null is the exception with
        // value 0, which keeps it distinct from Black, 0xFF000000.
        QList<QPair<QRgb, QString>> list;
        for (const auto &entry : table)
            list.append({0xFF000000 | entry.rgb, QLatin1String(entry.name)});
        list.append({0u, QStringLiteral("Null")});
        return list;
    }();
    return colours;
}

// The name must match exactly, capital included. An unknown name gives opaque blue, the same value
// as the real Blue, so a caller that must tell them apart asks IsColourName.
QRgb GetColourValue(const QString &name)
{
    for (const auto &entry : NamedColours())
        if (entry.second == name)
            return entry.first;
    return 0xFF0000FF;
}

bool IsColourName(const QString &name)
{
    const auto &colours = NamedColours();
    return std::any_of(colours.begin(), colours.end(), [&](const auto &entry) { return entry.second == name; });
}

// The opacity byte takes part in the comparison: 0xFFFF0000 is Red, but 0x00FF0000 matches nothing
// and falls back to Blue.
QString GetColourName(QRgb colour)
{
    for (const auto &entry : NamedColours())
        if (entry.first == colour)
            return entry.second;
    return QStringLiteral("Blue");
}

// Looks up the background by object name, so renaming a control listed here drops its colour. An
// empty result means the control has no set colour.
QString StyleColourName(const QString &controlName)
{
    static const QPair<const char *, const char *> table[] = {
        {"ActionPanel", "Lightgreen"},          {"PanelSearchParmeters", "Lightyellow"},
        {"PanelSearchlRange", "Lightyellow"},   {"SelectBookCanvas", "Lightyellow"},
        {"SelectChapterCanvas", "Lightyellow"}, {"SelectVerseCanvas", "Lightyellow"},
        {"SelectionPanel", "Lightgreen"},       {"PanelFonts", "Lightgrey"},
        {"PanelColours", "Lightgrey"},          {"PanelOptions", "Lightgrey"},
        {"PanelAbout", "Lightgrey"},            {"SelectionAreaPanel", "Lightgrey"},
        {"PanelBookmarkCreate", "Lightgrey"},   {"PanelBookmarkDelete", "Lightgrey"},
        {"PanelBookmarkLoad", "Lightgrey"},
    };
    for (const auto &entry : table)
        if (controlName == QLatin1String(entry.first))
            return QLatin1String(entry.second);
    return {};
}

// The form's controls must already exist, with their names, captions and sizes, since fonts are
// fitted to what is found here. The form's size is recorded too, which gives FMFormResize
// something to compare with.
void SetFormDefaults(QWidget *form, TResizeInfo &resizeInfo)
{
    Global::TRoutine trace("FM.SetFormDefaults");
    QWidget *main = MainWindow(nullptr);
    // Only a separate window is centred over the main one; a form embedded in another widget keeps
    // its place. With the main window's centre at 500,400, a form of 420 by 600 moves to 290,100.
    if (main && form != main && form->isWindow()) {
        form->move(main->geometry().center() - QPoint(form->width() / 2, form->height() / 2));
        form->setWindowFlag(Qt::WindowSystemMenuHint, false);
    }
    FMFormResizeSaveInfo(form, resizeInfo);
    QString previous;
    for (QObject *component : Components(form)) {
        if (auto *label = qobject_cast<QLabel *>(component)) {
            FMAutoSizeLabelFontSize(label);
        } else if (auto *button = qobject_cast<QAbstractButton *>(component)) {
            ButtonDefaults(button); // push buttons and check boxes alike
        } else if (auto *combo = qobject_cast<QComboBox *>(component)) {
            ComboBoxDefaults(combo);
        } else if (auto *list = qobject_cast<QListWidget *>(component)) {
            ListBoxDefaults(list);
        } else if (qobject_cast<QPlainTextEdit *>(component) || qobject_cast<QTextEdit *>(component)) {
            // Text editors keep their font size and get only the system family, as their content
            // scrolls and need not fit the control.
            auto *memo = static_cast<QWidget *>(component);
            QFont font = memo->font();
            font.setFamily(IOLib::SystemFontFamily());
            memo->setFont(font);
            if (auto *plain = qobject_cast<QPlainTextEdit *>(memo))
                plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        } else if (auto *action = qobject_cast<QAction *>(component)) {
            QFont font = action->font();
            font.setFamily(IOLib::SystemFontFamily());
            action->setFont(font);
        } else if (qobject_cast<QMenuBar *>(component) || qobject_cast<QMenu *>(component) ||
                   qobject_cast<QScrollBar *>(component) || qobject_cast<QTimer *>(component) ||
                   qobject_cast<QSlider *>(component) || qobject_cast<QTreeWidget *>(component) ||
                   qobject_cast<QScrollArea *>(component) || qobject_cast<QLayout *>(component) ||
                   qobject_cast<QTabWidget *>(component) || qobject_cast<QTabBar *>(component) ||
                   QLatin1String(component->metaObject()->className()) == QLatin1String("QWidget") ||
                   QLatin1String(component->metaObject()->className()) == QLatin1String("QFrame") ||
                   dynamic_cast<TCanvasPanel *>(component)) {
            // panels, layouts, menus, scroll bars, timers, track bars, trees, tabs and the picture viewer keep their own look
        } else {
            // The panel test above compares the exact class name, so a QWidget subclass of a kind
            // not listed ends up here. The previous component's name helps to find the place in
            // the creation order.
            Debug::ShowSystemError(QStringLiteral("FM.SetFormDefaults: Undefined Compenent: <") +
                                   form->objectName() + QLatin1Char(':') + component->objectName() +
                                   QStringLiteral("> Previous Component <") + previous + QStringLiteral("*>"));
        }
        previous = component->objectName();
    }
}

void FMFormResizeSaveInfo(QWidget *form, TResizeInfo &resizeInfo)
{
    resizeInfo.Width = float(form->width());
    resizeInfo.Height = float(form->height());
}

// Tells whether the form needs a new layout, and records the new size when it differs, so a second
// call at the same size answers false. A saved height of 0 means that no size was recorded yet;
// then the answer is whether the form is larger than the main window, and nothing is saved.
bool FMFormResize(QWidget *form, TResizeInfo &resizeInfo)
{
    if (resizeInfo.Height != 0) {
        if (float(form->width()) != resizeInfo.Width || float(form->height()) != resizeInfo.Height) {
            FMFormResizeSaveInfo(form, resizeInfo);
            return true;
        }
        return false;
    }
    QWidget *main = MainWindow(form);
    return main && (form->width() > main->width() || form->height() > main->height());
}

// Row 0 describes the form itself, so the search starts at 1 and a result of 0 cannot occur. -1
// means the control is not in the table.
int FMFormRescaleFindComponent(const TRescaleTable &table, const QString &name)
{
    for (int i = 1; i < table.size(); ++i)
        if (table[i].Name == name)
            return i;
    return -1;
}

// Scales the table's design rectangles to the form's present size. With a design of 400 by 600 and
// a form of 800 by 900 the factors are 2 and 1.5, so a control at 10,10 of 100 by 40 goes to 20,15
// and becomes 200 by 60. yLimit caps the vertical factor only. The result says whether a control
// was moved or resized.
bool FMFormRescale(QWidget *form, const TRescaleTable &table, float yLimit)
{
    Global::TRoutine trace("FM.FMFormRescale-A");
    if (table.isEmpty())
        return false;
    Global::TRoutine work("FM.FMFormRescale-B");
    auto &state = State();
    if (state.rescaleBusyForm == form)
        return false; // a resize the rescale itself caused
    // Marks the form before the resize below, whose resize event may call back into this function.
    // Every return after this point has to clear the mark, or the form would not be rescaled
    // again.
    state.rescaleBusyForm = form;
    QWidget *main = MainWindow(form);
    const TRescaleEntry &design = table[0];
    int width = form->width(), height = form->height();
    // The form is first cut to the main window and then raised to its design size, so the design
    // size wins: a form 500 wide under a main window of 300 with a design of 420 becomes 420.
    if (main && main != form) {
        width = std::min(width, main->width());
        height = std::min(height, main->height());
    }
    if (float(height) < design.Height)
        height = qRound(design.Height);
    if (float(width) < design.Width)
        width = qRound(design.Width);
    if (width != form->width() || height != form->height())
        form->resize(width, height);
    // The factors use the size the form really has after resize, which Qt may have held within the
    // form's own minimum or maximum.
    const float xScale = design.Width > 0 ? float(form->width()) / design.Width : 1.0f;
    const float yScale = std::min(design.Height > 0 ? float(form->height()) / design.Height : 1.0f, yLimit);
    // At design size other forms are left as they were built, while the main window goes on to
    // have its controls placed.
    if (xScale == 1.0f && yScale == 1.0f && form != main) {
        state.rescaleBusyForm = nullptr;
        return false;
    }
    bool changed = false;
    QList<bool> used(table.size(), false);
    for (QObject *component : Components(form)) {
        const int index = FMFormRescaleFindComponent(table, component->objectName());
        auto *control = qobject_cast<QWidget *>(component);
        // A component without a table row, or one that is not a widget, such as a timer or an
        // action, is left alone.
        if (index < 0 || !control)
            continue;
        used[index] = true;
        const TRescaleEntry &entry = table[index];
        // Computed from the design numbers and not from the current geometry, so rounding errors
        // do not add up over repeated resizes.
        const QRect target(qRound(entry.X * xScale), qRound(entry.Y * yScale), qRound(entry.Width * xScale),
                           qRound(entry.Height * yScale));
        // Skipping equal rectangles avoids needless layout work and keeps the returned flag
        // truthful. A list is refitted because its font and item widths depend on its size.
        if (control->geometry() != target) {
            control->setGeometry(target);
            changed = true;
            if (auto *list = qobject_cast<QListWidget *>(control))
                ListBoxDefaults(list);
        }
    }
    // Collects the rows whose name matched no widget of the form, which shows up a misspelt or
    // renamed control. A row counts as used even when its control was already in place.
    QString unused;
    for (int i = 1; i < table.size(); ++i)
        if (!used[i])
            unused += QLatin1Char(' ') + table[i].Name;
    if (!unused.isEmpty())
        SysMessages::ShowMessage(QStringLiteral("FMFormRescale: Unused Controls") + unused, QStringLiteral("*"));
    state.rescaleBusyForm = nullptr;
    return changed;
}

// Finds the largest whole size at which the text fits on one line. It starts from the height,
// capped by the tab row's: height 40 with a tab height of 30 gives 40 / 1.33 = 30.08, so 30. It
// then steps down until the font's line height is within that start and the text within the width
// less a margin; a width of 110 leaves about 100. Two blanks can be added for room at the sides.
// An empty text keeps the starting size.
float FMAutoFontSize(const QFont &font, const QString &text, bool addBlanks, float, float width, float height)
{
    Global::TRoutine trace("FM.FMAutoFontSize");
    const QString measured = text + (addBlanks ? QStringLiteral("  ") : QString());
    const float tabHeight = Hooks().WindowTabHeight ? Hooks().WindowTabHeight() : 30.0f;
    float size = float(qRound(std::min(tabHeight, height / kLineFactor)));
    const float start = size;
    if (!text.isEmpty()) {
        // The smallest size is 1: a text that never fits stops there.
        while (size > 1 && MetricsAt(font, size).height() > start)
            size -= 1;
        while (size > 1 && MetricsAt(font, size).horizontalAdvance(measured) > width / 1.1f)
            size -= 1;
    }
    // A control with no height yet would start at 0, so the floor applies even when no loop ran.
    return std::max(1.0f, size);
}

// Wrapping is switched off because the fit is measured for a single line. The size chosen is
// returned so that callers can reuse it.
float FMAutoSizeLabelFontSize(QLabel *label)
{
    label->setWordWrap(false);
    QFont font = label->font();
    font.setFamily(IOLib::SystemFontFamily());
    const float size = FMAutoFontSize(font, label->text(), true, LargeFontSize(), float(label->width()),
                                      float(label->height()));
    SetPixelSize(label, size);
    label->setText(label->text());
    return size;
}

// Longest means widest as drawn in the canvas font at size 12, not the most characters, so a short
// text of wide letters can win. With no strings, or only empty ones, the ten digits stand in and
// give the fitting something to measure. Among equal widths the first wins.
QString FMGetLongestString(const QStringList &strings)
{
    QString longest = QStringLiteral("0123456789");
    float widest = 0;
    for (const QString &s : strings) {
        const float w = float(MetricsAt(State().canvasFont, 12).horizontalAdvance(s));
        if (w > widest) {
            widest = w;
            longest = s;
        }
    }
    return longest;
}

// A font set in pixels reports a point size of -1, so the pixel size is taken then. Either number
// is used as pixels on the measuring device.
QSizeF FMTextExtent(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics = MetricsAt(font, float(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize()));
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

// Draws one line centred at the top of the box. Text that is too wide runs over both sides instead
// of being cut off, and the fill colour is made opaque whatever its own alpha. Without a painter
// or a font nothing is drawn.
void FMTextOut(TCanvas &canvas, const QString &text, float x, float y, float width, float height)
{
    QPainter *painter = canvas.Painter();
    if (!painter || !canvas.Font)
        return;
    painter->setFont(canvas.Font->Font());
    painter->setPen(QColor::fromRgba(canvas.FillColour | 0xFF000000));
    painter->drawText(QRectF(x, y, width, height), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                      text);
}

QFont FMCanvasGetFont() { return State().canvasFont; }

// Changes the shared measuring font, which FMGetLongestString uses too, until FMCanvasRestore puts
// it back. Only one earlier state is kept, so each call needs its restore before the next one.
void FMCanvasGet(const QFont &font)
{
    auto &state = State();
    state.savedFamily = state.canvasFont.family();
    state.savedSize = float(state.canvasFont.pointSizeF());
    state.canvasFont.setFamily(font.family());
    state.canvasFont.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize());
}

void FMCanvasRestore()
{
    auto &state = State();
    state.canvasFont.setFamily(state.savedFamily);
    // Qt does not accept a point size of zero or less, so one that was not set is not written
    // back.
    if (state.savedSize > 0)
        state.canvasFont.setPointSizeF(state.savedSize);
}

// Opens a drawing scene on a canvas panel and does nothing for other controls. Each call needs its
// FMControlEndUpdate, which closes the scene or, for an ordinary control, asks for a repaint. Both
// accept null.
void FMControlBeginUpdate(QWidget *control)
{
    if (auto *panel = dynamic_cast<TCanvasPanel *>(control))
        panel->Canvas().BeginScene();
}

void FMControlEndUpdate(QWidget *control)
{
    if (auto *panel = dynamic_cast<TCanvasPanel *>(control))
        panel->Canvas().EndScene();
    else if (control)
        control->update();
}

void FMControlRefresh(QWidget *control)
{
    FMControlBeginUpdate(control);
    FMControlEndUpdate(control);
}

// A canvas panel shows what was drawn on it, so it is cleared to the colour, which also wipes its
// present picture. Other controls get the colour through their palette, and Qt fills them with it
// only when automatic background filling is on.
void FMControlBackColour(QWidget *control, QRgb colour)
{
    if (auto *panel = dynamic_cast<TCanvasPanel *>(control)) {
        panel->Canvas().Clear(colour);
        panel->update();
        return;
    }
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void FMControlBackColour(QWidget *control) { FMControlBackColour(control, GetColourValue(QStringLiteral("Orange"))); }

// Takes the control's object name as the key, so the name must be set before this call. Controls
// not in the table keep their background.
void FMApplyStyleLookup(QWidget *control)
{
    const QString colour = StyleColourName(control->objectName());
    if (!colour.isEmpty())
        FMControlBackColour(control, GetColourValue(colour));
}

// Lets waiting events run during long work, but not before the main form is open. Handlers can run
// inside this call, so callers must expect shared state to have changed on return.
void FMDoEvents()
{
    if (Form_Main::FormMain && Form_Main::FormMain->FormOpen)
        QCoreApplication::processEvents();
}

// Keeps a tab between a ninth and a half of the usable width. With 900 usable, a text measuring 60
// gets 100 and one measuring 500 gets 450. A tab at the upper limit is left aligned, so that the
// start of a cut-off text stays readable.
TTabWidth FMTabWidthFor(const QFont &font, const QString &text, float usableWidth)
{
    const float measured = float(MetricsAt(font, float(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF()))
                                     .horizontalAdvance(text + QLatin1Char(' ')));
    const float width = std::clamp(measured, usableWidth / 9, usableWidth / 2);
    return TTabWidth{width, width >= usableWidth / 2};
}

void FMTabWidth(QAbstractButton *tab)
{
    QWidget *main = MainWindow(tab);
    const float usable = float(main ? main->width() : tab->window()->width());
    const TTabWidth width = FMTabWidthFor(tab->font(), tab->text(), usable);
    tab->setFixedWidth(qRound(width.Width));
    tab->setStyleSheet(width.LeftAligned ? QStringLiteral("text-align: left") : QStringLiteral("text-align: center"));
    tab->update();
}

THintDelays &HintDelays()
{
    static THintDelays delays;
    return delays;
}

QLabel *HintPanel() { return State().hintPanel; }
QTimer *HintTimer() { return State().hintTimer; }
QWidget *HoverTabItem() { return State().hoverTabItem; }

// Prepares the hint and starts its timer; the label itself appears only at the first tick. Label
// and timer are made on first use and again when the main window is another one, since they are
// its children. yOffset is the top of the control's row in the main window.
void FMImageControlMouseEnter(QWidget *control, const QString &text, float yOffset)
{
    QWidget *main = MainWindow(control);
    if (!main)
        return;
    auto &state = State();
    if (!state.hintPanel || state.hintPanel->parentWidget() != main) {
        state.hintPanel = new QLabel(main);
        state.hintPanel->setObjectName(QStringLiteral("HintPanel"));
        state.hintPanel->hide();
        state.hintTimer = new QTimer(main);
        state.hintTimer->setSingleShot(true);
        // The first tick shows the hint, the second one hides it again.
        QObject::connect(state.hintTimer, &QTimer::timeout, state.hintPanel, [] {
            QLabel *panel = State().hintPanel;
            if (!panel)
                return;
            // Whether the label is hidden tells which tick this is, so one single-shot timer
            // serves both delays.
            if (panel->isHidden()) {
                panel->show();
                panel->raise();
                State().hintTimer->start(HintDelays().Hide);
            } else {
                panel->hide();
            }
        });
    }
    state.hintText = text;
    state.hintPanel->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                       .arg(QColor(GetColourValue(QStringLiteral("Cornsilk"))).name(),
                                            QColor(User::Settings().FNormalTextColour).name()));
    QFont font = state.hintPanel->font();
    font.setPixelSize(15);
    state.hintPanel->setFont(font);
    state.hintPanel->setText(text);
    const QFontMetricsF metrics(font, state.hintPanel);
    const int height = qRound(metrics.height() + 5);
    const int width = qRound(metrics.horizontalAdvance(text) + 15);
    // mapTo needs the main window to be a parent of the control at some level. The hint starts 15
    // pixels in from the control's left edge.
    int x = control->mapTo(main, QPoint(0, 0)).x() + 15;
    // The control's own position is not used here: a tab 30 high in a row at 60 puts the hint at
    // 85, overlapping the tab's lower edge by 5.
    const int y = qRound(float(control->height()) - 5 + yOffset);
    // Keeps 15 pixels free at the right: in a main window 800 wide, a hint of 150 at 700 would end
    // at 850, so it moves to 635.
    if (x + width > main->width() - 15)
        x = main->width() - width - 15;
    state.hintPanel->setGeometry(x, y, width, height);
    state.hintTimer->start(HintDelays().Show);
}

// The timer is stopped first, as a tick still pending would bring the hint back after the mouse
// has gone. Calling this before a hint was ever made does no harm.
void FMImageControlMouseLeave(QWidget *)
{
    auto &state = State();
    if (state.hintTimer)
        state.hintTimer->stop();
    if (state.hintPanel)
        state.hintPanel->hide();
}

// A tab still marked as hovered is left first, which covers a leave event that did not arrive. The
// tab row's position is passed on because the hint is placed by row; without the hook it counts as
// 0.
void FMTabItemMouseEnter(QWidget *tab, const QString &hintLine)
{
    auto &state = State();
    if (state.hoverTabItem && state.hoverTabItem != tab)
        FMTabItemMouseLeave(state.hoverTabItem);
    state.hoverTabItem = tab;
    const float rowY = Hooks().WindowTabRowY ? Hooks().WindowTabRowY() : 0.0f;
    FMImageControlMouseEnter(tab, Common::Token(hintLine, 2), rowY);
}

void FMTabItemMouseLeave(QWidget *tab)
{
    FMImageControlMouseLeave(tab);
    State().hoverTabItem = nullptr;
}

// Shrinks the items so that n of them fit the list's height, and never enlarges them. A list 200
// high with n of 10 leaves 20 for each, so the font becomes 20 / 1.33, about 15, unless the first
// item's is already smaller. Row 0 stands for all rows, which have one height after
// ListBoxDefaults.
void FMListBoxFitItems(QListWidget *listBox, int n)
{
    if (listBox->count() == 0 || n <= 0)
        return;
    const int itemHeight = listBox->sizeHintForRow(0);
    if (itemHeight * n <= listBox->height())
        return;
    const float height = float(listBox->height()) / float(n);
    const QFont first = listBox->item(0)->font();
    const float firstSize = float(first.pixelSize() > 0 ? first.pixelSize() : first.pointSizeF());
    const float size = std::min(firstSize, height / kLineFactor);
    for (int i = 0; i < listBox->count(); ++i)
        ListBoxItemDefaults(listBox->item(i), size, ListItemWidth(listBox));
}

// The row is read before it is cleared. Clearing lets the same line count as a change when it is
// chosen again, but it also signals a change to row -1, which connected handlers must accept.
int FMReadAndResetItemIndex(QListWidget *listBox)
{
    const int index = listBox->currentRow();
    listBox->setCurrentRow(-1);
    listBox->clearSelection();
    return index;
}

// With nothing selected the result is an empty string. For an editable box this is the selected
// item's text, not what the user typed.
QString GetSelectedItemForComboBox(const QComboBox *comboBox)
{
    return comboBox->currentIndex() < 0 ? QString() : comboBox->itemText(comboBox->currentIndex());
}

QString GetTextForComboBox(const QComboBox *comboBox) { return GetSelectedItemForComboBox(comboBox); }

// Selects the first item that CompareText finds equal; when none is, the index becomes -1 and the
// box shows no selection. The index is set only when it differs.
void SetTextForComboBox(QComboBox *comboBox, const QString &text)
{
    int index = -1;
    for (int i = 0; i < comboBox->count(); ++i)
        if (Common::CompareText(comboBox->itemText(i), text) == 0) {
            index = i;
            break;
        }
    if (comboBox->currentIndex() != index)
        comboBox->setCurrentIndex(index);
}

} // namespace FM
