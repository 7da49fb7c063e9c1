#include "Prove/CronometroCiclo.h"

#include <glib.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <thread>
#include <vector>

#include "Prove/MossaSonda.h"

namespace velto::Prove {
namespace {

// The stopwatches that listen to the GLib loop's poll; main thread only.
std::vector<CronometroCiclo*>& sulPoll() {
    static std::vector<CronometroCiclo*> cronometri;
    return cronometri;
}

GPollFunc pollDelCiclo = nullptr;
std::thread::id filoPrincipale;

// A poll with no time limit of zero is where the loop waits: its start ends a
// turn of work and its return starts the next. Zero-time polls only look.
gint pollOsservato(GPollFD* descrittori, guint quanti, gint attesaMs) {
    const bool aspetta = attesaMs != 0 && std::this_thread::get_id() == filoPrincipale;
    if (aspetta)
        for (auto* c : std::vector(sulPoll())) c->primaDiDormire(tempoMedia());
    const gint esito = pollDelCiclo(descrittori, quanti, attesaMs);
    if (aspetta)
        for (auto* c : std::vector(sulPoll())) c->risveglio(tempoMedia());
    return esito;
}

void osservaIlPoll() {
    if (pollDelCiclo) return;
    filoPrincipale = std::this_thread::get_id();
    GMainContext* contesto = g_main_context_default();
    pollDelCiclo = g_main_context_get_poll_func(contesto);
    g_main_context_set_poll_func(contesto, pollOsservato);
}

}  // namespace

struct CronometroCiclo::Osservatore {
    CronometroCiclo* cronometro = nullptr;
    QObject contesto;   // Qt's signals stop with it
    ~Osservatore() { std::erase(sulPoll(), cronometro); }
};

CronometroCiclo::CronometroCiclo() = default;

CronometroCiclo::~CronometroCiclo() = default;

void CronometroCiclo::ferma() { osservatore_.reset(); }

void CronometroCiclo::avvia() {
    ferma();
    auto* app = QCoreApplication::instance();
    auto* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
    if (!dispatcher) return;
    osservatore_ = std::make_unique<Osservatore>();
    osservatore_->cronometro = this;
    // Under GLib, Qt tells "awake" only after the first sources have run: the poll shows the real wake-up.
    if (dispatcher->inherits("QEventDispatcherGlib")) {
        osservaIlPoll();
        sulPoll().push_back(this);
        return;
    }
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &osservatore_->contesto,
                     [this] { risveglio(tempoMedia()); }, Qt::DirectConnection);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &osservatore_->contesto,
                     [this] { primaDiDormire(tempoMedia()); }, Qt::DirectConnection);
}

void CronometroCiclo::risveglio(double ora) { giri_.inizio = ora; }

void CronometroCiclo::primaDiDormire(double ora) {
    if (giri_.inizio <= 0) return;
    const double d = (ora - giri_.inizio) * 1000;
    giri_.totale += d;
    if (giri_.massimo <= d) giri_.massimo = d;
    if (d > giroLungoMs) ++giri_.lunghi;
    giri_.inizio = 0;
}

}  // namespace velto::Prove
