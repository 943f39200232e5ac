#pragma once

#include "sim/screenstate.h"
#include "sim/vicframe.h"

#include <QImage>
#include <QWidget>

// The simulated C64's picture, each C64 pixel drawn as a square of `scale` x `scale` screen pixels so
// that the characters stay sharp; with it the text screen that the picture shows, as the C64 holds it.
class C64ScreenView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultScale = 2;

    explicit C64ScreenView(QWidget *parent = nullptr);

    void showFrame(const kelpasim::ScreenState &screen, const kelpasim::VicFrame &frame);
    void setScale(int scale);
    int scale() const { return scale_; }
    const kelpasim::ScreenState &screen() const { return screen_; }
    // What is drawn, one pixel per C64 pixel.
    const QImage &screenImage() const { return image_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    kelpasim::ScreenState screen_;
    QImage image_;
    int scale_ = DefaultScale;
};
