/*
 * Builds a text viewer and fits the text to it before it is shown. MakeTextViewer creates the
 * form, puts the lines in the box and calls FormatForTextBox, which reads them back, has
 * WrapParagraphs join and cut them, and shortens the form when room is left over. ShowTextData
 * does the same and then shows the form. Mouse and key events go to the box first, so the form
 * watches them through an event filter and closes itself.
 */
#include "textwin/ui/Showtxt.h"

#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/ui/CommonForms.h"
#include "core/ui/VBUi.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

namespace {

// Design at 100 %: client 784 x 414.
constexpr int DesignWidth = 784;
constexpr int DesignHeight = 414;

QFont MenuSizedFont(const QWidget *form)
{
    QFont font = form->font();
    const int size = KyvTypes::Opt.GetStandardMenuFontSize();
    // A size of zero or less leaves the font's own size, as Qt accepts only positive point sizes.
    if (size > 0)
        font.setPointSize(size);
    return font;
}

} // namespace

TShowText::TShowText(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowText"));
    resize(DesignWidth, DesignHeight);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    TxtBox = new QPlainTextEdit(Panel);
    TxtBox->setObjectName(QStringLiteral("TxtBox"));
    TxtBox->setReadOnly(true);
    TxtBox->setLineWrapMode(QPlainTextEdit::NoWrap);   // wrapped by FormatForTextBox
    // A hidden widget gets its resize event only when it is about to be shown, but
    // FormatForTextBox measures the box before that, so the sizes are set here by hand.
    FitToForm();
    TxtBox->installEventFilter(this);
    TxtBox->viewport()->installEventFilter(this);
    BringToFrontTimer = new QTimer(this);
    connect(BringToFrontTimer, &QTimer::timeout, this, &TShowText::BringToFrontTimerTimer);
    FormCreate();
}

TShowText::~TShowText() = default;

void TShowText::FormCreate()
{
    // Until the main window has its desktop, nothing else would keep the
    // viewer in front of the windows being built.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (!MdiForm || !MdiForm->EnvLoaded)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setToolTip(Msgs::GetMessage(Msgs::HintShowTextWindow));
    Msgs::ClearExcessMessageLines();
    Common::SetFormDefaults(this);
    QFont font = MenuSizedFont(this);
    if (!KyvTypes::Opt.FontName.isEmpty())
        font.setFamily(KyvTypes::Opt.FontName);
    TxtBox->setFont(font);
    TxtBox->moveCursor(QTextCursor::Start);
}

// The panel fills the form and the text fills the panel.
void TShowText::FitToForm()
{
    Panel->setGeometry(rect());
    TxtBox->setGeometry(Panel->rect());
}

void TShowText::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitToForm();
}

void TShowText::BringToFrontTimerTimer() { VB::BringToFrontRtn(this, BringToFrontTimer); }

void TShowText::showEvent(QShowEvent *event)
{
    BringToFrontTimer->start(VB::BringToFrontInterval());
    QDialog::showEvent(event);
}

bool TShowText::eventFilter(QObject *watched, QEvent *event)
{
    // A text edit receives mouse presses on its viewport and key presses on itself, which is why
    // the filter sits on both objects. Returning true keeps the event from the box after close().
    if (event->type() == QEvent::MouseButtonPress && watched == TxtBox->viewport()) {
        close();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == TxtBox) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Covers the same keys when the form itself, not the box, has the focus.
void TShowText::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace Showtxt {

QStringList WrapParagraphs(const QStringList &Lines, const QFontMetrics &Metrics, int Width, int WrapChars)
{
    // The list starts with one empty paragraph to append to. The lines a, b, blank, c give the two
    // paragraphs "a b" and "c": one blank line only separates, and a second one in a row leaves an
    // empty paragraph. No lines at all give one empty line.
    QStringList paragraphs{QString()};
    for (const QString &raw : Lines) {
        QString line = raw;
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty()) {
            paragraphs.append(QString());
            continue;
        }
        QString &last = paragraphs.last();
        last += last.isEmpty() ? line : QLatin1Char(' ') + line;
    }
    QStringList out;
    for (QString paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            out.append(QString());
            continue;
        }
        // The rest is walked as a view, and whether it is wider than the box
        // is known from a head a few lines long: a log of a thousand lines is
        // one paragraph here, and copying and measuring all that was left for
        // each line cut made the viewer take minutes.
        QStringView rest(paragraph);
        // With WrapChars 80 the first 160 characters are measured, then 320 and so on, until a
        // piece is wider than Width or the whole rest has been measured and fits.
        const qsizetype head = std::max<qsizetype>(2 * qsizetype(std::max(WrapChars, 1)), 64);
        const auto tooWide = [&] {
            for (qsizetype length = head;; length *= 2) {
                if (Metrics.horizontalAdvance(rest.left(length).toString()) > Width)
                    return true;
                if (length >= rest.size())
                    return false;
            }
        };
        while (tooWide()) {
            // The cut goes by character count: with WrapChars 10, "aaaa bbbb cccc" has its last
            // blank at index 9, giving the line "aaaa bbbb" and the rest "cccc". Without a blank
            // after index 0 in that stretch the rest goes out as one line, whatever its width.
            const qsizetype blank = rest.left(std::max(WrapChars, 1)).lastIndexOf(u' ');
            if (blank <= 0)
                break;
            out.append(rest.left(blank).toString());
            rest = rest.mid(blank + 1);
        }
        out.append(rest.toString());
    }
    return out;
}

void FormatForTextBox(QWidget *Form, QPlainTextEdit *Memo)
{
    const QFontMetrics metrics(MenuSizedFont(Form));
    const int sampleWidth = std::max(metrics.horizontalAdvance(QString::fromLatin1(WrapSample)), 1);
    // The viewport's own size is known only once the viewer is shown.
    const int width = Memo->maximumViewportSize().width();
    // 61 is the length of WrapSample. A sample 488 pixels wide in a box of 784 gives 784 * 61 /
    // 488 = 98 characters.
    const int wrapChars = width * 61 / sampleWidth;
    const int lineHeight = metrics.height();
    // Registered as every temporary list of the program is, so a leak is named.
    TStringList *lines = StrngLst::TStringListCreate(QStringLiteral("ShowTxt.FormatForTextBox:Lines"));
    for (const QString &line : Memo->toPlainText().split(u'\n'))
        lines->Add(line);
    const QStringList wrapped = WrapParagraphs(lines->ToQStringList(), metrics, width, wrapChars);
    StrngLst::TStringListFreeAndNil(lines);
    Memo->setPlainText(wrapped.join(u'\n'));
    // Counts one line more than the text has. Nine lines of 18 pixels need 180; in a box 414 high
    // the form loses the other 234. A longer text leaves the form's height alone.
    const int needed = (int(wrapped.size()) + 1) * lineHeight;
    const int memoHeight = Memo->height();
    if (needed < memoHeight)
        Form->resize(Form->width(), Form->height() - (memoHeight - needed));
}

TShowText *MakeTextViewer(const QString &Caption, const QStringList &Lines)
{
    auto *form = new TShowText;
    form->setWindowTitle(Caption);
    form->TxtBox->setPlainText(Lines.join(u'\n'));
    FormatForTextBox(form, form->TxtBox);
    form->TxtBox->moveCursor(QTextCursor::Start);
    return form;
}

TShowText *ShowTextData(const QString &Caption, const QStringList &Lines)
{
    VB::ShowForm(MakeTextViewer(Caption, Lines));
    return nullptr;
}

} // namespace Showtxt
