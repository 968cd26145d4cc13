/*
 * Works out a top-left corner from a reference rectangle and the form's size and moves the form
 * there; a null form is ignored.
 */
#include "textwin/ui/TextBoxPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace TextBox {

void CentreForm(QWidget *form, const QWidget *mainWindow)
{
    if (!form)
        return;
    QRect reference;
    if (mainWindow && mainWindow->isVisible())
        reference = mainWindow->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        reference = screen->availableGeometry();
    // The frame's size is used because move() places a top-level window by its frame, decoration
    // included.
    const int height = form->frameGeometry().height();
    const int left = reference.left() + (reference.width() - form->frameGeometry().width()) / 2;
    int top = reference.top() + (reference.height() - height) / 2;
    // True only for a form taller than the reference: 700 over a height of 600 starts at -50,
    // would end at 650, and is moved to -100.
    if (top + height > reference.top() + reference.height())
        top = reference.top() + reference.height() - height;
    form->move(left, top);
}

void CentreChild(QWidget *form, const QRect &childArea)
{
    if (!form)
        return;
    form->move(childArea.left() + (childArea.width() - form->width()) / 2,
               childArea.top() + (childArea.height() - form->height()) / 2);
}

void BottomRightChild(QWidget *form, const QRect &childArea)
{
    if (!form)
        return;
    form->move(childArea.left() + childArea.width() - form->width(), childArea.height() - form->height());
}

} // namespace TextBox
