#pragma once
// A one-line title that never wraps: when the width it gets is too small it
// draws itself smaller, down to a least share of its size, and below that it
// ends in an ellipsis. Its colour comes from the palette at each paint.
#include <QWidget>

#include "interfaccia/Puntini/TestoTinto.h"

namespace velto {

class TitoloStretto final : public QWidget {
    Q_OBJECT
public:
    TitoloStretto(const QString& testo, const QFont& carattere, TestoTinto::Tinta colore, double scalaMinima,
                  QWidget* genitore = nullptr);
    void impostaTesto(const QString& testo);
    QString testo() const { return testo_; }
    // The size factor the title is drawn at for the present width (scalaMinima…1).
    double scala() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A title that tells a running task (the tidy-up at work): a Tab stop with
    // its ring around the words, where the keyboard waits until the task ends.
    void rendiRaggiungibile();
    // The words that tell how a task ended: a Tab stop with its ring, where
    // the keyboard that waited on the task goes first when it ends.
    void rendiParoleDellaFine();
    // The title a page opens on: the keyboard handed to the page comes here
    // first, so its first switch is one Tab away and never turned by a Space
    // meant for the page before.
    void rendiIngresso();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // A Tab stop with room for the ring round the words.
    void stoConLAnello();
    QString testo_;
    QFont carattere_;
    TestoTinto::Tinta colore_;
    double scalaMinima_;
    int margine_ = 0;   // room for the ring on each side, once reachable
};

}  // namespace velto
