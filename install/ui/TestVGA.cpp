/*
 * Shows a dialog whose OK button opens a test picture and leaves the dialog open. CmdOKClick gets
 * the picture's note type, pointer and item from Common::GetTestImage and passes them to the
 * function set by SetOpenImage or, when none is set, to MdiCTL::TB_Image.
 */
#include "install/ui/TestVGA.h"

#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "engine/CommonModuleQueries.h"
#include "textwin/ui/MdiCTL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TestVGA {

namespace {
// A function-local static is built on first use, so SetOpenImage works even during static
// initialisation. The reference lets the setter and the form share one object.
TOpenImage &Opener()
{
    static TOpenImage open;
    return open;
}
} // namespace

void SetOpenImage(TOpenImage Open) { Opener() = std::move(Open); }

} // namespace TestVGA

TTstVideo::TTstVideo(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("TstVideo"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormTestVideoAdapter);
    setWindowTitle(Msgs::FormMessageLine(lines, 1, QStringLiteral("Test Video Adapter")));
    auto *layout = new QVBoxLayout(this);
    Instruction = new QLabel(Msgs::FormMessageLine(lines, 2, QString()), this);
    Instruction->setObjectName(QStringLiteral("Instruction"));
    Instruction->setWordWrap(true);
    layout->addWidget(Instruction);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOk"));
    CmdExit = new QPushButton(QStringLiteral("Cancel"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    for (QPushButton *b : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &TTstVideo::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpTestVideo); });
    Common::SetFormDefaults(this);
}

void TTstVideo::CmdOKClick()
{
    // ntUndefined is the mark for "no picture", so it is set before the call and tested after it.
    TNoteType type = ntUndefined;
    TNotePtr pointer = -1;
    int item = 0;
    Common::GetTestImage(type, pointer, item);
    if (type == ntUndefined)
        return;   // no image module is installed: nothing to show
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (TestVGA::Opener())
        TestVGA::Opener()(type, pointer, item);
    else
        MdiCTL::TB_Image(QString(), pointer, item, type, pointer, false);
}
