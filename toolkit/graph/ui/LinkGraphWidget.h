#pragma once
// The graph control on screen: a thin widget around the model (toolkit/graph/LinkGraph.h) with the
// vertical and horizontal scroll bars and the corner square, a retained picture that the model
// paints through the surface interface, the hand pointer, pop-up menus at a node, and the keys
// and mouse passed on as virtual-key codes, button bits and twips.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "toolkit/graph/LinkGraph.h"

class QAction;
class QMenu;
class QScrollBar;

namespace codrovan {

class LinkGraphWidget final : public QWidget {
    Q_OBJECT
  public:
    explicit LinkGraphWidget(QWidget* parent = nullptr);
    ~LinkGraphWidget() override;

    LinkGraph& Graph() { return *graph_; }
    QScrollBar& VScroll() { return *vScroll_; }
    QScrollBar& HScroll() { return *hScroll_; }
    QWidget& Corner() { return *corner_; }
    // The picture of the last paint, in pixels.
    const QImage& Picture() const { return picture_; }
    double TwipsPerPixel() const;
    // The drawing surface over the retained picture, for drawing of a window's own (a legend).
    LinkGraphSurface& DrawingSurface();

    // Shows a pop-up menu at a global point with its bold default entry; the default runs the
    // menu modally, tests record instead.
    using MenuShower = std::function<void(QMenu& menu, const QPoint& global, QAction* defaultAction)>;
    void SetMenuShower(MenuShower shower) { menuShower_ = std::move(shower); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    class Surface;
    class Host;
    friend class Surface;
    friend class Host;

    void SyncScrollBars();

    QScrollBar* vScroll_;
    QScrollBar* hScroll_;
    QWidget* corner_;
    QImage picture_;
    MenuShower menuShower_;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<Host> host_;
    // Last, so that it goes first: its Clear still finds surface and host.
    std::unique_ptr<LinkGraph> graph_;
};

}  // namespace codrovan
