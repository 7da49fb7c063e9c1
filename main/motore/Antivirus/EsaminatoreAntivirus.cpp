#include "motore/Antivirus/EsaminatoreAntivirus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <yara.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "piattaforma/Descrittore.h"

namespace velto {

namespace {

int raccogliCorrispondenza(YR_SCAN_CONTEXT*, int messaggio, void* dati, void* raccolta) {
    if (messaggio != CALLBACK_MSG_RULE_MATCHING) return CALLBACK_CONTINUE;
    const auto* regola = static_cast<const YR_RULE*>(dati);
    std::string descrizione;
    const YR_META* meta;
    yr_rule_metas_foreach(regola, meta) {
        if (!meta->identifier || meta->type != META_TYPE_STRING || !meta->string) continue;
        if (std::strcmp(meta->identifier, "description") == 0)
            descrizione = meta->string;
        else if (std::strcmp(meta->identifier, "threat_name") == 0 && descrizione.empty())
            descrizione = meta->string;
    }
    static_cast<std::vector<RegolaTrovata>*>(raccolta)->push_back({regola->identifier, descrizione});
    return CALLBACK_CONTINUE;
}

}  // namespace

EsaminatoreAntivirus::EsaminatoreAntivirus(const MotoreAntivirus& motore) {
    if (!motore.regole_ || yr_scanner_create(motore.regole_, &scanner_) != ERROR_SUCCESS) {
        scanner_ = nullptr;
        return;
    }
    yr_scanner_set_flags(scanner_, SCAN_FLAGS_FAST_MODE);
    yr_scanner_set_timeout(scanner_, motore.attesaSecondi_);
}

EsaminatoreAntivirus::~EsaminatoreAntivirus() {
    if (scanner_) yr_scanner_destroy(scanner_);
}

void EsaminatoreAntivirus::preparaScansione(std::vector<RegolaTrovata>& raccolta) {
    yr_scanner_set_callback(scanner_, raccogliCorrispondenza, &raccolta);
    // libyara keeps the entry point it found in the previous file; a rule
    // that asks for it must see this file's own.
    scanner_->entry_point = YR_UNDEFINED;
}

std::int64_t EsaminatoreAntivirus::leggiNelBuffer(int fd, std::size_t byte) {
    if (capienza_ < byte) {
        capienza_ = std::max<std::size_t>(byte, std::min<std::size_t>(2 * capienza_, limitiAntivirus::massimoByteLettiInMemoria));
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capienza_);
    }
    std::size_t letti = 0;
    while (letti < byte) {
        const ssize_t n = ::read(fd, buffer_.get() + letti, byte - letti);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        letti += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(letti);
}

std::vector<RegolaTrovata> EsaminatoreAntivirus::esaminaFile(const std::string& percorso, bool* interrotto) {
    std::vector<RegolaTrovata> raccolta;
    if (interrotto) *interrotto = false;
    if (!scanner_) return raccolta;
    // Not held by a FIFO put in the file's place; a link is followed, as yara does.
    const Descrittore fd(::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat s {};
    if (!fd.valido() || ::fstat(fd.get(), &s) != 0) return raccolta;
    const bool fileDiRegole = haEstensioneRegole(percorso);
    if (fileDiRegole && !S_ISREG(s.st_mode)) return raccolta;
    int esito = ERROR_SUCCESS;
    if (S_ISREG(s.st_mode) && s.st_size <= limitiAntivirus::massimoByteLettiInMemoria) {
        const std::int64_t letti = leggiNelBuffer(fd.get(), static_cast<std::size_t>(s.st_size));
        if (letti < 0) return raccolta;
        const std::span<const std::uint8_t> testa(buffer_.get(), static_cast<std::size_t>(std::min<std::int64_t>(letti, 4)));
        if (fileDiRegole && !iniziaComeProgramma(testa)) return raccolta;
        preparaScansione(raccolta);
        esito = yr_scanner_scan_mem(scanner_, buffer_.get(), static_cast<size_t>(letti));
    } else {
        if (fileDiRegole && !fileIniziaComeProgramma(percorso)) return raccolta;
        preparaScansione(raccolta);
        esito = yr_scanner_scan_fd(scanner_, fd.get());
    }
    if (interrotto) *interrotto = esito == ERROR_SCAN_TIMEOUT;
    return raccolta;
}

std::vector<RegolaTrovata> EsaminatoreAntivirus::esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine) {
    std::vector<RegolaTrovata> raccolta;
    if (!scanner_ || !inizio || inizio == fine) return raccolta;
    preparaScansione(raccolta);
    yr_scanner_scan_mem(scanner_, inizio, static_cast<size_t>(fine - inizio));
    return raccolta;
}

}  // namespace velto
