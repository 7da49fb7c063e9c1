#pragma once
// The report of the general check and, in place, its confirmation: a row per
// section with its number and sentences and its choices under "Dettagli", the
// buttons that lead to the second yes and from there to the work. Nothing is
// removed, moved or closed from here; the last button starts the tidy-up.
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

#include "motore/Finestra/ModelloControllo.h"

class QHBoxLayout;

namespace velto {

class Controlli;
class Etichetta;
class RigaResoconto;
class TestoTinto;
class TastoGrande;

class SchermataResoconto final : public QWidget {
    Q_OBJECT
public:
    // `apri` opens or closes a section's row (the page keeps which one is open).
    SchermataResoconto(Controlli& c, std::optional<Sezione> aperta, std::function<void(Sezione)> apri,
                       QWidget* genitore = nullptr);
    void impostaAperta(std::optional<Sezione> aperta);
    bool conferma() const { return conferma_; }
    QString titolo() const;
    RigaResoconto* riga(Sezione s) const { return righe_[static_cast<std::size_t>(indiceSezione(s))]; }

private:
    void segui();
    void costruisciTasti();

    Controlli& c_;
    bool conferma_ = false;
    bool qualcosaScelto_ = false;
    Etichetta* etichetta_;
    Etichetta* etichettaConferma_;
    TestoTinto* titolo_;
    std::array<RigaResoconto*, 3> righe_{};
    QWidget* tasti_ = nullptr;
    QHBoxLayout* zonaTasti_;
};

}  // namespace velto
