#pragma once

#include <QObject>

class QScrollArea;

// Over a list of the settings pane, the mouse wheel scrolls the pane unless that list has the keyboard
// focus. Without this, a user who scrolls down to the bank keys changes every key the pointer passes.
class WheelScrollsPane : public QObject
{
    Q_OBJECT

public:
    // Watches every combo box inside `pane`'s content; owned by the pane.
    explicit WheelScrollsPane(QScrollArea *pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *pane;
};
