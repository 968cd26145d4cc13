// Clpbrd: pasting the clipboard into a running word processor, found among
// the desktop's top-level windows by the table below.
#include "textwin/ui/Clpbrd.h"

#include "core/Common.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "core/VB.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/SelWp.h"
#include "textwin/ui/WordProcessorPort.h"

#include <QTimer>

#include <array>

namespace Clpbrd {

namespace {

using TTable = std::array<TWordProcessor, WordProcessorRows>;

// The starting table, kept unchanged so that a reset can copy it again. A row's position is the
// index the lookups return, so inserting a row shifts the rows after it, and a longer list does
// not compile until WordProcessorRows is raised.
const TTable &InitialTable()
{
    // Row 0 has blank patterns and RTF true, which is the answer ClipWPUsesRTF gives when nothing
    // is found. The two EditPad rows share the class TApplication and are told apart by title.
    static const TTable table{{
        {QString(), QString(), true, QString()},
        {QStringLiteral("EditPad Lite"), QStringLiteral("TApplication"), false, QStringLiteral("EditPad Lite")},
        {QStringLiteral("EditPad Pro"), QStringLiteral("TApplication"), false, QStringLiteral("EditPad Pro")},
        {QStringLiteral("Eudora"), QStringLiteral("EudoraMainWindow"), true, QString()},
        {QStringLiteral("Firefox"), QStringLiteral("MozillaWindowClass"), true, QString()},
        {QStringLiteral("Lotus Free Lance Graphics"), QStringLiteral("FLWApp"), true, QString()},
        {QStringLiteral("Microsoft Word"), QStringLiteral("OpusApp"), true, QString()},
        {QStringLiteral("NotePad"), QStringLiteral("Notepad"), false, QString()},
        {QStringLiteral("NotePad++"), QStringLiteral("Notepad++"), false, QString()},
        {QStringLiteral("OpenOffice Writer/Impress"), QStringLiteral("SALFRAME"), true, QString()},
        {QStringLiteral("Outlook Express"), QStringLiteral("ATH_Note"), true, QString()},
        {QStringLiteral("Power Point Presenters Mode"), QStringLiteral("PP??FrameClass"), false, QString()},
        {QStringLiteral("Power Point"), QStringLiteral("PP?FrameClass"), false, QString()},
        {QStringLiteral("Sing And Read"), QStringLiteral("ThunderRT?Main"), false, QStringLiteral("Sing And Read")},
        {QStringLiteral("TextPad"), QStringLiteral("TextPad*"), false, QString()},
        {QStringLiteral("ThunderBird"), QStringLiteral("MozillaUIWindowClass"), false, QString()},
        {QStringLiteral("WPS Office"), QStringLiteral("QWidget"), true, QStringLiteral("WPS")},
        {QStringLiteral("Word Perfect 8_10"), QStringLiteral("WordPerfect.*"), true, QString()},
        {QStringLiteral("Word Perfect"), QStringLiteral("Word Perfect *"), true, QString()},
        {QStringLiteral("WordPad"), QStringLiteral("WordPadClass"), false, QString()},
        {QStringLiteral("WordPro"), QStringLiteral("WordProAppWndNt"), true, QString()},
    }};
    return table;
}

TTable &Table()
{
    // A working copy made on the first call. The lookups write into it, so what one call learns
    // changes what the next one matches.
    static TTable table = InitialTable();
    return table;
}

// The comparison gives 0 for a match. The side holding the wildcards goes second, so swapping the
// arguments would change the result.
bool Matches(const QString &text, const QString &pattern) { return Common::WildStringCompareText(text, pattern) == 0; }

// The desktop's top-level windows, one per class and title, both lower-cased.
QList<WordProcessorPort::TWindow> WindowList()
{
    QList<WordProcessorPort::TWindow> list;
    for (const WordProcessorPort::TWindow &window : WordProcessorPort::Port().TopLevelWindows()) {
        const WordProcessorPort::TWindow item{UniCode::ToLower(window.ClassName), UniCode::ToLower(window.Title),
                                              window.Handle};
        // Two windows with equal class and title count as one entry, and the handle met first is
        // the one kept.
        const bool listed = std::any_of(list.cbegin(), list.cend(), [&](const WordProcessorPort::TWindow &w) {
            return w.ClassName == item.ClassName && w.Title == item.Title;
        });
        if (!listed)
            list.append(item);
    }
    return list;
}

// The first window whose class and title match (an empty title matches any).
quintptr FindWindow(const QList<WordProcessorPort::TWindow> &list, const QString &className, const QString &title)
{
    // List order decides between several matching windows, so the result follows the order in
    // which the port reported them.
    for (const WordProcessorPort::TWindow &window : list)
        if (Matches(window.ClassName, className) && (title.isEmpty() || Matches(window.Title, title)))
            return window.Handle;
    return 0;
}

} // namespace

// Out-of-range rows are clamped: -1 gives row 0 and 30 gives row 20. The reference points into the
// working table, so its contents can change with a later lookup or reset.
const TWordProcessor &WordProcessor(int Row) { return Table()[size_t(std::clamp(Row, 0, WordProcessorRows - 1))]; }

void ResetWordProcessors() { Table() = InitialTable(); }

TEditorTarget &EditorTarget()
{
    static TEditorTarget target;
    return target;
}

bool IsEditorTarget()
{
    const TEditorTarget &editor = EditorTarget();
    // The function is tested before the call, because calling an empty std::function throws.
    return editor.IsBasicEditorClipboardTarget && editor.IsBasicEditorClipboardTarget();
}

int GetWpIndexFromName(const QString &Name)
{
    TTable &table = Table();
    for (int row = 0; row < WordProcessorRows; ++row)
        if (Matches(table[size_t(row)].Name, Name)) {
            // The filled name replaces the table's own, so later searches and the list of running
            // programs use it.
            table[size_t(row)].Name = Common::WildStringCopy(table[size_t(row)].Name, Name);
            return row;
        }
    return 0;
}

// Works in three stages: match every table row against the open windows, try the remembered
// choice, then settle by how many programs are running. Besides returning a row it alters the
// table and may open the selection dialog.
int GetWPIndex(quintptr &Window)
{
    Window = 0;
    int row = 0;
    const QList<WordProcessorPort::TWindow> list = WindowList();
    TTable &table = Table();
    QStringList running;
    // For each row, the index in list of the window it matched, or -1 when that program is not
    // running.
    std::array<int, WordProcessorRows> matched;
    matched.fill(-1);
    // Starts at 1, because row 0 stands for no program and must not enter the running list.
    for (int r = 1; r < WordProcessorRows; ++r) {
        TWordProcessor &wp = table[size_t(r)];
        for (int i = 0; i < list.size(); ++i) {
            const WordProcessorPort::TWindow &window = list[i];
            if (!Matches(window.ClassName, wp.ClassName))
                continue;
            if (!wp.WindowText.isEmpty() && !Matches(window.Title, wp.WindowText))
                continue;
            matched[size_t(r)] = i;
            running.append(wp.Name);
            // The pattern gives way to the class actually found: "PP?FrameClass" matched by a
            // window of class pp9frameclass becomes that text. The FindWindow call below then
            // looks for this exact class.
            wp.ClassName = window.ClassName;
            // With several matches these two keep the last one; the branch for two or more
            // programs discards them.
            row = r;
            Window = window.Handle;
            break;
        }
    }
    const bool ask = SelWp::QueryForWordProcessor(running);
    const QString chosen = SelWp::GetDefaultWordProcessor();
    // The remembered choice counts only when no new question is due. It is looked up in the window
    // list taken above, and if its window is gone the choice is cleared and the count of running
    // programs decides.
    if (!chosen.isEmpty() && !ask) {
        row = GetWpIndexFromName(chosen);
        const TWordProcessor &wp = table[size_t(row)];
        Window = row == 0 ? 0 : FindWindow(list, wp.ClassName, wp.WindowText);
        if (Window != 0)
            return row;
        SelWp::ClearDefaultWordProcessor();
    }
    // With two or more programs and no question due, the result is 0 and no window; none of them
    // is picked by guesswork.
    if (running.size() >= 2) {
        Window = 0;
        row = 0;
        if (ask) {
            SelWp::SelectWordProcessor(running);
            const QString choice = SelWp::GetDefaultWordProcessor();
            row = choice.isEmpty() ? 0 : GetWpIndexFromName(choice);
            const int at = matched[size_t(row)];
            // matched[0] stays -1, so a cancelled or unknown choice yields no window, and the row
            // is then set back to 0 with it.
            if (row != 0 && at >= 0)
                Window = FindWindow(list, list[at].ClassName, list[at].Title);
            if (Window == 0)
                row = 0;
        }
        return row;
    }
    if (running.isEmpty()) {
        Window = 0;
        return 0;
    }
    return row;
}

bool ClipWPUsesRTF()
{
    quintptr window = 0;
    // This runs the full search, so merely asking about RTF can bring up the selection dialog and
    // update the table.
    return WordProcessor(GetWPIndex(window)).RTF;
}

bool SendPasteKeySequence(quintptr Window) { return WordProcessorPort::Port().SendPasteKeySequence(Window); }

bool ClipPasteIntoWordProcessor()
{
    // Cleared before the first early return, so the flag is true afterwards only if the key
    // sequence was sent to a word processor. A paste into the notes editor returns true but leaves
    // it false.
    VB::WordProcessorPasteFlg = false;
    if (!IsEnabled() || !SelWp::AutomaticPaste())
        return false;
    // The editor is tried before any search for windows, so while it is the target no word
    // processor is looked for or asked about.
    if (IsEditorTarget()) {
        const TEditorTarget &editor = EditorTarget();
        Services::NotesQueries.BasicEditorBringToFront();
        if (editor.BasicEditorPaste)
            editor.BasicEditorPaste(ClipGetText());
        return true;
    }
    quintptr window = 0;
    // Row and window are both required: the row names a program, but raising it and sending keys
    // needs a handle.
    if (GetWPIndex(window) == 0 || window == 0)
        return false;
    // A stopped QTimer gives no further timeouts, so its handler does not run after the other
    // window has been raised.
    if (MdiForm && MdiForm->BringToFrontTimer)
        MdiForm->BringToFrontTimer->stop();
    WordProcessorPort::TPort &port = WordProcessorPort::Port();
    port.BringWindowToTop(window);
    // Keystrokes go to whatever window has the focus: unless the chosen word
    // processor came to the front, the paste would land in another program.
    if (port.FocusedWindow() != window) {
        TextWin::DebugMsg(QStringLiteral("Clpbrd.ClipPasteIntoWordProcessor: the word processor did not take the "
                                         "focus; nothing pasted"));
        return false;
    }
    if (!SendPasteKeySequence(window))
        return false;
    VB::WordProcessorPasteFlg = true;
    return true;
}

} // namespace Clpbrd
