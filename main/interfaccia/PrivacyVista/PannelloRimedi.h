#pragma once
// The model behind the remedies page: one state per remedy, the user's yes
// before anything runs, the remedy run on a thread of its own for at least
// the minimum time, its outcome kept until the page opens again, and why a
// remedy cannot run on this computer.
#include <QObject>

#include "interfaccia/PagineAPassi/LavoraAlmeno.h"
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace velto {

class PannelloRimedi : public QObject {
    Q_OBJECT
public:
    // The remedies that can exist on this system: the other system's mail and
    // search-index repairs have no counterpart here and are no remedy.
    enum class Rimedio { dns };
    static constexpr std::array<Rimedio, 1> tuttiIRimedi{Rimedio::dns};
    // The raw value the engine's texts know the remedy by ("dns").
    static const char* nomeRimedio(Rimedio r);

    struct Stato {
        enum class Caso { fermo, conferma, lavoro, fatto, errore };
        Caso caso = Caso::fermo;
        std::string testo;
        bool operator==(const Stato&) const = default;
    };

    struct Servizi {
        std::function<Stato(Rimedio)> fai;   // the blocking job of one remedy
        double minimoSecondi;
        // Why a remedy cannot run on this computer, absent when it can (none: every one can).
        std::function<std::optional<std::string>(Rimedio)> nonDisponibile;
    };
    static Servizi serviziDiSistema();
    // The job of one remedy as the product runs it.
    static Stato faiRimedio(Rimedio r);

    explicit PannelloRimedi(Servizi servizi = serviziDiSistema(), QObject* genitore = nullptr);
    ~PannelloRimedi() override;
    static PannelloRimedi& condiviso();

    bool aperto() const { return aperto_; }
    bool alLavoro() const;
    Stato stato(Rimedio r) const;
    // Why `r` cannot run on this computer (read when the page opens); absent when it can.
    std::optional<std::string> nonDisponibile(Rimedio r) const;

    void apri();
    void chiudi();
    void chiedi(Rimedio r);
    void annulla(Rimedio r);
    void conferma(Rimedio r);
    void esegui(Rimedio r);

signals:
    void cambiato();

private:
    void impostaStato(Rimedio r, Stato s);

    Servizi servizi_;
    LavoriInCorso lavori_;
    bool aperto_ = false;
    std::map<Rimedio, Stato> stati_;
    std::map<Rimedio, std::string> mancanti_;
};

}  // namespace velto
