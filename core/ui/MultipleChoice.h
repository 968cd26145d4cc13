#pragma once
// A question with up to twelve answers (TMultipleChoice): one static text per
// option, clicked (or focused and pressed with Space or Enter) to choose it.
#include "core/ui/VBUi.h"

#include <QStringList>
#include <array>

class QFrame;
class QLabel;

class TMultipleChoice : public VB::TVBDialog {
    Q_OBJECT

public:
    // Ten for most questions; the analytical tool menu holds eleven tools
    // and Exit.
    static constexpr int MaxOptions = 12;

    explicit TMultipleChoice(QWidget *parent = nullptr);
    ~TMultipleChoice() override;

    // Lays out Choices[0..High] (High below MaxOptions; more are not shown),
    // the window wide enough for the longest.
    void FormInit(const QString &Caption, const QStringList &Choices, int High);
    // Chooses option K (1-based) and closes.
    void OptionClick(int K);

    QFrame *Panel = nullptr;
    std::array<QLabel *, MaxOptions> SelectOptions{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int OptionOf(QObject *watched) const;
};

// The option chosen by the last MultipleChoice (1..10), -1 for none.
int MultipleChoiceResult();

// Shows Choices[0..High] under Caption; the number 1..10 of the option
// chosen, or -1 when the window was closed without a choice.
int MultipleChoice(const QString &Caption, const QStringList &Choices, int High);
