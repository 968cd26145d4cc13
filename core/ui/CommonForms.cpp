#include "core/ui/CommonForms.h"
#include "core/ui/CommonControls.h"

#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/UniCode.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormScalingUi.h"
#include "core/ui/RyMenus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace Common {

using FormControls::TControlClass;

namespace {

// A caption's "&" marks a hot key and is not drawn; "&&" draws one "&".
QString DrawnText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

// Below this the font is not shrunk further: 3 points is the smallest size.
constexpr int SmallestShrinkFrom = 4;

// The hint's lines are about this long.
constexpr int HintLineLength = 25;

const QString CrLf = QStringLiteral("\r\n");

// clCream of the system's colour table.
const QColor Cream(255, 251, 240);

int lastOkButtonWidth = 0;

bool IsMainWindow(const QWidget *form) { return MdiForm && form && MdiForm->WindowObject() == form; }

// The 1-based position of the first blank at or after From (0: none).
int BlankAtOrAfter(const QString &s, int from)
{
    for (int i = std::max(from, 1); i <= s.size(); ++i)
        if (s[i - 1] == u' ')
            return i;
    return 0;
}

// The 1-based position of the first blank at or before From (0: none).
int BlankAtOrBefore(const QString &s, int from)
{
    for (int i = std::min(from, int(s.size())); i >= 1; --i)
        if (s[i - 1] == u' ')
            return i;
    return 0;
}

// The state of one SetFormDefaults call.
struct TFormDefaults {
    QWidget *Form = nullptr;
    bool StandardFont = true;
    bool ShowHints = true;
    int MenuFontSize = 0;
    THotKeys HotKeys;
    // The box around every control, in form coordinates.
    int Left = INT_MAX, Right = INT_MIN, Top = INT_MAX, Bottom = INT_MIN;
    QFrame *LargestPanel = nullptr;
    // The form had a size of its own before the set-up (Qt sizes a form
    // nobody sized as it shows).
    bool Sized = false;

