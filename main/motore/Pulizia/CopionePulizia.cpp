/*
 * Removes the root items of a cleaning through one shell script and turns its output back into
 * result lines and events. The steps become a flat argument list in which each block carries the
 * step's index; the script prints that index with each message, and the readers use it to match
 * messages to steps. Both sides therefore depend on the step order staying the same between
 * building the arguments and reading the answer. When the run itself failed, the disk is consulted
 * for the steps the output says nothing about.
 */
#include "motore/Pulizia/CopionePulizia.h"

#include <filesystem>
#include <limits>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"

namespace velto {

// After the first argument the script eats one block at a time: index, action, weigh flag, count,
// then that many paths. A count or index that is not digits, or a count beyond the arguments left,
// ends it with status 3. All paths of a block are compared with their resolved form before any is
// removed, so one mismatch skips the whole block. Weighing must precede removal, since du has
// nothing to measure afterwards. With "svuota" only the children go and the folder stays;
// otherwise the path itself goes and is then looked for again.
const char* const copionePulizia = R"SH(ferma=$1; shift
while [ $# -ge 4 ]; do
  i=$1; azione=$2; pesa=$3; n=$4; shift 4
  case $i$n in ''|*[!0-9]*) exit 3;; esac
  [ "$n" -le $# ] || exit 3
  buoni=1; k=0
  for p do
    [ $k -ge $n ] && break
    k=$((k+1))
    [ "$(/usr/bin/realpath -- "$p" 2>/dev/null)" = "$p" ] || buoni=0
  done
  if [ $buoni = 0 ]; then
    shift $n
    echo "SALTO $i"
    continue
  fi
  if [ "$pesa" = 1 ]; then
    s=0; k=0
    for p do
      [ $k -ge $n ] && break
      k=$((k+1))
      s=$((s + $(/usr/bin/du -skx -- "$p" 2>/dev/null | /usr/bin/awk '{s+=$1} END {print s+0}')))
    done
    echo "PESO $i $s"
  fi
  fallito=0; k=0
  while [ $k -lt $n ]; do
    k=$((k+1)); p=$1; shift
    if [ "$azione" = svuota ]; then
      /usr/bin/find "$p" -xdev -mindepth 1 -maxdepth 1 -exec /usr/bin/rm -rf --one-file-system -- {} + 2>/dev/null || fallito=1
    else
      /usr/bin/rm -rf --one-file-system -- "$p" 2>/dev/null || fallito=1
      if [ -e "$p" ] || [ -L "$p" ]; then fallito=1; fi
    fi
  done
  [ $fallito = 0 ] || echo "FALLITO $i"
done
if [ "$ferma" = 1 ]; then
  /usr/bin/pkill -x coresymbolicationd 2>/dev/null
  /usr/bin/pkill -x iconservicesd 2>/dev/null
fi
exit 0)SH";

namespace {

using Caso = VoceSpazio::Azione::Caso;

// Compares whole strings, so a path inside one of these folders does not count, nor does one with
// a trailing slash if the list's has none.
bool eCacheDiSistema(const std::string& percorso) {
    for (const auto c : ListeAiutante::cacheDiSistema) {
        if (luoghi().diSistema(c).string() == percorso) return true;
    }
    return false;
}

// Besides the ASCII breaks it knows the UTF-8 forms of U+0085, U+2028 and U+2029. Those are two or
// three bytes long, so the index skips the rest of the sequence. Empty lines are dropped, which
// also makes "\r\n" a single break.
std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> fuori;
    std::string corrente;
    auto chiudi = [&] {
        if (!corrente.empty()) fuori.push_back(std::move(corrente));
        // A moved-from string has no promised content, so it is cleared before it collects the
        // next line.
        corrente.clear();
    };
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            chiudi();
        } else if (testo.compare(i, 2, "\xC2\x85") == 0) {
            chiudi();
            i += 1;
        } else if (testo.compare(i, 3, "\xE2\x80\xA8") == 0 || testo.compare(i, 3, "\xE2\x80\xA9") == 0) {
            chiudi();
            i += 2;
        } else {
            corrente += c;
        }
    }
    chiudi();
    return fuori;
}

std::vector<std::string> parole(const std::string& riga) {
    std::vector<std::string> fuori;
    std::size_t i = 0;
    while (i < riga.size()) {
        const auto fine = riga.find(' ', i);
        // Runs of spaces yield empty pieces, which are dropped: "PESO 3  120" still has three
        // words.
        const auto pezzo = riga.substr(i, fine == std::string::npos ? std::string::npos : fine - i);
        if (!pezzo.empty()) fuori.push_back(pezzo);
        if (fine == std::string::npos) break;
        i = fine + 1;
    }
    return fuori;
}

