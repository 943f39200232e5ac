#include "gui/wheelscrollspane.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

WheelScrollsPane::WheelScrollsPane(QScrollArea *pane) : QObject(pane), pane(pane)
{
    for (QComboBox *list : pane->widget()->findChildren<QComboBox *>()) {
        // A list takes the focus from a click or Tab only, never from the wheel passing over it.
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
    }
}

bool WheelScrollsPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *list = qobject_cast<QComboBox *>(watched);
    if (!list || list->hasFocus())
        return false;
    QCoreApplication::sendEvent(pane->verticalScrollBar(), event);
    return true;
}
