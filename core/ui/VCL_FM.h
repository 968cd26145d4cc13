#pragma once
// The program's one way to the common dialogs (colour, font, open, save,
// folder) for a calling form: the form is disabled while the dialog is up and
// enabled again on every way out, the dialog is parented to the form, and the
// result comes back in the reference arguments only when the user confirmed
// (true). A dialog that fails while it runs answers false. The dialogs come
// from the provider of core/ui/CommonDialogs.h (scripted in tests).
//
// Also the one-line caption setters and getters forms use for their texts.
#include "core/KyvTypes.h"

#include <QString>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QWidget;
class QAbstractButton;

namespace VCL_FM {

// Font dialog option: only fixed-pitch fonts are offered.
constexpr unsigned fdFixedPitchOnly = 1;
// Open dialog options (as the callers pass them).
constexpr unsigned ofPathMustExist = 1;
constexpr unsigned ofFileMustExist = 2;

void DialogueBegin(QWidget *Owner);
void DialogueEnd(QWidget *Owner);

bool DialogueColour(QWidget *Owner, TColor &Colour);
// Device is the font dialog's device (screen or printer); Qt offers the
// same fonts for both, so it is accepted and not used.
bool DialogueFont(QWidget *Owner, unsigned Options, int Device, QString &FontName, int &Size,
                  TFontStyles &Style);
// Filter in the form "text|pattern|text|pattern".
bool DialogueOpen(QWidget *Owner, const QString &DefaultExt, const QString &Filter, const QString &InitialDir,
                  const QString &Title, unsigned Options, QString &FileName);
// The chosen name comes back as a valid file name (WinSys::CreateValidFileName).
bool DialogueSave(QWidget *Owner, const QString &DefaultExt, const QString &Filter, const QString &InitialDir,
                  const QString &Title, QString &FileName);
// A folder on a drive letter ("C:...") gives false at once: there are no
// drives here.
bool DialogueSelectDirectory(QWidget *Owner, QString &Directory, unsigned Options, int HelpContext);

// Caption setters and getters.
void SetCaptionForButton(QAbstractButton *Button, const QString &Text);
void SetCaptionForCheckBox(QAbstractButton *CheckBox, const QString &Text);
void SetCaptionForComboBox(QComboBox *ComboBox, const QString &Text);
void SetCaptionForMenuItem(QAction *MenuItem, const QString &Text);
void SetCaptionForPanel(QWidget *Panel, const QString &Text);
void SetCaptionForRadioButton(QAbstractButton *RadioButton, const QString &Text);
void SetCaptionForTabSheet(QWidget *TabSheet, const QString &Text);
// Nothing for a null static text; else its caption and, when different, its
// focus control.
void SetCaptionForLabel(QLabel *StaticText, const QString &Text, QWidget *FocusControl);
QString GetCaptionForComboBox(const QComboBox *ComboBox);
QString GetCaptionForPanel(const QWidget *Panel);
QString GetCaptionForTabSheet(const QWidget *TabSheet);

// The open-file dialog hook of the core services runs DialogueOpen.
void InstallServiceHooks();

} // namespace VCL_FM
