#pragma once
// Helpers every form of the reader uses on its widgets: the defaults a form
// applies to its controls when it opens, font sizes that make a text fit its
// control, rescaling a form from its design geometry, tab widths, the hover
// hint, the named colours and the style colours by control name, and small
// canvas, list and combo-box helpers.
//
// A form's usable size is its client size: Qt leaves the window frame out.
// Font sizes of controls count pixels, like the text box's.
#include "lite/ui/main/Form_Main.h"

#include <QFont>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QListWidget;
class QTimer;
class QWidget;
class TCanvas;

namespace FM {

// One line of a form's rescale table: a control's name and its geometry at the
// form's design size. Line 0 describes the form itself.
struct TRescaleEntry {
    QString Name;
    float X = 0, Y = 0, Width = 0, Height = 0;
};
using TRescaleTable = QList<TRescaleEntry>;

// What FM asks of the main window. Unset: the form's own top window stands
// in for the main window, the window tabs are 30 pixels high and the tab
// row's y is 0.
struct THooks {
    std::function<QWidget *()> MainWindow;
    std::function<float()> WindowTabHeight;
    std::function<float()> WindowTabRowY;
};
THooks &Hooks();

// Named colours: the 147 colour keywords, first letter capital, in
// alphabetical order, then "Null" for 0.
const QList<QPair<QRgb, QString>> &NamedColours();
// The colour of a name (exact spelling); Blue when none has it.
QRgb GetColourValue(const QString &name);
// True when Name is one of the colour names GetColourValue knows.
bool IsColourName(const QString &name);
// The first name of a colour; "Blue" when none has it.
QString GetColourName(QRgb colour);
// The style colour of a control name; empty when the name has none.
QString StyleColourName(const QString &controlName);

void SetFormDefaults(QWidget *form, TResizeInfo &resizeInfo);
bool FMFormResize(QWidget *form, TResizeInfo &resizeInfo);
void FMFormResizeSaveInfo(QWidget *form, TResizeInfo &resizeInfo);
bool FMFormRescale(QWidget *form, const TRescaleTable &table, float yLimit);
// Index (from 1) of Name in the table; -1 when it is not there.
int FMFormRescaleFindComponent(const TRescaleTable &table, const QString &name);

// A size at which Text (with two blanks added when AddBlanks) fits a box of
// Width x Height; never below 1.
float FMAutoFontSize(const QFont &font, const QString &text, bool addBlanks, float maxSize, float width,
                     float height);
float FMAutoSizeLabelFontSize(QLabel *label);
QString FMGetLongestString(const QStringList &strings);
QSizeF FMTextExtent(const QFont &font, const QString &text);
// Draws Text into the rectangle unwrapped, centred across and at the top.
void FMTextOut(TCanvas &canvas, const QString &text, float x, float y, float width, float height);

// The main canvas's font; Get saves it and sets family and size from Font,
// Restore puts the saved ones back (always in pairs).
QFont FMCanvasGetFont();
void FMCanvasGet(const QFont &font);
void FMCanvasRestore();

void FMControlBeginUpdate(QWidget *control);
void FMControlEndUpdate(QWidget *control);
void FMControlRefresh(QWidget *control);
void FMControlBackColour(QWidget *control, QRgb colour);
// The one-argument form: the control's fill becomes orange.
void FMControlBackColour(QWidget *control);
void FMApplyStyleLookup(QWidget *control);
// Lets pending window events run while the main window is open.
void FMDoEvents();

// Tab widths: the text and a blank, at least a ninth and at most half of the
// usable width; a tab that reaches half is aligned to the leading edge.
struct TTabWidth {
    float Width = 0;
    bool LeftAligned = false;
};
TTabWidth FMTabWidthFor(const QFont &font, const QString &text, float usableWidth);
void FMTabWidth(QAbstractButton *tab);

// The hover hint: shown half a second after the pointer enters a control,
// hidden two seconds later or when the pointer leaves (tests may shorten both).
struct THintDelays {
    int Show = 500;
    int Hide = 2000;
};
THintDelays &HintDelays();
void FMImageControlMouseEnter(QWidget *control, const QString &text, float yOffset);
void FMImageControlMouseLeave(QWidget *control);
void FMTabItemMouseEnter(QWidget *tab, const QString &hintLine);
void FMTabItemMouseLeave(QWidget *tab);
QWidget *HoverTabItem();
QLabel *HintPanel();
QTimer *HintTimer();

// Makes N items fit the list's height when they do not at their present height.
void FMListBoxFitItems(QListWidget *listBox, int n);
int FMReadAndResetItemIndex(QListWidget *listBox);
QString GetSelectedItemForComboBox(const QComboBox *comboBox);
QString GetTextForComboBox(const QComboBox *comboBox);
void SetTextForComboBox(QComboBox *comboBox, const QString &text);

} // namespace FM
