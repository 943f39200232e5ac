#pragma once

#include "core/diskimages/imagedirectory.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class ImageEntryChooser;
}
class QListWidget;

// The directory of a disk or tape image as the C64 lists it, in the C64's characters and colours, light
// blue on blue: the programs (closed PRG files) can be chosen, several at once; every other entry is
// greyed, its type beside it.
class ImageEntryChooser : public QDialog
{
    Q_OBJECT

public:
    ImageEntryChooser(const QString &imageName, const ImageDirectory &directory, QWidget *parent = nullptr);
    ~ImageEntryChooser() override;

    // The chosen entries' indexes in the directory, in its order.
    QList<int> chosenEntries() const;
    QListWidget *entryList() const;

private:
    void followSelection();

    std::unique_ptr<Ui::ImageEntryChooser> ui;
};
