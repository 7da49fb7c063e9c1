// The driver's final phase: the named measures, the driver's own warnings,
// the deepest grade's two extra steps, the order of the items, and the result.
#include <sys/stat.h>

#include <algorithm>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/MisuratoriParalleli.h"
#include "motore/Analisi/MisureRicordate.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// The allocated bytes of the entries of the home that are no folder: no row
// but "File personali" holds them, and opening that row shows them.
std::int64_t fileSciolti(const std::string& casa) {
    std::int64_t byte = 0;
    for (const auto& nome : elencaCartella(casa)) {
        struct stat st{};
        if (::lstat((casa + "/" + nome).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            byte += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return byte;
}

bool ordineVoci(const VoceSpazio& a, const VoceSpazio& b) {
    if (a.grado != b.grado) return a.grado < b.grado;
    if (a.gruppo != b.gruppo) return a.gruppo < b.gruppo;
    return a.byte > b.byte;
}

}  // namespace

AnalisiSpazio AnalisiProfonda::faseFinale(const Avanzamento& avanzamento, const Inizio& inizio) {
    auto& m = *misuratori_;
    const GradoControllo grado = tabelle_.contesto.grado;
    const bool leggero = grado == GradoControllo::leggero;
    AnalisiSpazio r;
    r.totale = inizio.totale;
    r.libero = inizio.libero;
    r.usato = inizio.usato;

    m.libreria->attendi();
    r.misure.push_back({nomeLibreria, m.libreria->totale()});
    m.misure->attendi();
    for (const auto& [nome, byte] : m.misure->inOrdine()) r.misure.push_back({nome, byte});
    r.misure.push_back({nomeFilePersonali, fileUtente_.byte + fileSciolti(tabelle_.contesto.casa)});
    if (inizio.accessoCompleto) {
        const std::string cestino = luoghi().cestino().string();
        const auto& pesiDelGiro = tabelle_.contesto.pesiDelGiro;
        if (const auto dalGiro = pesiDelGiro.find(cestino); dalGiro != pesiDelGiro.end())
            r.misure.push_back({"Cestino", dalGiro->second});
        else if (const auto peso = pesaPercorso(cestino))
            r.misure.push_back({"Cestino", peso->contato});
    }
    if (leggero) r.misure.clear();

    if (processoFiglio() && !leggero) {
        auto& ricordate = MisureRicordate::condivise();
        ricordate.salva();
        if (ricordate.riusate() > 0)
            tabelle_.voci.avvisa(testoMisureVeloci(ricordate.riusate(), ricordate.misurate()));
    }
    for (const auto& misura : r.misure) r.visto += misura.byte;
    svuotaTabellaGemelle();

    if (grado == GradoControllo::profondo) {
        avanzamento(passoDentroLeApp, 0.966);
        m.dentroLeApp->attendi();
        r.lingueNelleApp = m.dentroLeApp->lingue();
        r.intelNelleApp = m.dentroLeApp->intel();
        avanzamento(passoFileGrandi, 0.968);
        if (sorgenti_.guardaFileGrandi) sorgenti_.guardaFileGrandi(tabelle_, fileUtente_);
    }

    avanzamento(passoUltimiConti, 0.97);
    auto& daOrdinare = tabelle_.voci.elencoDaOrdinare();
    std::stable_sort(daOrdinare.begin(), daOrdinare.end(), ordineVoci);

    r.data = Momento::adesso();
    r.durata = r.data.secondiDal2001 - inizio.momento.secondiDal2001;
    r.nonVisibili = inizio.nonVisibili;
    r.accessoCompleto = inizio.accessoCompleto;
    r.avvisi = tabelle_.voci.avvisi();
    r.voci = tabelle_.voci.elenco();
    r.grandi = fileUtente_.grandi;
    r.cartelle = fileUtente_.cartelle;
    // No file system here frees space by itself on demand, and no backup tool
    // keeps local snapshots on the disk: both figures stay nothing.
    r.grado = std::string(testoGrado(grado));
    impostaCartelleRiservate({});
    return r;
}

}  // namespace velto
