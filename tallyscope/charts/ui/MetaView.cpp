/*
 * Puts the chart model on a widget: paint, mouse and key events go into the model, and the model
 * calls back here for the pointer, the popup menu, the viewer window, the hourglass and the GIF
 * file. Painting goes through an image of the widget's size, which is then copied to the screen.
 */
#include "tallyscope/charts/ui/MetaView.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Utf.h"
#include "tallyscope/charts/ui/MetaForm.h"
#include "toolkit/drawing/DrawingSurface.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/Meta2GIF.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

MetaView::MetaView(QWidget* parent) : QWidget(parent), model_(*this) {
    // Without tracking, Qt reports moves only while a button is held, and the model could not
    // change the pointer on hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

MetaView::~MetaView() {
    delete menu_;
}

void MetaView::SetPointer(MetaViewPointer pointer) {
    pointer_ = pointer;
    if (pointer == MetaViewPointer::Hand)
        Cursor::SetHandCursor(*this);
    else
        unsetCursor();
}

void MetaView::ShowMenu(const std::vector<MetaViewMenuEntry>& entries, double x, double y) {
    // The menu stays alive after ShowMenu returns, because popup does not wait for a choice; the
    // previous one is therefore removed only when the next is built.
    delete menu_;
    menu_ = new QMenu(this);
    for (const MetaViewMenuEntry& entry : entries) {
        QAction* action = menu_->addAction(QString::fromStdU16String(entry.caption));
        action->setVisible(entry.visible);
        if (entry.isDefault) menu_->setDefaultAction(action);
        // Taken by value, since the choice may come after the caller's entries are gone.
        const MetaViewMenuItem item = entry.item;
        connect(action, &QAction::triggered, this, [this, item] { model_.MenuCommand(item); });
    }
    menu_->popup(mapToGlobal(QPoint(int(x), int(y))));
}

void MetaView::OpenViewer(DrawingSurface& surface) {
    // The form deletes itself when closed and otherwise goes with its parent window, so no pointer
    // to it is kept.
    auto* form = new MetaForm(window());
    form->Display(&surface);
}

void MetaView::ShowHourglass() {
    VISUALFX::ShowHourglass();
}

void MetaView::RestoreMousePointer() {
    VISUALFX::RestoreMousePointer();
}

bool MetaView::SaveGIF(DrawingSurface& surface, const std::u16string& fileName, int32_t width,
                       int32_t height) {
    Metafile* drawing = surface.GetMetafileObject();
    // A surface without a metafile gives false and nothing is written.
    return drawing && Meta2GIF::SaveGIFAtSize(*drawing, fileName, width, height);
}

void MetaView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!model_.Metafile() || width() <= 0 || height() <= 0) return;
    QImage image(size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be laid before the model draws.
    image.fill(palette().color(QPalette::Window));
    {
        // The block ends the context's hold on the image before the image is drawn to the widget.
        RasterContext dc(image, RasterContext::ImageCaps(image));
        model_.Paint(dc);
        dc.Flush();
    }
    painter.drawImage(0, 0, image);
}

void MetaView::mousePressEvent(QMouseEvent* event) {
    // 1 is the left button, 2 the right one, and 0 stands for the others.
    const int16_t button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 0;
    model_.MouseDown(button, event->position().x(), event->position().y());
}

void MetaView::mouseMoveEvent(QMouseEvent*) {
    model_.MouseMove();
}

void MetaView::keyPressEvent(QKeyEvent* event) {
    // 93 is the Windows code of the context-menu key. Other keys go to the base class, which lets
    // them pass on to the parent.
    if (event->key() == Qt::Key_Menu)
        model_.KeyDown(93);
    else
        QWidget::keyPressEvent(event);
}

void MetaView::resizeEvent(QResizeEvent*) {
    update();
}

}  // namespace codrovan
