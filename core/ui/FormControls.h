#pragma once
// The one table that names the program's control classes for the Qt widgets
// that stand for them. The form conventions, the monitor scaler and the
// developer's layout dump all ask it, so a widget is the same class to each.
//
//   button QPushButton       check box QCheckBox       combo QComboBox
//   check list / list QListWidget (check list when an item is checkable)
//   edit QLineEdit           memo QPlainTextEdit       rich edit QTextEdit
//   static text QLabel       panel QFrame              group box QGroupBox
//   page control QTabWidget  tab sheet (a page of one) tab control QTabBar
//   speed button QToolButton tree QTreeWidget          up-down QSpinBox
//   progress bar QProgressBar radio button QRadioButton scroll bar QScrollBar
//
// Qt has one label class, and it reaches screen readers, so QLabel is the
// static text and no label class is refused.
#include <QList>
#include <QString>

class QFont;
class QWidget;

namespace FormControls {

enum class TControlClass {
    Other,
    Button,
    CheckBox,
    CheckListBox,
    ComboBox,
    Edit,
    Memo,
    RichEdit,
    ListBox,
    StaticText,
    Panel,
    GroupBox,
    PageControl,
    TabSheet,
    TabControl,
    SpeedButton,
    TreeView,
    UpDown,
    ProgressBar,
    RadioButton,
    ScrollBar,
};

TControlClass ClassOf(const QWidget *Control);
// "TButton", "TCheckBox", ...; "Other" for a widget outside the table.
QString ClassName(TControlClass Class);
// The class keeps a font and shows text (false: bounds only).
bool HasFont(TControlClass Class);
// The text the control shows as its caption; empty for controls without one.
QString Caption(const QWidget *Control);
void SetCaption(QWidget *Control, const QString &Text);
// The hot key a caption marks with "&" (upper case); a null QChar when none
// ("&&" draws an "&" and marks nothing).
QChar HotKeyOf(const QString &Caption);
// Marks the first letter of Control's caption that no other control of Form
// uses as its hot key: for a caption made after the form's defaults gave
// out the hot keys. The caption stays unmarked when every letter is taken.
void GiveFreeHotKey(QWidget *Form, QWidget *Control);
// The page index of a tab sheet in its page control; -1 for any other widget.
int SheetIndex(const QWidget *Control);
// Controls that hold other controls of the form (panels, group boxes, page
// controls and their sheets, and Qt's plain holder widgets).
bool IsContainer(const QWidget *Control);

// The form's controls in component order (depth first, in creation order),
// without the inner widgets that Qt builds inside a control (the edit of a
// combo or spin box, the scroll bars of a list).
QList<QWidget *> Components(QWidget *Form);

} // namespace FormControls
