/*
 * Keeps the latest frame unscaled and enlarges it only when painting, so a new scale needs no new
 * frame.
 */
#include "gui/testboot/c64screenview.h"

#include "gui/testboot/c64screenimage.h"

#include <QPainter>

// The empty frame still gives a full-size image, so sizeHint holds before the first showFrame.
C64ScreenView::C64ScreenView(QWidget *parent) : QWidget(parent), image_(c64FrameImage({}))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void C64ScreenView::showFrame(const kelpasim::ScreenState &screen, const kelpasim::VicFrame &frame)
{
    screen_ = screen;
    image_ = c64FrameImage(frame);
    update();
}

void C64ScreenView::setScale(int scale)
{
    scale_ = qMax(1, scale);
    // The fixed size policy follows sizeHint, which has just changed.
    updateGeometry();
    update();
}

QSize C64ScreenView::sizeHint() const
{
    return image_.size() * scale_;
}

void C64ScreenView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Whole-number scaling without smoothing keeps every C64 pixel a sharp square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), image_.size() * scale_), image_);
}
