#pragma once
// The kit's own layouts. Each answers a size for a proposed width (its height
// follows the width) and places its children; none keeps a cache and none
// animates. The arithmetic lives in the engine's FormaPuntini.
#include <QLayout>
#include <QList>

#include <functional>

#include "motore/Puntini/FormaPuntini.h"

namespace velto {

// Holds the children; the subclasses only measure and place.
class DisposizioneConFigli : public QLayout {
public:
    using QLayout::QLayout;
    ~DisposizioneConFigli() override;
    void addItem(QLayoutItem* elemento) override { figli_.append(elemento); }
    QLayoutItem* itemAt(int i) const override { return figli_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < figli_.size() ? figli_.takeAt(i) : nullptr; }
    int count() const override { return int(figli_.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    QSize minimumSize() const override { return {0, 0}; }

protected:
    QList<QLayoutItem*> figli_;
};

// An elastic field of dots: as wide as proposed, as tall as its rows. Every
// child is placed at the top-left and given the whole bounds.
class GrigliaElastica final : public DisposizioneConFigli {
public:
    explicit GrigliaElastica(const FormaPuntini& forma, QWidget* genitore = nullptr);
    const FormaPuntini& forma() const { return forma_; }
    void impostaForma(const FormaPuntini& forma);
    QSize sizeHint() const override;
    int heightForWidth(int larghezza) const override;
    void setGeometry(const QRect& r) override;

private:
    FormaPuntini forma_;
};

// A height that is a function of the width it gets; the ideal width when none.
class DisposizioneAltezza final : public DisposizioneConFigli {
public:
    DisposizioneAltezza(std::function<double(double)> altezza, std::function<double()> ideale,
                        QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    int heightForWidth(int larghezza) const override;
    void setGeometry(const QRect& r) override;

private:
    std::function<double(double)> altezza_;
    std::function<double()> ideale_;
};

// Equal columns separated by `spazio`, all standing on the bottom edge; 900
// points wide when nothing is proposed, as tall as the tallest child.
class ColonneUguali final : public DisposizioneConFigli {
public:
    explicit ColonneUguali(double spazio, QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    int heightForWidth(int larghezza) const override;
    void setGeometry(const QRect& r) override;
    // Left edge of column i (from the left of the bounds) for a total width.
    double xColonna(int i, double larghezza) const;

private:
    int altezzaFiglio(QLayoutItem* figlio, double colonna) const;
    double spazio_;
};

// Children side by side at their natural size, `spazio` apart, going on to a
// new line where the next would pass the right edge: a row of buttons that
// keeps every label whole in a narrow column. Never narrower than its widest child.
class RigaACapo final : public DisposizioneConFigli {
public:
    explicit RigaACapo(int spazio, QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    int heightForWidth(int larghezza) const override;
    void setGeometry(const QRect& r) override;

private:
    // Places the children within the width (only measures when `metti` is false); the height used.
    int disponi(const QRect& r, bool metti) const;
    int spazio_;
};

// A length in points as whole pixels: NaN and negatives give 0, huge values the widget limit.
int pixelDaPunti(double punti);

}  // namespace velto
