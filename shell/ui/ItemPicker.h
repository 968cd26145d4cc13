#pragma once
// The topic, definition and module-item picker (TShowTopics): behind View
// Topic, View Definition and Edit Module. The user picks a module in a list
// and types an item: a topic or definition number, a range, or "INDEX" (the
// module's index note).
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"

#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TMdiChild;

class TShowTopics : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TShowTopics(QWidget *parent = nullptr);
    ~TShowTopics() override;

    // FormId: FormEditTopicBookLexicon, FormViewDefinitions or FormViewTopicsBook.
    void FormInit(QObject *Sender, Msgs::TMessageId FormId, const QStringList &EditFile = {});

    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdReadMeClick();
    void TopicsClick();
    void TopicsDblClick();

    // A notes-kind window of note type NoteType to show Item of module Module:
    // the active window, else the first other that fits (not minimised, not
    // locked); none when NewWindow is set or the module's index is one the
    // dictionary window shows. The window taken shows Item; null when none was.
    static TMdiChild *RefreshBox(bool NewWindow, TChildType Kind, TNoteType NoteType, int Item, TNotePtr Module);

    // The list position chosen last in each use while the program runs (-1 before).
    static std::array<int, 3> &RememberedRows();

    QListWidget *Topics = nullptr;
    QComboBox *TopicItem = nullptr;
    QCheckBox *NewWindow = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr, *CmdReadMe = nullptr;
    QLabel *TopicsLab = nullptr, *TopicItemLab = nullptr;

    Msgs::TMessageId FormId = Msgs::FormViewTopicsBook;
    int HelpNo = 0;
    TKeyType KeyStack = ksTopics;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    int NtsRng[2] = {0, 0};
    QString DialogText;
    bool FailFlg = false;
    QObject *SenderType = nullptr;
    QStringList EditFile;
    // True once OK succeeded (the dialog then closes).
    bool Done = false;

private:
    void FormShowRtn();
    void LoadModules(bool Editable, TNoteType Type);
    bool CmdEditModule();
    bool CmdViewDefinition();
    bool CmdViewTopic();
    bool ViewItem(const QString &Text, int ErrorId);
    int UseIndex() const;

    bool fromChild_ = false;
};
