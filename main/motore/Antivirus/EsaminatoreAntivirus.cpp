#include "motore/Antivirus/EsaminatoreAntivirus.h"

#include <yara.h>

#include <cstring>

#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/MotoreAntivirus.h"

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

std::vector<RegolaTrovata> EsaminatoreAntivirus::esaminaFile(const std::string& percorso, bool* interrotto) {
    std::vector<RegolaTrovata> raccolta;
    if (interrotto) *interrotto = false;
    if (!scanner_) return raccolta;
    if (haEstensioneRegole(percorso) && !fileIniziaComeProgramma(percorso)) return raccolta;
    preparaScansione(raccolta);
    const int esito = yr_scanner_scan_file(scanner_, percorso.c_str());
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
