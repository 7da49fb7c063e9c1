// The driver's final phase: the named measures, the driver's own warnings,
// the deepest grade's two extra steps, the order of the items, the data big
// apps keep, and the result.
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
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

struct AppNota {
    const char* chiave;
    const char* nome;
    const char* comeFare;
    const char* bundle;
};

const AppNota appNote[] = {
    {"whatsapp", "WhatsApp", comeFareWhatsApp, "net.whatsapp.WhatsApp"},
    {"telegram", "Telegram", comeFareTelegram, "ru.keepcoder.Telegram"},
    {"com.microsoft.teams", "Teams", comeFareTeams, "com.microsoft.teams2"},
};

std::string dopoUltimaBarra(const std::string& p) { return p.substr(p.rfind('/') + 1); }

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

bool soloLettereOCifre(const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The name a container folder is matched by: without "group." and without a
// team identifier in front.
std::string chiaveContenitore(std::string nome) {
    if (nome.starts_with("group.")) nome.erase(0, 6);
    const auto punto = nome.find('.');
    if (punto == 10 && soloLettereOCifre(nome.substr(0, 10))) nome.erase(0, 11);
    return nome;
}

bool ordineVoci(const VoceSpazio& a, const VoceSpazio& b) {
    if (a.grado != b.grado) return a.grado < b.grado;
    if (a.gruppo != b.gruppo) return a.gruppo < b.gruppo;
    return a.byte > b.byte;
}

}  // namespace

std::vector<DatoApp> AnalisiProfonda::datiDelleApp() const {
    const MediaDelleChat& chat = tabelle_.mediaChat;
    return datiDelleAppDa(misuratori_->libreria->contenitori(), chat.byteWhatsApp, chat.appConVoci, tabelle_.app.ids);
}

std::vector<DatoApp> datiDelleAppDa(const std::vector<std::pair<std::string, std::int64_t>>& contenitori,
                                    std::int64_t byteMediaWhatsApp, const std::set<std::string>& appConVoci,
                                    const std::map<std::string, std::string>& appIds) {
    struct Somma {
        DatoApp dato;
    };
    std::vector<Somma> somme;
    auto trova = [&](const std::string& nome) -> Somma* {
        for (auto& s : somme)
            if (s.dato.nome == nome) return &s;
        return nullptr;
    };
    for (auto [percorso, byte] : contenitori) {
        if (percorso.ends_with("group.net.whatsapp.WhatsApp.shared")) byte += byteMediaWhatsApp;
        if (byte < limiti::sogliaContenitoreByte) continue;
        const std::string nome = minuscolo(dopoUltimaBarra(percorso));
        if (std::any_of(appConVoci.begin(), appConVoci.end(),
                        [&](const std::string& a) { return nome.find(a) != std::string::npos; }))
            continue;
        DatoApp d;
        d.percorso = percorso;
        d.comeFare = comeFareAltreApp;
        const AppNota* nota = nullptr;
        for (const auto& n : appNote) {
            if (nome.find(n.chiave) != std::string::npos) {
                nota = &n;
                break;
            }
        }
        if (nota) {
            d.nome = nota->nome;
            d.comeFare = nota->comeFare;
            d.bundle = nota->bundle;
        } else {
            const std::string chiave = chiaveContenitore(nome);
            const auto it = std::find_if(appIds.begin(), appIds.end(), [&](const auto& voce) {
                return voce.first.starts_with(chiave) || chiave.starts_with(voce.first);
            });
            if (it != appIds.end() && it->second.ends_with(".app")) {
                const std::string file = dopoUltimaBarra(it->second);
                d.nome = file.substr(0, file.rfind('.'));
                d.bundle = idPacchettoDi(it->second);
            } else {
                d.nome = dopoUltimaBarra(percorso);
            }
        }
        if (Somma* s = trova(d.nome)) {
            s->dato.byte += byte;
        } else {
            d.byte = byte;
            somme.push_back({std::move(d)});
        }
    }
    std::vector<DatoApp> dati;
    for (auto& s : somme)
        if (s.dato.byte >= limiti::sogliaDatoAppByte) dati.push_back(std::move(s.dato));
    std::stable_sort(dati.begin(), dati.end(), [](const DatoApp& a, const DatoApp& b) { return a.byte > b.byte; });
    return dati;
}

AnalisiSpazio AnalisiProfonda::faseFinale(const Avanzamento& avanzamento, const Inizio& inizio) {
    auto& m = *misuratori_;
    const GradoControllo grado = tabelle_.contesto.grado;
    const bool leggero = grado == GradoControllo::leggero;
    AnalisiSpazio r;
    r.totale = inizio.totale;
    r.libero = inizio.libero;
    r.usato = inizio.usato;

    m.libreria->attendi();
    r.misure.push_back({nomeLibreriaUtente, m.libreria->totale() + tabelle_.mediaChat.byteWhatsApp});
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
    if (const auto usatoVolume = spazioUsatoVolume(luoghi().diSistema("/System/Volumes/Data").string())) {
        const std::int64_t x = r.usato - *usatoVolume;
        if (x > 0) r.misure.push_back({nomeVolumiDelSistema, x});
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
    r.datiApp = datiDelleApp();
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