    bool HasBox() const { return Left <= Right && Top <= Bottom; }
};

void Standard(TFormDefaults &d, QWidget *c)
{
    QFont f = c->font();
    SetStandardFont(d.StandardFont, f, d.MenuFontSize);
    c->setFont(f);
}

// A colour pair that would hide the text (options not loaded yet) is not
// applied: the control keeps the style's colours.
void SetColours(QWidget *c, TWindowTypes kind)
{
    const TColor back = KyvTypes::Opt.BackColor[kind];
    const TColor text = KyvTypes::Opt.TextColor[kind];
    if (back == text)
        return;
    QPalette p = c->palette();
    p.setColor(QPalette::Base, ToQColor(back));
    p.setColor(QPalette::Text, ToQColor(text));
    c->setPalette(p);
}

void SetTextColour(QWidget *c, TColor colour)
{
    QPalette p = c->palette();
    p.setColor(QPalette::WindowText, ToQColor(colour));
    c->setPalette(p);
}

void FitFont(TFormDefaults &d, QWidget *c, int width, int height)
{
    QFont f = c->font();
    AutoFontSize(d.Form, f, width, height, FormControls::Caption(c));
    c->setFont(f);
}

void HotKey(TFormDefaults &d, QWidget *c)
{
    FormControls::SetCaption(c, AddHotKey(d.HotKeys, FormControls::Caption(c), c->parentWidget()));
}

void FindFormDomain(TFormDefaults &d, QWidget *c)
{
    // A sheet lies inside its page control, which joins the box itself; Qt
    // sizes a sheet only once it is shown.
    if (FormControls::ClassOf(c) == TControlClass::TabSheet)
        return;
    // Qt places a child relative to its parent's outer edge, so the parents'
    // offsets alone give the place on the form.
    const QPoint at = c->mapTo(d.Form, QPoint(0, 0));
    d.Left = std::min(d.Left, at.x());
    d.Right = std::max(d.Right, at.x() + c->width());
    d.Top = std::min(d.Top, at.y());
    d.Bottom = std::max(d.Bottom, at.y() + c->height());
}

// The hint as designed is kept with the control, so a form set up again
// (or with hints turned back on) formats the designed text, never a
// formatted one, and turning hints off loses nothing.
const char *const DesignedHint = "DesignedHint";

void DefaultHint(TFormDefaults &d, QWidget *c)
{
    QString hint = c->property(DesignedHint).toString();
    if (hint.isEmpty() && !c->toolTip().isEmpty()) {
        hint = c->toolTip();
        c->setProperty(DesignedHint, hint);
    }
    if (!hint.isEmpty())
        c->setToolTip(d.ShowHints ? FmtHint(hint) : QString());
    FindFormDomain(d, c);
}

// The caption a button takes from the interface language, by its name.
QString MainWindowButtonCaption(const QString &name, bool &isOk)
{
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    isOk = is("CmdOk");
    if (isOk)
        return MdiForm->CmdOKCaption;
    if (is("CmdCancel"))
        return MdiForm->CmdCancelCaption;
    if (is("CmdHelp"))
        return MdiForm->CmdHelpCaption;
    if (is("CmdExit"))
        return MdiForm->CmdExitCaption;
    if (is("CmdYes"))
        return MdiForm->CmdYesCaption;
    if (is("CmdNo"))
        return MdiForm->CmdNoCaption;
    if (name.startsWith(QLatin1String("CmdBrowse"), Qt::CaseInsensitive))
        return MdiForm->CmdBrowseCaption;
    if (is("CmdApply"))
        return MdiForm->CmdApplyCaption;
    return QString();
}

void DefaultButton(TFormDefaults &d, QPushButton *b)
{
    Standard(d, b);
    const QString formName = d.Form->objectName();
    bool isOk = false;
    const QString caption = MdiForm ? MainWindowButtonCaption(b->objectName(), isOk) : QString();
    if (!caption.isEmpty()) {
        b->setText(caption);
        if (isOk)
            lastOkButtonWidth = b->width();
        // OK's own mark still blocks its character for the page's other
        // controls, so no two controls share a hot key.
        if (!isOk || caption.contains(u'&'))
            HotKey(d, b);
    } else if (formName != QLatin1String("BasicEditor") && formName != QLatin1String("LanguageTranslationToolForm")
               && formName != QLatin1String("MultiMedia")) {
        HotKey(d, b);
    }
    // A button its layout sizes has no size of its own yet: fitting its
    // font to nothing would shrink the text to a few pixels.
    if (!IsMainWindow(d.Form) && b->width() > 0 && b->height() > 0)
        FitFont(d, b, b->width() * 9 / 10, b->height());
}

// A screen reader reads a list one item after the other, down one column;
// items side by side in columns would be read out of order. Qt's lists
// scroll sideways as far as their widest item by themselves, so no scroll
// width is set.
void DefaultListColumns(TFormDefaults &d, QListView *list, bool checkList)
{
    if (IsMainWindow(d.Form) || !Services::Shell.ScreenReaderMode())
        return;
    list->setWrapping(false);
    list->setFlow(QListView::TopToBottom);
    if (checkList && MdiForm)
        list->setFrameShape(QFrame::StyledPanel);
}

// A screen reader reads a text that names a list or an edit box from its
// left edge.
bool NamesListOrEdit(const QWidget *buddy)
{
    const TControlClass kind = FormControls::ClassOf(buddy);
    return kind == TControlClass::ListBox || kind == TControlClass::CheckListBox || kind == TControlClass::Edit;
}

void DefaultStaticText(TFormDefaults &d, QLabel *l)
{
    const int least = FormScaling::ScaleForMonitor(20);
    if (l->height() < least)
        l->resize(l->width(), least);
    l->setAutoFillBackground(true);
    if (l->buddy())
        HotKey(d, l);
    Standard(d, l);
    SetTextColour(l, KyvTypes::Opt.TextColor[wcMarkup]);
    if (MdiForm && l->buddy()) {
        FitFont(d, l, l->width(), l->height());
        if (Services::Shell.ScreenReaderMode() && NamesListOrEdit(l->buddy()))
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void DefaultComponent(TFormDefaults &d, QWidget *c)
{
    using C = TControlClass;
    const C kind = FormControls::ClassOf(c);
    switch (kind) {
    case C::Button: DefaultButton(d, static_cast<QPushButton *>(c)); break;
    case C::CheckBox:
        HotKey(d, c);
        Standard(d, c);
        FitFont(d, c, c->width(), c->height());
        break;
    case C::RadioButton:
        Standard(d, c);
        HotKey(d, c);
        break;
    case C::CheckListBox:
    case C::ListBox:
    case C::TreeView: {
        Standard(d, c);
        if (kind == C::CheckListBox) {
            QFont f = c->font();
            f.setBold(false);
            c->setFont(f);
        }
        if (kind == C::TreeView)
            static_cast<QAbstractItemView *>(c)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else
            DefaultListColumns(d, static_cast<QListView *>(c), kind == C::CheckListBox);
        SetColours(c, wcPassageWindow);
        break;
    }
    case C::ComboBox: {
        auto *combo = static_cast<QComboBox *>(c);
        combo->setMaxVisibleItems(16);
        SetColours(c, wcPassageWindow);
        // The search text and the word wheel show the searched module's own
        // letters, so those boxes keep the font their form gave them.
        const QString formName = d.Form->objectName();
        if (formName != QLatin1String("Search") && formName != QLatin1String("WordWheel"))
            Standard(d, c);
        const int fontHeight = QFontMetrics(c->font()).height();
        if (fontHeight > c->height())
            c->resize(c->width(), fontHeight + 2);
        FitFont(d, c, c->width(), c->height());
        break;
    }
    case C::Edit: {
        Standard(d, c);
        SetColours(c, wcEditorWindow);
        const int least = QFontInfo(c->font()).pixelSize() + 7;
        if (c->height() < least)
            c->resize(c->width(), least);
        if (MdiForm && Services::Shell.ScreenReaderMode() && static_cast<QLineEdit *>(c)->isReadOnly())
            c->setFocusPolicy(Qt::ClickFocus);
        break;
    }
    case C::GroupBox:
    case C::ProgressBar: Standard(d, c); break;
    case C::Memo:
    case C::RichEdit:
    case C::UpDown: break;
    case C::PageControl:
        RyMenus::OnPageControlDrawTabAssign(static_cast<QTabWidget *>(c));
        c->setFocusPolicy(Qt::StrongFocus);
        Standard(d, c);
        break;
    case C::Panel: {
        auto *panel = static_cast<QFrame *>(c);
        if (panel->lineWidth() == 3)
            panel->setLineWidth(2);
        Standard(d, c);
        if (!d.LargestPanel
            || (panel->width() > d.LargestPanel->width() && panel->height() > d.LargestPanel->height()))
            d.LargestPanel = panel;
        break;
    }
    case C::ScrollBar: c->setFocusPolicy(Qt::NoFocus); return; // no hint, no box
    case C::SpeedButton: {
        auto *b = static_cast<QToolButton *>(c);
        b->setAutoRaise(true);
        Standard(d, c);
        QFont f = c->font();
        f.setPointSize(13);
        c->setFont(f);
        break;
    }
    case C::StaticText: DefaultStaticText(d, static_cast<QLabel *>(c)); break;
    case C::TabControl: {
        QFont f = c->font();
        if (d.MenuFontSize > 0)
            f.setPointSize(d.MenuFontSize);
        c->setFont(f);
        c->setFocusPolicy(Qt::StrongFocus);
        break;
    }
    case C::TabSheet: break;
    case C::Other:
        if (auto *bar = qobject_cast<QMenuBar *>(c); bar && RyMenus::Painter()) {
            RyMenus::Painter()->SetFont(d.Form->font());
            RyMenus::Painter()->Add(bar);
        }
        return;
    }
    DefaultHint(d, c);
}

void DefaultFormBegin(TFormDefaults &d)
{
    QWidget *form = d.Form;
    const QString name = form->objectName();
    d.StandardFont = name != QLatin1String("AstroCalculator");
    d.MenuFontSize = KyvTypes::Opt.GetStandardMenuFontSize();
    QFont f = form->font();
    SetStandardFont(d.StandardFont, f, d.MenuFontSize);
    Msgs::CheckExcessMessageLines(QStringLiteral("Common.SetFormDefaults ") + name);
    // The dictionary view sits beside the text the user reads: hints there
    // would cover it at every move of the mouse.
    d.ShowHints = MdiForm ? MdiForm->ShowHintsFlg && MdiForm->DictionaryForm != form : true;
    if (MdiForm && MdiForm->DebugFlg && KyvTypes::Userlevel(ulDeveloper) && !form->windowTitle().contains(name))
        form->setWindowTitle(form->windowTitle() + QStringLiteral(" <") + name + QLatin1Char('>'));
    if (MdiForm && !IsMainWindow(form) && !Services::TextWindowQueries.IsMdiChild(form)
        && !Services::NotesQueries.IsBasicEditorForm(form))
        FormScaling::SetFormScaling(form);
    if (!KyvTypes::Opt.StandardMenuFontName.isEmpty())
        f.setFamily(KyvTypes::Opt.StandardMenuFontName);
    if (d.MenuFontSize > 0)
        f.setPointSize(d.MenuFontSize);
    form->setFont(f);
    SetFormColour(form);
}

void SetFormDomain(TFormDefaults &d)
{
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    // Qt's size of a form is its client area: no frame to add.
    const int width = std::min(std::max(d.Form->width(), d.Right + d.Left), area.W);
    const int height = std::min(std::max(d.Form->height(), d.Bottom + d.Top), area.H);
    d.Form->resize(width, height);
}

void CentreForm(QWidget *form)
{
    if (!Services::TextWindowQueries.CentreForm.IsStandIn()) {
        Services::TextWindowQueries.CentreForm(form);
        return;
    }
    // Without the text windows' own routine: the middle of the work area.
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    form->move(area.L + (area.W - form->width()) / 2, area.T + (area.H - form->height()) / 2);
}

// The main window's resize handler lent to a dialog: every resize of the
// dialog is passed to OnFormResize. Owned by the dialog.
class TModalFormResize : public QObject {
public:
    static constexpr const char *Name = "ModalFormResize";
    explicit TModalFormResize(QWidget *form) : QObject(form)
    {
        setObjectName(QLatin1String(Name));
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            OnFormResize(static_cast<QWidget *>(watched));
        return false;
    }
};

// A dialog of fixed design keeps the size it was set up with: the main
// window records it as its modal form and lends it its resize handler. A
// form with a layout sizes its controls itself, and the video form may be
// resized by the user.
void RecordModalForm(const TFormDefaults &d)
{
    QWidget *form = d.Form;
    if (!MdiForm || !d.Sized || !form->isWindow() || form->layout() || form->objectName() == QLatin1String("MultiMedia"))
        return;
    MdiForm->ModalForm = form;
    MdiForm->ModalWidth = form->width();
    MdiForm->ModalHeight = form->height();
    if (!form->findChild<QObject *>(QLatin1String(TModalFormResize::Name), Qt::FindDirectChildrenOnly))
        new TModalFormResize(form);
}

void DefaultFormEnd(TFormDefaults &d)
{
    QWidget *form = d.Form;
    const bool editor = Services::NotesQueries.IsBasicEditorForm(form);
    if (IsMainWindow(form) || editor)
        return;
    const int formType = Services::TextWindowQueries.FormType(form);
    if (formType == 1 || formType == 2)
        return;
    if (d.HasBox())
        SetFormDomain(d);
    RecordModalForm(d);
    CentreForm(form);
}

} // namespace

QString AddHotKey(THotKeys &HotKeys, const QString &Text, const QWidget *Parent)
{
    const int page = std::max(0, FormControls::SheetIndex(Parent));
    while (HotKeys.size() <= page)
        HotKeys.append(QSet<QChar>());
    QSet<QChar> &used = HotKeys[page];
    const int amp = Text.indexOf(u'&');
    if (amp >= 0) {
        if (amp + 1 < Text.size()) {
            used.insert(Text[amp + 1]);
            Msgs::AddHotKeyToSystem(Text[amp + 1]);
        }
        return Text;
    }
    for (int i = 0; i + 1 < Text.size(); ++i) {
        if (!UniCode::IsTokenCharacter(Text[i]))
            continue;
        const QChar upper = UniCode::ToUpper(Text[i]);
        Msgs::AddHotKeyToSystem(upper);
        if (used.contains(upper))
            continue;
        used.insert(upper);
        QString out = Text;
        out.insert(i, u'&');
        return out;
    }
    return Text;
}

QString FmtHint(const QString &Hint)
{
    QString s = Hint.trimmed();
    s.replace(QStringLiteral("\\n"), CrLf);
    s = s.trimmed();
    s.remove(u'&');
    if (s.contains(u'\r') || s.contains(u'\n'))
        return s;
    const int bar = s.indexOf(u'|');
    if (bar >= 0)
        s = s.left(bar).trimmed();
    const int length = int(s.size());
    const int lines = (length - 1) / HintLineLength;
    if (lines <= 1)
        return s;
    const int segment = length / lines;
    for (int k = lines - 1; k >= 1; --k) {
        const int target = k * segment;
        const int after = BlankAtOrAfter(s, target);
        const int before = BlankAtOrBefore(s, target);
        const bool useAfter = after > 0 && after - target < target - before;
        // Positions count from 1; before = 0 (no blank) puts the break first.
        const int at = useAfter ? after : before;
        s.insert(std::max(at - 1, 0), CrLf);
    }
    return CrLf + s;
}

void AutoFontSize(QWidget *Form, QFont &Font, int Width, int Height, const QString &Caption)
{
    Q_UNUSED(Form); // the form's own font is never touched: we measure on a copy
    if (Font.pointSize() <= 0)
        return; // a pixel-sized font is fixed by its design
    QFont canvas = Font;
    const int menuSize = KyvTypes::Opt.GetStandardMenuFontSize();
    if (canvas.pointSize() < menuSize)
        canvas.setPointSize(menuSize);
    Height = std::clamp(Height, FormScaling::ScaleForMonitor(20), FormScaling::ScaleForMonitor(25));
    const QString text = DrawnText(Caption);
    auto width = [&] { return QFontMetrics(canvas).horizontalAdvance(text); };
    auto height = [&] { return QFontMetrics(canvas).height(); };
    if (height() > Height || width() > Width) {
        while (width() > Width - 2 && canvas.pointSize() >= SmallestShrinkFrom)
            canvas.setPointSize(canvas.pointSize() - 1);
        while (height() > Height - 2 && canvas.pointSize() >= SmallestShrinkFrom)
            canvas.setPointSize(canvas.pointSize() - 1);
    }
    Font.setPointSize(canvas.pointSize());
}

void SetStandardFont(bool Standard, QFont &Font, int Size)
{
    if (!Standard)
        return;
    if (!KyvTypes::Opt.StandardMenuFontName.isEmpty())
        Font.setFamily(KyvTypes::Opt.StandardMenuFontName);
    const TFontStyles style = KyvTypes::Opt.StandardMenuFontStyle;
    Font.setBold(style.Contains(fsBold));
    Font.setItalic(style.Contains(fsItalic));
    Font.setUnderline(style.Contains(fsUnderline));
    Font.setStrikeOut(style.Contains(fsStrikeOut));
    if (Size > 0)
        Font.setPointSize(Size);
}

void SetFormColour(QWidget *Form)
{
    QPalette p = Form->palette();
    p.setColor(QPalette::Window, Cream);
    Form->setPalette(p);
    Form->setAutoFillBackground(true);
}

void SetHintFontSize(QWidget *Form)
{
    QFont f = Form->font();
    const int size = KyvTypes::Opt.GetStandardMenuFontSize();
    if (size > 0)
        f.setPointSize(size);
    QToolTip::setFont(f);
}

void SetFormDefaults(QWidget *Form)
{
    if (!Form)
        return;
    TFormDefaults d;
    d.Form = Form;
    d.Sized = Form->testAttribute(Qt::WA_Resized);
    DefaultFormBegin(d);
    const QList<QWidget *> controls = FormControls::Components(Form);
    for (QWidget *c : controls)
        DefaultComponent(d, c);
    DefaultFormEnd(d);
    // The speed buttons once more, now that the form's size is final.
    for (QWidget *c : controls)
        if (FormControls::ClassOf(c) == TControlClass::SpeedButton) {
            Standard(d, c);
            QFont f = c->font();
            f.setPointSize(13);
            c->setFont(f);
        }
}

int LastOkButtonWidth() { return lastOkButtonWidth; }

void OnFormResize(QWidget *Sender)
{
    if (!MdiForm || !Sender || MdiForm->ModalForm != Sender)
        return;
    // A size given before the dialog shows (its own set-up, the fit to the
    // screen) is its design; Qt reports it only as the dialog is shown.
    if (!Sender->isVisible() || MdiForm->ModalWidth <= 0 || MdiForm->ModalHeight <= 0) {
        MdiForm->ModalWidth = Sender->width();
        MdiForm->ModalHeight = Sender->height();
        return;
    }
    if (Sender->width() != MdiForm->ModalWidth || Sender->height() != MdiForm->ModalHeight)
        Sender->resize(MdiForm->ModalWidth, MdiForm->ModalHeight);
}

void ClearModalForm()
{
    if (!MdiForm)
        return;
    MdiForm->ModalForm = nullptr;
    MdiForm->ModalWidth = 0;
    MdiForm->ModalHeight = 0;
}

} // namespace Common
