#pragma once
// The "Spazzatura AI" page of the main window over the shared AI-junk state:
// while the search runs it says so, then it lists what AI tools leave on the
// disk, tool by tool, lets the user tick items, and walks through the
// confirmation, the work and the result as the state's step changes. It keeps
// only which rows are unfolded; everything else is the state's.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <set>
#include <string>

#include "interfaccia/SpazzaturaAI/StatoAI.h"
#include "motore/Puntini/Colore.h"

class QScrollArea;
class QVBoxLayout;

namespace velto {

class VistaSpazzaturaAI final : public QWidget {
    Q_OBJECT
public:
    explicit VistaSpazzaturaAI(StatoAI& stato, QWidget* genitore = nullptr);

    const std::set<std::string>& dettagli() const { return dettagli_; }
    // The lowercased names of the running apps (the product asks the system).
    static std::function<std::set<std::string>()> appAperte;
    // Opens the Claude chats panel; while none is set, no tool shows the Claude box.
    static std::function<void()> apriPannelloClaude;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ricostruisci();
    QWidget* intestazione();
    QWidget* corpo();
    QWidget* elenco();
    QWidget* tasti();
    void apriChiudi(const std::string& chiave);
    // The page is built in the colours of one scheme: a new one rebuilds it.
    void seguiSchema();

    StatoAI& st_;
    std::set<std::string> dettagli_;
    QWidget* contenuto_ = nullptr;
    QVBoxLayout* radice_;
    QPointer<QScrollArea> scorre_;
    Schema schemaUsato_ = Schema::chiaro;
};

// Hands the main window the page.
void registraPaginaSpazzaturaAI();

}  // namespace velto
