/*
 * Builds the single item for the system caches that need the administrator, and reads the note of
 * their last cleaning. guardaCacheDiSistema collects the folders that exist, weighs those it can
 * open and asks the helper for the rest. If the helper cannot answer for all the closed ones, the
 * item is still added, marked as yet to be weighed. The note adds a sentence to the explanation
 * and, when recent, withdraws the recommendation.
 */
#include "motore/Analisi/Sorgenti/CacheDiSistema.h"

#include <dirent.h>

#include <atomic>
#include <cmath>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiCache.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoData.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// A negative value means that no override is set. It is atomic so that it can be changed while
// another thread is reading it.
std::atomic<double> attesaDiProva{-1};

struct Cartella {
    std::string percorso;   // under the system root
    std::string nome;
    std::size_t posizione;  // in the helper's list of weighed folders
};

// The settings may hold a number as an integer or as a floating-point value; both are accepted,
// and any other type counts as no number.
std::optional<double> numero(const ValoreImpostazione& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v.valore)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v.valore)) return *d;
    return std::nullopt;
}

// The sizes the helper measured for every closed folder, or nothing when one is missing.
std::optional<std::int64_t> byteDallAiutante(const ContestoCorsa& corsa, const std::vector<Cartella>& chiuse) {
    if (chiuse.empty() || !corsa.pesiSistema) return std::nullopt;
    std::int64_t somma = 0;
    for (const auto& c : chiuse) {
        const auto pesi = corsa.pesiSistema->attendi(attesaPesiSistemaSecondi());
        // A negative size is the helper's mark for a folder it could not measure. One such folder
        // voids the sum, because a partial total would pass for the full size.
        if (!pesi || c.posizione >= pesi->size() || (*pesi)[c.posizione] < 0) return std::nullopt;
        somma += (*pesi)[c.posizione];
    }
    return somma;
}

}  // namespace

// The index of a row here is also its index in the helper's answer, so adding, removing or moving
// a row requires the same change on the helper's side.
const std::vector<std::pair<std::string, std::string>>& cacheDiSistema() {
    static const std::vector<std::pair<std::string, std::string>> cartelle{
        {"/System/Library/Caches/com.apple.coresymbolicationd", cacheSimboliCrash},
        {"/Library/Caches/com.apple.iconservices.store", cacheIcone},
        {"/Library/Caches/com.apple.InferenceProviderService", cacheVocabolario}};
    return cartelle;
}

// Zero is a valid override and means no waiting at all; a negative one falls back to the normal
// limit. Passing nullopt to impostaAttesaPesiSistema stores -1 and so restores that limit.
double attesaPesiSistemaSecondi() {
    const double prova = attesaDiProva.load();
    return prova >= 0 ? prova : limiti::attesaPesiSistemaSecondi;
}
void impostaAttesaPesiSistema(std::optional<double> secondi) { attesaDiProva.store(secondi.value_or(-1)); }

bool cartellaApribile(const std::string& percorso) {
    // Reserved folders are refused before the attempt to open them. Since opendir also fails on a
    // plain file, an entry that is not a directory counts as closed and is left to the helper's
    // measure.
    if (cartelleRiservate()->contains(percorso)) return false;
    DIR* d = ::opendir(percorso.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

std::optional<PuliziaCacheDiSistema> leggiPuliziaCacheDiSistema(const Impostazioni& impostazioni) {
    const auto lista = impostazioni.lista("cacheDiSistemaUltimaPulizia");
    if (!lista || lista->size() != 2) return std::nullopt;
    const auto byte = numero((*lista)[0]);
    // The date test below is a negated "less than", so that a NaN is refused too: any comparison
    // with it is false.
    const auto quando = numero((*lista)[1]);
    // A date beyond any calendar would overflow the clock's ticks when written.
    if (!byte || !quando || !std::isfinite(*byte) || !(std::fabs(*quando) < limiti::dataMassimaSecondi))
        return std::nullopt;
    const double intero = std::trunc(*byte);
    // 2^63 itself does not fit: the range is checked on the open side.
    if (!(intero >= -9223372036854775808.0 && intero < 9223372036854775808.0)) return std::nullopt;
    // The stored time is moved to the origin that Momento counts from by taking away
    // differenza1970; secondiDal1970() gives it back on the 1970 scale for the comparison with the
    // present.
    return PuliziaCacheDiSistema{static_cast<std::int64_t>(intero), {*quando - Momento::differenza1970}};
}

std::optional<PuliziaCacheDiSistema> leggiPuliziaCacheDiSistema() {
    return leggiPuliziaCacheDiSistema(Impostazioni::condivise());
}

std::string frasePuliziaCacheDiSistema(const PuliziaCacheDiSistema& nota) {
    return testoUltimaPuliziaCacheDiSistema(giornoEMese(nota.data.istante()), testoByte(nota.byte));
}

void guardaCacheDiSistema(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const Luoghi& l = luoghi();
    std::vector<Cartella> presenti;
    for (std::size_t i = 0; i < cacheDiSistema().size(); ++i) {
        const auto& [sistema, nome] = cacheDiSistema()[i];
        const std::string p = l.diSistema(sistema).string();
        if (haTipoFile(p, TipoFile::cartella) || haTipoFile(p, TipoFile::normale) ||
            haTipoFile(p, TipoFile::collegamentoSimbolico))
            presenti.push_back({p, nome, i});
    }
    if (presenti.empty()) return;

    std::int64_t byte = 0;
    std::vector<Cartella> chiuse;
    for (const auto& c : presenti) {
        if (!cartellaApribile(c.percorso)) {
            chiuse.push_back(c);
            continue;
        }
        // An open folder that cannot be weighed adds nothing and does not stop the others.
        if (const auto peso = pesaPercorso(c.percorso)) byte += peso->liberabile;
    }
    if (const auto dallAiutante = byteDallAiutante(corsa, chiuse)) {
        byte += *dallAiutante;
        // Emptying the list records that the total is complete: further down it leaves out the
        // password note and keeps daPesare false.
        chiuse.clear();
    }

    const auto nota = leggiPuliziaCacheDiSistema();
    // A note dated in the future gives a negative difference and therefore also counts as recent.
    const bool recente =
        nota && Momento::adesso().secondiDal1970() - nota->data.secondiDal1970() < limiti::puliziaRecenteSecondi;

    VoceSpazio v;
    v.grado = 2;
    v.gruppo = gruppoCacheDiSistema;
    std::string nomi;
    for (const auto& c : presenti) {
        nomi += (nomi.empty() ? "" : ", ") + c.nome;
        v.percorsi.push_back(c.percorso);
    }
    v.titolo = titoloCacheDiSistema(nomi);
    // The identifier repeats a fixed text where the title would go, because the visible title
    // changes with the folders that happen to be present.
    v.id = "2|Cache di sistema|Cache di sistema|" + presenti.front().percorso;
    v.byte = byte;
    v.spiegazione = spiegaCacheDiSistema;
    if (!chiuse.empty())
        v.spiegazione += notaPasswordCacheDiSistema;
    v.spiegazione += comeSiSvuotaCacheDiSistema;
    if (nota) v.spiegazione += frasePuliziaCacheDiSistema(*nota);
    v.cosaPerdi = perdiCacheDiSistema;
    v.azione = VoceSpazio::Azione::svuota();
    // The recommendation is held back after a recent cleaning and also while
    // primaPuliziaProfonda() is true.
    v.consigliato = !recente && !primaPuliziaProfonda();
    v.password = true;
    v.daPesare = !chiuse.empty();
    voci.aggiungiFatta(std::move(v));
}

}  // namespace velto

