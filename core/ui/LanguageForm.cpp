/*
 * Lets the user tick and select interface languages, with a choice object holding the real state
 * and the list only mirroring it. Each click is passed to that object, and ShowChoice then copies
 * ticks and current row back, so the rules about which ticks may stand together stay out of the
 * form. The OK button, Enter, closing and rejecting all apply the choice unless it is already
 * loaded.
 */
#include "core/ui/LanguageForm.h"

#include "core/MainForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString Instructions =
    QStringLiteral("Select the language interfaces you wish to install and use. Click on the title to make that "
                   "language the default language for the installation.\n\nEach time you start the program your may "
                   "select one of these languages for the user interface.");

} // namespace

TLanguage::TLanguage(QWidget *parent) : QDialog(parent)
{
    choice_ = std::make_unique<Language::TLanguageChoice>();
    setObjectName(QStringLiteral("Language"));
    setWindowTitle(QStringLiteral("Langue | Taal | Tongue | Sprache"));
    setFixedSize(464, 562);
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(3);
    Panel1->setGeometry(0, 0, 464, 562);
    Languages = new QListWidget(this);
    Languages->setObjectName(QStringLiteral("Languages"));
    Languages->setGeometry(13, 13, 438, 300);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(192, 326, 80, 25);
    Install = new QPlainTextEdit(this);
    Install->setObjectName(QStringLiteral("Install"));
    Install->setGeometry(13, 359, 438, 190);
    Install->setReadOnly(true);
    Install->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont = Install->font();
    memoFont.setPointSize(12);
    Install->setFont(memoFont);
    Install->setPlainText(Instructions);
    BringToFrontTimer = new QTimer(this);
    // No interval is set before the timer starts, so the first timeout comes as soon as the event
    // loop gets to it; after that the form is raised once a second.
    connect(BringToFrontTimer, &QTimer::timeout, this, [this] {
        BringToFrontTimer->setInterval(1000);
        raise();
    });

    // Rows are added in the order of the choice's list, so a row number serves directly as the
    // index into the choice. Filling and the first ShowChoice come before the signals are
    // connected and so are not taken for user input.
    for (const QString &name : choice_->Languages()) {
        auto *item = new QListWidgetItem(name, Languages);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    ShowChoice();
    connect(Languages, &QListWidget::itemChanged, this, &TLanguage::LanguagesItemChanged);
    connect(Languages, &QListWidget::itemClicked, this, &TLanguage::LanguagesClick);
    connect(Languages, &QListWidget::itemDoubleClicked, this, [this] { CmdOK->click(); });
    connect(CmdOK, &QPushButton::clicked, this, &TLanguage::CmdOKClick);
    // Mouse presses in a list view arrive at its viewport, not at the list itself, so the filter
    // has to sit there.
    Languages->viewport()->installEventFilter(this);
}

TLanguage::~TLanguage() = default;

bool TLanguage::ShouldShow() const
{
    return choice_->Visible();
}

bool TLanguage::MainWindowPresent() const
{
    return MdiForm != nullptr;
}

void TLanguage::ShowChoice()
{
    // setCheckState emits itemChanged; without this flag LanguagesItemChanged would treat each
    // restored tick as a new click and call back into here.
    updating_ = true;
    for (int i = 0; i < Languages->count(); ++i)
        Languages->item(i)->setCheckState(choice_->Checked(i) ? Qt::Checked : Qt::Unchecked);
    Languages->setCurrentRow(choice_->ItemIndex());
    updating_ = false;
}

// Runs after the widget has changed the tick, so the state before the click is the opposite of
// what the item shows. Ticking an empty box in row 2 arrives as Checked: the choice is set back to
// unticked for row 2, and ClickCheckBox then handles the click from there.
void TLanguage::LanguagesItemChanged(QListWidgetItem *item)
{
    if (updating_)
        return;
    const int row = Languages->row(item);
    // The model toggles the tick itself; undo the widget's own toggle first.
    choice_->SetChecked(row, item->checkState() != Qt::Checked);
    choice_->ClickCheckBox(row, MainWindowPresent());
    ShowChoice();
    // The list reports the same mouse click once more as a click on the item.
    CheckClickFlg = true;
}

void TLanguage::LanguagesClick(QListWidgetItem *item)
{
    // Only a click on the text selects the language; the click that follows a tick is swallowed
    // once and the flag cleared for the next one.
    if (!CheckClickFlg)
        choice_->ClickItemText(Languages->row(item), MainWindowPresent());
    CheckClickFlg = false;
    ShowChoice();
}

bool TLanguage::eventFilter(QObject *watched, QEvent *event)
{
    // A tick set with the keyboard is followed by no click; a new press
    // starts afresh.
    if (watched == Languages->viewport() && event->type() == QEvent::MouseButtonPress)
        CheckClickFlg = false;
    return QDialog::eventFilter(watched, event);
}

void TLanguage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BringToFrontTimer->start();
}

void TLanguage::CmdOKClick()
{
    if (!choice_->Loaded())
        choice_->Apply(MainWindowPresent());
    accept();
}

void TLanguage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CmdOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLanguage::closeEvent(QCloseEvent *event)
{
    if (!choice_->Loaded())
        choice_->Apply(MainWindowPresent());
    event->accept();
}

// Escape ends up here through QDialog's key handling, so leaving the form that way still applies
// the choice instead of dropping it.
void TLanguage::reject()
{
    if (!choice_->Loaded())
        choice_->Apply(MainWindowPresent());
    QDialog::reject();
}
