/*
 * Turns a module's index note into a list of titles and opens what the chosen title points at.
 * ShowBook obtains the form and hands the request to FormBookInitialize, which passes it to
 * FormBookInitial unless it repeats the last one; LoadBookChapterIndex then parses the note. Items
 * and ModuleIndexPtrs run in step with the rows of the list, so a row number finds its key, and
 * the key finds its module in Modules. A click runs CmdOKClick, which resolves the key, lets
 * FormBookProcess show the target and closes the dialog unless the target is an image.
 */
#include "lite/ui/dialogs/Form_Book.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Image.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/user/History.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

namespace {

// The rows of the book dialog's own controls.
const FM::TRescaleTable kBookRows = {
    {"SelectionAreaPanel", 0, 0, 420, 595}, {"BookTitleLab", 10, 10, 400, 30}, {"BookTableOfContents", 10, 50, 400, 535}};

} // namespace

namespace Form_Book {

QStringList NoteLines(const QString &note)
{
    // StartOfNoteText counts from 1 and mid() from 0, hence the 1 taken off.
    QStringList lines = note.mid(Common::StartOfNoteText(note) - 1).split(QChar(Global::FC::NewLine));
    // A closing paragraph mark leaves an empty piece behind it: two closed lines split into three
    // pieces, and the last is dropped. Empty lines further up stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsIndex(const QString &text) { return IsIndex(text, Common::StartOfNoteText(text)); }

bool IsIndex(const QString &text, int position)
{
    return Common::Token(text.mid(position - 1), 1).startsWith(QLatin1String("$Index"));
}

int GetPrimaryModuleIndex(const QString &moduleAbr)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TDataBase *database = catalogue ? catalogue->GetDatabaseForModule(moduleAbr, false) : nullptr;
    // Without a catalogue or a database the answer is 0, which FormBookInitialize then uses as the
    // note number.
    return database ? database->Version.ModuleNoteIndex() : 0;
}

bool ShowBook(TModalForm id, const QString &moduleAbr, int noteNumber)
{
    auto *form = static_cast<TFormBook *>(Forms_Modal::CreateModalForm(id));
    if (!form)
        return false;
    form->FormBookInitialize(id, moduleAbr, noteNumber);
    Forms_Modal::ShowModalForm(id, form);
    return true;
}

} // namespace Form_Book

TFormBook::TFormBook(QWidget *owner) : TExitDialog(owner, "FormBook", kBookRows, 11)
{
    Global::TRoutine trace("Form_Book.FormCreate");
    SelectionAreaPanel = Forms_Modal::MakeControl<QWidget>(BasePanel, "SelectionAreaPanel");
    BookTitleLab = Forms_Modal::MakeControl<QLabel>(SelectionAreaPanel, "BookTitleLab");
    BookTableOfContents = Forms_Modal::MakeControl<QListWidget>(SelectionAreaPanel, "BookTableOfContents");
    BookTitle = SysMessages::GetMessageLine(11, 0);
    DictionaryTitle = SysMessages::GetMessageLine(11, 1);
    QObject::connect(BookTableOfContents, &QListWidget::itemClicked, this, [this] { CmdOKClick(); });
    FinishCreate();
}

void TFormBook::FormBookInitialize(TModalForm id, const QString &moduleAbr, int noteNumber)
{
    Global::TRoutine trace("Form_Book.FormBookInitialize");
    // The -1 is resolved before the comparison, so a repeated -1 request matches the real note
    // number kept in FormModuleIndex.
    if (noteNumber == -1)
        noteNumber = Form_Book::GetPrimaryModuleIndex(moduleAbr);
    if (id == ModalForm && Common::CompareModuleAbr(moduleAbr, FormModuleAbr) == 0 && noteNumber == FormModuleIndex)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ModalForm = id;
    FormModuleAbr = moduleAbr;
    FormModuleIndex = noteNumber;
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    setWindowTitle(catalogue && catalogue->IsDictionary(moduleAbr) ? DictionaryTitle : BookTitle);
    FormBookInitial(moduleAbr, noteNumber);
    QApplication::restoreOverrideCursor();
}

void TFormBook::FormBookInitial(const QString &moduleAbr, int noteNumber)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TDataBase *database = catalogue ? catalogue->GetDatabaseForModule(moduleAbr, false) : nullptr;
    if (!database) {
        // Reported, not raised: this runs inside a click handler.
        Debug::ShowSystemError(QStringLiteral("FormBook:FormBookInitial Unable to find Module: ") + moduleAbr);
        return;
    }
    BookTitleLab->setText(database->Version.ModuleTitle());
    // Fills Items, which addItems needs below; row n of the widget is then entry n of
    // ModuleIndexPtrs.
    LoadBookChapterIndex(database->GetTextForNote(noteNumber), moduleAbr);
    FM::FMControlBeginUpdate(BookTableOfContents);
    BookTableOfContents->clear();
    BookTableOfContents->addItems(Items);
    FM::FMControlEndUpdate(BookTableOfContents);
}

