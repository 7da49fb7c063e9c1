#pragma once
// The privacy page: the traces grouped by browser to choose from, the
// confirmation, the working step and the outcome. It keeps nothing of its
// own: every choice goes into the panel, and it redraws when the panel changes.
#include "interfaccia/PagineAPassi/PaginaAPassi.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"

namespace velto {

class ModalePrivacy final : public PaginaAPassi {
    Q_OBJECT
public:
    ModalePrivacy(PannelloPrivacy& pannello, bool inPagina, QWidget* genitore = nullptr);

private:
    QWidget* intestazione() override;
    bool corpo(QVBoxLayout& l) override;
    QWidget* tasti() override;
    QWidget* passoCorrente();
    QWidget* scelta();
    QWidget* gruppo(const PannelloPrivacy::Gruppo& g, const std::string& cifra);
    QWidget* traccia(const VocePrivacy& v, bool inUso);
    QWidget* conferma();
    QWidget* esito();

    PannelloPrivacy& p_;
};

}  // namespace velto
