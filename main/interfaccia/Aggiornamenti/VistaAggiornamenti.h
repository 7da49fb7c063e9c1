#pragma once
// The updates tab: what the check does, how many apps have a newer version,
// their rows with the way to each update, the apps up to date, and the names
// of the apps that update by themselves or from their site.
#include <QWidget>

#include "motore/Aggiornamenti/Aggiornamento.h"

class QVBoxLayout;

namespace velto {

class PannelloAggiornamenti;
class TastoPunti;

class VistaAggiornamenti final : public QWidget {
    Q_OBJECT
public:
    // `inPagina`: fills a window's page, its list growing to the height offered.
    VistaAggiornamenti(PannelloAggiornamenti& p, bool inPagina, QWidget* genitore = nullptr);

    TastoPunti* tastoControlla() const { return tasto_; }

    // Where an app is updated: its page in the software centre, else the app itself.
    static void apriAggiornamento(const Aggiornamenti::Aggiornamento& a);
    // The larger of 110 and 8 points per character plus 36: a button keeps its width.
    static int larghezzaTasto(const QString& titolo);

private:
    void ricostruisci();
    QWidget* elenco();
    // `oggetto`: the app its button acts on, as the list tells it from its namesakes.
    QWidget* riga(const Aggiornamenti::Aggiornamento& a, const QString& oggetto);
    QWidget* intestazione(const QString& titolo);

    PannelloAggiornamenti& p_;
    bool inPagina_;
    QVBoxLayout* colonna_;
    QWidget* contenuto_ = nullptr;
    TastoPunti* tasto_ = nullptr;
};

}  // namespace velto
