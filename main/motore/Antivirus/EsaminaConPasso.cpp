#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "motore/Antivirus/DriverScansione.h"
#include "motore/Antivirus/EsaminatoreAntivirus.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Formato/Conteggio.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/Testo.h"

namespace velto {
using namespace limitiAntivirus;

namespace {

// A file too big to scan is still scanned when it is a script.
bool iniziaComeCopione(const std::string& percorso) {
    const int fd = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    char b[2] = {};
    const ssize_t letti = read(fd, b, 2);
    close(fd);
    return letti == 2 && b[0] == '#' && b[1] == '!';
}

}  // namespace

void esaminaConPasso(std::size_t k, const std::vector<std::string>& percorsi, std::size_t passo,
                     ScansioneAntivirus& scansione, AccumulatoriScansione& acc, const MotoreAntivirus& motore,
                     const AvanzamentoScansione& avanzamento, std::atomic<std::size_t>* prossimo) {
    const auto totale = static_cast<std::int64_t>(percorsi.size());
    // With a shared counter each worker takes the next file still free, so a
    // few large programs never pile up on one worker while the others wait.
    const auto primo = [&] { return prossimo ? prossimo->fetch_add(1, std::memory_order_relaxed) : k; };
    const auto dopo = [&](std::size_t i) { return prossimo ? prossimo->fetch_add(1, std::memory_order_relaxed) : i + passo; };
    EsaminatoreAntivirus esaminatore(motore);
    for (std::size_t i = primo(); i < percorsi.size(); i = dopo(i)) {
        if (scansione.fermataChiesta()) return;
        const std::string& percorso = percorsi[i];
        struct stat s {};
        if (lstat(percorso.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
        if (s.st_size > massimoByteEsame && !iniziaComeCopione(percorso)) {
            std::lock_guard g(acc.lucchetto);
            ++acc.saltati;
            ++acc.file;
            continue;
        }
        // The file as it was before its rules read it: a finding is of that
        // file alone, and of none when it changed while it was read.
        const auto prima = identitaSenzaSeguire(percorso);
        const auto inizio = std::chrono::steady_clock::now();
        bool interrotto = false, nonLetto = false;
        std::vector<RegolaTrovata> regole = esaminatore.esaminaFile(percorso, &interrotto, &nonLetto);
        std::optional<IdentitaFile> identita;
        if (!regole.empty() && stessoFile(prima, identitaSenzaSeguire(percorso))) identita = prima;
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        std::int64_t n = 0;
        {
            std::lock_guard g(acc.lucchetto);
            if (secondi > sogliaLentoSecondi) acc.lenti.push_back({percorso, secondi});
            // The download's time-out alone leaves Velto's own reading whole: it is told apart.
            if (interrotto && esaminatore.soloLeScaricateNonHannoFinito()) acc.scaricateNonFinite.push_back(percorso);
            else if (interrotto) acc.interrotti.push_back(percorso);
            if (nonLetto) acc.nonLetti.push_back(percorso);
            ++acc.file;
            acc.byte += s.st_size;
            if (!regole.empty()) acc.trovati.push_back({percorso, std::move(regole), s.st_size, identita});
            n = acc.file;
        }
        // The name enters the window's «Adesso:» line here, so it is written as every view writes a name.
        if (n % passoAvanzamentoFile == 0) avanzamento(nomeSenzaEquivoci(nomeVisibile(percorso)), n, totale);
    }
}

namespace {

// `cartelle`: folders named after the files, each said to be a folder.
std::optional<ControlloMac> rigaDiFile(std::vector<std::string> percorsi, const char* titolo, std::string spiegazione,
                                       std::vector<std::string> cartelle = {},
                                       ControlloMac::Livello livello = ControlloMac::Livello::attenzione) {
    if (percorsi.empty() && cartelle.empty()) return std::nullopt;
    std::sort(percorsi.begin(), percorsi.end());
    std::sort(cartelle.begin(), cartelle.end());
    std::vector<std::string> nomi;
    for (const std::string& p : percorsi) nomi.push_back(nomeSenzaEquivoci(nomeVisibile(p)));
    for (const std::string& c : cartelle) nomi.push_back(dettaglioCartellaChiusa(nomeSenzaEquivoci(nomeVisibile(c))));
    ControlloMac r;
    r.gruppo = GruppoControllo::file;
    r.titolo = titolo;
    r.livello = livello;
    r.valore = std::to_string(nomi.size());
    r.spiegazione = std::move(spiegazione);
    for (std::size_t i = 0; i < nomi.size() && i < massimoFileLenti; ++i) r.dettagli.push_back(nomi[i]);
    if (nomi.size() > massimoFileLenti) r.dettagli.push_back(eAltri(static_cast<std::int64_t>(nomi.size() - massimoFileLenti)));
    return r;
}

}  // namespace

std::optional<ControlloMac> rigaFileInterrotti(std::vector<std::string> percorsi) {
    return rigaDiFile(std::move(percorsi), titoloFileInParte, notaFileInParte(attesaScansioneSecondi));
}

std::optional<ControlloMac> rigaScaricateNonFinite(std::vector<std::string> percorsi) {
    // The installed rules' verdict on them is whole: something to know, not a scan left short.
    return rigaDiFile(std::move(percorsi), titoloScaricateNonFinite, notaScaricateNonFiniteSuiFile(attesaScaricateSecondi),
                      {}, ControlloMac::Livello::info);
}

std::optional<ControlloMac> rigaFileNonLetti(std::vector<std::string> percorsi, std::vector<std::string> cartelle) {
    const char* nota = cartelle.empty() ? notaFileNonLetti : notaFileECartelleNonLetti;
    return rigaDiFile(std::move(percorsi), titoloFileNonLetti, nota, std::move(cartelle));
}

std::size_t numeroLavoratori(bool svelta, std::size_t processoriAttivi) {
    const auto minimi = static_cast<std::size_t>(lavoratoriMinimi);
    return svelta ? std::max(minimi, processoriAttivi) : minimi;
}

}  // namespace velto
