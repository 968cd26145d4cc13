#pragma once
// What the workbench asks of routines built elsewhere: the editor's smart
// mouse (notes) and the publisher's HTML pipeline (the formatter, the
// merge and the publication of this subsystem's later units). Until their
// owners install them the stand-ins do nothing, and the publisher commands
// that need them stay disabled.
#include "core/Services.h"

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace TranslationHooks {

struct THooks {
    // A pending smart-mouse selection is dropped.
    Services::VoidHook SmartMouseClear{"SmartMse.SmartMouseClear"};
    // A press in the memo: starts or completes a smart-mouse move; true
    // when text was pasted.
    Services::THook<bool(QObject *Form, QPlainTextEdit *Memo, int Button, int Shift, bool Flag)> SmartMouseDown{
        "SmartMse.SmartMouseDown"};
    // A release: the memo's selection becomes the pending smart-mouse text.
    Services::THook<bool(QObject *Form, QPlainTextEdit *Memo, int Button, int Shift, bool Flag,
                         const QString &ModuleAbr)>
        SmartMouseUp{"SmartMse.SmartMouseUp"};

    // The publisher's pipeline; each answers success.
    Services::THook<bool(const QString &ModuleAbr, const QString &WorkingDirectory, const QString &TargetLanguage)>
        PrepareWebArticlesForTranslation{"PrepareWebPagesForTranslation.PrepareWebArticlesForTranslation"};
    Services::THook<bool(QObject *Form, QString &EnglishHTMLFile, const QString &TargetLanguage,
                         const QString &ModuleAbr)>
        PrepareHTMLFileForGoogleTranslation{"GoogleHTMLTranslateFormatter.PrepareHTMLFileForGoogleTranslation"};
    Services::THook<bool(QObject *Form, QString &EnglishHTMLFile, const QString &TargetLanguage,
                         const QString &ModuleAbr)>
        AssembleHTMLFileAfterGoogleTranslation{"GoogleHTMLTranslateFormatter.AssembleHTMLFileAfterGoogleTranslation"};
    Services::THook<bool(QObject *Form, QString &EnglishHTMLFile, const QString &TargetLanguage,
                         const QString &ModuleAbr)>
        CreateHTMLFileTranslationForPublication{"GoogleHTMLTranslateFormatter.CreateHTMLFileTranslationForPublication"};
};
THooks &Hooks();

} // namespace TranslationHooks