// A decimal integer without sign that fits; nothing otherwise.
std::optional<std::int64_t> decimale(const std::string& testo) {
    // Eighteen digits reach at most 10^18 - 1, below the 64-bit limit of about 9.2 * 10^18, so the
    // loop cannot overflow.
    if (testo.empty() || testo.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The outcome line and the event may word the reason differently. `coda` is glued to the title as
// it stands, so it must bring its own separator.
void salta(const PassoPulizia& passo, const std::string& coda, const std::string& motivo, const EventoPulizia& evento,
           EsitoSpazio& esito) {
    esito.saltate.push_back(passo.voce.titolo + coda);
    if (evento) evento({EsecuzioneSpazio::Evento::Tipo::saltata, passo.voce.id, motivo});
}

// After a script that stopped halfway: how many of the step's paths are
// gone (a folder to empty counts once it holds nothing).
std::size_t viaDopoLoStop(const PassoPulizia& passo) {
    std::size_t via = 0;
    for (const auto& p : passo.esistenti) {
        std::error_code ec;
        // Links are not followed, so a dangling link still counts as present.
        const auto stato = std::filesystem::symlink_status(p, ec);
        if (!std::filesystem::exists(stato)) ++via;
        else if (passo.voce.azione.caso == Caso::svuota && std::filesystem::is_directory(stato) &&
                 std::filesystem::is_empty(p, ec) && !ec)
            ++via;
    }
    return via;
}

void fatta(const PassoPulizia& passo, const std::optional<std::int64_t>& peso, EsitoSpazio& esito,
           const EventoPulizia& evento) {
    const VoceSpazio& v = passo.voce;
    // The larger of the script's weight and the planned size is reported: planned 3,000,000 and
    // weighed 4,096,000 gives 4,096,000, while a weight of 0 gives the planned 3,000,000. Without
    // a weight the planned size stands.
    const std::int64_t byte = peso ? std::max(*peso, v.byte) : v.byte;
    // Added before the event is sent, because the listener may read the running total from the
    // outcome.
    esito.rimossi += byte;
    esito.fatte.push_back(v.titolo + " · " + testoByte(byte) + (peso ? pesatoConLaPassword : "") + " · " +
                          (v.azione.caso == Caso::svuota ? "svuotato" : "eliminato") + rigaConLaPassword);
    if (v.daPesare) ricordaPuliziaCacheDiSistema(byte);
    if (evento) evento({EsecuzioneSpazio::Evento::Tipo::fatta, v.id, {}});
}

// A step the stopped script did not finish: what of it went, if anything,
// without claiming that nothing was touched.
void fermataPrima(const PassoPulizia& passo, std::size_t via, const EventoPulizia& evento, EsitoSpazio& esito) {
    const VoceSpazio& v = passo.voce;
    if (via == 0) {
        salta(passo, std::string(": ") + fermataConPassword, fermataConPassword, evento, esito);
        return;
    }
    // With 2 of 5 paths gone the text is built from 2 removed and 3 remaining. No bytes are added
    // to the total for such a step.
    const auto tutti = static_cast<std::int64_t>(passo.esistenti.size());
    esito.inParte.push_back(v.titolo + " · " + (v.azione.caso == Caso::svuota ? "svuotato" : "eliminato") +
                            inParteDuePunti + conteggioInParte(static_cast<std::int64_t>(via), 0,
                                                               tutti - static_cast<std::int64_t>(via)) +
                            ": " + fermataConPassword);
    if (evento) evento({EsecuzioneSpazio::Evento::Tipo::inParte, v.id, {}});
}

}  // namespace

// Steps without paths get no block, yet the index is still their place in `passiRoot`. With "/a"
// in step 0, nothing in step 1 and "/b", "/c" in step 2, none weighed or a system cache, the list
// is 0, 0, elimina, 0, 1, /a, 2, elimina, 0, 2, /b, /c.
std::vector<std::string> argomentiCopione(const std::vector<PassoPulizia>& passiRoot) {
    bool ferma = false;
    std::vector<std::string> blocchi;
    for (std::size_t i = 0; i < passiRoot.size(); ++i) {
        const PassoPulizia& passo = passiRoot[i];
        if (passo.esistenti.empty()) continue;
        blocchi.push_back(std::to_string(i));
        blocchi.push_back(passo.voce.azione.caso == Caso::svuota ? "svuota" : "elimina");
        blocchi.push_back(passo.voce.daPesare ? "1" : "0");
        blocchi.push_back(std::to_string(passo.esistenti.size()));
        for (const auto& p : passo.esistenti) {
            blocchi.push_back(p);
            // One system-cache path in any step is enough to have the services stopped, once,
            // after the last block.
            ferma = ferma || eCacheDiSistema(p);
        }
    }
    // The flag can only be put in front now, since it depends on the paths of all the steps.
    std::vector<std::string> argomenti{ferma ? "1" : "0"};
    argomenti.insert(argomenti.end(), blocchi.begin(), blocchi.end());
    return argomenti;
}

// "PESO 2 120" becomes 122880 bytes for index 2, as the script counts in KiB.
std::map<std::int64_t, std::int64_t> leggiPesiCopione(const std::string& uscita) {
    std::map<std::int64_t, std::int64_t> pesi;
    for (const auto& r : righe(uscita)) {
        const auto p = parole(r);
        if (p.size() != 3 || p[0] != "PESO") continue;
        const auto indice = decimale(p[1]);
        const auto kib = decimale(p[2]);
        // The bound is tested before the multiplication, which would otherwise overflow for a very
        // large count.
        if (!indice || !kib || *kib > std::numeric_limits<std::int64_t>::max() / 1024) continue;
        pesi[*indice] = *kib * 1024;
    }
    return pesi;
}

std::set<std::int64_t> indiciDelCopione(const std::string& uscita, const std::string& parola) {
    std::set<std::int64_t> indici;
    for (const auto& r : righe(uscita)) {
        const auto p = parole(r);
        // Exactly two words are asked for, so a three-word PESO line cannot be taken for an index
        // line.
        if (p.size() != 2 || p[0] != parola) continue;
        if (const auto i = decimale(p[1])) indici.insert(*i);
    }
    return indici;
}

std::set<std::int64_t> leggiSaltiCopione(const std::string& uscita) { return indiciDelCopione(uscita, "SALTO"); }
std::set<std::int64_t> leggiFallitiCopione(const std::string& uscita) { return indiciDelCopione(uscita, "FALLITO"); }

void ricordaPuliziaCacheDiSistema(std::int64_t byte) {
    // The record is a list whose order matters to a reader: bytes first, then seconds since 1970.
    // Both are stored as floating-point numbers, as the setting value takes them here.
    ListaImpostazioni record{ValoreImpostazione{static_cast<double>(byte)},
                             ValoreImpostazione{secondiDal1970(orologio().adesso())}};
    Impostazioni::condivise().scrivi("cacheDiSistemaUltimaPulizia", ValoreImpostazione{std::move(record)});
}

void pulisciConCopione(const std::vector<PassoPulizia>& passiRoot, const EventoPulizia& evento, EsitoSpazio& esito,
                       const EseguiAmministratore& esegui) {
    // A step with a protected path is told as such and kept out of the script;
    // the other steps still run.
    std::vector<PassoPulizia> daFare;
    std::vector<bool> protetto(passiRoot.size(), false);
    for (std::size_t i = 0; i < passiRoot.size(); ++i) {
        for (const auto& p : passiRoot[i].esistenti) protetto[i] = protetto[i] || percorsoIntoccabile(p);
        daFare.push_back(passiRoot[i]);
        // The paths are cleared but the step keeps its place; dropping it would shift the indexes
        // of the steps after it and credit their messages to the wrong ones.
        if (protetto[i]) daFare.back().esistenti.clear();
    }
    bool daEseguire = false;
    for (const auto& p : daFare) daEseguire = daEseguire || !p.esistenti.empty();

    std::string uscita;
    // With no paths left nothing is run and no password is asked for, and this counts as a normal
    // end. With paths but no runner, the answer is that nobody can ask.
    const EsitoAmministratore come = !daEseguire ? EsitoAmministratore::fatto
                                     : esegui    ? esegui(copionePulizia, argomentiCopione(daFare), &uscita)
                                                 : EsitoAmministratore::nessunoChiede;
    // Nothing ran: the password was not given, or nobody could ask for it.
    const std::string negato = motivoSenzaPassword(come);
    const auto pesi = leggiPesiCopione(uscita);
    const auto salti = leggiSaltiCopione(uscita);
    const auto falliti = leggiFallitiCopione(uscita);
    // The order of the tests matters. A protected step was not in the script, so it is told first;
    // a missing password comes next, as then there is no output to go by. What the script reported
    // about a step comes before a look at the disk, which is taken only when the run failed. In
    // the other cases the count equals the number of paths, and the step falls through to done.
    for (std::size_t i = 0; i < passiRoot.size(); ++i) {
        const PassoPulizia& passo = passiRoot[i];
        const auto indice = static_cast<std::int64_t>(i);
        if (protetto[i]) {
            salta(passo, ": percorso protetto", "percorso protetto", evento, esito);
        } else if (!negato.empty()) {
            salta(passo, ": " + negato + nonHoToccatoNiente, negato, evento, esito);
        } else if (salti.contains(indice)) {
            salta(passo, rigaPercorsoCambiato,
                  "percorso cambiato", evento, esito);
        } else if (falliti.contains(indice)) {
            salta(passo, rigaNonRiuscitaConPassword, nonRiuscitaConPassword, evento,
                  esito);
        } else if (const std::size_t via = come == EsitoAmministratore::fallito ? viaDopoLoStop(passo)
                                                                                : passo.esistenti.size();
                   via < passo.esistenti.size()) {
            // The script stopped before it finished this step: the disk tells what went.
            fermataPrima(passo, via, evento, esito);
        } else {
            // A step that was not weighed has no entry, and `fatta` then uses the planned size.
            const auto peso = pesi.find(indice);
            fatta(passo, peso == pesi.end() ? std::nullopt : std::optional(peso->second), esito, evento);
        }
    }
}

}  // namespace velto
