/*
 * Runs the common dialogs for a calling form and gives forms small helpers for their captions. A
 * Dialogue function fills a TDialogRequest, hands it to Run and copies the TDialogAnswer into its
 * reference arguments only after Run has returned true. Run holds a TDialogue for the length of
 * the call, so the owner is disabled before the provider starts and enabled again whether the
 * provider returns or throws. InstallServiceHooks makes DialogueOpen reachable for code that knows
 * only the core services.
 */
#include "core/ui/VCL_FM.h"

#include "core/IOLibDrives.h"
#include "core/NeighbourServices.h"
#include "core/WinSysNames.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/FormControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace VCL_FM {

using CommonDialogs::TDialogAnswer;
using CommonDialogs::TDialogKind;
using CommonDialogs::TDialogRequest;

namespace {

// Ends the dialog on every way out of the wrapper, a failing dialog included.
class TDialogue {
public:
    explicit TDialogue(QWidget *owner) : owner_(owner) { DialogueBegin(owner); }
    ~TDialogue()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program;
        // whatever DialogueEnd throws therefore stops here.
        try {
            DialogueEnd(owner_);
        } catch (...) {
            // Bringing a window forward is a courtesy; the owner is enabled
            // again below whatever happened there.
            if (owner_)
                owner_->setEnabled(true);
        }
    }
    // A copy would run DialogueEnd a second time for the same owner.
    TDialogue(const TDialogue &) = delete;
    TDialogue &operator=(const TDialogue &) = delete;

private:
    // Becomes null by itself if the owner is deleted while the dialog is up, so the null tests at
    // the end also cover a form that has gone.
    QPointer<QWidget> owner_;
};

// A provider that throws a std::exception gives the same false as a cancelled dialog, so callers
// cannot tell the two apart and leave their arguments alone in both cases.
bool Run(QWidget *owner, const TDialogRequest &request, TDialogAnswer &answer)
{
    // Declared outside the try block so that the owner stays disabled until the answer has been
    // stored or the exception handled.
    TDialogue dialogue(owner);
    try {
        answer = CommonDialogs::Provider().Run(request, owner);
    } catch (const std::exception &) {
        return false;
    }
    return answer.Accepted;
}

// Takes off one dot at most: ".txt" gives "txt", "txt" stays as it is.
QString WithoutLeadingDot(const QString &ext) { return ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext; }

TDialogRequest FileRequest(TDialogKind kind, const QString &defaultExt, const QString &filter, const QString &initialDir,
                           const QString &title, const QString &fileName)
{
    TDialogRequest r;
    r.Kind = kind;
    r.DefaultSuffix = WithoutLeadingDot(defaultExt);
    r.NameFilters = CommonDialogs::NameFilters(filter);
    r.InitialFolder = initialDir;
    r.Title = title;
    r.FileName = fileName;
    return r;
}

} // namespace

void DialogueBegin(QWidget *Owner)
{
    if (Owner)
        Owner->setEnabled(false);
}

void DialogueEnd(QWidget *Owner)
{
    // Comes before the owner is enabled; if it throws, the line below is skipped and ~TDialogue
    // enables the owner instead.
    Services::ShellQueries.BringFormToFront(3, true);
    if (Owner)
        Owner->setEnabled(true);
}

