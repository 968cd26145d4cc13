/*
 * Lets the user mark parts of one Bible verse with styles and colours and stores the result as the
 * verse's annotation. The markup lines kept by the dialog are the real text; the rich box shows a
 * converted copy and supplies the selection. A click on a style or colour saves the markup for
 * undo, marks the selected range and loads the box again. FormInit must succeed first, as it names
 * the verse and creates the box. OK writes only if the markup differs from the loaded text,
 * whereas Clear writes at once.
 */
#include "notes/ui/Annotate.h"

#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "core/ui/CommonForms.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "notes/Markup.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "shell/MdiFormState.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/RichBox.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Annotate {

// Returns at most 16 colours, in table order, and fewer if the table is shorter; the caller has to
// allow for that.
QList<unsigned> GridColours()
{
    // The text box's colour table, as every box's document header lists it.
    static const QRegularExpression entry(QStringLiteral("\\\\red(\\d+)\\\\green(\\d+)\\\\blue(\\d+);"));
    QList<unsigned> colours;
    for (auto it = entry.globalMatch(MwpCntrl::StandardColours()); it.hasNext() && colours.size() < 16;) {
        const auto match = it.next();
        // Red goes into the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
        // ToQColor takes the value apart in the same order.
        colours << (match.captured(1).toUInt() | (match.captured(2).toUInt() << 8) | (match.captured(3).toUInt() << 16));
    }
    return colours;
}

// FormInit refuses anything but a Bible verse. The dialog has not been shown by then, so it is
// deleted here.
void ShowForm(TNoteType NoteType, TNotePtr Version, int Verse, unsigned Background)
{
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    auto *form = new TAnnotate(owner);
    if (!form->FormInit(NoteType, Version, Verse, Background)) {
        delete form;
        return;
    }
    VB::ShowForm(form);
}

} // namespace Annotate

