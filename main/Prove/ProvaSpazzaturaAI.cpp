/*
 * Runs the trial on a detached worker thread, which also writes the report, then passes the
 * analysis by a queued call to the thread of the application object, because Qt widgets may be
 * built and painted only there. The shared StatoAI engine joins the two halves: it is loaded with
 * the analysis and the choices before the first FotoAI is built over it.
 */
#include "Prove/ProvaSpazzaturaAI.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/SpazzaturaAI/StatoAI.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"
#include "Prove/Motore/ProvaSpazzaturaAI.h"
#include "piattaforma/FileAtomico.h"

namespace velto::Prove {
namespace {

// The screen on the scheme's background, 28 points in from every edge, at the top of its frame.
class FotoAI final : public QWidget {
public:
    explicit FotoAI(bool scuro) {
        setFixedSize(larghezzaFotoAIPunti, altezzaFotoAIPunti);
        forzaSchema(scuro);
        impostaSchema(this, scuro ? Schema::scuro : Schema::chiaro);
        auto* vista = new VistaSpazzaturaAI(StatoAI::condiviso(), this);
        // With the margin of 28 on both sides, 880 by 1250 points leave the view 824 by 1194.
        vista->setGeometry(rect().adjusted(margineFotoAIPunti, margineFotoAIPunti, -margineFotoAIPunti,
                                           -margineFotoAIPunti));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), qColore(inchiostriDi(this).fondo)); }
};

void disegnaEdEsci(AnalisiAI ai, const std::string& file) {
    auto& motore = StatoAI::condiviso().motore();
    // Gathered first, because the analysis is moved into the engine just below and cannot be read
    // from here afterwards.
    std::set<std::string> consigliate;
    for (const auto& voce : ai.tutteLeVoci())
        if (voce.consigliato) consigliate.insert(voce.id);
    motore.carica(std::move(ai));
    motore.impostaScelte(std::move(consigliate));
    const std::filesystem::path percorso(file);
    // "out/ai.json" gives "out/ai", so the pictures become "out/ai-chiaro.png" and
    // "out/ai-scuro.png".
    const std::string base = (percorso.parent_path() / percorso.stem()).string();
    for (const bool scuro : {false, true}) {
        FotoAI foto(scuro);
        renderizzaPNG(&foto, scalaFotoAI, base + (scuro ? "-scuro.png" : "-chiaro.png"));
    }
    // _Exit runs no destructors or atexit handlers, so buffered output is flushed by hand before
    // it.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

bool provaSpazzaturaAI(const ArgomentiProve& argomenti) {
    const auto file = argomenti.dopo("--spazzatura-ai");
    if (!file) return false;
    std::thread([file = *file] {
        ProvaSpazzaturaAI prova = eseguiProvaSpazzaturaAI();
        scriviFileAtomico(file, rapportoProvaSpazzaturaAI(prova));
        // The pictures are drawn on the interface thread.
        auto ai = std::make_shared<AnalisiAI>(std::move(prova.ai));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [ai, file] { disegnaEdEsci(std::move(*ai), file); },
                                  Qt::QueuedConnection);
    }).detach();
    return true;
}

}  // namespace velto::Prove
