/*
 * Measures how much processor time and memory the listed programs use, by sampling their processes
 * twice around a wait and working from the differences. One pass over the process table assigns
 * pids to list entries, both samples read that same set of pids, and a last loop adds them up per
 * entry. Entries are tied to their pids by position in the list, and the same position decides
 * which half of the result they land in.
 */
#include "motore/Controlli/Strumenti.h"

#include <algorithm>
#include <thread>

#include "motore/Disinstalla/AppInstallate.h"
#include "motore/SpazzaturaAI/MotoreStatoAI.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Processore.h"

namespace velto {
namespace {

// The producer's tools must stay ahead of the chat apps: the result is split at the count of those
// tools, so an entry put before them would push a tool into the chat half.
std::vector<Strumenti::Voce> voci() {
    std::vector<Strumenti::Voce> v;
    for (const std::string& nome : AppDelProduttore::nomi()) v.push_back({nome, {"/" + nome + ".app/"}});
    // The chat apps' bundles, and where their Linux builds usually live.
    v.push_back({"WhatsApp", {"/WhatsApp.app/", "/whatsapp-for-linux", "/whatsdesk/"}});
    v.push_back({"Telegram", {"/Telegram.app/", "/Telegram/Telegram", "/telegram-desktop"}});
    return v;
}

// The text a process is matched on: its program's path and, for an
// interpreter, the script and arguments it runs.
std::optional<std::string> testoProcesso(const TabellaProcessi& tabella, int pid) {
    auto percorso = tabella.eseguibile(pid);
    if (!percorso) return std::nullopt;
    const auto barra = percorso->rfind('/');
    const std::string programma = barra == std::string::npos ? *percorso : percorso->substr(barra + 1);
    // An interpreter's path says nothing about what it runs, so its arguments are added to the
    // text. They start at 1 because argument 0 is the command itself; when they cannot be read,
    // the path alone is matched.
    if (nomiInterpreti().contains(programma))
        if (const auto argomenti = tabella.argomenti(pid))
            for (std::size_t i = 1; i < argomenti->size(); ++i) *percorso += " " + (*argomenti)[i];
    return percorso;
}

std::uint64_t adessoNano(const Strumenti::Fonti& f) {
    if (f.adessoNano) return f.adessoNano();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(orologio().monotono().time_since_epoch()).count());
}

}  // namespace

const std::vector<Strumenti::Voce>& Strumenti::daMisurare() {
    static const std::vector<Voce> v = voci();
    return v;
}

std::size_t Strumenti::quantiStrumenti() { return AppDelProduttore::nomi().size(); }

std::map<int, Strumenti::Campione> Strumenti::campiona(const std::vector<int>& pid, const TabellaProcessi& tabella) {
    std::map<int, Campione> r;
    // A pid whose usage cannot be read gets no entry, which is how the caller sees that it has
    // gone. Energy is stored as 0, so the watts come out 0 too.
    for (int p : pid)
        if (const auto u = tabella.utilizzo(p)) r[p] = Campione{u->tempoNano, 0, u->memoria, u->avvio};
    return r;
}

std::pair<std::vector<Strumenti::Misura>, std::vector<Strumenti::Misura>> Strumenti::misura(double secondi,
                                                                                          const Fonti& fonti) {
    const auto elenco = fonti.tabella.elenco();
    if (!elenco || elenco->empty()) return {};
    const auto& lista = daMisurare();
    std::vector<std::vector<int>> presi(lista.size());
    std::vector<int> tutti;
    for (int pid : *elenco) {
        if (pid <= 0) continue;
        const auto testo = testoProcesso(fonti.tabella, pid);
        if (!testo) continue;
        // The first entry that matches takes the process, so none is counted under two names.
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const auto& segni = lista[i].segni;
            if (std::none_of(segni.begin(), segni.end(), [&](const std::string& s) { return testo->find(s) != std::string::npos; }))
                continue;
            presi[i].push_back(pid);
            tutti.push_back(pid);
            break;
        }
    }
    const auto prima = campiona(tutti, fonti.tabella);
    const std::uint64_t inizio = adessoNano(fonti);
    // A negative interval becomes no wait at all.
    const auto attesa = std::chrono::nanoseconds(static_cast<std::int64_t>(std::max(secondi, 0.0) * 1e9));
    if (fonti.attendi) fonti.attendi(attesa);
    else std::this_thread::sleep_for(attesa);
    const auto dopo = campiona(tutti, fonti.tabella);
    const std::uint64_t fine = adessoNano(fonti);
    // A clock that went back measures nothing rather than stopping the program.
    const double trascorsiNano = fine > inizio ? static_cast<double>(fine - inizio) : 0;
    const int core = fonti.core > 0 ? fonti.core : std::max(coreAttivi(), 1);
    // Processor time available across the cores: 4 cores over 2 s give 8e9 ns, so processes that
    // used 4e9 ns show as 50 percent.
    const double capacita = core * trascorsiNano;

    std::pair<std::vector<Misura>, std::vector<Misura>> r;
    for (std::size_t i = 0; i < lista.size(); ++i) {
        Misura m{lista[i].nome};
        double tempo = 0, energia = 0;
        for (int pid : presi[i]) {
            const auto d = dopo.find(pid);
            const auto p = prima.find(pid);
            // Skips a process that ended during the wait, and a pid whose launch time changed,
            // since its two samples belong to different programs.
            if (d == dopo.end() || (p != prima.end() && p->second.avvio != d->second.avvio)) continue;
            ++m.processi;
            // The sum stops at the largest value instead of wrapping round to a small one.
            m.memoria = m.memoria > UINT64_MAX - d->second.memoria ? UINT64_MAX : m.memoria + d->second.memoria;
            // Without a first sample, or with a counter that went back, the process still counts
            // for number and memory but adds no time; the unsigned subtraction below would
            // otherwise wrap.
            if (p == prima.end() || d->second.tempoNano < p->second.tempoNano || d->second.energia < p->second.energia)
                continue;
            tempo += static_cast<double>(d->second.tempoNano - p->second.tempoNano);
            energia += static_cast<double>(d->second.energia - p->second.energia);
        }
        // A program with no process left at the second sample is omitted, not reported as zero.
        if (m.processi < 1) continue;
        m.cpu = capacita > 0 ? std::min(tempo / capacita * 100.0, 100.0) : 0;
        // Nanojoules over nanoseconds are watts, with no scaling needed.
        m.watt = trascorsiNano > 0 ? energia / trascorsiNano : 0;
        (i < quantiStrumenti() ? r.first : r.second).push_back(std::move(m));
    }
    return r;
}

std::pair<std::vector<Strumenti::Misura>, std::vector<Strumenti::Misura>> Strumenti::misura(double secondi) {
    return misura(secondi, Fonti{});
}

}  // namespace velto
