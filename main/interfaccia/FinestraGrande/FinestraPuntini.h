#pragma once
// The content of the main window: the sidebar index on the left and the rounded
// panel on the right, which shows the chosen page, the page a running check
// forces, or a modal. Switching pages is refused while work that must not be
// left runs; page requests from elsewhere are honoured and cleared.
#include <QAbstractAnimation>
#include <QPointer>
#include <QWidget>
#include <string>

#include "interfaccia/PagineAPassi/OspitePagine.h"
#include "motore/Finestra/StatoLavori.h"

namespace velto {

class BarraIndice;

class FinestraPuntini : public QWidget, public OspitePagine {
    Q_OBJECT
public:
    explicit FinestraPuntini(QWidget* genitore = nullptr);

    VoceIndice voce() const { return voce_; }
    VoceIndice voceMostrata() const;
    bool apparso() const { return apparso_; }
    const std::string& identita() const { return identita_; }
    QWidget* contenuto() const { return contenuto_; }
    BarraIndice* barra() const { return barra_; }
    // A change of page is still fading (the old page out, or the new one in).
    bool inDissolvenza() const;

    // The page switch (the sidebar's taps and page requests).
    void scegliVoce(VoceIndice t);
    // A feature panel closed from inside its own page: back to the general page.
    void quandoPannelloSiChiude(VoceIndice pannello) override;

    static StatoLavori statoAttuale();

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void aggiorna();
    void consumaRichiesta();
    void aggiornaBarra();
    void mostraContenuto(QWidget* nuovo, const QString& diRitorno = {});
    void mostraSubito(QWidget* nuovo);
    QRect rettangoloPagina() const;

    VoceIndice voce_;
    bool apparso_;
    std::string identita_;
    std::string modaleMostrato_;   // the modal the content shows, none for a page
    BarraIndice* barra_ = nullptr;
    QPointer<QWidget> contenuto_;
    QPointer<QAbstractAnimation> uscita_, entrata_;

};

}  // namespace velto
