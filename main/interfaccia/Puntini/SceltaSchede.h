#pragma once
// The kit's segmented tab chooser: titled capsules in a row on a faint
// capsule, the chosen one lifted by a highlight that glides to the next
// choice. Choosing a new tab plays one click; pressing the chosen one does nothing.
// Tab reaches the row as one stop; the arrows, Home and End choose the tab
// beside, the first or the last, as a desktop's tab bar does.
#include <QRectF>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "interfaccia/Puntini/CaselleConservate.h"

class QVariantAnimation;

namespace velto {

class SceltaSchede final : public QWidget, public ConservataAFuoco {
    Q_OBJECT
public:
    SceltaSchede(std::vector<std::pair<int, QString>> voci, int scelta, QWidget* genitore = nullptr);
    int scelta() const { return scelta_; }
    // The caller's value changed: the highlight glides there (no sound).
    void impostaScelta(int valore);
    // What a choice of the person does (besides sceltaCambiata): it goes with
    // the row of tabs a rebuild keeps in place of its copy.
    void quandoSceglie(std::function<void(int valore)> azione) { azione_ = std::move(azione); }
    bool prendiDa(QWidget& nuova) override;
    QRectF rettangoloScheda(int indice) const;
    QSize sizeHint() const override;

signals:
    void sceltaCambiata(int valore);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int indiceDi(int valore) const;
    // A tap or a screen reader's press on the tab at `indice`.
    void scegliScheda(int indice);
    void spostaEvidenza(bool animata);

    std::vector<std::pair<int, QString>> voci_;
    int scelta_;
    std::function<void(int)> azione_;
    QRectF evidenza_;
    QVariantAnimation* animazione_;
};

}  // namespace velto
