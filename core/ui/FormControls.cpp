/*
 * Sorts Qt widgets into the program's control classes and lists the controls of a form. ClassOf
 * picks the class by a chain of casts, and Components walks the child tree with ClassOf and
 * IsContainer, so a change to either also changes which controls a form seems to have.
 * GiveFreeHotKey joins this walk to the caption routines: it reads the captions of the other
 * controls to find a free letter. Nothing is kept between calls.
 */
#include "core/ui/FormControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace FormControls {

namespace {

bool IsCheckList(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->flags() & Qt::ItemIsUserCheckable)
            return true;
    // No item has settled the question, as in a list that is still empty, so the dynamic property
    // decides; where it was not set it reads as false.
    return list->property("CheckList").toBool();
}

// The page control a widget is a sheet of, or null.
const QTabWidget *SheetOwner(const QWidget *w)
{
    // QTabWidget keeps its pages in a stack of its own, so the page control is the grandparent of
    // a sheet. A page of a stack with any other parent fails at the second cast.
    const QWidget *stack = w->parentWidget();
    if (!stack || !qobject_cast<const QStackedWidget *>(stack))
        return nullptr;
    const auto *tabs = qobject_cast<const QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(const_cast<QWidget *>(w)) >= 0 ? tabs : nullptr;
}

} // namespace

// The casts accept subclasses too, and the first match wins: a new test for a derived class has to
// stand before the test for its base.
TControlClass ClassOf(const QWidget *c)
{
    using C = TControlClass;
    if (!c)
        return C::Other;
    if (qobject_cast<const QPushButton *>(c))
        return C::Button;
    if (qobject_cast<const QCheckBox *>(c))
        return C::CheckBox;
    if (qobject_cast<const QRadioButton *>(c))
        return C::RadioButton;
    if (qobject_cast<const QToolButton *>(c))
        return C::SpeedButton;
    if (const auto *list = qobject_cast<const QListWidget *>(c))
        return IsCheckList(list) ? C::CheckListBox : C::ListBox;
    if (qobject_cast<const QTreeWidget *>(c))
        return C::TreeView;
    if (qobject_cast<const QComboBox *>(c))
        return C::ComboBox;
    if (qobject_cast<const QLineEdit *>(c))
        return C::Edit;
    if (qobject_cast<const QPlainTextEdit *>(c))
        return C::Memo;
    if (qobject_cast<const QTextEdit *>(c))
        return C::RichEdit;
    if (qobject_cast<const QLabel *>(c))
        return C::StaticText;
    if (qobject_cast<const QGroupBox *>(c))
        return C::GroupBox;
    if (qobject_cast<const QTabWidget *>(c))
        return C::PageControl;
    if (qobject_cast<const QTabBar *>(c))
        return C::TabControl;
    if (qobject_cast<const QSpinBox *>(c))
        return C::UpDown;
    if (qobject_cast<const QProgressBar *>(c))
        return C::ProgressBar;
    if (qobject_cast<const QScrollBar *>(c))
        return C::ScrollBar;
    // Asked before the panel test, so a plain QFrame used as a page is a tab sheet. A page that is
    // itself a list has already been given its list class above.
    if (SheetOwner(c))
        return C::TabSheet;
    // Only a plain frame is a panel: labels and item views are frames too.
    if (c->metaObject() == &QFrame::staticMetaObject)
        return C::Panel;
    return C::Other;
}

QString ClassName(TControlClass c)
{
    using C = TControlClass;
    switch (c) {
    case C::Button: return QStringLiteral("TButton");
    case C::CheckBox: return QStringLiteral("TCheckBox");
    case C::CheckListBox: return QStringLiteral("TCheckListBox");
    case C::ComboBox: return QStringLiteral("TComboBox");
    case C::Edit: return QStringLiteral("TEdit");
    case C::Memo: return QStringLiteral("TMemo");
    case C::RichEdit: return QStringLiteral("TRichEdit");
    case C::ListBox: return QStringLiteral("TListBox");
    case C::StaticText: return QStringLiteral("TStaticText");
    case C::Panel: return QStringLiteral("TPanel");
    case C::GroupBox: return QStringLiteral("TGroupBox");
    case C::PageControl: return QStringLiteral("TPageControl");
    case C::TabSheet: return QStringLiteral("TTabSheet");
    case C::TabControl: return QStringLiteral("TTabControl");
    case C::SpeedButton: return QStringLiteral("TSpeedButton");
    case C::TreeView: return QStringLiteral("TTreeView");
    case C::UpDown: return QStringLiteral("TUpDown");
    case C::ProgressBar: return QStringLiteral("TProgressBar");
    case C::RadioButton: return QStringLiteral("TRadioButton");
    case C::ScrollBar: return QStringLiteral("TScrollBar");
    case C::Other: break;
    }
    return QStringLiteral("Other");
}

