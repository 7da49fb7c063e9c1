/*
 * Turns the monitor's readings into what the panel shows: Italian captions, figures, button
 * labels, device kinds and numbers of dots. The functions work from their arguments and keep no
 * state, except for the machine's line, which is built once. Captions that name a scale take it
 * from the same calculation as the dots, so words and drawing agree. Readings that are absent or
 * not finite are turned into a dash, a zero or a shorter text before they reach a conversion that
 * could not take them.
 */
#include "motore/Monitor/TestiPannello.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Formato/FormatoNumero.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Puntini/ScaleFigure.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Puntini/Verdetto.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/DescrizioneMacchina.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Volume.h"

namespace velto {

namespace {

// Disks count decimal gigabytes, as their sizes are written.
constexpr double byteGB = 1e9;

std::string minuscolo(std::string s) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which the bytes of accented letters can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool contiene(const std::string& s, std::initializer_list<const char*> pezzi) {
    return std::any_of(pezzi.begin(), pezzi.end(), [&](const char* p) { return s.find(p) != std::string::npos; });
}

double finito(double v) { return std::isfinite(v) ? v : 0; }

std::int64_t sommaByte(const std::vector<VocePulizia>& voci) {
    std::int64_t somma = 0;
    for (const VocePulizia& v : voci) somma += v.byte;
    return somma;
}

// The memory formatter's figure, except that one of four digits before the
// comma (its 1000 to 1023.9 of a unit) is written in the next unit, where it
// takes one: "0,99 GB", not "1.015,6 MB", so the figure fits beside its label.
std::string memoriaInBreve(std::uint64_t byte) {
    const std::string testo = testoByteMemoria(byte);
    const auto [numero, unita] = separaNumeroEUnita(testo);
    static constexpr std::array<std::string_view, 5> scala{"KB", "MB", "GB", "TB", "PB"};
    const auto u = std::find(scala.begin(), scala.end(), unita);
    // The formatter writes Italian figures, where a point separates thousands, so a point marks a
    // figure of four digits. An unknown unit, or PB, which has no next one in the list, keeps the
    // formatter's text.
    if (numero.find('.') == std::string::npos || u == scala.end() || u + 1 == scala.end()) return testo;
    // KB, at index 0, is 1024 to the first power, so the unit after index i is 1024 to the power i
    // + 2. For 1.015,6 MB the index is 1 and the divisor 1024 cubed, which gives 0,99 GB.
    const double successiva = std::pow(1024.0, static_cast<double>(u - scala.begin() + 2));
    return testoNumero(static_cast<double>(byte) / successiva, 2, false, "it_IT") + " " + std::string(*(u + 1));
}

}  // namespace

GenereDispositivo genereUsb(const std::string& nome) {
    const std::string n = minuscolo(nome);
    // The first match wins, so the order of the tests matters: "Headset Audio" is cuffie, not
    // scheda. A name with none of these words ends as spina.
    if (contiene(n, {"webcam", "camera"})) return GenereDispositivo::webcam;
    if (contiene(n, {"arctis", "headset", "wireless", "cuffie"})) return GenereDispositivo::cuffie;
    if (contiene(n, {"audio"})) return GenereDispositivo::scheda;
    if (contiene(n, {"keyboard", "tastiera"})) return GenereDispositivo::tastiera;
    if (contiene(n, {"mouse"})) return GenereDispositivo::mouse;
    return GenereDispositivo::spina;
}

GenereDispositivo genereBluetooth(const std::string& simbolo) {
    // The symbol must match exactly, unlike the search for words in genereUsb; anything else is a
    // spina.
    if (simbolo == "computermouse") return GenereDispositivo::mouse;
    if (simbolo == "keyboard") return GenereDispositivo::tastiera;
    if (simbolo == "rectangle.and.hand.point.up.left") return GenereDispositivo::trackpad;
    if (simbolo == "headphones" || simbolo == "airpodspro") return GenereDispositivo::cuffie;
    return GenereDispositivo::spina;
}

std::pair<double, double> velocitaMostrate(const std::optional<LetturaTest>& lettura,
                                           const std::optional<RisultatoVelocita>& velocita) {
    // A running test wins even while its figures are still 0, so the previous result does not show
    // through as if it were live.
    if (lettura) return {finito(lettura->download), finito(lettura->upload)};
    if (velocita) return {finito(velocita->download), finito(velocita->upload)};
    return {0, 0};
}

std::string titoloInternet(bool misura) { return misura ? "Internet · misuro" : "Internet"; }

// NaN fails the comparison too, so it is written as a dash like zero and negative figures.
std::string cifraVelocita(double megabit) { return megabit > 0 ? scriviCifraVelocita(megabit) : "–"; }

double puntiVelocita(double megabit, int massimo) {
    // Fractions of a dot are kept. An infinite figure becomes 0 before the clamp, so it lights no
    // dots rather than the full row.
    return std::clamp(finito(megabit) / Pannello::megabitPerPunto, 0.0, static_cast<double>(massimo));
}

std::string parolaReattivita(double reattivita) {
    // In round trips per minute, 1000 means 60 ms for each trip and 200 means 300 ms; both limits
    // belong to the better word.
    if (reattivita >= 1000) return "alta";
    if (reattivita >= 200) return "media";
    return "bassa";
}

std::string didascaliaRete(bool misura, const std::optional<RisultatoVelocita>& velocita,
                           const std::optional<std::string>& errore) {
    // The order sets what is said: a test in progress hides an old error, and an error hides the
    // last good result.
    if (misura) return "Mb/s · un puntino ogni 25";
    if (errore) return *errore;   // the last test failed: "Misura" must say why
    if (!velocita) return "Mai misurata";
    return "Mb/s · reattività " + parolaReattivita(velocita->reattivita);
}

std::pair<std::optional<int>, std::optional<int>> cursoriRete(const std::optional<LetturaTest>& lettura, double giu,
                                                              double su) {
    if (!lettura) return {};
    // The cursor is the whole part of the position, so 3.4 gives 3, and only the direction being
    // measured has one. The positions must be finite, since converting NaN to int is undefined.
    if (lettura->fase == FaseTest::download) return {static_cast<int>(std::floor(giu)), std::nullopt};
    if (lettura->fase == FaseTest::upload) return {std::nullopt, static_cast<int>(std::floor(su))};
    return {};
}

std::string cifraProcessore(double cpu, bool pronta) {
    if (!pronta || !std::isfinite(cpu)) return "–";
    // Clamped before rounding, so the figure stays between 0 and 100 even if the reading strays a
    // little outside.
    return cifreConVirgola(std::round(std::clamp(cpu, 0.0, 100.0)), 0);
}

std::string didascaliaProcessore(const std::vector<VoceApp>& primeApp, std::size_t quantiCore) {
    std::vector<std::string> parti;
    // The app never lists itself: its bundle elsewhere, its own program here.
    const auto prima = std::find_if(primeApp.begin(), primeApp.end(), [](const VoceApp& v) {
        if (v.percorso) return !v.percorso->ends_with("/Velto.app");
        return v.nome != "Velto";
    });
    if (prima != primeApp.end()) {
        std::string app = nomeSenzaEquivoci(prima->nome) + " · " + testoPercentuale(prima->cpu);
        const auto inizio = app.find_first_not_of(' ');
        // Trims spaces at both ends; a text made only of spaces becomes empty and is left out of
        // the caption.
        app = inizio == std::string::npos ? "" : app.substr(inizio, app.find_last_not_of(' ') - inizio + 1);
        if (!app.empty()) parti.push_back(app);
    }
    if (quantiCore > static_cast<std::size_t>(Pannello::coreMassimi)) {
        // Division rounded up, so that the strokes never exceed the limit: if it were 16, 24 cores
        // would give (24 + 15) / 16 = 2 cores for each stroke.
        const std::size_t n = (quantiCore + Pannello::coreMassimi - 1) / Pannello::coreMassimi;
        if (n >= 2) parti.push_back("un tratto ogni " + std::to_string(n) + " core");
    }
    std::string r;
    // The separator goes in only before a second part, so with no parts the caption is empty.
    for (const std::string& p : parti) r += (r.empty() ? "" : " · ") + p;
    return r;
}

std::pair<std::string, std::string> scriviMemoriaUsata(std::uint64_t usata, std::uint64_t totale) {
    if (totale == 0) return {"–", ""};
    // The same figures as every other page: the memory formatter's, the unit
    // said once when both share it ("1,94 di 23,54 GB", "900 MB di 23,54 GB").
    const std::string diTotale = "di " + testoByteMemoria(totale);
    // Zero is written without a unit of its own, beside the total.
    if (usata == 0) return {"0", diTotale};
    const auto [numero, unita] = separaNumeroEUnita(memoriaInBreve(usata));
    // The space before the unit makes the match exact: without it a plain "B" would also match the
    // end of "GB". When the units differ, the used figure's unit opens the second text, as in "MB
    // di 23,54 GB".
    const bool stessaUnita = diTotale.ends_with(" " + unita);
    return {numero, stessaUnita ? diTotale : unita + " " + diTotale};
}

std::string scriviMemoriaLibera(std::uint64_t byte) { return testoByteMemoria(byte); }

std::string didascaliaMemoria(std::uint64_t usata, std::uint64_t totale) {
    // The values are unsigned: if the used memory exceeded the total, the subtraction would wrap
    // round to a huge number, so 0 is shown instead.
    std::string r = "Liberi " + scriviMemoriaLibera(usata > totale ? 0 : totale - usata);
    const double g = calcolaScalaMemoria(totale).gigabytePerPunto;
    // The scale's number and unit stay on one line.
    if (g > 1) {
        std::string scala = scriviScalaPuntino(g);
        // Replaces the one byte of the space before "GB" with a no-break space; the position
        // counts back from the end, over the three bytes of " GB".
        if (scala.ends_with(" GB")) scala.replace(scala.size() - 3, 1, "\u00a0");
        r += " · " + scala;
    }
    return r;
}

double puntiMemoria(std::uint64_t byte, double gigabytePerPunto) {
    if (gigabytePerPunto <= 0) return 0;
    // Rounded to quarters of a dot: 5.3 gigabytes at 4 for each dot are 1.325 dots, times 4 is
    // 5.3, rounded 5, hence 1.25. A scale of zero or less is turned away above, before it can
    // divide.
    return std::round(static_cast<double>(byte) / byteGigabyteMemoria / gigabytePerPunto * 4) / 4;
}

std::string rigaMacchina(const std::string& descrizione, std::uint64_t memoriaTotale) {
    if (memoriaTotale == 0) return descrizione;
    return (descrizione.empty() ? "" : descrizione + " · ") + testoByteMemoria(memoriaTotale);
}

const std::string& rigaDiQuestaMacchina() {
    // Built at the first call and kept until the process ends, so the reference stays valid and
    // later calls read nothing again.
    static const std::string riga = rigaMacchina(descrizioneMac(), memoriaDiSistema().totale);
    return riga;
}

std::string testoAccesoDa(double secondi) {
    // Not a number, negative or beyond any real uptime: the nearest sensible duration.
    const double minutiGrezzi = std::isnan(secondi) ? 0 : std::trunc(secondi / 60);
    // The clamp comes before the conversion because a double too large for the integer type,
    // infinity included, has no defined result; 1e15 fits.
    const auto m = static_cast<std::int64_t>(std::clamp(minutiGrezzi, 0.0, 1e15));
    auto conNome = [](std::int64_t n, const char* uno, const char* molti) {
        return std::to_string(n) + " " + (n == 1 ? uno : molti);
    };
    // Less than a minute is still written as "1 minuto". Durations are cut, not rounded: 119
    // minutes are "1 ora".
    if (m < 60) return accesoDa + conNome(std::max<std::int64_t>(m, 1), "minuto", "minuti");
    if (m < 1440) return accesoDa + conNome(m / 60, "ora", "ore");
    const std::string giorni = m < 2880 ? "1 giorno" : std::to_string(m / 1440) + " giorni";
    // Only the hours beyond the whole days: 3000 minutes are 2 days and 50 hours, 50 % 24 leaves
    // 2, so the text is "2 giorni e 2 ore".
    const std::int64_t ore = (m / 60) % 24;
    if (ore == 0) return accesoDa + giorni;
    return accesoDa + giorni + " e " + conNome(ore, "ora", "ore");
}

// An unknown uptime counts as not long, so it never brings the advice to restart.
bool accesoDaMolto(const std::optional<double>& secondi) { return secondi && *secondi >= Pannello::secondiRiavvio; }

std::string testoAccesoDaPannello(double secondi) {
    return testoAccesoDa(secondi) + (accesoDaMolto(secondi) ? " · riavvialo" : "");
}

// Climbs the scale 1, 2, 5, 10 and its multiples: 20 has p = 10 and r = 2, so it gives 50; 50
// gives 100, and 100 gives 200. The limits lie between the steps, so a small floating-point error
// in r does not change the choice. The value must be above zero for the logarithm.
double passoSuccessivo(double v) {
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    const double r = v / p;
    if (r < 1.5) return 2 * p;
    if (r < 3.5) return 5 * p;
    return 10 * p;
}

PuntiDisco puntiDisco(std::int64_t totale, std::int64_t libero, std::optional<double> massimo) {
    PuntiDisco d;
    d.gigabytePerPunto = calcolaScalaDisco(totale, libero).gigabytePerPunto;
    const double gb = std::max<double>(static_cast<double>(totale), 0) / byteGB;
    // The scale grows until the dots fit: 2000 GB at 10 for each dot are 200 dots; with a maximum
    // of 100 the step becomes 20 and the loop stops at exactly 100. No maximum, or one not above
    // zero, keeps the first scale, since no step could satisfy it.
    if (massimo && *massimo > 0)
        while (gb / d.gigabytePerPunto > *massimo) d.gigabytePerPunto = passoSuccessivo(d.gigabytePerPunto);
    // Even an empty or tiny disk gets one dot.
    d.totale = std::max(1, static_cast<int>(std::round(gb / d.gigabytePerPunto)));
    d.occupati = puntiOccupatiDisco(d.totale, libero, d.gigabytePerPunto);
    return d;
}

std::string rigaUsoDisco(std::int64_t totale, std::int64_t libero, std::optional<double> massimo) {
    // The same `massimo` as the drawing must be passed here, or the caption would name another
    // scale than the dots use.
    const PuntiDisco d = puntiDisco(totale, libero, massimo);
    return "Occupati " + testoDisco(spazioOccupato(SpazioVolume{totale, libero, 0})) + " di " + testoDisco(totale) +
           " · un puntino, " + scriviGigabyte(d.gigabytePerPunto);
}

std::string offertaPulizia(const std::vector<VocePulizia>& voci) {
    std::string titoli;
    // At most three titles are named, the first in the order given, while the size counts all the
    // entries.
    for (std::size_t i = 0; i < voci.size() && i < 3; ++i) titoli += (i ? ", " : "") + voci[i].titolo;
    return "Trovati " + testoByte(sommaByte(voci)) + " di spazzatura sicura: " + titoli +
           ". Si cancellano per sempre e si ricreano da sole quando servono.";
}

// Uses the same sum as offertaPulizia, so the button and the offer state the same size for the
// same list.
std::string tastoEliminaPulizia(const std::vector<VocePulizia>& voci) { return "Elimina " + testoByte(sommaByte(voci)); }

std::string rigaFinePuliziaRapida(const EsitoPulizia& esito) {
    // Only these two verdicts mean something was deleted; the others get the fixed phrase instead
    // of a freed size.
    const bool qualcosaVia = esito.verdetto == Verdetto::fatto || esito.verdetto == Verdetto::inParte;
    std::string riga = std::string(parolaVerdetto(esito.verdetto)) + ": " +
                       (qualcosaVia ? fraseLiberati(esito.liberati) : std::string(fattaNienteVia));
    const auto rimasti = static_cast<std::int64_t>(esito.saltate.size());
    // A single skipped item is shown with its own text, several only as a count. Skipped items
    // come before the verdict's explanation, which is added only when there are none.
    if (rimasti == 1) riga += " · " + esito.saltate.front();
    else if (rimasti > 1) riga += " · " + conteggio(rimasti, elementoNonCancellatoRapido, elementiNonCancellatiRapidi);
    // Nothing failed, yet not everything went: what was found had gone meanwhile.
    else if (esito.verdetto == Verdetto::inParte) riga += unaParteNonCera;
    else if (esito.verdetto == Verdetto::nonFatto) riga += nonCeraPiuNiente;
    return riga + scrittoNelRegistro;
}

double puntiSceltaApp(std::uint64_t memoria) {
    // The number of dots may be fractional and stops at the row's length, however much memory the
    // app holds.
    return std::min(static_cast<double>(memoria) / Pannello::bytePerPuntoSceltaApp,
                    static_cast<double>(Pannello::puntiSceltaApp));
}

std::string domandaSceltaApp(const AppDaChiudere& app) {
    // A blocked app cannot ask about unsaved work, so the question itself warns of the loss;
    // tastoSceltaApp tests the same flag, which keeps question and button in step.
    if (app.bloccata) return nomeSenzaEquivoci(app.nome) + " non risponde: la chiudo forzandola, le modifiche non salvate si perdono.";
    return "Chiudo " + nomeSenzaEquivoci(app.nome) + "? Se c'è qualcosa da salvare, te lo chiede prima.";
}

std::string tastoSceltaApp(const AppDaChiudere& app) {
    return app.bloccata ? "Forza chiusura" : "Chiudi " + nomeSenzaEquivoci(app.nome);
}

}  // namespace velto
