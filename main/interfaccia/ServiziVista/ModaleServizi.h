#pragma once
// The background-services window: the "In background" tab with the services
// grouped by vendor, the switched-off ones apart, the confirmation, the
// working step and the outcome; the "All'accesso" tab with the login items.
// It keeps nothing of its own: every choice goes into the panels.
#include "interfaccia/PagineAPassi/PaginaAPassi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"

namespace velto {

class ModaleServizi final : public PaginaAPassi {
    Q_OBJECT
public:
    ModaleServizi(PannelloServizi& pannello, PannelloAccesso& accesso, bool inPagina, QWidget* genitore = nullptr);

    // The main button's title from the counts to switch off and back on.
    static std::string titoloTasto(std::size_t spegnere, std::size_t accendere);
    // The readable names joined the Italian way.
    static std::string elencaNomi(const std::vector<ServizioBG>& servizi);
    // The paragraphs of the confirmation, in order.
    static std::vector<std::string> testoConferma(const std::vector<ServizioBG>& spegnere,
                                                  const std::vector<ServizioBG>& accendere);

private:
    QWidget* intestazione() override;
    bool corpo(QVBoxLayout& l) override;
    QWidget* tasti() override;
    QWidget* schedaBackground();
    QWidget* scelta();
    QWidget* gruppo(const PannelloServizi::Gruppo& g);
    QWidget* riga(const ServizioBG& s, bool traGliSpenti);
    QWidget* conferma();

    PannelloServizi& p_;
    PannelloAccesso& accesso_;
};

}  // namespace velto