bool HasFont(TControlClass c)
{
    using C = TControlClass;
    return c != C::Other && c != C::UpDown && c != C::ProgressBar && c != C::ScrollBar;
}

QString Caption(const QWidget *c)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (const auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title();
    if (const QTabWidget *tabs = SheetOwner(c))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget *>(c)));
    return QString();
}

// Tests in the same order as Caption, so the text goes back to where it was read from; for a sheet
// that is its tab. A control without a caption is left alone.
void SetCaption(QWidget *c, const QString &text)
{
    if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(text);
    else if (const QTabWidget *tabs = SheetOwner(c))
        const_cast<QTabWidget *>(tabs)->setTabText(tabs->indexOf(c), text);
}

QChar HotKeyOf(const QString &caption)
{
    // The bound keeps one character after i, so a lone "&" at the end marks nothing. In "Find &&
    // &Replace" the pair is stepped over whole and the result is R; without the extra step its
    // second "&" would pass for a mark.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

void GiveFreeHotKey(QWidget *form, QWidget *control)
{
    // The control's own key is left out of the set, or it would block itself.
    QSet<QChar> used;
    for (const QWidget *other : Components(form))
        if (other != control)
            if (const QChar key = HotKeyOf(Caption(other)); !key.isNull())
                used.insert(key);
    const QString caption = Caption(control);
    if (!HotKeyOf(caption).isNull() && !used.contains(HotKeyOf(caption)))
        return;
    QString plain;
    // "S&ave && E&xit" becomes "Save && Exit". Afterwards each "&" the search below meets is the
    // first of a pair, which is why it can skip two characters.
    for (int i = 0; i < caption.size(); ++i) {
        // A mark already there is dropped; "&&" stays.
        if (caption[i] == u'&' && !(i + 1 < caption.size() && caption[i + 1] == u'&'))
            continue;
        plain += caption[i];
        if (caption[i] == u'&')
            plain += caption[++i];
    }
    for (int i = 0; i < plain.size(); ++i) {
        if (plain[i] == u'&') {
            ++i;
            continue;
        }
        // With plain "Save" and S in use, i = 1 gives "S&ave" and the key A. The set holds upper
        // case, so the letter is raised before the lookup.
        if (plain[i].isLetterOrNumber() && !used.contains(plain[i].toUpper())) {
            SetCaption(control, plain.left(i) + u'&' + plain.mid(i));
            return;
        }
    }
    // Nothing is free: writing the plain text also removes a mark that clashed with another
    // control.
    SetCaption(control, plain);
}

int SheetIndex(const QWidget *c)
{
    const QTabWidget *tabs = c ? SheetOwner(c) : nullptr;
    return tabs ? tabs->indexOf(const_cast<QWidget *>(c)) : -1;
}

bool IsContainer(const QWidget *c)
{
    switch (ClassOf(c)) {
    case TControlClass::Panel:
    case TControlClass::GroupBox:
    case TControlClass::PageControl:
    case TControlClass::TabSheet: return true;
    case TControlClass::Other:
        // Plain holders (a widget used for a layout, a stack, a button box)
        // are looked through; any other unknown widget is one control.
        return c->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QStackedWidget *>(c)
            || qobject_cast<const QDialogButtonBox *>(c);
    default: return false;
    }
}

namespace {
void Collect(QWidget *parent, QList<QWidget *> &out)
{
    for (QObject *o : parent->children()) {
        // Layouts and actions are children but no widgets; a child that is a window, such as a
        // nested dialog, is a form of its own.
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        const TControlClass c = ClassOf(w);
        // The page control's own stack and tab bar are Qt's inner parts:
        // only the sheets in the stack are controls of the form.
        if (qobject_cast<QTabWidget *>(parent)) {
            // With the stack as the new parent, each sheet takes the normal path below and its
            // controls follow it.
            if (qobject_cast<QStackedWidget *>(w))
                Collect(w, out);
            continue;
        }
        // A plain holder is not listed, but its children are, as if they sat directly in the
        // parent. An unknown widget that is no holder is listed and not entered; nor is a combo
        // box, which keeps its inner edit out.
        if (c != TControlClass::Other || !IsContainer(w))
            out.append(w);
        if (IsContainer(w))
            Collect(w, out);
    }
}
} // namespace

QList<QWidget *> Components(QWidget *Form)
{
    QList<QWidget *> out;
    if (Form)
        Collect(Form, out);
    return out;
}

} // namespace FormControls
