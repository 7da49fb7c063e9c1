#pragma once
// The dressing shared by the app's modal windows: inside a page the content
// simply fills it from the top-leading corner; as a floating card it gets 28
// points of padding, a rounded card of the background colour with a one-point
// edge and a soft shadow below.
#include <QWidget>

namespace velto {

class VestitoModale final : public QWidget {
    Q_OBJECT
public:
    VestitoModale(QWidget* contenuto, bool inPagina, QWidget* genitore = nullptr);
    bool inPagina() const { return inPagina_; }
    // The card's rectangle (empty inside a page).
    QRectF scheda() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool inPagina_;
};

inline constexpr double paddingModale = 28, raggioModale = 24, ombraModale = 30, discesaOmbraModale = 12;

QWidget* vestiDaModale(QWidget* contenuto, bool inPagina, QWidget* genitore = nullptr);

}  // namespace velto
