#pragma once
// An RTF report file shown by the program's own reader, the text box, the
// way a window gives it its document.
#include "core/StrngLstFiles.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/RichBox.h"

#include <QWidget>

#include <gtest/gtest.h>

// The box, owned by Owner and painted; null (with a failure) when the file
// cannot be read.
inline TRichBox *ShowRtfInTextBox(QWidget &Owner, const QString &FileName, int Width, int Height)
{
    TStringList file;
    EXPECT_TRUE(StrngLst::LoadFromFile(file, FileName)) << FileName.toStdString();
    if (file.IsEmpty())
        return nullptr;
    Owner.resize(Width, Height);
    auto *box = new TRichBox(&Owner);
    box->setGeometry(0, 0, Width, Height);
    box->HookRichBoxCreate("test", wcPassageWindow);
    box->SetColour(RGBColour(255, 255, 255));
    QStringList document = file.ToQStringList();
    PrepareStringForRichTextBox(document);
    box->SetLines(document);
    box->HookRichBoxShow("test");
    box->PaintRichBoxNow();
    return box;
}
