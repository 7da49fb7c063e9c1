#pragma once
// The model behind the Claude chats window: the last reading of the Claude
// desktop app, the idle chats the user chose to close, the two switches for
// the old file history and the packing, the step and the outcome of the last
// run. Lives on the main thread; readings, the run and restores go on threads
// of their own and hand their results back here.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interfaccia/PagineAPassi/PannelloAPassi.h"
#include "motore/AlleggerisciClaude/Alleggerisci.h"

namespace velto {

class PannelloClaude : public PannelloAPassi {
    Q_OBJECT
public:
    // What the panel asks of the system; the product's unless a test says otherwise.
    struct Servizi {
        std::function<StatoClaude()> leggi;
        // The run: close the chats, remove the history, pack the transcripts, log the outcome.
        std::function<AlleggerisciClaude::Esito(const std::vector<ChatAccesa>&, const std::vector<std::string>&,
                                                const std::vector<std::string>&)>
            alleggerisci;
        std::function<bool(const std::string&)> ripristina;
        double minimoSecondi;
    };
    static Servizi diSistema();

    explicit PannelloClaude(Servizi servizi = diSistema(), QObject* genitore = nullptr);
    ~PannelloClaude() override;
    static PannelloClaude& condiviso();

    const std::optional<StatoClaude>& stato() const { return stato_; }
    const std::set<int>& scelte() const { return scelte_; }
    bool storico() const { return storico_; }
    bool impacchetta() const { return impacchetta_; }
    const std::optional<AlleggerisciClaude::Esito>& esito() const { return esito_; }

    // The chosen chats that are still idle, in the reading's order.
    std::vector<ChatAccesa> chatDaChiudere() const;
    // Nothing would be done: no chat to close, and neither list switched on with something in it.
    bool nienteDaFare() const;

    void apri();
    void leggi(bool suono);
    // Stores a reading (the general check hands its own here): an idle chat
    // the last reading offered keeps the person's tick, one new to the offer
    // comes chosen.
    void caricaStato(StatoClaude stato);
    void alleggerisci();
    // Puts a packed chat back, logs it when it worked, and reads again; `poi` gets the outcome.
    void ripristina(const std::string& archivio, std::function<void(bool)> poi = {});

    // What the window writes: an idle chat in or out of the choice, the two switches, the step to confirm.
    void invertiScelta(int pid);
    void invertiStorico();
    void invertiImpacchetta();
    void chiediConferma();

private:
    Servizi servizi_;
    std::optional<StatoClaude> stato_;
    std::set<int> scelte_;
    std::set<std::pair<int, std::uint64_t>> offerte_;   // the idle chats of the last reading, by pid and start
    bool storico_ = true;
    bool impacchetta_ = true;
    std::optional<AlleggerisciClaude::Esito> esito_;
};

}  // namespace velto
