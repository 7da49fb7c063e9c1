#pragma once
// The antivirus model as the general check sees it: the check's scans go
// through the model's own scan run, and the check reads its phase, progress
// and result through the few questions of FonteAntivirus.
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Controlli/FonteAntivirus.h"

namespace velto {

class FonteStatoAntivirus final : public FonteAntivirus {
public:
    explicit FonteStatoAntivirus(StatoAntivirus& stato) : stato_(stato) {}
    // Always a scan the user waits for.
    std::function<void()> scansiona(std::string_view modo, std::function<void(const std::string&)> avanzamento,
                                    Fine fine) override;
    Punto punto() const override;
    int spostati() const override { return static_cast<int>(stato_.quarantena().spostati().size()); }
    int nonSpostati() const override { return static_cast<int>(stato_.quarantena().nonSpostati().size()); }
    int trovatiScelti() const override { return static_cast<int>(stato_.risultato().trovatiScelti().size()); }
    std::optional<EsitoScansioneControllo> esito() const override;
    bool haTrovato() const override { return stato_.risultato().esito() && !stato_.risultato().esito()->trovati.empty(); }
    void chiediConferma() override { stato_.chiediConferma(); }
    void tornaAiRisultati() override { stato_.tornaAiRisultati(); }
    void confermaESposta() override { stato_.confermaESposta(); }
    std::optional<PropostaAntivirus> propostaResoconto() const override { return stato_.risultato().propostaResoconto(); }
    std::optional<RigaSpostamento> esitoSpostamento() const override { return stato_.quarantena().esitoSpostamento(); }
    void spostaScelti(std::function<void(std::vector<RigaFinale>)> fine) override {
        stato_.spostaScelti(std::move(fine));
    }
    void annota(const std::string& riga) override { stato_.risultato().annota(riga); }
    std::optional<int> inQuarantena() const override {
        return static_cast<int>(stato_.quarantena().inQuarantena().size());
    }

private:
    StatoAntivirus& stato_;
};

// What the check reads of one scan result.
EsitoScansioneControllo esitoPerIlControllo(const EsitoAntivirus& e);

}  // namespace velto
