#pragma once

#include <QDialog>

#include <optional>

// Waits for one key press and takes it as the C64 key it stands for (gui/testboot/c64keys.h). A PC key
// without a C64 counterpart is not taken: the dialog says so and waits on; Escape, which the C64 lacks,
// cancels. Every key reaches it, Tab and Return included, so that no button takes one.
class KeyPressDialog : public QDialog
{
    Q_OBJECT

public:
    KeyPressDialog(const QString &title, const QString &text, QWidget *parent = nullptr);

    std::optional<int> code() const { return code_; }

protected:
    bool event(QEvent *event) override;

private:
    class QLabel *hint_;
    std::optional<int> code_;
};
