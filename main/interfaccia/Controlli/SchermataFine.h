#pragma once
// The end of the tidy-up: "Il tuo computer è velto." with what changed, measured
// before and after: the disk space freed (counted up in gigabyte dots), what
// went into quarantine, the memory freed and the processor and memory use.
// It only reads the controller; "Fatto" takes the check back to its start.
#include <QWidget>

#include <cstdint>
#include <optional>

class QBoxLayout;
class QVariantAnimation;

namespace velto {

class CifraCheConta;
class Controlli;
class PuntiniConteggio;
class TestoTinto;
class Etichetta;
class TastoGrande;
class TitoloStretto;
class VistaRiassunto;

class SchermataFine final : public QWidget {
    Q_OBJECT
public:
    SchermataFine(Controlli& c, QWidget* genitore = nullptr);
    // The bytes the space column counts to, and where the count stands.
    std::optional<std::int64_t> liberati() const { return finale_; }
    double conta() const { return conta_; }
    bool affiancate() const { return affiancate_; }
    // The monitor's bytes freed by its last cleaning, used while a measure is missing.
    static std::function<std::optional<std::int64_t>()> liberatoAdesso;
    // The number of open apps, for the sentence when memory could not drop.
    static std::function<int()> appAperte;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    void segui();
    void contaA(double valore, bool primaVolta);
    void impostaConta(double valore);
    void costruisciColonne();
    QWidget* colonnaSpazio();
    QWidget* colonnaSicurezza();
    QWidget* colonnaPrestazioni();
    // The freed bytes' unit beside the figure, or under it when the column cannot hold both.
    void disponiCifra();

    Controlli& c_;
    std::optional<std::int64_t> finale_;
    double conta_ = 0;
    bool affiancate_ = true;
    std::string forma_;
    QVariantAnimation* animazione_;
    Etichetta* occhiello_;
    TastoGrande* chiudi_;
    TitoloStretto* titolo_;
    TestoTinto* sottotitolo_;
    QWidget* colonne_ = nullptr;
    QBoxLayout* zonaColonne_;
    CifraCheConta* cifra_ = nullptr;
    TestoTinto* unita_ = nullptr;
    QWidget* colonnaSpazio_ = nullptr;
    QBoxLayout* rigaCifra_ = nullptr;
    bool unitaSotto_ = false;
    PuntiniConteggio* puntini_ = nullptr;
    VistaRiassunto* riassunto_ = nullptr;
};

}  // namespace velto
