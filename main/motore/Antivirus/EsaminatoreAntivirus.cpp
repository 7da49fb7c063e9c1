/*
 * Runs one engine's rule scanners over a file, a descriptor or a block of memory and turns their
 * matches into RegolaTrovata rows. A path is opened and handed to esaminaDescrittore, which reads
 * a small regular file into the buffer and leaves the others to the library by descriptor; both
 * ways, like a block of memory, end in esaminaTutti. The installed rules' scanner comes before the
 * download's, and primaScaricata_ marks where the second begins. When a set gives no scanner,
 * senzaScanner_ makes the public scans return empty.
 */
#include "motore/Antivirus/EsaminatoreAntivirus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "piattaforma/Descrittore.h"

namespace velto {

namespace {

// Who wrote a rule is where it was loaded from, never what it is called.
FonteRegola fonteDi(const CorrispondenzaYara& c) {
    // The download's mark is written by esaminaTutti over whatever namespace its rules declared,
    // so that step must come before this one.
    if (c.spazio == spazioScaricate) return FonteRegola::scaricate;
    return c.spazio == "elastic" ? FonteRegola::elastic : FonteRegola::velto;
}

std::vector<RegolaTrovata> regoleTrovate(const std::vector<CorrispondenzaYara>& trovate) {
    std::vector<RegolaTrovata> regole;
    regole.reserve(trovate.size());
    for (const CorrispondenzaYara& c : trovate) regole.push_back({c.regola, c.descrizione, fonteDi(c)});
    return regole;
}

}  // namespace

EsaminatoreAntivirus::EsaminatoreAntivirus(const MotoreAntivirus& motore, QualiRegole quali)
    : lasciate_(motore.lasciate_) {
    const RegoleYara* installate = quali == QualiRegole::scaricate ? nullptr : motore.regole_.get();
    const RegoleYara* scaricate = quali == QualiRegole::installate ? nullptr : motore.scaricate_.get();
    if (installate) {
        auto s = installate->esaminatore(motore.attesaSecondi_);
        if (!s) senzaScanner_ = true;
        else scanner_.push_back(std::move(s));
    }
    if (scaricate) {
        auto s = scaricate->esaminatore(motore.attesaScaricateSecondi_);
        if (!s) senzaScanner_ = true;
        else scanner_.push_back(std::move(s));
        // With both sets this is 1, with the download alone 0; without a download it stays at the
        // largest size_t, which no scanner index reaches. It has a meaning only when the scanner
        // was added: otherwise senzaScanner_ keeps the scans from starting.
        primaScaricata_ = scanner_.size() - 1;
    }
    // Without the set it was asked for there is nothing to read with, which is no "nothing found".
    if (quali == QualiRegole::scaricate ? !motore.scaricate_ : !motore.regole_) senzaScanner_ = true;
}

EsitoEsameYara EsaminatoreAntivirus::esaminaTutti(const std::uint8_t* inizio, std::size_t byte, int fd,
                                                   std::vector<CorrispondenzaYara>& trovate) {
    // A descriptor is scanned when given; else the bytes (none for an empty file).
    EsitoEsameYara peggiore = EsitoEsameYara::completo;
    bool installateScadute = false, scaricateScadute = false;
    for (std::size_t i = 0; i < scanner_.size(); ++i) {
        // Beside the installed rules, a download that keeps running out of time is given up.
        if (i >= primaScaricata_ && primaScaricata_ > 0 && fuoriTempoScaricate_ >= limitiAntivirus::massimiFuoriTempoScaricate)
            break;
        std::vector<CorrispondenzaYara> queste;
        const auto& s = scanner_[i];
        const EsitoEsameYara e = fd < 0 ? s->esaminaMemoria(inizio, byte, queste) : s->esaminaDescrittore(fd, queste);
        // A downloaded rule named like an installed one never speaks for it,
        // and the download's set is credited to the download whatever
        // namespace its bytes name.
        if (i >= primaScaricata_) {
            std::erase_if(queste, [&](const CorrispondenzaYara& c) { return lasciate_.contains(c.regola); });
            for (CorrispondenzaYara& c : queste) c.spazio = spazioScaricate;
        }
        trovate.insert(trovate.end(), queste.begin(), queste.end());
        if (e == EsitoEsameYara::tempoScaduto) (i >= primaScaricata_ ? scaricateScadute : installateScadute) = true;
        // The count lasts as long as this object and is not reset between files, so the time-outs
        // need not be consecutive to reach the limit.
        if (i >= primaScaricata_ && e == EsitoEsameYara::tempoScaduto) ++fuoriTempoScaricate_;
        // An error outranks a time-out, and a time-out outranks a complete scan, in whatever order
        // they come: after an error from the first scanner, a time-out from the second changes
        // nothing.
        if (e == EsitoEsameYara::errore || (e == EsitoEsameYara::tempoScaduto && peggiore == EsitoEsameYara::completo))
            peggiore = e;
    }
    soloScaricateScadute_ = scaricateScadute && !installateScadute;
    return peggiore;
}

EsaminatoreAntivirus::~EsaminatoreAntivirus() = default;

std::int64_t EsaminatoreAntivirus::leggiNelBuffer(int fd, std::size_t byte) {
    if (capienza_ < byte) {
        // Doubling, up to the in-memory limit, avoids a new allocation for each slightly larger
        // file: with a capacity of 100 and 120 bytes asked, 200 are taken if the limit allows. The
        // old content is dropped, since every read fills the buffer from offset 0.
        capienza_ = std::max<std::size_t>(byte, std::min<std::size_t>(2 * capienza_, limitiAntivirus::massimoByteLettiInMemoria));
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capienza_);
    }
    std::size_t letti = 0;
    while (letti < byte) {
        const ssize_t n = ::read(fd, buffer_.get() + letti, byte - letti);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // The file ended before `byte`, for example because it shrank after its size was taken;
        // the shorter count keeps stale buffer bytes out of the scan.
        if (n == 0) break;
        letti += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(letti);
}

std::vector<RegolaTrovata> EsaminatoreAntivirus::esaminaFile(const std::string& percorso, bool* interrotto,
                                                              bool* nonLetto, bool seguiCollegamenti) {
    std::vector<RegolaTrovata> raccolta;
    soloScaricateScadute_ = false;
    if (interrotto) *interrotto = false;
    if (nonLetto) *nonLetto = true;
    if (senzaScanner_) return raccolta;
    // Not held by a FIFO put in the file's place; a link is followed, as yara does.
    const int modo = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (seguiCollegamenti ? 0 : O_NOFOLLOW);
    const Descrittore fd(::open(percorso.c_str(), modo));
    if (!fd.valido()) return raccolta;
    return esaminaDescrittore(fd.get(), percorso, interrotto, nonLetto);
}

std::vector<RegolaTrovata> EsaminatoreAntivirus::esaminaDescrittore(int descrittore, const std::string& percorso,
                                                                    bool* interrotto, bool* nonLetto) {
    std::vector<RegolaTrovata> raccolta;
    std::vector<CorrispondenzaYara> trovate;
    soloScaricateScadute_ = false;
    if (interrotto) *interrotto = false;
    if (nonLetto) *nonLetto = true;
    if (senzaScanner_) return raccolta;
    struct stat s {};
    if (descrittore < 0 || ::fstat(descrittore, &s) != 0) return raccolta;
    // From here an early return is a file the rules are not for, which is no failure to read.
    if (nonLetto) *nonLetto = false;
    const bool fileDiRegole = haEstensioneRegole(percorso);
    if (fileDiRegole && !S_ISREG(s.st_mode)) return raccolta;
    EsitoEsameYara esito = EsitoEsameYara::completo;
    if (S_ISREG(s.st_mode) && s.st_size <= limitiAntivirus::massimoByteLettiInMemoria) {
        // The read starts at the descriptor's current position and moves it. Bytes added to the
        // file after fstat are not read.
        const std::int64_t letti = leggiNelBuffer(descrittore, static_cast<std::size_t>(s.st_size));
        if (letti < 0) {
            if (nonLetto) *nonLetto = true;
            return raccolta;
        }
        // At most 4 bytes, and fewer for a shorter file: past `letti` the buffer may still hold
        // the previous file.
        const std::span<const std::uint8_t> testa(buffer_.get(), static_cast<std::size_t>(std::min<std::int64_t>(letti, 4)));
        if (fileDiRegole && !iniziaComeProgramma(testa)) return raccolta;
        esito = esaminaTutti(buffer_.get(), static_cast<std::size_t>(letti), -1, trovate);
    } else {
        if (fileDiRegole && !fileIniziaComeProgramma(percorso)) return raccolta;
        esito = esaminaTutti(nullptr, 0, descrittore, trovate);
    }
    // `esito` holds a single end, so the two flags are never both true here; the matches are
    // returned in either case.
    if (interrotto) *interrotto = esito == EsitoEsameYara::tempoScaduto;
    if (nonLetto) *nonLetto = esito == EsitoEsameYara::errore;
    return regoleTrovate(trovate);
}

std::vector<RegolaTrovata> EsaminatoreAntivirus::esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) {
    std::vector<CorrispondenzaYara> trovate;
    if (senzaScanner_ || !inizio || inizio == fine) return {};
    // How the scan ended is dropped: the caller gets the matches alone, though a time-out of the
    // download still counts towards the limit in esaminaTutti.
    esaminaTutti(inizio, static_cast<std::size_t>(fine - inizio), -1, trovate);
    return regoleTrovate(trovate);
}

}  // namespace velto