bool DialogueColour(QWidget *Owner, TColor &Colour)
{
    TDialogRequest r;
    r.Kind = TDialogKind::Colour;
    r.Colour = Colour;
    // The mask drops everything above the low 24 bits and the number is padded to six hex digits,
    // so 0xFF becomes "ColorA=0000FF". toUpper applies to the digits only, not to the key.
    r.CustomColours << QStringLiteral("ColorA=") + QStringLiteral("%1").arg(Colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    TDialogAnswer a;
    if (!Run(Owner, r, a))
        return false;
    Colour = a.Colour;
    return true;
}

bool DialogueFont(QWidget *Owner, unsigned Options, int Device, QString &FontName, int &Size,
                  TFontStyles &Style)
{
    Q_UNUSED(Device);
    TDialogRequest r;
    r.Kind = TDialogKind::Font;
    r.FontName = FontName;
    r.FontSize = Size;
    r.FontStyle = Style;
    // The dialog's own default offers every pitch; only the caller narrows it.
    r.FixedPitchOnly = (Options & fdFixedPitchOnly) != 0;
    TDialogAnswer a;
    if (!Run(Owner, r, a))
        return false;
    FontName = a.FontName;
    Size = a.FontSize;
    Style = a.FontStyle;
    return true;
}

bool DialogueOpen(QWidget *Owner, const QString &DefaultExt, const QString &Filter, const QString &InitialDir,
                  const QString &Title, unsigned Options, QString &FileName)
{
    Q_UNUSED(Options); // the file must exist whatever the caller asked
    TDialogRequest r = FileRequest(TDialogKind::Open, DefaultExt, Filter, InitialDir, Title, FileName);
    r.MustExist = true;
    TDialogAnswer a;
    if (!Run(Owner, r, a))
        return false;
    FileName = a.FileName;
    return true;
}

bool DialogueSave(QWidget *Owner, const QString &DefaultExt, const QString &Filter, const QString &InitialDir,
                  const QString &Title, QString &FileName)
{
    TDialogRequest r = FileRequest(TDialogKind::Save, DefaultExt, Filter, InitialDir, Title, FileName);
    r.PromptCreate = true;
    TDialogAnswer a;
    if (!Run(Owner, r, a))
        return false;
    FileName = WinSys::CreateValidFileName(a.FileName);
    return true;
}

bool DialogueSelectDirectory(QWidget *Owner, QString &Directory, unsigned Options, int HelpContext)
{
    Q_UNUSED(Options);
    Q_UNUSED(HelpContext);
    // The size test comes first because the next two tests index the string. An empty or
    // two-character Directory goes on to the dialog. A refusal here happens before Run, so the
    // owner is never disabled for it.
    if (Directory.size() >= 3 && Directory[1] == QLatin1Char(':') && !IOLib::IsDriveExists(Directory[0]))
        return false;
    TDialogRequest r;
    r.Kind = TDialogKind::Folder;
    r.FileName = Directory;
    TDialogAnswer a;
    if (!Run(Owner, r, a))
        return false;
    Directory = a.FileName;
    return true;
}

void SetCaptionForButton(QAbstractButton *Button, const QString &Text) { Button->setText(Text); }
void SetCaptionForCheckBox(QAbstractButton *CheckBox, const QString &Text) { CheckBox->setText(Text); }
// On a combo box that is not editable, Qt selects the item with this text and changes nothing when
// there is none.
void SetCaptionForComboBox(QComboBox *ComboBox, const QString &Text) { ComboBox->setCurrentText(Text); }
void SetCaptionForMenuItem(QAction *MenuItem, const QString &Text) { MenuItem->setText(Text); }
void SetCaptionForPanel(QWidget *Panel, const QString &Text) { FormControls::SetCaption(Panel, Text); }
void SetCaptionForRadioButton(QAbstractButton *RadioButton, const QString &Text) { RadioButton->setText(Text); }
void SetCaptionForTabSheet(QWidget *TabSheet, const QString &Text) { FormControls::SetCaption(TabSheet, Text); }

void SetCaptionForLabel(QLabel *StaticText, const QString &Text, QWidget *FocusControl)
{
    if (!StaticText)
        return;
    StaticText->setText(Text);
    // A null FocusControl takes an existing buddy away.
    if (StaticText->buddy() != FocusControl)
        StaticText->setBuddy(FocusControl);
}

QString GetCaptionForComboBox(const QComboBox *ComboBox) { return ComboBox->currentText(); }
QString GetCaptionForPanel(const QWidget *Panel) { return FormControls::Caption(Panel); }
QString GetCaptionForTabSheet(const QWidget *TabSheet) { return FormControls::Caption(TabSheet); }

void InstallServiceHooks()
{
    Services::CoreQueries.DialogueOpen.Set([](QObject *form, const QString &ext, const QString &filter,
                                              const QString &dir, const QString &title, unsigned options,
                                              QString &fileName) {
        // The cast gives null for an object that is not a widget, which DialogueOpen accepts as
        // having no owner.
        return DialogueOpen(qobject_cast<QWidget *>(form), ext, filter, dir, title, options, fileName);
    });
}

} // namespace VCL_FM