void TFormBook::LoadBookChapterIndex(const QString &note, const QString &moduleAbr)
{
    ++LoadCount;
    Items.clear();
    Modules.clear();
    ModuleIndexPtrs.clear();
    for (const QString &line : Form_Book::NoteLines(note)) {
        if (Common::Token(line, 1).startsWith(QLatin1String("$Index"))) {
            // Each $Index line appends one slot, so the first fills slot 0; the number in its
            // second token is not read.
            const QString module = Common::Token(line, 3);
            Modules << (module.isEmpty() ? moduleAbr : module);
            continue;
        }
        // In "100003 Genesis" the blank is at 6, the key is 100003 and the title Genesis;
        // CmdOKClick later reads that key as slot 1, chapter 3. A number standing alone makes a
        // row with an empty title.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int key = (blank < 0 ? line : line.left(blank)).toInt(&ok);
        // A line that does not start with a number of 0 or more adds to neither list, which keeps
        // both the same length.
        if (!ok || key < 0)
            continue;
        QString title = blank < 0 ? QString() : line.mid(blank + 1);
        while (title.endsWith(QLatin1Char(' ')))
            title.chop(1);
        Items << title;
        ModuleIndexPtrs << key;
    }
}

void TFormBook::CmdOKClick()
{
    Global::TRoutine trace("Form_Book.CmdOK_Click");
    BookChapter = -1;
    // A row with key 0 has no target of its own, so the search moves down to the next row that has
    // one: with keys 0, 0, 200005 a click on the first row opens chapter 5 of slot 2. With no
    // current row it starts at the top.
    for (int i = std::max(0, BookTableOfContents->currentRow()); i < ModuleIndexPtrs.size(); ++i) {
        const int key = ModuleIndexPtrs.at(i);
        if (key == 0)
            continue;
        BookIndexModuleAbr = Modules.value(Form_Book::BookModuleIndex(key));
        BookChapter = Form_Book::BookChapterIndex(key);
        break;
    }
    // No target from the row down, or a slot beyond the end of Modules (value() then gives an
    // empty string), ends the dialog as Exit does.
    if (BookChapter < 0 || BookIndexModuleAbr.isEmpty()) {
        CmdExitClick();
        return;
    }
    FormBookProcess(BookIndexModuleAbr, BookChapter);
    // After an image the dialog is kept, because closing the picture brings it back. After text
    // its place goes into the history and the dialog closes with 1, where Exit closes with 2.
    if (!Form_Image::IsImage(BookIndexModuleAbr)) {
        History::PushCurrentModalState(History::htBookIndex, FormModuleAbr, FormModuleIndex, 21);
        Forms_Modal::DestroyModalForm(ModalForm, 1);
    }
}

void TFormBook::CmdExitClick() { Forms_Modal::DestroyModalForm(ModalForm, 2); }

void TFormBook::FormBookProcess(const QString &moduleAbr, int chapter)
{
    Global::TRoutine trace("Form_Book.FormBookProcess");
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (Form_Image::IsImage(moduleAbr)) {
        auto *image = static_cast<TFormImage *>(Forms_Modal::CreateModalForm(mfFormImage));
        if (!image)
            return;
        const QString map = catalogue ? catalogue->GetMapModuleAbr() : QString();
        // The catalogue's map module, when it names one, takes the place of the image module asked
        // for. This dialog hides only once the picture has loaded, and the callback shows it
        // again; a failed load drops the picture form and leaves the list on screen.
        if (image->LoadImage(map.isEmpty() ? moduleAbr : map, chapter)) {
            Forms_Modal::FormHide(this);
            Forms_Modal::ShowModalForm(mfFormImage, image, [this] { Forms_Modal::FormShow(this); });
        } else {
            Forms_Modal::DestroyModalForm(mfFormImage);
        }
        return;
    }
    TFormMain *form = Form_Main::FormMain;
    if (!form)
        return;
    const bool dictionary = catalogue && catalogue->IsDictionary(moduleAbr);
    if (TPaint *paint = form->SelectOrAddWindowsTabForModule(dictionary ? wiDictionaries : wiBooks, moduleAbr)) {
        Producers::ProcessBook(*paint, Paint::Database(moduleAbr), chapter);
        paint->Refresh();
    }
}

QString TFormBook::ToString() const
{
    // Writes the module slots, an empty line, then one line for each title, such as Abc+3
    // <Genesis>.
    QString s = Modules.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    for (int i = 0; i < Items.size(); ++i) {
        const int key = ModuleIndexPtrs.value(i);
        s += Modules.value(Form_Book::BookModuleIndex(key)) + QLatin1Char('+') +
             QString::number(Form_Book::BookChapterIndex(key)) + QStringLiteral(" <") + Items.at(i) +
             QStringLiteral(">\n");
    }
    return s;
}
