#pragma once
// The antivirus blocks of the general check's pages, read from the shared
// antivirus model and the check: the dots of the files read in the tour, the
// findings with their quarantine question on the security results, and the
// threats of the check's report. Each rebuilds itself when a version of the
// parts it reads moves on, never at a progress line of the scan.
#include <QWidget>

#include <cstddef>
#include <optional>

#include "interfaccia/Puntini/ContoInPagina.h"

#include "motore/Finestra/StatoLavori.h"
#include "motore/Sistema/VersioneModello.h"

namespace velto {

class CampoElastico;
class Controlli;
class StatoAntivirus;
class StatoAntivirusOsservato;

// What a count of the findings states beside their rows: the ticked ones, or
// with none ticked all those found (none found: none).
ContoDelTitolo contoDeiTrovati(std::size_t scelti, std::size_t trovati);

// In the tour's security panel: a dot per thousand files and what is to remove.
// The scan's progress fills the dots in place.
class AntivirusNelGiro final : public QWidget {
    Q_OBJECT
public:
    AntivirusNelGiro(Controlli& c, StatoAntivirusOsservato& s, QWidget* genitore = nullptr);

private:
    void aggiorna();
    Controlli& c_;
    StatoAntivirusOsservato& s_;
    QWidget* dentro_ = nullptr;
    CampoElastico* campo_ = nullptr;
    VersioniLette lette_;
    VersioneVista corsa_;
};

// On the security results: the findings to choose, the question and its outcome;
// `tastiInBasso` when the caller shows the quarantine buttons itself.
class AntivirusInPagina final : public QWidget {
    Q_OBJECT
public:
    AntivirusInPagina(Controlli& c, StatoAntivirusOsservato& s, bool tastiInBasso, QWidget* genitore = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void aggiorna();
    void seguiScelte(const StatoAntivirus& m);
    Controlli& c_;
    StatoAntivirusOsservato& s_;
    bool tastiInBasso_;
    QWidget* dentro_ = nullptr;
    VersioniLette lette_, letteScelte_;
    FaseAntivirus fase_ = FaseAntivirus::scelta;   // the phase the block last read
};

// In the check's report: every finding as a choice, a caption and the way to the details.
class MinacceNelResoconto final : public QWidget {
    Q_OBJECT
public:
    MinacceNelResoconto(Controlli& c, StatoAntivirusOsservato& s, QWidget* genitore = nullptr);

private:
    void aggiorna();
    Controlli& c_;
    StatoAntivirusOsservato& s_;
    QWidget* dentro_ = nullptr;
    VersioniLette lette_, letteScelte_;
};

}  // namespace velto
