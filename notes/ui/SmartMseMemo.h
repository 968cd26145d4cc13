#pragma once
// A plain-text edit control as the smart mouse sees it (the note editor's
// and the translation workbench's): plain text with "\n" line breaks, so
// offsets are the document's cursor positions.
#include "notes/SmartMse.h"

class QPlainTextEdit;

namespace SmartMse {

class TMemoText : public TSmartText {
public:
    explicit TMemoText(QPlainTextEdit *Memo) : memo_(Memo) {}
    QString Text() const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int Start, int Length) override;
    // One undo step, as a typed change would be.
    void SetText(const QString &Text) override;

private:
    QPlainTextEdit *memo_;
};

} // namespace SmartMse
