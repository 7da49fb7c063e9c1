#pragma once
// The general check at rest: the title that says Velto is ready, three cards to
// choose how deep the check goes (each with its duration as a pile of dots and
// in words) and «Controlla». The chosen grade is stored under
// "controllo.grado", where the check reads it when it starts.
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "motore/Analisi/GradoControllo.h"

namespace velto {

class Controlli;
class Monitor;
class TastoGrande;
class SchedaGradoVista;

class RiposoGradi final : public QWidget {
    Q_OBJECT
public:
    RiposoGradi(Controlli& c, QWidget* genitore = nullptr);
    // The grade on display: the one just tapped, else the stored one.
    GradoControllo gradoMostrato() const;
    // A tap on a grade's card: nothing for the grade on display; else the
    // click, the cards' dots fill and empty, and the grade is stored.
    void tocca(GradoControllo g);
    TastoGrande* tasto() const { return tasto_; }
    // The monitor whose internet and connected-devices panels close the page; none: no panels.
    static std::function<Monitor*()> monitor;

private:
    void aggiornaTasto();
    void aggiornaSchede(bool animate);

    Controlli& c_;
    std::optional<GradoControllo> mostrato_;
    std::vector<SchedaGradoVista*> schede_;
    TastoGrande* tasto_;
};

}  // namespace velto
