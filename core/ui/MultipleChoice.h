#pragma once
// A question with up to ten answers (TMultipleChoice): one static text per
// option, clicked (or focused and pressed with Space or Enter) to choose it.
#include "core/ui/VBUi.h"

#include <QStringList>
#include <array>

class QFrame;
class QLabel;

class TMultipleChoice : public VB::TVBDialog {
    Q_OBJECT

public:
    static constexpr int MaxOptions = 10;

    explicit TMultipleChoice(QWidget *parent = nullptr);
    ~TMultipleChoice() override;

    // Lays out Choices[0..High] (High at most 9; more are not shown).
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
