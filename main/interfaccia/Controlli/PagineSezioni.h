#pragma once
// What the window shows under the sidebar entries Spazio, Sicurezza and
// Prestazioni: the section page, or the section's results page once it has
// results and was not sent back to its start (and the antivirus step while
// it is open, under Sicurezza). The choice follows the shell's
// page rules and is made again whenever the check or the shell changes.
#include <QWidget>

#include "motore/Finestra/SceltaPagina.h"

namespace velto {

class Controlli;

class PaginaSezione : public QWidget {
    Q_OBJECT
public:
    PaginaSezione(Sezione sez, Controlli& c, QWidget* genitore = nullptr);
    TipoPagina tipo() const { return tipo_; }
    QWidget* mostrata() const { return figlia_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void aggiorna();
    QWidget* costruisci(TipoPagina t);

    Sezione sez_;
    Controlli& c_;
    TipoPagina tipo_ = TipoPagina::propria;
    QWidget* figlia_ = nullptr;
};

// The type of page the section's entry shows now.
TipoPagina tipoPaginaSezione(Sezione sez, const Controlli& c);

// Hands the window the page of the "Sicurezza" entry, over the shared models:
// the section's page, which shows the antivirus page while its step is open.
void registraPaginaAntivirus();

}  // namespace velto
