/*
 * Runs the two compiler dialogs modally as local objects, so each is gone with its state once exec
 * returns, and offers a text viewer that does not block. InstallUi registers that viewer as the
 * EditFile hook, so call it before a series that should show its listing there.
 */
#include "compiler/ui/CompilerDialogs.h"

#include "compiler/BuildServices.h"
#include "compiler/ui/CompileModuleForm.h"
#include "compiler/ui/ConversionToolsForm.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace CompilerDialogs {

void ShowCompileModule(CompileModule::TAction action, QWidget *parent)
{
    TCompileModule form(parent);
    form.FormInit(action);
    form.exec();
}

void ShowConversionTools(QWidget *parent)
{
    TConversionTools form(parent);
    form.exec();
}

void ShowListingReadOnly(const QString &fileName, const QString &moduleAbr)
{
    QStringList lines;
    if (!BuildServices::LoadFromFile(lines, fileName))
        return;
    // The window has no parent, so WA_DeleteOnClose is what frees it; its layout and text box go
    // with it.
    auto *window = new QDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("ToolsListing"));
    window->setWindowTitle(moduleAbr.isEmpty() ? fileName : fileName + " - " + moduleAbr);
    auto *text = new QPlainTextEdit(window);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(lines.join(u'\n'));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(text);
    window->resize(640, 480);
    window->show();
}

void InstallUi() { CompileModule::Hooks().EditFile.Set(&ShowListingReadOnly); }

} // namespace CompilerDialogs
