#pragma once
// The invisible strip along the top of the main window: it takes the whole
// strip height over the sidebar column and a thin band elsewhere; every other
// point reaches the content beneath. A drag moves the window, a double click
// runs the window's double-click action. A button of the page that lies under
// the strip (the sidebar's button of the four dots) keeps its own click.
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace velto {

class FasciaTrascina : public QWidget {
    Q_OBJECT
public:
    explicit FasciaTrascina(QWidget* genitore);

    // Whether a point in the strip's coordinates is the strip's own.
    bool prende(QPoint p) const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QAbstractButton* tastoSotto(QPoint p) const;
    void premiTasto(QAbstractButton* tasto, QMouseEvent* e);

    // The button a press went to: the move and the release that follow are its.
    QPointer<QAbstractButton> tastoPremuto_;
};

}  // namespace velto
