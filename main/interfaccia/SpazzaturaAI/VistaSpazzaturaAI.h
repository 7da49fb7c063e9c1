#pragma once
// The "Spazzatura AI" page of the main window over the shared AI-junk state:
// while the search runs it says so, then it lists what AI tools leave on the
// disk, tool by tool, lets the user tick items, and walks through the
// confirmation, the work and the result as the state's step changes. It keeps
// only which rows are unfolded; everything else is the state's.
#include <QPointer>
#include <functional>
#include <set>
#include <string>

#include "interfaccia/PagineAPassi/PaginaAPassi.h"
#include "interfaccia/SpazzaturaAI/StatoAI.h"
#include "motore/Puntini/Colore.h"

class QScrollArea;

namespace velto {

class VistaSpazzaturaAI final : public PaginaAPassi {
    Q_OBJECT
public:
    explicit VistaSpazzaturaAI(StatoAI& stato, QWidget* genitore = nullptr);

    const std::set<std::string>& dettagli() const { return dettagli_; }
    // The lowercased names of the running apps (the product asks the system).
    static const std::function<std::set<std::string>()>& appAperte();
    static void impostaAppAperte(std::function<std::set<std::string>()> leggi);
    // Opens the Claude chats panel; while none is set, no tool shows the Claude box.
    static const std::function<void()>& apriPannelloClaude();
    static void impostaApriPannelloClaude(std::function<void()> apri);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* intestazione() override;
    bool corpo(QVBoxLayout& l) override;
    QWidget* tasti() override;
    void primaDiRicostruire() override;
    void dopoRicostruzione() override;
    void alCambioDiAspetto() override { seguiSchema(); }
    QWidget* passoCorrente();
    QWidget* elenco();
    void apriChiudi(const std::string& chiave);
    // The page is built in the colours of one scheme: a new one rebuilds it.
    void seguiSchema();

    StatoAI& st_;
    std::set<std::string> dettagli_;
    QPointer<QScrollArea> scorre_;
    // Where the list stood before a rebuild, so that a tick does not move it.
    int posizione_ = 0;
    Schema schemaUsato_ = Schema::chiaro;
};

// Hands the main window the page.
void registraPaginaSpazzaturaAI();

}  // namespace velto
