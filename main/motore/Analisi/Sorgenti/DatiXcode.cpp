#include "motore/Analisi/Sorgenti/DatiXcode.h"

#include <array>
#include <set>
#include <string_view>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/LimitiStrumenti.h"
#include "motore/Analisi/Sorgenti/Simulatori.h"
#include "motore/Analisi/StrumentiFile.h"

namespace velto {
namespace {

constexpr std::string_view gruppoCache = "Cache degli strumenti per programmare";

struct SimboliDispositivo {
    std::string_view cartella;
    std::string_view etichetta;
};
constexpr std::array<SimboliDispositivo, 3> simboliDispositivi{{{"iOS DeviceSupport", "iPhone"},
                                                                {"watchOS DeviceSupport", "Apple Watch"},
                                                                {"macOS DeviceSupport", "Mac"}}};

// One measured place, one item; nothing when it cannot be measured.
void aggiungiMisurata(VociDellaCorsa& voci, const std::string& percorso, Ritrovamento r) {
    const auto peso = pesaPercorso(percorso);
    if (!peso) return;
    r.percorsi = {percorso};
    r.byte = peso->liberabile;
    voci.aggiungi(std::move(r));
}

bool lavoroDentro(const std::set<std::string>& cartelleDiLavoro, const std::string& percorso) {
    for (const auto& c : cartelleDiLavoro)
        if (c.starts_with(percorso)) return true;
    return false;
}

void compilazioniProgetti(const std::string& derivati, VociDellaCorsa& voci) {
    const auto cartelleDiLavoro = cartelleDiLavoroAttive();
    for (const auto& nome : elencaCartella(derivati)) {
        if (nome.starts_with(".") || nome.ends_with(".noindex")) continue;
        const std::string percorso = derivati + "/" + nome;
        if (!haTipoFile(percorso, TipoFile::cartella)) continue;
        const auto trattino = nome.rfind('-');
        const std::string progetto = trattino == std::string::npos ? nome : nome.substr(0, trattino);
        const auto data = ultimaModifica(percorso, limiti::profonditaDataProgetto);
        const std::int64_t eta = giorniDa(data).value_or(0);
        const bool inUso = eta <= limiti::progettoInUsoGiorni || lavoroDentro(cartelleDiLavoro, percorso);
        Ritrovamento r;
        r.grado = 2;
        r.gruppo = "Compilazioni dei progetti";
        r.titolo = "compilazione Xcode di " + progetto;
        r.azione = VoceSpazio::Azione::elimina();
        r.data = data;
        if (inUso) {
            r.titolo += " — in uso, la tolgo più tardi";
            r.spiegazione = "File generati da Xcode per un progetto compilato negli ultimi 7 giorni: qualcuno ci "
                            "lavora, quindi adesso non la tocco. La conto lo stesso e la tolgo quando resta ferma "
                            "una settimana.";
            r.cosaPerdi = "—";
            r.esclusa = true;
            r.bloccata = "in uso";
        } else {
            r.spiegazione = "File generati da Xcode. Il progetto è fermo da " + std::to_string(eta) + " giorni.";
            r.cosaPerdi = "La prossima compilazione rifà tutto: qualche minuto in più.";
            r.consigliato = true;
        }
        aggiungiMisurata(voci, percorso, std::move(r));
    }
}

Ritrovamento semplice(std::int64_t grado, std::string_view gruppo, std::string titolo, std::string spiegazione,
                      std::string cosaPerdi, bool consigliato) {
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = gruppo;
    r.titolo = std::move(titolo);
    r.spiegazione = std::move(spiegazione);
    r.cosaPerdi = std::move(cosaPerdi);
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = consigliato;
    return r;
}

void simboliPerIlDebug(const std::string& xcode, VociDellaCorsa& voci) {
    for (const auto& d : simboliDispositivi) {
        const std::string cartella = xcode + "/" + std::string(d.cartella);
        for (const auto& nome : elencaCartella(cartella)) {
            if (nome.starts_with(".")) continue;
            const std::string percorso = cartella + "/" + nome;
            const auto data = ultimaModifica(percorso, 0);
            const auto giorni = giorniDa(data);
            auto r = semplice(2, "Xcode", "Simboli per il debug di " + std::string(d.etichetta) + " " + nome,
                              "Xcode li copia da un dispositivo collegato per seguire le app mentre girano.",
                              "Se ricolleghi quel dispositivo, Xcode li ricopia (qualche minuto).",
                              giorni && *giorni >= limiti::simboliVecchiGiorni);
            r.data = data;
            aggiungiMisurata(voci, percorso, std::move(r));
        }
    }
}

}  // namespace

void guardaXcode(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string sviluppo = corsa.casa + "/Library/Developer";
    if (!haTipoFile(sviluppo, TipoFile::cartella)) return;
    const std::string xcode = sviluppo + "/Xcode";
    compilazioniProgetti(xcode + "/DerivedData", voci);

    const std::string moduli = xcode + "/DerivedData/ModuleCache.noindex";
    auto r = semplice(1, gruppoCache, "Moduli già compilati di Xcode",
                      "Copie dei moduli che Xcode prepara per compilare più in fretta.",
                      "Si ricreano alla prossima compilazione.", true);
    r.data = ultimaModifica(moduli, 0);
    aggiungiMisurata(voci, moduli, std::move(r));

    simboliPerIlDebug(xcode, voci);

    const std::string archivi = xcode + "/Archives";
    r = semplice(3, "Xcode", "Archivi di Xcode", "Le copie delle app preparate per la distribuzione.",
                 "Le versioni archiviate delle tue app. Vanno nel Cestino.", false);
    r.azione = VoceSpazio::Azione::cestino();
    r.data = ultimaModifica(archivi, 1);
    aggiungiMisurata(voci, archivi, std::move(r));

    const std::string cacheSimulatori = sviluppo + "/CoreSimulator/Caches";
    r = semplice(1, gruppoCache, "Cache dei simulatori", "File temporanei dei simulatori di iPhone.", "Si ricreano.",
                 true);
    r.data = ultimaModifica(cacheSimulatori, 1);
    aggiungiMisurata(voci, cacheSimulatori, std::move(r));

    guardaSimulatori(sviluppo + "/CoreSimulator/Devices", voci);
}

}  // namespace velto
