#pragma once
// Showtxt: a plain, read-only window that shows a few paragraphs of text
// (help-like texts) and closes on the first click in the text, on Enter or on
// Escape. The lines given are joined into paragraphs at their blank lines and
// wrapped again to the window's width; a short text makes the window shorter.
#include <QDialog>
#include <QStringList>

class QFrame;
class QPlainTextEdit;
class QTimer;

class TShowText : public QDialog {
    Q_OBJECT

public:
    explicit TShowText(QWidget *parent = nullptr);
    ~TShowText() override;

    void FormCreate();
    void BringToFrontTimerTimer();

    QFrame *Panel = nullptr;
    QPlainTextEdit *TxtBox = nullptr;
    QTimer *BringToFrontTimer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitToForm();
};

namespace Showtxt {

// The sample whose width gives the number of characters a line holds.
inline constexpr char WrapSample[] = "ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Lines joined into paragraphs (an empty line starts the next one), each
// wrapped at blanks so that no line is wider than Width pixels in Metrics
// (at most WrapChars characters before the break); an empty paragraph gives
// an empty line.
QStringList WrapParagraphs(const QStringList &Lines, const class QFontMetrics &Metrics, int Width, int WrapChars);

// Re-wraps the memo's lines to its width and makes Form shorter when the
// text needs less than the memo's height.
void FormatForTextBox(QWidget *Form, QPlainTextEdit *Memo);

// Shows Lines under Caption in a viewer, modally; the viewer frees itself
// (the result is null, as ShowForm gives).
TShowText *ShowTextData(const QString &Caption, const QStringList &Lines);

// The viewer filled and formatted, not shown (for callers that show it
// themselves, and tests).
TShowText *MakeTextViewer(const QString &Caption, const QStringList &Lines);

} // namespace Showtxt
