#pragma once
// The tidy-up of the report: its proposals and their choice, "Rendi velto"
// asking to confirm, "Sì, rendi velto" confirming (the close-apps step first
// when chosen items belong to running apps), the work handed to the monitor's
// tidy-up, and what is kept of it. A monitor busy with a job of its own keeps
// the report at the confirmation. A part of MotoreControlli on its core, on the
// main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/NucleoControllo.h"
#include "motore/Controlli/Riordino.h"

namespace velto {

class RiordinoControllo {
public:
    // What the tidy-up asks of the other parts, wired by the owner: the
    // close-apps step before the work when chosen items belong to running
    // apps, the measurement before and after it (with the apps put to rest),
    // and the security rows rebuilt after moves into quarantine.
    struct Seguiti {
        std::function<void(std::vector<std::string> app)> chiudiPrima;
        std::function<void(std::vector<std::string> riposo)> misuraPrima;
        std::function<void()> misuraDopo;
        std::function<void()> righeSicurezza;
    };

    explicit RiordinoControllo(NucleoControllo& n);
    RiordinoControllo(const RiordinoControllo&) = delete;
    RiordinoControllo& operator=(const RiordinoControllo&) = delete;
    ~RiordinoControllo();

    Rifinitura rifinitura() const { return n_.rifinitura(); }
    const std::vector<Proposta>& proposte() const { return proposte_; }
    const std::set<std::string>& scelteApp() const { return scelteApp_; }
    const EsitoRiordino& esitoFinale() const { return esitoFinale_; }
    // The free space before and after the run's cleaning, the figures its log
    // line gives; nothing when the run cleaned nothing.
    const std::optional<std::pair<std::int64_t, std::int64_t>>& liberiPulizia() const { return liberiPulizia_; }
    // The memory of the apps the tidy-up really closed, and their names.
    std::uint64_t memoriaLiberata() const { return memoriaLiberata_; }
    const std::vector<std::string>& chiuseDavvero() const { return chiuseDavvero_; }

    bool nienteScelto() const;
    int trovatiScelti() const;
    // The report waits for the user's choice and something is chosen: the
    // general entry of the sidebar reads "Rendi velto".
    bool allaSceltaConScelte() const;
    std::vector<Proposta> proposteScelte() const;

    void impostaSeguiti(Seguiti s) { seguiti_ = std::move(s); }

    // The report of a finished check: the recommended items and every
    // proposal chosen, no outcome yet.
    void preparaResoconto();
    // A proposal chosen or left out.
    void sceltaApp(const std::string& id, bool scelta);
    void chiediConferma();
    void confermaScelte();
    void tornaAllaScelta();
    void rendiVelto();
    // The stage set as it is.
    void impostaRifinitura(Rifinitura r) { n_.impostaRifinitura(r); }

private:
    void concludiRifinitura(EsitoRiordino esito, std::vector<RigaFinale> quarantena,
                            const std::vector<Proposta>& chiudere, const std::vector<VoceSpazio>& voci);
    ServiziRiordino serviziRiordino();
    // The running apps change while the report waits: the close proposals are
    // read again, and one that is no longer proposed for the same processes
    // (it ended, its number was reused, it turned out to be the desktop's) leaves the report.
    void rileggiChiusure();

    NucleoControllo& n_;
    Seguiti seguiti_;
    std::vector<Proposta> proposte_;
    std::set<std::string> scelteApp_;
    EsitoRiordino esitoFinale_;
    std::optional<std::pair<std::int64_t, std::int64_t>> liberiPulizia_;
    std::uint64_t memoriaLiberata_ = 0;
    std::vector<std::string> chiuseDavvero_;
    std::unique_ptr<Riordino> riordino_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