namespace {

QColor ToQColor(unsigned bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// Gives an empty list while no messages are loaded, which sends the callers to their built-in
// captions.
QStringList MessageLines(Msgs::TMessageId id)
{
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(id, lines);
    return lines;
}

} // namespace

TAnnotate::TAnnotate(QWidget *parent) : VB::TVBDialog(parent) { FormCreate(); }

TAnnotate::~TAnnotate() = default;

// Builds all controls except the rich box, which FormInit adds. The handlers therefore check
// MwpBox before they use it.
void TAnnotate::FormCreate()
{
    setObjectName(QStringLiteral("Annotate"));
    resize(560, 330);
    const QStringList captions = MessageLines(Msgs::FormAnnotateText);
    auto caption = [&](int line, const char *fallback) {
        return line < captions.size() && !captions[line].isEmpty() ? captions[line] : QString::fromLatin1(fallback);
    };
    setWindowTitle(caption(0, "Annotate Text"));

    MwpBoxLab = new QLabel(caption(1, "Text"), this);
    RichBoxPanel = new QWidget(this);
    RichBoxPanel->setObjectName(QStringLiteral("RichBoxPanel"));
    RichBoxPanel->setMinimumHeight(110);
    RichBoxPanel->setLayout(new QVBoxLayout);
    RichBoxPanel->layout()->setContentsMargins(0, 0, 0, 0);

    TextColoursLab = new QLabel(caption(2, "Text Colours"), this);
    TextColours = new QTableWidget(4, 4, this);
    TextColours->setObjectName(QStringLiteral("TextColours"));
    TextColours->horizontalHeader()->hide();
    TextColours->verticalHeader()->hide();
    // All four rows in view, without scroll bars: rows of 22 pixels (the
    // style's least row height is taller) and the frame around them.
    TextColours->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextColours->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextColours->verticalHeader()->setMinimumSectionSize(16);
    TextColours->horizontalHeader()->setMinimumSectionSize(16);
    TextColours->setFixedSize(200, 4 * 22 + 2 * TextColours->frameWidth());
    TextColours->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TextColours->setSelectionMode(QAbstractItemView::SingleSelection);
    TextColours->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TextColours->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const QList<unsigned> colours = Annotate::GridColours();
    for (int k = 0; k < 16; ++k) {
        auto *cell = new QTableWidgetItem;
        // Cell k sits in row k / 4 and column k % 4, so 6 is row 1, column 2; the click handler
        // turns that back into 1 * 4 + 2 = 6. A colour missing from the table shows as black.
        cell->setBackground(ToQColor(k < colours.size() ? colours[k] : 0));
        cell->setToolTip(QString::number(k + 1));
        TextColours->setItem(k / 4, k % 4, cell);
    }
    connect(TextColours, &QTableWidget::cellClicked, this,
            [this](int row, int column) { TextColoursClick(row * 4 + column); });

    TextStylesLab = new QLabel(caption(3, "Text Styles"), this);
    TextStyles = new QListWidget(this);
    TextStyles->setObjectName(QStringLiteral("TextStyles"));
    TextStyles->setFixedHeight(100);
    // Two columns, as the styles' captions are short.
    TextStyles->setFlow(QListView::TopToBottom);
    TextStyles->setWrapping(true);
    TextStyles->setResizeMode(QListView::Adjust);
    QStringList styles = MessageLines(Msgs::ControlTextStyles);
    // The row number is passed on as the style number. A list that is too short is replaced as a
    // whole, since filling gaps could put a caption on the wrong style.
    if (styles.size() < Markup::StyleCount)
        styles = {"Bold",  "Bold Large", "Bold Small", "Bold Underlined", "Italics", "Large",
                  "Small", "Underline",  "Greek",      "Hebrew",          "Latin"};
    TextStyles->addItems(styles.mid(0, Markup::StyleCount));
    connect(TextStyles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { TextStylesClick(TextStyles->row(item)); });

    CmdUndo = VB::DialogButton(this, "CmdUndo", caption(4, "&Undo"), QRect(0, 0, 78, 24));
    CmdClear = VB::DialogButton(this, "CmdClear", caption(5, "&Clear"), QRect(0, 0, 78, 24));
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK"), QRect(0, 0, 78, 24));
    CmdCancel = VB::DialogButton(this, "CmdCancel", QStringLiteral("Cancel"), QRect(0, 0, 78, 24));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help"), QRect(0, 0, 78, 24));
    connect(CmdUndo, &QPushButton::clicked, this, [this] { CmdUndoClick(); });
    connect(CmdClear, &QPushButton::clicked, this, [this] { CmdClearClick(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancelClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(MwpBoxLab, 0, 0, 1, 3);
    grid->addWidget(RichBoxPanel, 1, 0, 1, 3);
    grid->addWidget(TextColoursLab, 2, 0);
    grid->addWidget(TextStylesLab, 2, 1);
    grid->addWidget(TextColours, 3, 0, Qt::AlignTop);
    grid->addWidget(TextStyles, 3, 1, Qt::AlignTop);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {CmdUndo, CmdClear, CmdOK, CmdCancel, CmdHelp})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 2, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    CmdUndo->setEnabled(false);
}

bool TAnnotate::FormInit(TNoteType NoteType_, TNotePtr NotePtr_, int NoteNmbr_, unsigned BackgroundColour_)
{
    NoteType = NoteType_;
    NotePtr = NotePtr_;
    NoteNmbr = NoteNmbr_;
    BackgroundColour = BackgroundColour_;
    // Stays undefined for another note type or a failed look-up, so both are turned away by the
    // one test below.
    TModuleCode code = mcUndefined;
    if (NoteType == VSN) {
        if (const BibleFil::TModuleLookup entry(NoteType, NotePtr); entry) {
            ModuleAbr = entry->GetModuleAbr();
            code = entry->GetModuleCode();
        }
    }
    if (code != mcBible) {
        close();
        return false;
    }
    const auto *state = dynamic_cast<TMdiFormState *>(MdiForm);
    const TFormatType form = state ? state->MenuCaptions : fmXref;
    setWindowTitle(DLLCalls::VrsToRef(NoteType, NotePtr, NoteNmbr, form) + QStringLiteral(" [") + ModuleAbr +
                   QStringLiteral("]"));
    Common::SetFormDefaults(this);
    // The box is made once and kept if the form is set up again for another verse.
    if (!MwpBox) {
        MwpBox = new TRichBox(RichBoxPanel);
        RichBoxPanel->layout()->addWidget(MwpBox);
        MwpBox->HookRichBoxCreate(QStringLiteral("Markup"), wcMarkup);
        MwpBox->installEventFilter(this);
    }
    TextColours->clearSelection();
    TStringList section;
    // A stored annotation takes precedence; the verse from the module is used only when there is
    // none.
    if (Markup::ReadAnnotatedText(NoteType, NotePtr, NoteNmbr, section)) {
        markup_.clear();
        for (int i = 0; i < section.Count(); ++i)
            markup_ << Markup::ConvertAnnotatedTextToExternalRTFFormat(section[i]);
    } else {
        LoadCompiledVerse();
    }
    // This is what OK compares with. It is taken from the markup itself, before the box's
    // conversions, so that merely opening the dialog does not count as a change.
    originalText_ = Markup();
    LoadBox();
    Selection = -1;
    SelLengthCheck();
    return true;
}

void TAnnotate::LoadCompiledVerse()
{
    // The editor's conversion keeps the verse in markup.
    Common::HTXTBOX(NoteType, NotePtr, tbEditor, KyvTypes::Opt.GetFontSize(), KyvTypes::Opt.GetFixedFontSize(), false,
                    false);
    QString text;
    DLLVTxt::VerseTxt(NoteType, NotePtr, NoteNmbr, KyvTypes::DataBaseOptions, text, fmNothing, false, {}, true);
    // Both brackets become the same switch code, so [was] turns into \@was\@. The text is split
    // into lines only after these changes.
    text.replace(u'[', QStringLiteral("\\@"));
    text.replace(u']', QStringLiteral("\\@"));
    text.remove(QStringLiteral("\\~"));
    markup_ = text.split(QStringLiteral("\r\n"));
}

void TAnnotate::LoadBox()
{
    // The display routine wants a verse with its reference prefix; a stand-in
    // prefix goes in and is cut again after it.
    const QChar prefix(0xE000);
    QString shown = Markup();
    // The closing code is cut from the displayed copy only; the stored markup keeps it.
    if (shown.endsWith(QStringLiteral("\\&")))
        shown.chop(2);
    QString text = QStringLiteral("||") + prefix + u' ' + shown + QStringLiteral("||");
    text = Markup::ConvertAnnotatedTextToInternalRTFFormat(text);
    // The box shows the verse as a passage window does; the colour codes
    // pass untouched and are the box's colours again after.
    Common::HTXTBOX(NoteType, NotePtr, tbVerse, KyvTypes::Opt.GetFontSize(), KyvTypes::Opt.GetFixedFontSize(), false,
                    false);
    // HTStr works under the settings made by the last HTXTBOX call. It must stand between the two
    // calls, and the second one puts the editor settings back for the conversion that follows.
    text = DLLCalls::HTStr(text);
    Common::HTXTBOX(NoteType, NotePtr, tbEditor, KyvTypes::Opt.GetFontSize(), KyvTypes::Opt.GetFixedFontSize(), false,
                    false);
    // The cut goes through the first blank after the marker, which also removes anything the
    // display routine put between them. If the marker or the blank is not found, the text is left
    // whole.
    const qsizetype at = text.indexOf(prefix);
    const qsizetype blank = at < 0 ? -1 : text.indexOf(u' ', at);
    if (blank >= 0)
        text = text.mid(blank + 1);
    text = Markup::ConvertAnnotatedTextToExternalRTFFormat(text);
    MwpCntrl::MWPBox_ControlInit(MwpBox);
    MwpCntrl::MWPBox_FormInit(MwpBox, MarkupMwpCntrl, false, NotePtr, {}, NoteType, NotePtr, wcMarkup, false);
    MwpCntrl::MWPBox_ParaInsert(MarkupMwpCntrl, MarkupMwpCntrl.MemoMaxParaNo, text);
    MwpCntrl::MWPBox_FormEnd(MwpBox, MarkupMwpCntrl, wcMarkup, 1, -1, -1);
    MwpBox->SetColour(BackgroundColour);
    MwpBox->HookRichBoxShow(QStringLiteral("Markup.LoadBox"));
    MwpBox->PaintRichBoxNow();
}

bool TAnnotate::StylesEnabled() const { return TextStyles->isEnabled(); }

// Styles and colours can be used only while something is selected. Call this after every reload of
// the box, because a reload can change the selection.
void TAnnotate::SelLengthCheck()
{
    const bool selected = MwpBox && MwpBox->GetSelLength() > 0;
    TextStyles->setEnabled(selected);
    TextColours->setEnabled(selected);
}

// Marks the range and keeps the result as a single piece. For a colour, Selection holds its number
// and no style row is current, so 0 is passed as the style; for a style, Selection is -1.
void TAnnotate::AddStyle(int SelStart, int SelLength)
{
    // The old markup has to be saved before the next step overwrites it.
    undo_.append(markup_);
    const int style = TextStyles->currentRow();
    markup_ = {Markup::MarkText(Markup(), SelStart, SelLength, style < 0 ? 0 : style, Selection)};
    // The selection belongs to the text before the change, so it is dropped before the box is
    // filled again.
    MwpBox->SetSelLength(0);
    Selection = -1;
    CmdUndo->setEnabled(true);
    LoadBox();
    SelLengthCheck();
}

void TAnnotate::TextStylesClick(int Style)
{
    if (!MwpBox || MwpBox->GetSelLength() <= 0 || Style < 0 || Style >= Markup::StyleCount)
        return;
    TextStyles->setCurrentRow(Style);
    Selection = -1;
    AddStyle(MwpBox->GetSelStart(), MwpBox->GetSelLength());
}

void TAnnotate::TextColoursClick(int Colour)
{
    if (!MwpBox || MwpBox->GetSelLength() <= 0 || Colour < 0 || Colour >= Markup::ColourCount)
        return;
    Selection = Colour;
    TextStyles->clearSelection();
    // Without a current row AddStyle cannot pick up the style of an earlier click.
    TextStyles->setCurrentRow(-1);
    int start = MwpBox->GetSelStart();
    int length = MwpBox->GetSelLength();
    // A colour over the whole verse replaces every earlier annotation.
    auto wholeText = [this] { return MwpBox->AdjustSelStartWithoutControlCharacters(int(MwpBox->Text().size())); };
    if (start == 0 && length >= wholeText()) {
        // Clearing empties the undo list and the stored annotation and loads the box again. The
        // range is therefore measured anew, and one Undo afterwards leads back to the unmarked
        // verse, not to the earlier marks.
        CmdClearClick();
        start = 0;
        length = wholeText();
        Selection = Colour;
    }
    AddStyle(start, length);
}

void TAnnotate::CmdUndoClick()
{
    if (undo_.isEmpty())
        return;
    markup_ = undo_.takeLast();
    CmdUndo->setEnabled(!undo_.isEmpty());
    LoadBox();
    SelLengthCheck();
}

// The empty list is written at once, so Cancel does not bring the annotation back. The original
// text is reset as well, and an OK straight after this writes nothing.
void TAnnotate::CmdClearClick()
{
    undo_.clear();
    CmdUndo->setEnabled(false);
    TStringList none;
    Markup::WriteAnnotatedText(NoteType, NotePtr, NoteNmbr, none);
    LoadCompiledVerse();
    originalText_ = Markup();
    LoadBox();
    SelLengthCheck();
}

void TAnnotate::CmdOKClick()
{
    // A box without visible text counts as no annotation, even if codes are left in the markup.
    if (MwpBox && MwpBox->GetTextBoxText(0, MwpBox->GetTextSize()).trimmed().isEmpty())
        markup_.clear();
    if (Markup() != originalText_) {
        TStringList lines;
        lines.SetLines(markup_);
        Markup::WriteAnnotatedText(NoteType, NotePtr, NoteNmbr, lines);
    }
    accept();
}

void TAnnotate::CmdCancelClick() { reject(); }

void TAnnotate::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpAnnotateText); }

bool TAnnotate::event(QEvent *event)
{
    if (event->type() == Platform::TMessageEvent::MessageType()) {
        auto *message = static_cast<Platform::TMessageEvent *>(event);
        // This message is posted by the event filter and arrives once the box has dealt with the
        // key or mouse button, when its selection is up to date.
        if (message->Msg == WinSys::CM_ExecuteSelLengthCheck) {
            SelLengthCheck();
            return true;
        }
    }
    return VB::TVBDialog::event(event);
}

bool TAnnotate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MwpBox) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // The verse cannot be edited: a key moves the caret or the
            // selection, or goes to the dialog's buttons.
            auto *key = static_cast<QKeyEvent *>(event);
            const int k = key->key();
            const bool moves = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down ||
                               k == Qt::Key_Home || k == Qt::Key_End;
            // Returning true ends the key here. Arrows, Home, End, Escape and F1 go on to the box;
            // letters, Delete, Tab and, by the next test, Enter do not.
            if (!moves && k != Qt::Key_Escape && k != Qt::Key_F1 && !(k == Qt::Key_Return || k == Qt::Key_Enter))
                return true;
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                return true;
            break;
        }
        case QEvent::KeyRelease:
            if (MwpBox->GetSelStart() > 0 || MwpBox->GetSelLength() > 0)
                Platform::PostWindowMessage(this, WinSys::CM_ExecuteSelLengthCheck, 0, 0);
            break;
        case QEvent::MouseButtonRelease:
            // The filter runs before the box sees the event, so a direct call would still read the
            // old selection. Posting puts the check off until afterwards.
            Platform::PostWindowMessage(this, WinSys::CM_ExecuteSelLengthCheck, 0, 0);
            break;
        default:
            break;
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}
