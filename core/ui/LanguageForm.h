#pragma once
// The interface-language chooser (TLanguage): one check box per language
// whose pack or message file is present. During installation several
// languages may be ticked (the packs to install); in a running program the
// one selected language is the interface language.
#include "core/Language.h"

#include <QDialog>
#include <memory>

class QFrame;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TLanguage : public QDialog {
    Q_OBJECT

public:
    // Reads the installation messages; raises the internal error when there
    // is no file or no language (as the chooser does).
    explicit TLanguage(QWidget *parent = nullptr);
    ~TLanguage() override;

    // False when only one language is offered: the caller applies it
    // without showing the form.
    bool ShouldShow() const;
    // Applies the choice once and closes (Enter, OK, double click, closing).
    void CmdOKClick();
    const Language::TLanguageChoice &Choice() const { return *choice_; }

    QFrame *Panel1 = nullptr;
    QPushButton *CmdOK = nullptr;
    QListWidget *Languages = nullptr;
    QPlainTextEdit *Install = nullptr;
    QTimer *BringToFrontTimer = nullptr;
    // The last click was on a check box.
    bool CheckClickFlg = false;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void LanguagesItemChanged(QListWidgetItem *item);
    void LanguagesClick(QListWidgetItem *item);
    void ShowChoice();
    bool MainWindowPresent() const;

    std::unique_ptr<Language::TLanguageChoice> choice_;
    bool updating_ = false;
};
